/*
 * Paints ticket messages as chat bubbles with an avatar, and turns mouse events on their links
 * into signals and model changes. One text document serves all rows: prepareRow() loads and lays
 * out the row asked for, and sizing, painting and mouse handling call it before they use the
 * style, line count and collapsed flag it leaves behind, which hold for that row only. Painting
 * and hit tests share the same rectangle helpers, so a link reacts where it is drawn. The kept row
 * is dropped when the model reports a change or the colours are applied again.
 */
#include "gui/views/support/ticketdetailsdelegate.h"

#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QWidget>

#include "databasemodule/ticketmessagedata.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/support/ticketdetailsmodel.h"

namespace {

// Messages this long or longer may be shown collapsed.
constexpr int COLLAPSIBLE_LINES = 6;
// Text lines a collapsed bubble keeps; drawFade() covers the second of them.
constexpr int COLLAPSED_LINES = 2;
// Opacity of the time, the number and collapsed text, and also of the wash laid over a bubble that
// is not sent.
constexpr qreal FADED = 0.7;

// A colour missing from the skin paints nothing and leaves the pen as it was.
void fill(QPainter* painter, const QRect& rect, const QColor* color)
{
    if (color && color->isValid())
        painter->fillRect(rect, *color);
}

void setPenColor(QPainter* painter, const QColor* color)
{
    if (color && color->isValid())
        painter->setPen(*color);
}

// Takes the spacing unscaled. The text and its colour stay unset here; retranslate() and
// applyColorScheme() supply them.
IconTextItem makeItem(const QString& icon, const QFont& font, int iconPosition, int spacing)
{
    IconTextItem item;
    item.icon = GuiUtils::svgToPixmap(icon);
    item.font = font;
    item.iconPosition = iconPosition;
    item.spacing = GuiUtils::scaled(spacing);
    return item;
}

} // namespace

