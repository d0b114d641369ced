#pragma once

#include <QModelIndex>

#include "gui/views/ipage.h"

class OrvButton;
class OrvElidedButton;
class OrvHeaderView;
class PageHeader;
class QHBoxLayout;
class QSignalMapper;
class QTreeView;
class QVBoxLayout;
class SharedLinksDelegate;
class SharedLinksModel;

// The drive view's list of the user's share links: a blue header, "View Link" and "Remove
// Selected" (kept disabled), the list and "View on Website". The handlers are still empty.
class PageSharedLinks : public IPage
{
    Q_OBJECT
public:
    explicit PageSharedLinks(QWidget* parent = nullptr);
    ~PageSharedLinks() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return true; }
    // The column titles stay as translated at construction.
    void retranslate() override;
    // Borrows the main window's invitation bar: between the list and the bottom bar.
    void activate() override;

    SharedLinksModel* model() const { return m_model; }
    SharedLinksDelegate* delegate() const { return m_delegate; }
    OrvHeaderView* headerView() const { return m_headerView; }
    QSignalMapper* buttonMapper() const { return m_mapper; }
    QTreeView* treeView() const { return m_trvLinks; }
    PageHeader* header() const { return m_wHeader; }
    OrvElidedButton* viewLinkButton() const { return m_btnViewLink; }
    OrvElidedButton* removeSelectedButton() const { return m_btnRemoveSelected; }
    OrvButton* viewWebsiteButton() const { return m_btnViewWebsite; }
    QVBoxLayout* contentLayout() const { return m_vlPageContent; }

private slots:
    void onBtnViewWebsiteClicked();
    void onTopButtonClicked(int id);
    void onSkinChanged();
    void onLinkCheckStateChanged(QModelIndex index);
    void onViewLinkClicked(QModelIndex index);
    void onRemoveLinkClicked(QModelIndex index);

private:
    void retranslateTexts();

    SharedLinksModel* m_model = nullptr;
    OrvHeaderView* m_headerView = nullptr;
    SharedLinksDelegate* m_delegate = nullptr;
    QSignalMapper* m_mapper = nullptr;

    QVBoxLayout* m_vlPageContent = nullptr;
    PageHeader* m_wHeader = nullptr;
    QWidget* m_wTop = nullptr;
    QHBoxLayout* m_hlTop = nullptr;
    OrvElidedButton* m_btnViewLink = nullptr;
    OrvElidedButton* m_btnRemoveSelected = nullptr;
    QTreeView* m_trvLinks = nullptr;
    QWidget* m_wBottom = nullptr;
    QHBoxLayout* m_hlBottom = nullptr;
    OrvButton* m_btnViewWebsite = nullptr;
};
