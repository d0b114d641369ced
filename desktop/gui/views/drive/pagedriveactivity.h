#pragma once

#include <QModelIndex>

#include "gui/views/ipage.h"

class ActivityDelegate;
class ActivityModel;
class OrvButton;
class OrvHeaderView;
class PageHeader;
class QHBoxLayout;
class QTreeView;
class QVBoxLayout;

// The drive view's list of recent drive events over an activity model the view owns: a blue
// header, the list and "View on Website". The row and button handlers are still empty.
class PageDriveActivity : public IPage
{
    Q_OBJECT
public:
    PageDriveActivity(ActivityModel* model, QWidget* parent = nullptr);
    ~PageDriveActivity() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return true; }
    void retranslate() override;
    // Borrows the main window's invitation bar: between the list and the bottom bar.
    void activate() override;

    ActivityModel* model() const { return m_model; }
    ActivityDelegate* delegate() const { return m_delegate; }
    OrvHeaderView* headerView() const { return m_headerView; }
    QTreeView* treeView() const { return m_trvActivity; }
    PageHeader* header() const { return m_wHeader; }
    OrvButton* viewWebsiteButton() const { return m_btnViewWebsite; }
    QVBoxLayout* contentLayout() const { return m_vlPageContent; }

private slots:
    void onBtnViewWebsiteClicked();
    void onActivityClicked(QModelIndex index);
    void onActionClicked(QModelIndex index);
    void onSkinChanged();

private:
    void retranslateTexts();

    ActivityModel* m_model = nullptr;
    OrvHeaderView* m_headerView = nullptr;
    ActivityDelegate* m_delegate = nullptr;

    QVBoxLayout* m_vlPageContent = nullptr;
    PageHeader* m_wHeader = nullptr;
    QTreeView* m_trvActivity = nullptr;
    QWidget* m_wBottom = nullptr;
    QHBoxLayout* m_hlBottom = nullptr;
    OrvButton* m_btnViewWebsite = nullptr;
};
