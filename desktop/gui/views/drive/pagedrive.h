#pragma once

#include <QModelIndex>

#include "gui/views/ipage.h"

class AlternatingHoverTreeView;
class DriveDelegate;
class DriveModel;
class OrvButton;
class OrvDropIndicatorStyle;
class OrvElidedButton;
class OrvHeaderView;
class OrvSearchField;
class PageHeader;
class QHBoxLayout;
class QSignalMapper;
class QVBoxLayout;

// The drive view's tree of the synced drive folder: a blue header, the action buttons with the
// search field, the tree (drive model and delegate) and a bottom bar. The action handlers are
// still empty; Share Link, Move, Copy and Delete stay disabled.
class PageDrive : public IPage
{
    Q_OBJECT
public:
    enum ActionButton { ShareLink = 0, NewFolder, Move, Copy, Delete, Rename, Open, PrevVersion, ActionCount };

    explicit PageDrive(QWidget* parent = nullptr);
    ~PageDrive() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return true; }
    void retranslate() override;
    // Borrows the main window's invitation bar: between the tree and the bottom bar.
    void activate() override;

    DriveModel* model() const { return m_model; }
    DriveDelegate* delegate() const { return m_delegate; }
    OrvHeaderView* headerView() const { return m_headerView; }
    OrvDropIndicatorStyle* dropIndicatorStyle() const { return m_dropStyle; }
    QSignalMapper* buttonMapper() const { return m_mapper; }
    AlternatingHoverTreeView* treeView() const { return m_trvDrive; }
    OrvSearchField* searchField() const { return m_leSearchField; }
    OrvElidedButton* actionButton(int id) const;
    OrvButton* viewWebsiteButton() const { return m_btnViewWebsite; }
    OrvButton* openFolderButton() const { return m_btnOpenFolder; }
    PageHeader* header() const { return m_wHeader; }
    QVBoxLayout* contentLayout() const { return m_vlPageContent; }

private slots:
    void onBtnViewWebsiteClicked();
    void onBtnOpenFolderClicked();
    void onSearchCriteriaChanged();
    void onSearchStopped();
    void onTopButtonClicked(int id);
    void onSkinChanged();
    void onDriveCheckStateChanged(QModelIndex index);
    void onViewUsersClicked(QModelIndex index);
    void onViewLinkClicked(QModelIndex index);
    void onCollaborateClicked(QModelIndex index);
    void onShareLinkClicked(QModelIndex index);
    void onPrevVersionsClicked(QModelIndex index);

private:
    void buildForm();
    void setupTree();

    DriveModel* m_model = nullptr;
    OrvHeaderView* m_headerView = nullptr;
    DriveDelegate* m_delegate = nullptr;
    OrvDropIndicatorStyle* m_dropStyle = nullptr;
    QSignalMapper* m_mapper = nullptr;

    QVBoxLayout* m_vlPageContent = nullptr;
    PageHeader* m_wHeader = nullptr;
    QWidget* m_wTop = nullptr;
    QHBoxLayout* m_hlTop = nullptr;
    QWidget* m_wBtnBox = nullptr;
    QHBoxLayout* m_hlBtnBox = nullptr;
    OrvElidedButton* m_buttons[ActionCount] = {};
    OrvSearchField* m_leSearchField = nullptr;
    AlternatingHoverTreeView* m_trvDrive = nullptr;
    QWidget* m_wBottom = nullptr;
    QHBoxLayout* m_hlBottom = nullptr;
    OrvButton* m_btnViewWebsite = nullptr;
    OrvButton* m_btnOpenFolder = nullptr;
};