// The viewport supplies the text width, the mapping to global positions and the cursor. Fonts,
// lengths and pixmaps are worked out once here and kept.
TicketDetailsDelegate::TicketDetailsDelegate(QWidget* viewport, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_viewport(viewport)
{
    m_textFont = GuiUtils::createFont(12, false, false);
    m_titleFont = GuiUtils::createFont(12, true, false);
    m_timeFont = GuiUtils::createFont(11, false, false);
    m_smallNumberFont = GuiUtils::createFont(10, false, false);
    m_underlinedFont = GuiUtils::createFont(12, false, true);

    m_lineHeight = GuiUtils::textHeight(m_textFont);
    m_avatarSize = GuiUtils::scaled(35);
    m_avatarMargin = GuiUtils::scaled(20);
    m_itemMargin = GuiUtils::scaled(7);
    m_avatarTop = GuiUtils::scaled(20) + m_itemMargin;
    m_avatarGap = GuiUtils::scaled(20);
    m_pointerSize = GuiUtils::scaled(8);
    m_pointerOffset = m_avatarGap - m_pointerSize;
    // Both sides of a row keep room for an avatar, so the bubbles of both senders are equally
    // wide. With a scale of 1 this is 35 + 20 + 20 = 75, and the pointer fills the last 8 of the
    // gap, from 67 to 75.
    m_bubbleMargin = m_avatarSize + m_avatarMargin + m_avatarGap;
    m_inset = GuiUtils::scaled(20);
    m_titleGap = GuiUtils::scaled(6);
    m_headerGap = GuiUtils::scaled(20);
    m_textTop = m_inset + m_lineHeight + m_headerGap;
    // Row height apart from the message lines. With a line height of 16 and a scale of 1 it is 20
    // + 16 + 2 * (7 + 20) = 90, so a message of three lines needs 3 * 16 + 90 = 138.
    m_verticalOverhead = m_headerGap + m_lineHeight + 2 * (m_itemMargin + m_inset);
    m_horizontalOverhead = 2 * (m_bubbleMargin + m_inset);
    m_fadeHeight = m_inset + m_lineHeight;
    // Height added for a message that is not sent. The item margin is taken off because
    // stateStripRect() reaches into the margin below the bubble: 16 + 30 - 7 = 39 is added, while
    // 46 is available to draw in.
    m_stateStripHeight = m_lineHeight + 2 * GuiUtils::scaled(15) - m_itemMargin;
    m_showMoreGap = GuiUtils::scaled(2);
    m_stateGap = GuiUtils::scaled(5);

    const QSize avatar(m_avatarSize, m_avatarSize);
    m_userAvatar = GuiUtils::svgToPixmap(QStringLiteral(":/support/user_grey_21_21.svg"), avatar);
    m_agentAvatar = GuiUtils::svgToPixmap(QStringLiteral(":/support/user_support_21_21.svg"), avatar);
    m_infoIcon = GuiUtils::svgToPixmap(QStringLiteral(":/common/small_info.svg"));

    m_showMore = makeItem(QStringLiteral(":/common/navigate_down_16_16.svg"), m_textFont, IconTextItem::IconRight, 5);
    m_tryAgain = makeItem(QStringLiteral(":/common/retry_15_15.svg"), m_underlinedFont, IconTextItem::IconLeft, 5);
    m_sending = makeItem(QStringLiteral(":/support/waiting_15_15.svg"), m_textFont, IconTextItem::IconLeft, 10);
    m_failed = makeItem(QStringLiteral(":/common/warning_red_15_15.svg"), m_textFont, IconTextItem::IconLeft, 10);

    QTextOption textOption;
    // Breaks inside a word where needed, so a long link without spaces cannot run out of the
    // bubble.
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document.setDefaultTextOption(textOption);
    m_document.setDefaultFont(m_textFont);
    // The default margin of a text document would shift the text and narrow its lines, and the
    // heights computed from the line count would no longer fit.
    m_document.setDocumentMargin(0);

    // Rows of a sender type the table does not know look like the user's.
    setSenderStyle(TicketMessageData::SENDER_USER);
    // The call above leaves no pointer in m_style unset; the -1 then makes prepareRow() choose the
    // style anew for a row of any other type value.
    m_style.senderType = -1;

    // Both calls write into the items made above, so they must come after makeItem(), whose result
    // would overwrite the texts and colours.
    applyColorScheme();
    retranslate();
}

TicketDetailsDelegate::~TicketDetailsDelegate() = default;

// m_style points at these colour members, so new values reach it without another setSenderStyle().
// Without a skin manager the colours are invalid, and the bubble, its pointer and the fade are not
// painted.
void TicketDetailsDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    const auto skinColor = [skin](const char* id) { return skin ? skin->getColor(QLatin1String(id)) : QColor(); };
    m_actionColor = skinColor("[action_blue]");
    m_whiteColor = skinColor("[white]");
    m_paneColor = skinColor("[pane_background]");
    m_userTextColor = skinColor("[icon_border_lighter_text]");
    m_disabledColor = skinColor("[text_disabled]");
    m_failedColor = skinColor("[lighter_red]");
    m_showMore.textColor = m_actionColor;
    m_tryAgain.textColor = m_actionColor;
    m_sending.textColor = m_disabledColor;
    m_failed.textColor = m_failedColor;
    // The laid-out text carries the old text colour.
    m_cachedRow = -1;
}

void TicketDetailsDelegate::retranslate()
{
    m_showMore.text = tr("Show More");
    m_tryAgain.text = tr("Try Again");
    m_sending.text = tr("Sending Message...");
    m_failed.text = tr("Sending Failed!");
}

// Also forgets the hovered icon, so the next mouse move over it is announced again.
void TicketDetailsDelegate::resetCache()
{
    m_cachedRow = -1;
    m_hoveredInfoRow = -1;
}

// Called for each prepared row, so the usual case is the early return for the same model. A
// different model drops the kept row and moves the connections over; null only removes them.
void TicketDetailsDelegate::watchModel(const QAbstractItemModel* model) const
{
    if (model == m_watchedModel)
        return;
    for (const QMetaObject::Connection& connection : qAsConst(m_modelConnections))
        disconnect(connection);
    m_modelConnections.clear();
    m_watchedModel = model;
    m_cachedRow = -1;
    if (!model)
        return;
    // Any of these can put another message, or another state, at the kept row.
    const auto drop = [this] { m_cachedRow = -1; };
    // With the delegate as context object, the connections end when it is destroyed.
    m_modelConnections << connect(model, &QAbstractItemModel::modelReset, this, drop)
                       << connect(model, &QAbstractItemModel::rowsInserted, this, drop)
                       << connect(model, &QAbstractItemModel::rowsRemoved, this, drop)
                       << connect(model, &QAbstractItemModel::rowsMoved, this, drop)
                       << connect(model, &QAbstractItemModel::layoutChanged, this, drop)
                       << connect(model, &QAbstractItemModel::dataChanged, this, drop);
}

