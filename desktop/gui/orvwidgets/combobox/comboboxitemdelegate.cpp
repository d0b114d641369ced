#include "gui/orvwidgets/combobox/comboboxitemdelegate.h"

#include <QIcon>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "records/comboboxitem.h"

ComboBoxItemDelegate::ComboBoxItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_leftMargin(GuiUtils::scaled(10))
    , m_rightMargin(GuiUtils::scaled(10))
    , m_rowHeight(GuiUtils::scaled(25))
{
    applyColorScheme();
}

void ComboBoxItemDelegate::setIconSize(const QSize& size)
{
    m_iconSize = size;
    m_iconSpacing = GuiUtils::scaled(10);
    m_textBottomOffset = GuiUtils::scaled(3);
}

void ComboBoxItemDelegate::applyColorScheme()
{
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        m_selectedTextColor = skin->getColor(QStringLiteral("[white]"));
        m_selectedBackground = skin->getColor(QStringLiteral("[field_focus_border]"));
        m_textColor = skin->getColor(QStringLiteral("[text]"));
    }
}

void ComboBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool selected = option.state & QStyle::State_Selected;
    const QRect row = option.rect;
    if (selected && m_selectedBackground.isValid())
        painter->fillRect(row, m_selectedBackground);

    QRect textRect(row.left() + m_leftMargin + m_iconSize.width() + m_iconSpacing, row.top(), 0, 0);
    textRect.setRight(row.left() + row.width() - 1 - m_rightMargin);
    textRect.setBottom(row.bottom() - m_textBottomOffset);

    const QVariant icon = index.data(ComboBoxItem::IconRole);
    if (icon.isValid()) {
        const QPixmap pixmap = icon.value<QIcon>().pixmap(m_iconSize, selected ? QIcon::Active : QIcon::Normal, QIcon::Off);
        painter->drawPixmap(row.left() + m_leftMargin, (row.top() + row.bottom()) / 2 - m_iconSize.height() / 2, pixmap);
    }

    QString text = index.data(ComboBoxItem::TextRole).toString();
    if (option.textElideMode != Qt::ElideNone)
        text = QFontMetrics(m_font).elidedText(text, option.textElideMode, textRect.width());
    painter->setFont(m_font);
    const QColor pen = selected ? m_selectedTextColor : m_textColor;
    if (pen.isValid())
        painter->setPen(pen);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter->restore();
}

QSize ComboBoxItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index)
    return QSize(option.rect.width(), m_rowHeight);
}
