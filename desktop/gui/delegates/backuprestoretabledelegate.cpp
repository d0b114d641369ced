#include "gui/delegates/backuprestoretabledelegate.h"

#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/models/modelroles.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"
#include "sorting/sortkeys.h"

using namespace file_table_roles;

namespace {

QSize scaledSize(int width, int height)
{
    return QSize(GuiUtils::scaled(width), GuiUtils::scaled(height));
}

} // namespace

BackupRestoreTableDelegate::BackupRestoreTableDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_font(GuiUtils::createFont(11, false, false)),
      m_dateIcon(QStringLiteral(":/common/date_11_11.svg")),
      m_arrowIcon(QStringLiteral(":/common/navigate_down_16_16.svg")),
      m_checkLeft(GuiUtils::scaled(5)),
      m_checkTop(GuiUtils::scaled(2)),
      m_checkIconGap(GuiUtils::scaled(10)),
      m_iconTextGap(GuiUtils::scaled(5)),
      m_textLeft(GuiUtils::scaled(10)),
      m_dateIconGap(GuiUtils::scaled(7)),
      m_arrowTipOffset(GuiUtils::scaled(24)),
      m_itemIconSize(scaledSize(16, 16)),
      m_arrowIconSize(scaledSize(16, 16)),
      m_dateIconSize(scaledSize(11, 11))
{
    const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache();
    m_checkBoxSize = icons ? icons->checkBoxSize() : scaledSize(16, 16);
    m_versionsWidth = GuiUtils::scaled(120) + m_dateIconSize.width() + m_textLeft + m_dateIconGap;
    applyColorScheme();
}

void BackupRestoreTableDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor();
    m_actionColor = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor();
    m_selectionColor = skin ? skin->getColor(QStringLiteral("[field_focus_border]")) : QColor();
    m_selectionColor.setAlpha(30);
}

void BackupRestoreTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const QRect& cell = option.rect;
    const bool folder = index.data(FolderRole).toBool();
    painter->save();
    painter->setFont(m_font);
    if (!folder && index.data(SelectedFileRole).toBool())
        painter->fillRect(cell, m_selectionColor);
    switch (index.data(model_roles::ColumnIdRole).toUInt()) {
    case sort_keys::NameColumn: paintName(painter, cell, index); break;
    case sort_keys::SizeColumn:
        if (!folder) {
            paintText(painter, cell, GuiUtils::sizeToString(index.data(SizeRole).toULongLong()), false);
        }
        break;
    case sort_keys::DateModifiedColumn: paintText(painter, cell, index.data(DateTextRole).toString(), true); break;
    case sort_keys::FilePathColumn: paintText(painter, cell, index.data(PathRole).toString(), true); break;
    case sort_keys::FileVersionsColumn:
        if (!folder)
            paintVersions(painter, cell, index);
        break;
    default: break;
    }
    painter->restore();
}

QRect BackupRestoreTableDelegate::checkBoxRect(const QRect& cell) const
{
    return QRect(QPoint(cell.left() + m_checkLeft, cell.top() + m_checkTop), m_checkBoxSize);
}

int BackupRestoreTableDelegate::versionsAreaRight(const QRect& cell) const
{
    return qMin(cell.left() + m_versionsWidth + m_arrowIconSize.width(), cell.right() - m_textLeft);
}

QRect BackupRestoreTableDelegate::versionsArea(const QRect& cell) const
{
    return QRect(QPoint(cell.left() + m_textLeft, cell.top()), QPoint(versionsAreaRight(cell) - 1, cell.bottom()));
}

