#include "gui/views/support/myticketsdelegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/support/myticketsmodel.h"

namespace {

// An invalid colour (missing from the skin) leaves the painter's pen as it was.
void setPenColor(QPainter* painter, const QColor& color)
{
    if (color.isValid())
        painter->setPen(color);
}

} // namespace

MyTicketsDelegate::MyTicketsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_clock(GuiUtils::svgToPixmap(QStringLiteral(":/support/clock_22_22.svg")))
    , m_check(GuiUtils::svgToPixmap(QStringLiteral(":/support/check_22_22.svg")))
    , m_dateFont(GuiUtils::createFont(11, false, false))
    , m_numberFont(GuiUtils::createFont(10, false, false))
    , m_messageFont(GuiUtils::createFont(12, false, false))
    , m_subjectFont(GuiUtils::createFont(12, true, false))
{
    m_gap = GuiUtils::scaled(5);
    m_rowHeight = GuiUtils::scaled(60);
    m_dateRightMargin = GuiUtils::scaled(20);
    m_iconInset = (m_rowHeight - m_clock.height()) / 2;
    m_messageWidth = GuiUtils::scaled(440);
    m_textLeft = m_iconInset + m_clock.width() + GuiUtils::scaled(15);
    m_topMargin = GuiUtils::scaled(12);
    m_messageBaseline = GuiUtils::scaled(8) + GuiUtils::textHeight(m_messageFont) + m_topMargin
                      + GuiUtils::textHeight(m_subjectFont);
    applyColorScheme();
}

MyTicketsDelegate::~MyTicketsDelegate() = default;

void MyTicketsDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    const auto skinColor = [skin](const char* id) { return skin ? skin->getColor(QLatin1String(id)) : QColor(); };
    m_numberColor = skinColor("[action_blue]");
    m_textColor = skinColor("[text]");
    m_fadedColor = skinColor("[icon_border_lighter_text]");
    m_borderColor = skinColor("[border]");
    m_unreadBackground = skinColor("[notification_yellow]");
    m_closedBackground = skinColor("[table_odd]");
}

QSize MyTicketsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

MyTicketsDelegate::RowLayout MyTicketsDelegate::layoutRow(const QRect& row, const QModelIndex& index) const
{
    RowLayout layout;
    layout.status = index.data(MyTicketsRole::StatusRole).toInt();

    layout.date = index.data(MyTicketsRole::LastMessageTimeRole).toString();
    const int dateWidth = GuiUtils::textWidth(layout.date, m_dateFont);
    layout.dateRect = QRect(row.left() + row.width() - m_dateRightMargin - dateWidth, row.top() + m_topMargin,
                            dateWidth, GuiUtils::textHeight(m_dateFont));

    layout.number = QStringLiteral("#%1").arg(index.data(MyTicketsRole::TicketIdRole).toUInt());
    const int numberWidth = GuiUtils::textWidth(layout.number, m_numberFont);
    const int numberHeight = GuiUtils::textHeight(m_numberFont);

    const int subjectBudget = row.width() - m_textLeft - m_dateRightMargin - dateWidth - numberWidth - 2 * m_gap;
    layout.subject = QFontMetrics(m_subjectFont)
                         .elidedText(index.data(MyTicketsRole::SubjectRole).toString(), Qt::ElideRight,
                                     qMax(0, subjectBudget));
    layout.subjectRect = QRect(row.left() + m_textLeft, row.top() + m_topMargin,
                               GuiUtils::textWidth(layout.subject, m_subjectFont),
                               GuiUtils::textHeight(m_subjectFont));

    // On the subject's line, the gap behind it, bottoms level.
    layout.numberRect = QRect(layout.subjectRect.left() + layout.subjectRect.width() + m_gap,
                              layout.subjectRect.top() + layout.subjectRect.height() - numberHeight, numberWidth,
                              numberHeight);

    layout.message = QFontMetrics(m_messageFont)
                         .elidedText(index.data(MyTicketsRole::LastMessageTextRole).toString(), Qt::ElideRight,
                                     m_messageWidth);
    layout.messageBaseline = QPoint(row.left() + m_textLeft, row.top() + m_messageBaseline);
    return layout;
}

void MyTicketsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || !index.model())
        return;
    const QRect row = option.rect;
    const RowLayout layout = layoutRow(row, index);
    const bool closed = layout.status == TicketData::Closed;
    const bool unread = layout.status == TicketData::Unread;

    painter->save();
    const QColor background = closed ? m_closedBackground : unread ? m_unreadBackground : QColor();
    if (background.isValid())
        painter->fillRect(row, background);
    painter->drawPixmap(row.left() + m_iconInset, row.top() + m_iconInset, closed ? m_check : m_clock);

    // Texts from the back end are drawn as plain text only.
    painter->save();
    setPenColor(painter, closed ? m_fadedColor : m_textColor);
    painter->setFont(m_subjectFont);
    painter->drawText(layout.subjectRect, Qt::AlignLeft, layout.subject);
    if (!closed)
        setPenColor(painter, m_numberColor);
    painter->setFont(m_numberFont);
    painter->drawText(layout.numberRect, Qt::AlignLeft, layout.number);
    setPenColor(painter, m_fadedColor);
    painter->setOpacity(0.7);
    painter->setFont(m_dateFont);
    painter->drawText(layout.dateRect, Qt::AlignLeft, layout.date);
    painter->restore();

    painter->save();
    setPenColor(painter, unread ? m_textColor : m_fadedColor);
    painter->setOpacity(unread ? 1.0 : 0.7);
    painter->setFont(m_messageFont);
    painter->drawText(layout.messageBaseline, layout.message);
    painter->restore();

    setPenColor(painter, m_borderColor);
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    painter->restore();
}
