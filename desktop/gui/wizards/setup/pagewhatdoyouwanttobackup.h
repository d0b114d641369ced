#pragma once

#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

#include "filesystem/orvfsitem.h"
#include "gui/filebrowser/addmorefileswidget.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/views/ipage.h"

class AvailableSpaceWidget;
class BackupGroupSelectedItemsGetter;
class BackupGroupSelectionChanger;
class OrvButton;
class OrvScannerResults;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;
class SelectBackupGroupsDelegate;
class SelectBackupGroupsModel;
class WizardInitial;
class WizardTitle;

// Setup wizard page 129: what the scan found, as categories with their sizes, ticked on and off
// in a two-column grid, and the detailed view (the scanned tree in the wizard's side panel) for
// single folders and files. The selection lives in the scan results the wizard view shares with
// the page; a bar compares its size with the account's free space. Check changes are carried
// into the categories on worker threads, under a loading overlay over the page and the panel.
class PageWhatDoYouWantToBackup : public IPage
{
    Q_OBJECT
public:
    explicit PageWhatDoYouWantToBackup(QWidget* parent = nullptr);
    ~PageWhatDoYouWantToBackup() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;

    // Each forward step to the page. Null results show an empty table and a disabled "Next".
    // True when a collection of the selected items for the tree was started.
    bool setScannerResults(const QSharedPointer<OrvScannerResults>& results);
    quint64 selectedSize() const { return m_selectedSize; }
    // The wizard discards its scan: panel, table and results go.
    void reset();

    Q_INVOKABLE int getBackupGroupsSize() const;
    Q_INVOKABLE QVariant getTotalUsedSpaceVar() const;

    // The account's free space: 0 when the used space reaches the total.
    static quint64 accountFreeSpace();

    AddMoreFilesWidget* addMoreFilesWidget() const { return m_addMoreFiles; }
    OrvLoadingScreen* pageLoadingScreen() const { return m_pageLoading; }
    OrvLoadingScreen* panelLoadingScreen() const { return m_panelLoading; }
    SelectBackupGroupsModel* groupsModel() const { return m_model; }
    BackupGroupSelectionChanger* selectionChanger() const { return m_selectionChanger; }
    BackupGroupSelectedItemsGetter* itemsGetter() const { return m_itemsGetter; }

public slots:
    void applyColorScheme();
    void onAddFilesToggled();
    void onBtnBackClicked();
    void onBtnNextClicked();
    void onInfoContainerHidden();
    void onGroupSelectionChanged();
    void onGroupSelectedItemsRetrieved(const OrvFsItemSet& selectedItems);
    void onBackupGroupSelectionFinished();
    void onItemSelectionChanged(OrvFsItem* item);
    void onItemsSelectionChanged(OrvFsItemList items);
    void showLoadingScreen();
    void hideLoadingScreen();
    void onItemsChanged(uchar change, OrvFsItemList items, int remainingItems);

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopWorkers();
    // The workers read the scan tree without a lock: while one runs the panel's tree takes no
    // listing.
    void updateTreePause();
    // Starts the getter over the results' categories; false when it did not start.
    bool startRetrieval();
    void updateNextButton();
    void updateSpace();
    void startSelectionChange(const OrvFsItemList& items);
    // The changer runs, or check changes wait for it.
    bool selectionChangeRunning() const;
    void rebuildGroups();
    void setArrow(bool open);
    void setLoadingVisible(bool visible);

    QSharedPointer<OrvScannerResults> m_results;
    quint64 m_selectedSize = 0;
    SelectBackupGroupsModel* m_model = nullptr;
    SelectBackupGroupsDelegate* m_delegate = nullptr;
    QPointer<AddMoreFilesWidget> m_addMoreFiles;
    WizardInitial* m_wizard = nullptr;
    OrvLoadingScreen* m_pageLoading = nullptr;
    QPointer<OrvLoadingScreen> m_panelLoading;
    BackupGroupSelectionChanger* m_selectionChanger = nullptr;
    // Check changes that came while the changer ran; carried in when it ends.
    OrvFsItemList m_queuedSelectionChange;
    BackupGroupSelectedItemsGetter* m_itemsGetter = nullptr;
    // The retrieval whose items are awaited; moved on by each start and each stop.
    quint64 m_retrieval = 0;
    bool m_retrievalPending = false;
    QMetaObject::Connection m_retrievalConnection;
    QLabel* m_infoLabel = nullptr;
    QPixmap m_arrowLeft;
    QPixmap m_arrowRight;

    QVBoxLayout* m_vlMain = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QTableView* m_groupsTableView = nullptr;
    QHBoxLayout* m_hlAddFiles = nullptr;
    QPushButton* m_btnAddMoreFiles = nullptr;
    QLabel* m_lblAddFilesArrow = nullptr;
    QVBoxLayout* m_vlAvailableSpace = nullptr;
    AvailableSpaceWidget* m_wAvailableSpace = nullptr;
    QHBoxLayout* m_hlNavButtons = nullptr;
    OrvButton* m_btnBack = nullptr;
    OrvButton* m_btnNext = nullptr;
};