int TicketDetailsDelegate::textWidth() const
{
    const int viewportWidth = m_viewport ? m_viewport->width() : 0;
    // A viewport 650 wide gives 650 - 190 = 460 at a scale of 1. The lower limit matters because
    // QTextDocument takes a width of -1 as no wrapping at all.
    return qMax(1, viewportWidth - m_horizontalOverhead);
}

int TicketDetailsDelegate::documentLines() const
{
    // Counted from the layout: the document's height over the rounded-up line height comes out
    // a line short for long texts whenever the font's height has a fraction.
    int lines = 0;
    // Each paragraph is a block with its own layout, so the wrapped lines are summed over the
    // blocks.
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
        if (const QTextLayout* layout = block.layout())
            lines += layout->lineCount();
    }
    return lines;
}

// Stores pointers to members, not copies, so later changes to the colours are picked up. Any type
// other than the agent's gets the user's look, with the avatar on the left.
void TicketDetailsDelegate::setSenderStyle(int senderType) const
{
    m_style.senderType = senderType;
    if (senderType == TicketMessageData::SENDER_AGENT) {
        m_style.bubble = &m_actionColor;
        m_style.text = &m_whiteColor;
        m_style.avatar = &m_agentAvatar;
        m_style.numberFont = &m_textFont;
        m_style.avatarRight = true;
    } else {
        m_style.bubble = &m_paneColor;
        m_style.text = &m_userTextColor;
        m_style.avatar = &m_userAvatar;
        m_style.numberFont = &m_smallNumberFont;
        m_style.avatarRight = false;
    }
}

// Makes the given row the current one and returns how many of its lines are shown. The document is
// refilled only for another row or width, but the collapsed flag is read on each call.
int TicketDetailsDelegate::prepareRow(const QModelIndex& index) const
{
    // Must come before the row comparison: the same row number in another model is a different
    // message, and this call drops the kept row in that case.
    watchModel(index.model());
    const int width = textWidth();
    if (index.row() != m_cachedRow || width != m_cachedWidth) {
        m_cachedRow = index.row();
        m_cachedWidth = width;
        // Message texts come from outside: plain text only.
        m_document.setPlainText(index.data(TicketMessageRole::TextRole).toString());
        m_document.setTextWidth(width);
        const int senderType = index.data(TicketMessageRole::SenderTypeRole).toInt();
        if (senderType != m_style.senderType)
            setSenderStyle(senderType);
        // With no valid colour the text keeps the document's default instead of being given an
        // invalid one.
        if (m_style.text->isValid()) {
            QTextCursor cursor(&m_document);
            cursor.select(QTextCursor::Document);
            QTextCharFormat format;
            format.setForeground(*m_style.text);
            cursor.mergeCharFormat(format);
        }
    }
    // Finishes the layout, which long texts otherwise get in steps, so every line is counted.
    m_document.size();
    const int lines = documentLines();
    // Short messages ignore the role: five lines are shown in full even if the model says
    // collapsed, while six lines shrink to two.
    m_collapsedNow = lines >= COLLAPSIBLE_LINES && index.data(TicketMessageRole::CollapsedRole).toBool();
    m_visibleLines = m_collapsedNow ? COLLAPSED_LINES : lines;
    return m_visibleLines;
}

// The width comes from the base class and only the height is computed here. It must agree with
// bubbleRect(), which takes the same margins and strip off again.
QSize TicketDetailsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int width = QStyledItemDelegate::sizeHint(option, index).width();
    if (!index.isValid())
        return QSize(width, 0);
    // With a line height of 16 and a scale of 1, three lines give 138, or 138 + 39 = 177 while the
    // message is not sent.
    int height = prepareRow(index) * m_lineHeight + m_verticalOverhead;
    if (index.data(TicketMessageRole::SendStateRole).toInt() != TicketMessageSendState::Sent)
        height += m_stateStripHeight;
    return QSize(width, height);
}

// Works back from the row to the bubble. The 177 high row from above gives 177 - 14 - 39 = 124,
// which is inset 20, header 16, gap 20, text 48 and inset 20.
QRect TicketDetailsDelegate::bubbleRect(const QRect& itemRect, const QModelIndex& index) const
{
    QRect bubble = itemRect.adjusted(m_bubbleMargin, m_itemMargin, -m_bubbleMargin, -m_itemMargin);
    if (index.data(TicketMessageRole::SendStateRole).toInt() != TicketMessageSendState::Sent)
        bubble.setBottom(bubble.bottom() - m_stateStripHeight);
    return bubble;
}

