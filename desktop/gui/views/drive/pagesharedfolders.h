#pragma once

#include <QModelIndex>

#include "gui/views/ipage.h"

class OrvButton;
class OrvHeaderView;
class PageHeader;
class QHBoxLayout;
class QTreeView;
class QVBoxLayout;
class SharedFoldersDelegate;
class SharedFoldersModel;

// The drive view's list of shared folders: a blue header, the list ("Edit Users" on the user's
// own folders, "Leave Folder" on the others) and "View on Website". The handlers are still empty.
class PageSharedFolders : public IPage
{
    Q_OBJECT
public:
    explicit PageSharedFolders(QWidget* parent = nullptr);
    ~PageSharedFolders() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return true; }
    void retranslate() override;
    // Borrows the main window's invitation bar: between the list and the bottom bar.
    void activate() override;

    SharedFoldersModel* model() const { return m_model; }
    SharedFoldersDelegate* delegate() const { return m_delegate; }
    OrvHeaderView* headerView() const { return m_headerView; }
    QTreeView* treeView() const { return m_trvFolders; }
    PageHeader* header() const { return m_wHeader; }
    OrvButton* viewWebsiteButton() const { return m_btnViewWebsite; }
    QVBoxLayout* contentLayout() const { return m_vlPageContent; }

private slots:
    void onBtnViewWebsiteClicked();
    void onEditUsersClicked(QModelIndex index);
    void onLeaveFolderClicked(QModelIndex index);
    void onSkinChanged();

private:
    void retranslateTexts();

    SharedFoldersModel* m_model = nullptr;
    OrvHeaderView* m_headerView = nullptr;
    SharedFoldersDelegate* m_delegate = nullptr;

    QVBoxLayout* m_vlPageContent = nullptr;
    PageHeader* m_wHeader = nullptr;
    QTreeView* m_trvFolders = nullptr;
    QWidget* m_wBottom = nullptr;
    QHBoxLayout* m_hlBottom = nullptr;
    OrvButton* m_btnViewWebsite = nullptr;
};
