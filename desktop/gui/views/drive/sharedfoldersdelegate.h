#pragma once

#include <QPixmap>
#include <QRect>

#include "gui/views/drive/drivelistdelegate.h"

// Paints the shared-folder rows from the shared-folders model's roles (folder icon and name,
// owner, date, one action link) and turns a left press on the link into "Edit Users" for the
// user's own folder or "Leave Folder" for another's.
class SharedFoldersDelegate : public DriveListDelegate
{
    Q_OBJECT
public:
    explicit SharedFoldersDelegate(QObject* parent = nullptr);

    void retranslate();
    void applyColorScheme() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    QRect linkRect(const QRect& cell, bool owned) const;
    const QPixmap& folderIcon() const { return m_folderIcon; }
    QColor actionColor() const { return m_actionColor; }

signals:
    void editUsersClicked(QModelIndex index);
    void leaveFolderClicked(QModelIndex index);

private:
    int m_folderIconInset = 0;
    int m_iconNameGap = 0;
    int m_actionIconGap = 0;
    int m_editUsersWidth = 0;
    int m_leaveFolderWidth = 0;
    QSize m_folderIconSize;
    QString m_editUsersText;
    QString m_leaveFolderText;
    QColor m_textColor;
    QPixmap m_folderIcon;
    QPixmap m_collaborateIcon;
    QPixmap m_leaveIcon;
};
