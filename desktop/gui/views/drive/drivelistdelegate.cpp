/*
 * Supplies the row height, font and colours that derived list delegates paint with, and a
 * beginPaint step they open their painting with.
 */
#include "gui/views/drive/drivelistdelegate.h"

#include <QPainter>

#include "gui/guiutils.h"
#include "gui/views/drive/drivelistpagekit.h"

// The colours are not read here: they stay invalid until applyColorScheme is called.
DriveListDelegate::DriveListDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    m_rowHeight = GuiUtils::scaled(40);
    m_textInset = GuiUtils::scaled(10);
    m_font = GuiUtils::createFont(11, false, false);
}

void DriveListDelegate::applyColorScheme()
{
    m_secondaryColor = drive_list_page::skinColor("[icon_border_lighter_text]");
    m_actionColor = drive_list_page::skinColor("[action_blue]");
}

QSize DriveListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

bool DriveListDelegate::beginPaint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    if (!index.isValid())
        return false;
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setFont(m_font);
    return true;
}

// drawLink puts the icon and text at opposite ends, so the gap is what remains: 60 + 15 + 7 = 82
// leaves 7 between them.
int DriveListDelegate::linkWidth(const QString& text, const QPixmap& icon, int gap) const
{
    return GuiUtils::textWidth(text, m_font) + drive_list_page::logicalSize(icon).width() + gap;
}