void BackupRestoreTableDelegate::paintName(QPainter* painter, const QRect& cell, const QModelIndex& index) const
{
    const QRect box = checkBoxRect(cell);
    if (const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache())
        painter->drawPixmap(box.topLeft(), icons->checkBoxPixmap(index.data(model_roles::CheckRole).toInt(), 0));
    const int iconLeft = box.left() + m_checkBoxSize.width() + m_checkIconGap;
    const QIcon icon = qvariant_cast<QIcon>(index.data(IconRole));
    if (!icon.isNull()) {
        painter->drawPixmap(iconLeft, cell.top() + (cell.height() - m_itemIconSize.height()) / 2,
                            icon.pixmap(m_itemIconSize, QIcon::Normal, QIcon::Off));
    }
    const QRect textRect(QPoint(iconLeft + m_itemIconSize.width() + m_iconTextGap, cell.top()), cell.bottomRight());
    painter->setPen(m_textColor);
    const QString name =
        painter->fontMetrics().elidedText(index.data(NameRole).toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, name);
}

void BackupRestoreTableDelegate::paintText(QPainter* painter, const QRect& cell, const QString& text, bool elide) const
{
    const QRect textRect(QPoint(cell.left() + m_textLeft, cell.top()), cell.bottomRight());
    painter->setPen(m_textColor);
    const QString shown = elide ? QFontMetrics(m_font).elidedText(text, Qt::ElideRight, textRect.width()) : text;
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void BackupRestoreTableDelegate::paintVersions(QPainter* painter, const QRect& cell, const QModelIndex& index) const
{
    const int areaRight = versionsAreaRight(cell);
    if (!index.data(SeveralVersionsRole).toBool())
        painter->setOpacity(0.6);
    const int dateIconLeft = cell.left() + m_textLeft;
    painter->drawPixmap(dateIconLeft, cell.top() + (cell.height() - m_dateIconSize.height()) / 2,
                        m_dateIcon.pixmap(m_dateIconSize, QIcon::Normal, QIcon::Off));
    const int textLeft = dateIconLeft + m_dateIconSize.width() + m_dateIconGap;
    const int arrowWidth = m_arrowIconSize.width();
    const QRect textRect(QPoint(textLeft, cell.top()), QPoint(areaRight - arrowWidth - 2, cell.bottom()));
    painter->setPen(m_actionColor);
    const QString date = QFontMetrics(m_font).elidedText(index.data(VersionDateRole).toString(), Qt::ElideRight,
                                                         areaRight - arrowWidth - 1 - textLeft);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, date);
    painter->drawPixmap(areaRight - arrowWidth - 1, cell.top() + (cell.height() - m_arrowIconSize.height()) / 2,
                        m_arrowIcon.pixmap(m_arrowIconSize, QIcon::Normal, QIcon::Off));
}

void BackupRestoreTableDelegate::toggleCheck(QAbstractItemModel* model, const QModelIndex& index)
{
    DelegateIconCache::toggleCheckValue(model, index, model_roles::CheckRole);
    emit selectionChanged(index);
}

bool BackupRestoreTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                             const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if (!index.isValid() || (!press && !doubleClick))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->localPos().toPoint();
    const QRect& cell = option.rect;
    const uint column = index.data(model_roles::ColumnIdRole).toUInt();
    const bool onCheckBox = column == sort_keys::NameColumn && checkBoxRect(cell).contains(pos);

    if (doubleClick) {
        if (onCheckBox)
            toggleCheck(model, index);
        else if (index.data(FolderRole).toBool())
            emit folderDoubleClicked(index);
        return true;
    }
    if (mouse->button() == Qt::RightButton) {
        model->setData(index, true, SelectedFileRole);
        emit itemRightClicked();
        return true;
    }
    if (mouse->button() == Qt::LeftButton && column == sort_keys::FileVersionsColumn) {
        // A single version has nothing to choose from: the click is swallowed.
        if (index.data(SeveralVersionsRole).toBool() && versionsArea(cell).contains(pos)) {
            const int tipX = versionsAreaRight(cell) - 1 - m_arrowIconSize.width() / 2;
            emit prevVersionsClicked(index, QPoint(tipX, cell.bottom() + m_arrowTipOffset));
        }
        return true;
    }
    if (mouse->button() == Qt::LeftButton && column == sort_keys::NameColumn) {
        if (onCheckBox)
            toggleCheck(model, index);
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