// Centred near the bubble's lower edge. It does not check whether the row is collapsed, so callers
// test m_collapsedNow first.
QRect TicketDetailsDelegate::showMoreRect(const QRect& itemRect, const QModelIndex& index) const
{
    const QRect bubble = bubbleRect(itemRect, index);
    const QSize size = m_showMore.size();
    return QRect(bubble.left() + (bubble.width() - size.width()) / 2,
                 bubble.top() + bubble.height() - m_showMoreGap - size.height(), size.width(), size.height());
}

QRect TicketDetailsDelegate::stateStripRect(const QRect& bubble) const
{
    // Starts at top() + height() because QRect::bottom() is one less than that and would overlap
    // the bubble's last pixel row.
    return QRect(bubble.left(), bubble.top() + bubble.height(), bubble.width(), m_stateStripHeight + m_itemMargin);
}

TicketDetailsDelegate::FailedParts TicketDetailsDelegate::failedParts(const QRect& strip) const
{
    FailedParts parts;
    const QSize failedSize = m_failed.size();
    const QSize tryAgainSize = m_tryAgain.size();
    // The three parts are centred as one group. With widths of 90, 12 and 70 and gaps of 5 it is
    // 182 wide, so in a strip of 500 it starts 159 from the left.
    const int groupWidth = failedSize.width() + m_stateGap + m_infoIcon.width() + m_stateGap + tryAgainSize.width();
    const int middle = strip.top() + strip.height() / 2;
    int left = strip.left() + (strip.width() - groupWidth) / 2;
    parts.failed = QRect(QPoint(left, middle - failedSize.height() / 2), failedSize);
    left += failedSize.width() + m_stateGap;
    parts.info = QRect(QPoint(left, middle - m_infoIcon.height() / 2), m_infoIcon.size());
    left += m_infoIcon.width() + m_stateGap;
    parts.tryAgain = QRect(QPoint(left, middle - tryAgainSize.height() / 2), tryAgainSize);
    return parts;
}

// For a row that has not failed the rectangles stay empty and contain no point, so hit tests need
// no check of the send state.
TicketDetailsDelegate::FailedParts TicketDetailsDelegate::failedParts(const QRect& itemRect,
                                                                      const QModelIndex& index) const
{
    if (index.data(TicketMessageRole::SendStateRole).toInt() != TicketMessageSendState::Failed)
        return FailedParts();
    return failedParts(stateStripRect(bubbleRect(itemRect, index)));
}

QRect TicketDetailsDelegate::tryAgainRect(const QRect& itemRect, const QModelIndex& index) const
{
    return failedParts(itemRect, index).tryAgain;
}

QRect TicketDetailsDelegate::infoIconRect(const QRect& itemRect, const QModelIndex& index) const
{
    return failedParts(itemRect, index).info;
}

void TicketDetailsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || !index.model())
        return;
    // The view sizes a row right before painting it, so this normally finds the row laid out.
    prepareRow(index);
    const QRect item = option.rect;
    const QRect bubble = bubbleRect(item, index);
    const int sendState = index.data(TicketMessageRole::SendStateRole).toInt();

    // The inner save and restore confine the text pen to the bubble's content.
    painter->save();
    drawAvatar(painter, item);
    painter->save();
    fill(painter, bubble, m_style.bubble);
    setPenColor(painter, m_style.text);
    drawHeader(painter, index, bubble);
    drawText(painter, bubble);
    painter->restore();
    // The link is painted after the fade, which would otherwise cover it.
    if (m_collapsedNow) {
        drawFade(painter, bubble);
        m_showMore.paint(painter, showMoreRect(item, index).topLeft());
    }
    if (sendState != TicketMessageSendState::Sent) {
        painter->save();
        // Lays the bubble's own colour at 0.7 over the finished bubble, so its content shows
        // through at about 30 %. The restore comes before the send state, which is therefore drawn
        // at full strength.
        painter->setOpacity(FADED);
        fill(painter, bubble, m_style.bubble);
        painter->restore();
        drawSendState(painter, sendState, stateStripRect(bubble));
    }
    painter->restore();
}

