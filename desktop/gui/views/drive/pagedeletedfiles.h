#pragma once

#include <QModelIndex>

#include "gui/views/ipage.h"

class ActivityDelegate;
class OrvButton;
class OrvHeaderView;
class PageHeader;
class QAbstractItemModel;
class QHBoxLayout;
class QTreeView;
class QVBoxLayout;

// The drive view's list of deleted files over a model the view owns (the deleted-files view of
// the activity list): a blue header, the list and "View on Website". The handlers are still empty.
class PageDeletedFiles : public IPage
{
    Q_OBJECT
public:
    explicit PageDeletedFiles(QAbstractItemModel* model, QWidget* parent = nullptr);
    ~PageDeletedFiles() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return true; }
    void retranslate() override;
    // Borrows the main window's invitation bar: between the list and the bottom bar.
    void activate() override;

    QAbstractItemModel* model() const { return m_model; }
    ActivityDelegate* delegate() const { return m_delegate; }
    OrvHeaderView* headerView() const { return m_headerView; }
    QTreeView* treeView() const { return m_trvDeleteActivity; }
    PageHeader* header() const { return m_wHeader; }
    OrvButton* viewWebsiteButton() const { return m_btnViewWebsite; }
    QVBoxLayout* contentLayout() const { return m_vlPageContent; }

private slots:
    void onBtnViewWebsiteClicked();
    void onActivityClicked(QModelIndex index);
    void onActionClicked(QModelIndex index);
    void onSkinChanged();

private:
    void applyStyle();

    QAbstractItemModel* m_model = nullptr;
    OrvHeaderView* m_headerView = nullptr;
    ActivityDelegate* m_delegate = nullptr;

    QVBoxLayout* m_vlPageContent = nullptr;
    PageHeader* m_wHeader = nullptr;
    QTreeView* m_trvDeleteActivity = nullptr;
    QWidget* m_wBottom = nullptr;
    QHBoxLayout* m_hlBottom = nullptr;
    OrvButton* m_btnViewWebsite = nullptr;
};
