/*
 * Paints a tree row as check box, icon and name, placed left to right by offsets worked out once
 * at construction, and turns a click on the box into a check change. Both paint and editorEvent
 * take the box from checkBoxRect, so the clickable area stays the painted one. No background is
 * drawn here: BrowseFoldersView paints the selected row's frame and dot before the delegate runs.
 * The text colour is cached until applyColorScheme is called again.
 */
#include "gui/filebrowser/browsefoldersdelegate.h"

#include <QFontMetrics>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"

BrowseFoldersDelegate::BrowseFoldersDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_iconSize(GuiUtils::scaled(16), GuiUtils::scaled(16)),
      m_rowHeight(GuiUtils::scaled(20)),
      m_checkLeft(GuiUtils::scaled(0)),
      m_checkTop(GuiUtils::scaled(2)),
      m_checkIconGap(GuiUtils::scaled(10)),
      m_iconTop(GuiUtils::scaled(2)),
      m_iconTextGap(GuiUtils::scaled(5)),
      m_dotReserve(GuiUtils::scaled(26)),
      m_font(GuiUtils::createFont(11, false, false))
{
    const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache();
    // Without an icon cache no box is painted, but room of the icon's size is kept so the icon and
    // name have a defined place.
    m_checkBoxSize = icons ? icons->checkBoxSize() : m_iconSize;
    // At scale 1 with a 16 px box this gives 16 + 0 + 16 + 10 + 5 = 47. It needs m_checkBoxSize,
    // so it is computed after it.
    m_textOffset = m_checkBoxSize.width() + m_checkLeft + m_iconSize.width() + m_checkIconGap + m_iconTextGap;
    applyColorScheme();
}

void BrowseFoldersDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor(Qt::black);
}

QRect BrowseFoldersDelegate::checkBoxRect(const QRect& rowRect) const
{
    return QRect(QPoint(rowRect.x() + m_checkLeft, rowRect.y() + m_checkTop), m_checkBoxSize);
}

QRect BrowseFoldersDelegate::textRect(const QRect& rowRect) const
{
    // Moves the rectangle without narrowing it, so it sets no limit on the right; shownName does
    // that for selected rows.
    return rowRect.translated(m_textOffset, 0);
}

QString BrowseFoldersDelegate::shownName(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString name = index.data(FileItemRole::NameRole).toString();
    if (!(option.state & QStyle::State_Selected))
        return name;
    // At scale 1 and with an offset of 47, a row 200 px wide leaves 200 - 47 - 26 = 127 px, so the
    // name ends by x = 174, left of the dot that starts at 183.
    return QFontMetrics(m_font).elidedText(name, Qt::ElideRight, option.rect.width() - m_textOffset - m_dotReserve);
}

void BrowseFoldersDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const QRect& r = option.rect;
    painter->save();
    if (const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache()) {
        painter->drawPixmap(checkBoxRect(r), icons->checkBoxPixmap(index.data(FileItemRole::CheckKindRole).toInt(), 0));
    }
    const QIcon icon = qvariant_cast<QIcon>(index.data(FileItemRole::IconRole));
    if (!icon.isNull()) {
        painter->drawPixmap(r.x() + m_checkBoxSize.width() + m_checkLeft + m_checkIconGap, r.y() + m_iconTop,
                            icon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off));
    }
    painter->setFont(m_font);
    painter->setPen(m_textColor);
    painter->drawText(textRect(r), Qt::AlignLeft | Qt::AlignVCenter, shownName(option, index));
    painter->restore();
}

QSize BrowseFoldersDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

bool BrowseFoldersDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease && index.isValid()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && checkBoxRect(option.rect).contains(mouse->localPos().toPoint())) {
            DelegateIconCache::toggleCheckValue(model, index, FileItemRole::CheckKindRole);
            // Emitted after the toggle, so a directly connected receiver runs once the check value
            // has been handled.
            emit selectionChanged(index);
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
