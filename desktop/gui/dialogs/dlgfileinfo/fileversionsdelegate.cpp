/*
 * Draws the cells of the versions table by hand. paint() asks the model which kind of column a
 * cell belongs to and hands the rectangle to the date or the size painter, which fetches its own
 * value through a model role. Insets, row height, font and icon are fixed at construction, while
 * the two colours come from the skin and change only when applyColorScheme() runs again.
 */
#include "gui/dialogs/dlgfileinfo/fileversionsdelegate.h"

#include <QPainter>

#include "gui/dialogs/dlgfileinfo/fileversionsmodel.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

FileVersionsDelegate::FileVersionsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_leftInset(GuiUtils::scaled(20))
    , m_sizeInset(GuiUtils::scaled(10))
    , m_iconSpacing(GuiUtils::scaled(11))
    , m_rowHeight(GuiUtils::scaled(27))
    , m_dateIcon(GuiUtils::svgToPixmap(QStringLiteral(":/common/date_11_11.svg")))
    , m_font(GuiUtils::createFont(12, false, false))
    , m_iconSize(m_dateIcon.size())
{
    applyColorScheme();
}

void FileVersionsDelegate::applyColorScheme()
{
    // Without a skin manager both colours become invalid; paint() then keeps the painter's own pen
    // and leaves odd rows unfilled.
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor();
    m_oddRowColor = skin ? skin->getColor(QStringLiteral("[table_odd]")) : QColor();
}

void FileVersionsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return;
    painter->save();
    painter->setFont(m_font);
    if (m_textColor.isValid())
        painter->setPen(m_textColor);
    // Rows count from 0, so rows 1, 3 and 5 get the fill. It has to come before the cell's
    // content, which it would otherwise cover.
    if (index.row() % 2 == 1 && m_oddRowColor.isValid())
        painter->fillRect(option.rect, m_oddRowColor);
    // The column's id decides, not its position: 2 is the date and 7 the size, wherever they
    // stand.
    switch (index.data(FileVersionsModel::ColumnIdRole).toUInt()) {
    case FileVersionsModel::DateColumn:
        paintDate(painter, index, option.rect);
        break;
    case FileVersionsModel::SizeColumn:
        paintSize(painter, index, option.rect);
        break;
    default:
        break;
    }
    painter->restore();
}

void FileVersionsDelegate::paintDate(QPainter* painter, const QModelIndex& index, const QRect& rect) const
{
    painter->save();
    // The text rectangle is as wide as the text, not the cell, so without the clip a long date
    // would run into the next column.
    painter->setClipRect(rect);
    const QDateTime date = index.data(FileVersionsModel::VersionDateRole).toDateTime();
    LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    const QString text = language ? language->dateTimeToRelativeString(date) : date.toString(Qt::ISODate);
    const int x = rect.left() + m_leftInset;
    const QRect textRect(x + m_iconSize.width() + m_iconSpacing, rect.top(), GuiUtils::textWidth(text, m_font),
                         rect.height());
    painter->drawText(textRect, Qt::AlignVCenter, text);
    // Set after the text is drawn, so that only the icon turns half transparent.
    painter->setOpacity(0.5);
    // Centres the icon vertically: one 11 pixels high in a row of 27 starts 8 pixels below the
    // row's top.
    painter->drawPixmap(x, rect.top() + (rect.height() - m_iconSize.height()) / 2, m_dateIcon);
    painter->restore();
}

void FileVersionsDelegate::paintSize(QPainter* painter, const QModelIndex& index, const QRect& rect) const
{
    painter->save();
    const quint64 size = index.data(FileVersionsModel::VersionSizeRole).toULongLong();
    painter->drawText(rect.adjusted(m_sizeInset, 0, 0, 0), Qt::AlignVCenter, GuiUtils::sizeToString(size));
    painter->restore();
}

QSize FileVersionsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}
