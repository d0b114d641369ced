/*
 * Draws both buttons by hand and finds clicks on them by geometry, since no real button widgets
 * exist in a row. paint() and editorEvent() take their rectangles from the same two functions, so
 * what is drawn is what can be hit. Mouse events write a button state into the model (0 plain, 1
 * pressed, 2 hovered) and remember the rectangle concerned; paint() reads the state back and
 * applies it to the button whose rectangle matches. An answer goes to the model as well, under its
 * own role.
 */
#include "gui/collaborationinvitations/coinvitationsdelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

#include "gui/guiutils.h"
#include "gui/models/coinvitationsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {
// The button under the position (Accept tested first); null off both.
QRect buttonAt(const QPoint& pos, const QRect& accept, const QRect& decline)
{
    // Both edges of the result matter to callers: they compare it with a stored rectangle, and
    // take an invalid one to mean no button.
    if (accept.contains(pos))
        return accept;
    return decline.contains(pos) ? decline : QRect();
}
} // namespace

CoInvitationsDelegate::CoInvitationsDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    applyColorScheme();
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        m_rowHeight = scale->scale(50);
        m_iconInset = scale->scale(20);
        m_rightInset = scale->scale(20);
        m_iconSpacing = scale->scale(20);
        m_buttonWidth = scale->scale(85);
        m_buttonHeight = scale->scale(25);
        m_buttonSpacing = scale->scale(10);
        m_iconWidth = scale->scale(30);
        // Needs the sizes above to be set already. With a scale that leaves numbers unchanged this
        // is 30 + 10 + 170 + 20 = 230 and the text starts at 70, so a row 570 wide has 270 for
        // text, ending 30 before Accept.
        m_buttonsArea = scale->scale(30) + m_buttonSpacing + 2 * m_buttonWidth + m_rightInset;
        m_textLeft = m_iconWidth + m_iconInset + m_iconSpacing;
    }
    m_textFont = GuiUtils::createFont(11, false, false);
    m_buttonFont = GuiUtils::createFont(13, false, false);
    retranslate();
    m_icon = GuiUtils::svgToPixmap(QStringLiteral(":/collaborationinvitations/shared_folder_30_30.svg"));
}

void CoInvitationsDelegate::applyColorScheme()
{
    // Without a skin manager the palettes and the text colour keep what they had.
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    if (!skin)
        return;
    const auto color = [skin](const char* id) { return skin->getColor(QLatin1String(id)); };
    // The palette roles serve as slots that paintButton() reads: Window is the plain background,
    // Highlight the pressed one, Button the hovered one, Text the caption. WindowText holds the
    // outline, which only Decline has. The backgrounds are set and read in the Active group, so
    // both sides must name it.
    m_acceptColors.setColor(QPalette::Active, QPalette::Window, color("[action_blue]"));
    m_acceptColors.setColor(QPalette::Active, QPalette::Highlight, color("[action_button_active]"));
    m_acceptColors.setColor(QPalette::Active, QPalette::Button, color("[action_button_hover]"));
    m_acceptColors.setColor(QPalette::Text, color("[white]"));
    m_declineColors.setColor(QPalette::Active, QPalette::Window, color("[white]"));
    m_declineColors.setColor(QPalette::Active, QPalette::Highlight, color("[unaccented_button_active]"));
    m_declineColors.setColor(QPalette::Active, QPalette::Button, color("[unaccented_button_hover]"));
    m_declineColors.setColor(QPalette::Text, color("[action_blue]"));
    m_declineColors.setColor(QPalette::WindowText, color("[unaccented_button_stroke]"));
    m_textColor = color("[icon_border_lighter_text]");
}

void CoInvitationsDelegate::retranslate()
{
    // The catalogues keep these under the base class's context.
    m_acceptText = QCoreApplication::translate("QStyledItemDelegate", "Accept");
    m_declineText = QCoreApplication::translate("QStyledItemDelegate", "Decline");
}

QRect CoInvitationsDelegate::acceptButtonRect(const QRect& row) const
{
    // Counts back from the row's width: 570 - 20 - 170 - 10 puts Accept at 370, and Decline
    // follows at 465.
    const int left = row.width() - m_rightInset - 2 * m_buttonWidth - m_buttonSpacing;
    // Integer halves: a row at 50 with height 50 and a button height of 25 gives 50 + 25 - 12 =
    // 63.
    const int top = row.top() + row.height() / 2 - m_buttonHeight / 2;
    return QRect(left, top, m_buttonWidth, m_buttonHeight);
}

QRect CoInvitationsDelegate::declineButtonRect(const QRect& row) const
{
    const int left = row.width() - m_rightInset - m_buttonWidth;
    const int top = row.top() + row.height() / 2 - m_buttonHeight / 2;
    return QRect(left, top, m_buttonWidth, m_buttonHeight);
}

QSize CoInvitationsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The height is the same for every row, however long its text; paint() cuts the text to fit.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

void CoInvitationsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // Leaves before the first save(), so the painter's saves and restores stay paired.
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return;
    const QRect& row = option.rect;
    painter->save();
    // The base class paints the row's background and selection, so it has to come before the icon,
    // text and buttons.
    QStyledItemDelegate::paint(painter, option, index);

    painter->drawPixmap(m_iconInset, (row.top() + row.bottom()) / 2 - m_icon.height() / 2, m_icon);

    // The inner save confines the translation and the clip to the text; the buttons below use the
    // view's coordinates again.
    painter->save();
    painter->setPen(m_textColor);
    QTextDocument document;
    QTextOption textOption(Qt::AlignVCenter);
    // Lines break only where the text itself has a break, so a line wider than the free area is
    // cut by the clip.
    textOption.setWrapMode(QTextOption::ManualWrap);
    document.setDefaultTextOption(textOption);
    document.setDefaultFont(m_textFont);
    document.setHtml(index.data(CoInvitationsModel::TextRole).toString());
    // The default margin would shift the text and add to the height measured below.
    document.setDocumentMargin(0);
    const int width = textWidth(row);
    document.setTextWidth(width);
    QFont bold = m_textFont;
    bold.setBold(true);
    const int height = qMin(int(document.size().height()), 3 * GuiUtils::textHeight(bold));
    painter->translate(m_textLeft, row.top() + (row.height() - height) / 2);
    const QRect clip(0, 0, width, height);
    painter->setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    // The document layout takes its default text colour from this palette and not from the
    // painter's pen.
    context.palette.setColor(QPalette::Text, painter->pen().color());
    context.clip = clip;
    document.documentLayout()->draw(painter, context);
    painter->restore();

    painter->setFont(m_buttonFont);
    const int state = index.data(CoInvitationsModel::ButtonStateRole).toInt();
    const QRect accept = acceptButtonRect(row);
    const QRect decline = declineButtonRect(row);
    // The state is stored per row and does not say which button it means; the remembered
    // rectangles do. With state 1 and only Accept's rectangle remembered, Accept is drawn pressed
    // and Decline gets 0.
    const auto stateOf = [this, state](const QRect& rect) {
        return rect == m_pressedRect || rect == m_hoverRect ? state : 0;
    };
    paintButton(painter, accept, m_acceptColors, m_acceptText, stateOf(accept), false);
    paintButton(painter, decline, m_declineColors, m_declineText, stateOf(decline), true);
    painter->restore();
}

void CoInvitationsDelegate::paintButton(QPainter* painter, const QRect& rect, const QPalette& colors,
                                        const QString& text, int state, bool outline) const
{
    QColor background = colors.color(QPalette::Active, QPalette::Window);
    if (state == 1)
        background = colors.color(QPalette::Active, QPalette::Highlight);
    else if (state == 2)
        background = colors.color(QPalette::Active, QPalette::Button);
    painter->fillRect(rect, background);
    if (outline) {
        painter->setPen(colors.color(QPalette::WindowText));
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is
        // shrunk to keep the outline within the filled area.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->setPen(colors.color(QPalette::Text));
    painter->drawText(rect, Qt::AlignCenter, text);
}

bool CoInvitationsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                        const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QRect accept = acceptButtonRect(option.rect);
    const QRect decline = declineButtonRect(option.rect);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a quick pair as a double click, so it has to count as a press
    // for its release to find a pressed button.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !model)
            break;
        const QRect button = buttonAt(mouse->localPos().toPoint(), accept, decline);
        if (button.isValid())
            m_pressedRect = button;
        model->setData(index, button.isValid() ? 1 : 0, CoInvitationsModel::ButtonStateRole);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !model)
            break;
        // Counts only on the button of the press: 0 accepted, 1 declined.
        const QRect button = buttonAt(mouse->localPos().toPoint(), accept, decline);
        // m_pressedRect must still hold the press here; it is cleared only after the comparison.
        if (button.isValid() && button == m_pressedRect)
            model->setData(index, button == accept ? 0 : 1, CoInvitationsModel::AnswerRole);
        model->setData(index, 0, CoInvitationsModel::ButtonStateRole);
        m_pressedRect = QRect();
        break;
    }
    case QEvent::MouseMove: {
        // While a button is held, moves change nothing: it keeps its pressed look even with the
        // pointer off it, and no hover state replaces it.
        if (m_pressedRect.isValid() || !model)
            break;
        const QRect button = buttonAt(static_cast<QMouseEvent*>(event)->localPos().toPoint(), accept, decline);
        if (button.isValid())
            m_hoverRect = button;
        model->setData(index, button.isValid() ? 2 : 0, CoInvitationsModel::ButtonStateRole);
        break;
    }
    default:
        break;
    }
    // Events handled above reach the base class too, and its result tells the view whether the
    // event was used up.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void CoInvitationsDelegate::cancelPress(QAbstractItemModel* model, const QModelIndex& index)
{
    // With no press pending the model is not written to, so a call after a normal release has no
    // effect.
    if (!m_pressedRect.isValid())
        return;
    m_pressedRect = QRect();
    if (model && index.isValid())
        model->setData(index, 0, CoInvitationsModel::ButtonStateRole);
}
