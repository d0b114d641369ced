/*
 * Paints one cell at a time by the column id the model reports, and tests mouse positions against
 * the same link rectangles the painting uses. Those rectangles depend on widths measured in
 * retranslate(), so it must run again whenever the language changes. The check box's look is not
 * kept here: it is written to the model's mouse-state role and read back on the next paint. One
 * persistent index remembers the hovered box so that it can be put back when the pointer moves on.
 */
#include "gui/views/drive/sharedlinksdelegate.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/views/drive/drivelistpagekit.h"
#include "gui/views/drive/sharedlinksmodel.h"

using drive_list_page::centredTop;
using drive_list_page::logicalSize;

SharedLinksDelegate::SharedLinksDelegate(QObject* parent) : DriveListDelegate(parent)
{
    m_boldFont = GuiUtils::createFont(11, true, false);
    m_linkIcon = GuiUtils::svgToPixmap(QStringLiteral(":/pagedrive/link_15_15.svg"));
    m_removeIcon = GuiUtils::svgToPixmap(QStringLiteral(":/pagedrive/remove_15_15.svg"));
    m_iconNameGap = GuiUtils::scaled(7);
    m_linkGap = GuiUtils::scaled(8);
    m_iconSize = QSize(GuiUtils::scaled(26), GuiUtils::scaled(26));
    applyColorScheme();
    // Comes after the icons are loaded, because the link widths are measured with them.
    retranslate();
}

void SharedLinksDelegate::retranslate()
{
    m_viewLinkText = tr("View Link");
    m_removeLinkText = tr("Remove Link");
    const int gap = GuiUtils::scaled(7);
    // Measured together with the text: a width left from another language would shift the second
    // link and its click area.
    m_viewLinkWidth = linkWidth(m_viewLinkText, m_linkIcon, gap);
    m_removeLinkWidth = linkWidth(m_removeLinkText, m_removeIcon, gap);
}

QRect SharedLinksDelegate::viewLinkRect(const QRect& cell) const
{
    return QRect(cell.left() + m_textInset, cell.top(), m_viewLinkWidth, cell.height());
}

QRect SharedLinksDelegate::removeLinkRect(const QRect& cell) const
{
    // QRect::right() is left + width - 1. With a first link at 10, 80 wide, and a gap of 8,
    // right() is 89 and this link starts at 97, leaving 7 free pixels.
    return QRect(viewLinkRect(cell).right() + m_linkGap, cell.top(), m_removeLinkWidth, cell.height());
}

void SharedLinksDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The restore() at the end is reached only when beginPaint() returned true, so a case below
    // must leave by break, not by return.
    if (!beginPaint(painter, option, index))
        return;
    const QRect& cell = option.rect;
    switch (index.data(SharedLinksModel::ColumnIdRole).toInt()) {
    case SharedLinksModel::CheckColumn:
        // Without an icon cache the cell keeps its background and shows no box.
        if (const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache()) {
            const QPixmap box = icons->checkBoxPixmap(index.data(SharedLinksModel::CheckRole).toInt(),
                                                      index.data(SharedLinksModel::MouseStateRole).toUInt());
            const QSize size = logicalSize(box);
            painter->drawPixmap(cell.left() + (cell.width() - size.width()) / 2, centredTop(cell, size.height()), box);
        }
        break;
    case SharedLinksModel::NameColumn: {
        const QIcon icon = qvariant_cast<QIcon>(index.data(SharedLinksModel::IconRole));
        const int iconLeft = cell.left() + m_textInset;
        if (!icon.isNull())
            painter->drawPixmap(iconLeft, centredTop(cell, m_iconSize.height()),
                                icon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off));
        // Computed from the fixed icon size, not from the icon drawn, so names stay aligned in
        // rows whose icon is null.
        const int nameLeft = iconLeft + m_iconSize.width() + m_iconNameGap;
        painter->setFont(m_boldFont);
        painter->setPen(m_actionColor);
        drive_list_page::drawElidedText(painter, cell, nameLeft, index.data(SharedLinksModel::NameRole).toString());
        break;
    }
    case SharedLinksModel::DateColumn:
        drive_list_page::drawPlainText(painter, cell, m_textInset, m_secondaryColor,
                                       index.data(SharedLinksModel::DateTextRole).toString());
        break;
    case SharedLinksModel::ActionsColumn: {
        painter->setPen(m_actionColor);
        // Uses the rectangles editorEvent() tests; change the geometry in those two methods, not
        // here.
        drive_list_page::drawLink(painter, viewLinkRect(cell), m_linkIcon, m_viewLinkText);
        drive_list_page::drawLink(painter, removeLinkRect(cell), m_removeIcon, m_removeLinkText);
        break;
    }
    default: break;
    }
    painter->restore();
}

bool SharedLinksDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    // An invalid index gives 0, which is no column id, so a move over it takes the branch that
    // clears the hover.
    const int column = index.data(SharedLinksModel::ColumnIdRole).toInt();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !index.isValid())
            return true;
        if (column == SharedLinksModel::ActionsColumn) {
            // The position and option.rect are both in the view's viewport coordinates, so they
            // compare directly.
            const QPoint pos = mouse->localPos().toPoint();
            if (viewLinkRect(option.rect).contains(pos))
                emit viewLinkClicked(index);
            else if (removeLinkRect(option.rect).contains(pos))
                emit removeLinkClicked(index);
        } else if (column == SharedLinksModel::CheckColumn) {
            // Mouse states written here are 0 plain, 1 pressed and 2 hovered. A press changes only
            // the look; the check value is left to whoever listens to the signal.
            model->setData(index, 1, SharedLinksModel::MouseStateRole);
            emit selectionChanged(index);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && index.isValid() &&
            column == SharedLinksModel::CheckColumn)
            model->setData(index, 0, SharedLinksModel::MouseStateRole);
        return true;
    case QEvent::MouseMove:
        if (column == SharedLinksModel::CheckColumn && index.isValid()) {
            // Moves arrive for nearly every pixel, so the model is written only when the cell
            // changes. Going from row 1 to row 2 writes 0 to row 1, then 2 to row 2.
            if (m_hovered != index) {
                // A persistent index turns invalid when its row is removed, so a vanished cell is
                // not written.
                if (m_hovered.isValid())
                    model->setData(m_hovered, 0, SharedLinksModel::MouseStateRole);
                model->setData(index, 2, SharedLinksModel::MouseStateRole);
                m_hovered = index;
            }
        } else if (m_hovered.isValid()) {
            model->setData(m_hovered, 0, SharedLinksModel::MouseStateRole);
            // A release-like write leaves the cell hovered in the base model: clear it too.
            if (auto* base = qobject_cast<OrvBaseModel*>(model))
                base->resetActiveCells();
            // Forgetting the cell lets a return to the same box count as a new hover.
            m_hovered = QPersistentModelIndex();
        }
        return false;
    default: return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
}
