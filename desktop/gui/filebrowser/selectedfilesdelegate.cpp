#include "gui/filebrowser/selectedfilesdelegate.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "sorting/sortkeys.h"

namespace {

bool isNameColumn(uint column)
{
    return column == sort_keys::BackupSelectionColumn || column == sort_keys::RestoreSelectionColumn;
}

} // namespace

SelectedFilesDelegate::SelectedFilesDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_font(GuiUtils::createFont(11, false, false)),
      m_iconSize(GuiUtils::scaled(16), GuiUtils::scaled(16)),
      m_removeLeft(GuiUtils::scaled(5)),
      m_itemIconLeft(GuiUtils::scaled(5) + GuiUtils::scaled(16) + GuiUtils::scaled(5)),
      m_nameLeft(m_itemIconLeft + GuiUtils::scaled(16) + GuiUtils::scaled(5)),
      m_textLeft(GuiUtils::scaled(10)),
      m_dateIconSize(GuiUtils::scaled(11), GuiUtils::scaled(11)),
      m_dateIconGap(GuiUtils::scaled(7)),
      m_versionOffset(GuiUtils::scaled(7) + GuiUtils::scaled(10) + GuiUtils::scaled(11) + GuiUtils::scaled(120)),
      m_arrowSize(GuiUtils::scaled(16), GuiUtils::scaled(16)),
      m_removeIcon(QStringLiteral(":/common/remove_selected_16_16.svg")),
      m_arrowIcon(QStringLiteral(":/common/navigate_down_16_16.svg")),
      m_dateIcon(QStringLiteral(":/common/date_11_11.svg"))
{
    applyColorScheme();
}

void SelectedFilesDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor(Qt::black);
    m_versionColor = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor(Qt::blue);
}

QRect SelectedFilesDelegate::removeIconRect(const QRect& cell) const
{
    return QRect(QPoint(cell.x() + m_removeLeft, cell.y() + (cell.height() - m_iconSize.height()) / 2), m_iconSize);
}

int SelectedFilesDelegate::versionRight(const QRect& cell) const
{
    return qMin(cell.x() + m_versionOffset + m_arrowSize.width(), cell.right() - m_textLeft);
}

void SelectedFilesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const QRect& cell = option.rect;
    const bool folder = index.data(FileItemRole::IsFolderRole).toBool();
    painter->save();
    painter->setFont(m_font);
    const uint column = index.data(FileItemRole::ColumnIdRole).toUInt();
    if (isNameColumn(column)) {
        paintName(painter, cell, index);
    } else if (column == sort_keys::SizeColumn) {
        if (!folder)
            paintText(painter, cell, GuiUtils::sizeToString(index.data(FileItemRole::SizeRole).toULongLong()));
    } else if (column == sort_keys::DateModifiedColumn) {
        paintText(painter, cell, index.data(FileItemRole::DateModifiedRole).toString());
    } else if (column == sort_keys::FilePathColumn) {
        paintText(painter, cell, index.data(FileItemRole::ParentPathRole).toString());
    } else if (column == sort_keys::FileVersionsColumn && !folder) {
        paintVersion(painter, cell, index);
    }
    painter->restore();
}

void SelectedFilesDelegate::paintName(QPainter* painter, const QRect& cell, const QModelIndex& index) const
{
    const QRect remove = removeIconRect(cell);
    painter->drawPixmap(remove.topLeft(), m_removeIcon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off));
    const QIcon icon = qvariant_cast<QIcon>(index.data(FileItemRole::IconRole));
    if (!icon.isNull())
        painter->drawPixmap(cell.x() + m_itemIconLeft, remove.y(), icon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off));
    const int left = cell.x() + m_nameLeft;
    const QRect textRect(QPoint(left, cell.y()), cell.bottomRight());
    painter->setPen(m_textColor);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data(FileItemRole::NameRole).toString(), Qt::ElideRight,
                                                        cell.right() - left + 1));
}

void SelectedFilesDelegate::paintText(QPainter* painter, const QRect& cell, const QString& text) const
{
    painter->setPen(m_textColor);
    painter->drawText(QRect(QPoint(cell.x() + m_textLeft, cell.y()), cell.bottomRight()),
                      Qt::AlignLeft | Qt::AlignVCenter, text);
}

void SelectedFilesDelegate::paintVersion(QPainter* painter, const QRect& cell, const QModelIndex& index) const
{
    const int right = versionRight(cell);
    if (!index.data(FileItemRole::HasVersionsRole).toBool())
        painter->setOpacity(0.6);
    const int iconX = cell.x() + m_textLeft;
    painter->drawPixmap(iconX, cell.y() + (cell.height() - m_dateIconSize.height()) / 2,
                        m_dateIcon.pixmap(m_dateIconSize, QIcon::Normal, QIcon::Off));
    const int arrowX = right - m_arrowSize.width() - 1;
    const int textX = iconX + m_dateIconSize.width() + m_dateIconGap;
    painter->setPen(m_versionColor);
    painter->drawText(QRect(QPoint(textX, cell.y()), QPoint(right - m_arrowSize.width() - 2, cell.bottom())),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data(FileItemRole::VersionDateRole).toString(),
                                                        Qt::ElideRight, arrowX - textX));
    painter->drawPixmap(arrowX, cell.y() + (cell.height() - m_arrowSize.height()) / 2,
                        m_arrowIcon.pixmap(m_arrowSize, QIcon::Normal, QIcon::Off));
}

bool SelectedFilesDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress || !index.isValid() ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
    const QRect& cell = option.rect;
    const uint column = index.data(FileItemRole::ColumnIdRole).toUInt();
    if (isNameColumn(column)) {
        if (removeIconRect(cell).contains(pos)) {
            model->setData(index, 2, FileItemRole::CheckKindRole);
            emit removeClicked(index);
        }
        return true;
    }
    if (column == sort_keys::FileVersionsColumn) {
        const int right = versionRight(cell);
        const QRect area(QPoint(cell.x() + m_textLeft, cell.y()), QPoint(right - 1, cell.bottom()));
        if (index.data(FileItemRole::HasVersionsRole).toBool() && area.contains(pos))
            emit prevVersionsClicked(index, QPoint(right - 1 - m_arrowSize.width() / 2, cell.bottom()));
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