void TicketDetailsDelegate::drawAvatar(QPainter* painter, const QRect& itemRect) const
{
    painter->save();
    const QPixmap& avatar = *m_style.avatar;
    const int top = itemRect.top() + m_avatarTop;
    const int centre = top + m_avatarSize / 2;
    int left = 0;
    int tip = 0;
    int base = 0;
    // The triangle's tip points at the avatar and its base lies on the bubble's edge. On the left,
    // at a scale of 1, the avatar spans 20 to 55, the tip is at 67 and the base at 75, equal to
    // m_bubbleMargin; the right side mirrors this.
    if (m_style.avatarRight) {
        left = itemRect.left() + itemRect.width() - m_avatarMargin - m_avatarSize;
        tip = left - m_pointerOffset;
        base = tip - m_pointerSize;
    } else {
        left = itemRect.left() + m_avatarMargin;
        tip = left + m_avatarSize + m_pointerOffset;
        base = tip + m_pointerSize;
    }
    painter->drawPixmap(left, top, avatar);
    if (m_style.bubble->isValid()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(*m_style.bubble);
        painter->drawPolygon(QPolygon({QPoint(tip, centre), QPoint(base, centre - m_pointerSize),
                                       QPoint(base, centre + m_pointerSize)}));
    }
    painter->restore();
}

void TicketDetailsDelegate::drawHeader(QPainter* painter, const QModelIndex& index, const QRect& bubble) const
{
    painter->save();
    const QString time = index.data(TicketMessageRole::TimeTextRole).toString();
    const int timeWidth = GuiUtils::textWidth(time, m_timeFont);
    const QRect timeRect(bubble.left() + bubble.width() - m_inset - timeWidth, bubble.top() + m_inset, timeWidth,
                         GuiUtils::textHeight(m_timeFont));

    const QString number = index.data(TicketMessageRole::SubtitleRole).toString();
    const QFont& numberFont = *m_style.numberFont;
    const int numberWidth = number.isEmpty() ? 0 : GuiUtils::textWidth(number, numberFont);
    const int numberHeight = GuiUtils::textHeight(numberFont);

    // Time and number keep their full width and the title takes what is left. A bubble of 500 with
    // a time of 60 and a number of 40 leaves 500 - 40 - 60 - 40 - 12 = 348; a longer title is
    // elided, and a negative rest counts as 0.
    const int titleRoom = bubble.width() - 2 * m_inset - timeWidth - numberWidth - 2 * m_titleGap;
    const QString title = QFontMetrics(m_titleFont)
                              .elidedText(index.data(TicketMessageRole::TitleRole).toString(), Qt::ElideRight,
                                          qMax(0, titleRoom));
    const QRect titleRect(bubble.left() + m_inset, bubble.top() + m_inset, GuiUtils::textWidth(title, m_titleFont),
                          m_lineHeight);

    painter->setFont(m_titleFont);
    painter->drawText(titleRect, Qt::AlignLeft, title);
    // Set after the title is drawn, so only the number and the time are faded.
    painter->setOpacity(FADED);
    if (!number.isEmpty()) {
        // Aligned with the bottom of the title, since the number's font may be smaller.
        const QRect numberRect(titleRect.left() + titleRect.width() + m_titleGap,
                               titleRect.top() + titleRect.height() - numberHeight, numberWidth, numberHeight);
        painter->setFont(numberFont);
        painter->drawText(numberRect, Qt::AlignLeft, number);
    }
    painter->setFont(m_timeFont);
    painter->drawText(timeRect, Qt::AlignLeft, time);
    painter->restore();
}

void TicketDetailsDelegate::drawText(QPainter* painter, const QRect& bubble) const
{
    painter->save();
    painter->translate(bubble.left() + m_inset, bubble.top() + m_textTop);
    int clipHeight = m_visibleLines * m_lineHeight;
    // Lets the text run on into the bottom inset, where the fade covers it, instead of stopping
    // sharply after the second line: 2 * 16 + 20 = 52 instead of 32.
    if (m_collapsedNow) {
        painter->setOpacity(FADED);
        clipHeight += m_inset;
    }
    // The rectangle clips the drawing, which is what hides the remaining lines of a collapsed
    // message; the document always holds the whole text.
    m_document.drawContents(painter, QRectF(0, 0, bubble.width() - 2 * m_inset, clipHeight));
    painter->restore();
}

