/*
 * Paints the cells of the shared folders list and turns presses on the action link into signals.
 * The model's roles supply the column, the texts and whether the user owns the folder; ownership
 * picks the link's text, icon, width and signal. Painting and hit testing both use linkRect, so
 * the clickable area follows the drawn link. Link widths are measured when the texts are set, not
 * on each paint.
 */
#include "gui/views/drive/sharedfoldersdelegate.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/views/drive/drivelistpagekit.h"
#include "gui/views/drive/sharedfoldersmodel.h"
#include "platform/linux/icongrabber.h"

using drive_list_page::centredTop;
using drive_list_page::skinColor;

SharedFoldersDelegate::SharedFoldersDelegate(QObject* parent) : DriveListDelegate(parent)
{
    m_folderIconInset = GuiUtils::scaled(30);
    m_iconNameGap = GuiUtils::scaled(7);
    m_actionIconGap = GuiUtils::scaled(7);
    m_folderIconSize = QSize(GuiUtils::scaled(26), GuiUtils::scaled(26));
    // Made once: a skin change recolours the texts only.
    m_folderIcon = IconGrabber::getFolderIcon().pixmap(m_folderIconSize, QIcon::Normal, QIcon::Off);
    m_collaborateIcon = GuiUtils::svgToPixmap(QStringLiteral(":/pagedrive/collaborate_15_15.svg"));
    m_leaveIcon = GuiUtils::svgToPixmap(QStringLiteral(":/pagedrive/leave_15_15.svg"));
    // Colours and texts come last: retranslate measures the links and needs the icons and the icon
    // gap set above.
    applyColorScheme();
    retranslate();
}

void SharedFoldersDelegate::retranslate()
{
    m_editUsersText = tr("Edit Users");
    m_leaveFolderText = tr("Leave Folder");
    // The widths depend on the translated text, so they are measured again whenever it changes;
    // otherwise linkRect would keep the old language's width.
    m_editUsersWidth = linkWidth(m_editUsersText, m_collaborateIcon, m_actionIconGap);
    m_leaveFolderWidth = linkWidth(m_leaveFolderText, m_leaveIcon, m_actionIconGap);
}

void SharedFoldersDelegate::applyColorScheme()
{
    // Only the name colour is set here; the base class call refreshes the rest.
    m_textColor = skinColor("[text]");
    DriveListDelegate::applyColorScheme();
}

// Covers the link's width but the full cell height. With a cell at left 200, an inset of 10 and a
// link width of 80, it spans x 210 to 289.
QRect SharedFoldersDelegate::linkRect(const QRect& cell, bool owned) const
{
    return QRect(cell.left() + m_textInset, cell.top(), owned ? m_editUsersWidth : m_leaveFolderWidth,
                 cell.height());
}

void SharedFoldersDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // When this returns false nothing more is drawn and the painter is not restored. After a true
    // result each case must reach the restore at the end, so the cases leave by break, not return.
    if (!beginPaint(painter, option, index))
        return;
    const QRect& cell = option.rect;
    // The column comes from a model role, not from the index's position.
    const int column = index.data(SharedFoldersModel::ColumnIdRole).toInt();
    switch (column) {
    case SharedFoldersModel::NameColumn: {
        const int iconLeft = cell.left() + m_folderIconInset;
        painter->drawPixmap(iconLeft, centredTop(cell, m_folderIconSize.height()), m_folderIcon);
        // At a scale of 1 and a cell left of 0, the icon starts at 30, is 26 wide and is followed
        // by a gap of 7, so the name starts at 63.
        const int nameLeft = iconLeft + m_folderIconSize.width() + m_iconNameGap;
        painter->setPen(m_textColor);
        drive_list_page::drawElidedText(painter, cell, nameLeft, index.data(SharedFoldersModel::NameRole).toString());
        break;
    }
    case SharedFoldersModel::OwnerColumn:
    case SharedFoldersModel::DateColumn:
        // Owner and date look alike and differ only in the role that supplies the text.
        drive_list_page::drawPlainText(painter, cell, m_textInset, m_secondaryColor,
                                       index
                                           .data(column == SharedFoldersModel::OwnerColumn
                                                     ? SharedFoldersModel::OwnerRole
                                                     : SharedFoldersModel::DateTextRole)
                                           .toString());
        break;
    case SharedFoldersModel::ActionsColumn: {
        const bool owned = index.data(SharedFoldersModel::OwnedRole).toBool();
        painter->setPen(m_actionColor);
        drive_list_page::drawLink(painter, linkRect(cell, owned), owned ? m_collaborateIcon : m_leaveIcon,
                                  owned ? m_editUsersText : m_leaveFolderText);
        break;
    }
    default: break;
    }
    painter->restore();
}

bool SharedFoldersDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    // Reacts to the press, not the release, and only in the actions column.
    if (event->type() == QEvent::MouseButtonPress && index.isValid() &&
        index.data(SharedFoldersModel::ColumnIdRole).toInt() == SharedFoldersModel::ActionsColumn) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool owned = index.data(SharedFoldersModel::OwnedRole).toBool();
        // The mouse position and option.rect are both in the view's viewport coordinates, so they
        // compare directly.
        if (mouse->button() == Qt::LeftButton && linkRect(option.rect, owned).contains(mouse->localPos().toPoint())) {
            if (owned)
                emit editUsersClicked(index);
            else
                emit leaveFolderClicked(index);
        }
    }
    // Runs after a link press too, with the same index, so a slot connected directly has finished
    // by then and should leave the row in place.
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