void TicketDetailsDelegate::drawFade(QPainter* painter, const QRect& bubble) const
{
    if (!m_style.bubble->isValid())
        return;
    painter->save();
    // Covers the second visible line and the inset below it, 16 + 20 = 36 high in the example
    // sizes.
    const QRect strip(bubble.left(), bubble.top() + bubble.height() - m_fadeHeight, bubble.width(), m_fadeHeight);
    QLinearGradient gradient(strip.topLeft(), QPoint(strip.left(), strip.top() + strip.height()));
    // The bubble's colour grows from about half opaque at the top to fully opaque at three
    // quarters of the height, so the text seems to sink into the bubble behind the link.
    QColor colour = *m_style.bubble;
    colour.setAlpha(125);
    gradient.setColorAt(0, colour);
    colour.setAlpha(200);
    gradient.setColorAt(0.25, colour);
    colour.setAlpha(255);
    gradient.setColorAt(0.75, colour);
    gradient.setColorAt(1, colour);
    painter->fillRect(strip, gradient);
    painter->restore();
}

void TicketDetailsDelegate::drawSendState(QPainter* painter, int state, const QRect& strip) const
{
    if (state == TicketMessageSendState::Sending) {
        const QSize size = m_sending.size();
        m_sending.paint(painter, QPoint(strip.left() + (strip.width() - size.width()) / 2,
                                        strip.top() + (strip.height() - size.height()) / 2));
    } else if (state == TicketMessageSendState::Failed) {
        // The same helper serves the hit tests, so the icon and the link are found where they are
        // painted here.
        const FailedParts parts = failedParts(strip);
        m_failed.paint(painter, parts.failed.topLeft());
        painter->drawPixmap(parts.info.topLeft(), m_infoIcon);
        m_tryAgain.paint(painter, parts.tryAgain.topLeft());
    }
}

// A click counts only if the left button goes down and up on the same link of the same row. The
// press stores row and target, the release compares them, and moves handle the cursor and the info
// icon.
bool TicketDetailsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                    || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
    if (mouse && index.isValid() && index.model()) {
        const auto* mouseEvent = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouseEvent->localPos().toPoint();
        const QRect item = option.rect;
        // The document may hold another row at this point, and m_collapsedNow would then describe
        // that one.
        prepareRow(index);
        const bool onShowMore = m_collapsedNow && showMoreRect(item, index).contains(pos);
        const bool onTryAgain = tryAgainRect(item, index).contains(pos);

        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            && mouseEvent->button() == Qt::LeftButton) {
            // A press anywhere else forgets an earlier one, so a drag onto a link clicks nothing.
            m_pressedRow = onShowMore || onTryAgain ? index.row() : -1;
            m_pressedTarget = onShowMore ? Target::ShowMore : onTryAgain ? Target::TryAgain : Target::None;
        } else if (type == QEvent::MouseButtonRelease) {
            if (mouseEvent->button() == Qt::LeftButton && index.row() == m_pressedRow) {
                if (m_pressedTarget == Target::TryAgain && onTryAgain) {
                    emit btnRetryClicked(index);
                    if (m_viewport)
                        m_viewport->setCursor(Qt::ArrowCursor);
                } else if (m_pressedTarget == Target::ShowMore && onShowMore && model) {
                    // Only ever expands; nothing here collapses a message again.
                    model->setData(index, false, TicketMessageRole::CollapsedRole);
                    // Expanding removes the link from under a mouse that may not move again, so
                    // the cursor is reset here and not left to the next move.
                    if (m_viewport)
                        m_viewport->setCursor(Qt::ArrowCursor);
                }
            }
            // Any release ends the click, whichever button it was and whether or not it hit the
            // link.
            m_pressedRow = -1;
            m_pressedTarget = Target::None;
        } else if (type == QEvent::MouseMove) {
            if (m_viewport)
                m_viewport->setCursor(onShowMore || onTryAgain ? Qt::PointingHandCursor : Qt::ArrowCursor);
            const QRect info = infoIconRect(item, index);
            const int hovered = info.contains(pos) ? index.row() : -1;
            // Signals go out only when the hovered row changes, not on each move. Going straight
            // from the icon of row 3 to that of row 5 emits a second entered signal with no left
            // signal between.
            if (hovered != m_hoveredInfoRow) {
                m_hoveredInfoRow = hovered;
                if (hovered == -1)
                    emit failedInfoIconLeft();
                else
                    emit failedInfoIconEntered(
                        QRect(m_viewport ? m_viewport->mapToGlobal(info.topLeft()) : info.topLeft(), info.size()));
            }
        }
    }
    // The base class sees the event even after a click was handled, and its answer is the one
    // returned.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
