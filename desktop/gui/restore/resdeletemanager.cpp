/*
 * Drives a delete as a state machine on the GUI thread, stepped by queued signals of worker units
 * and by the communicator's reply. A prepared list is confirmed at once, or when the page is next
 * shown, and an accepted dialog starts the delete unit. An open or outdated snapshot leads back to
 * that step through a completion request or a reload of the dates. Late signals are dropped by
 * comparing tickets and checking m_state. A flow ends in reset(), which stops the units, removes
 * the screens and frees the rows, or leaves the rows to confirmAndStart() while a dialog is open.
 */
#include "gui/restore/resdeletemanager.h"

#include <QDebug>
#include <QWidget>

#include <algorithm>

#include "account/useraccount.h"
#include "gui/dialogs/dlgdeletefile.h"
#include "gui/dialogs/fileversions/dlgdeletemultiplefiles.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/orvwidgets/orvtrstring.h"
#include "gui/restore/deleteloadingscreen.h"
#include "gui/views/mainwindow/viewrestore/pagerestore.h"
#include "ipc/ipccommunicator.h"
#include "orvjobs/orvjobsmanager.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resdeletefilesunit.h"
#include "processingunits/resfileversionsrunner.h"
#include "processingunits/resgetsnapshotdatesunit.h"
#include "processingunits/respreparedeletefilesunit.h"

namespace {

const char* const ABORT_ICON = ":/dialogs/trash_abort_42_42.svg";

OrvTrString trText(const char* text)
{
    // Qt files translations by context and source text, so this context has to stay equal to the
    // one named in the QT_TRANSLATE_NOOP marks below, which only mark the strings for extraction.
    return OrvTrString(text, ResDeleteManager::TR_CONTEXT);
}

void showMessage(const char* title, const char* description, const char* button)
{
    DlgGeneralError dlg;
    dlg.setIcon(QString::fromLatin1(ABORT_ICON));
    dlg.setTitle(trText(title));
    dlg.setDescription(trText(description));
    dlg.setAcceptButtonText(trText(button));
    dlg.exec();
}

} // namespace

ResDeleteManager::ResDeleteManager(PageRestore* page, RestoreModel* model, QWidget* coveredWidget)
    : QObject(page), m_page(page), m_model(model), m_coveredWidget(coveredWidget)
{
    // Queued connections copy their arguments into an event, which needs the argument types known
    // to Qt's meta-type system.
    qRegisterMetaType<FileVersionsTreeDataList>("FileVersionsTreeDataList");
    qRegisterMetaType<FileVersionsTreeRows>("FileVersionsTreeRows");
}

ResDeleteManager::~ResDeleteManager()
{
    // Connections to this object end with it, so a releaseTree() still queued would never run. The
    // holds left over are given back here, or the model would keep its listings held.
    reset();
    while (m_treeHolds > 0)
        releaseTree();
}

void ResDeleteManager::releaseTree()
{
    if (m_treeHolds == 0)
        return;
    --m_treeHolds;
    if (m_model)
        m_model->releaseListings();
}

bool ResDeleteManager::deleteCheckedItems(const RestoreItemDataSPtr& root)
{
    // m_busy covers the flow and unitRunning() the unit objects. reset() clears m_busy at once,
    // but a stopped unit can live on for a while, and a new delete is refused until it is gone.
    if (m_busy || unitRunning() || !m_page)
        return false;
    OrvDeskCore* core = OrvDeskCore::instance();
    ProcessingManager* pool = core->getProcessingManager();
    if (!pool)
        return false;
    m_busy = true;
    m_state = State::Preparing;
    m_snapshotCompleted = false;
    m_datesReloaded = false;
    if (m_coveredWidget) {
        m_preparingScreen = new OrvLoadingScreen(m_coveredWidget);
        m_preparingScreen->show();
    }
    auto* unit = new ResPrepareDeleteFilesUnit(root, deviceId(), selectedSnapshotDate(), core->getIpcCommunicator(),
                                               core->getTagManager());
    // The lambda below keeps this number rather than the unit, which may already be destroyed when
    // the queued signal is delivered.
    const quint64 ticket = unit->ticket();
    m_prepareTicket = ticket;
    // The unit walks the browser's tree on its thread: listings arriving meanwhile wait until it
    // is gone (a reset stops it, but it may still be walking then).
    if (m_model) {
        // The hold is taken before addUnit(), so no listing can change the tree between the start
        // of the walk and the hold.
        m_model->holdListings();
        ++m_treeHolds;
        connect(unit, &QObject::destroyed, this, &ResDeleteManager::releaseTree, Qt::QueuedConnection);
    }
    // A list of a flow reset meanwhile carries another ticket: left to its holder, which frees
    // it, as it does when this manager is gone before the list arrives.
    connect(unit, &ResPrepareDeleteFilesUnit::deleteFilesListReady, this,
            [this, ticket](uint error, FileVersionsTreeRows files) {
                if (ticket == m_prepareTicket)
                    onPrepareDeleteFilesDone(error, takeHanded(files));
            }, Qt::QueuedConnection);
    m_prepareUnit = pool->addUnit(unit);
    return true;
}

void ResDeleteManager::onPrepareDeleteFilesDone(uint error, FileVersionsTreeDataList files)
{
    // Cleared first, so that a reset() further down does not ask the pool to stop a unit that has
    // already delivered. The rows belong to this manager from here on: each way out deletes them
    // or stores them in m_files.
    m_prepareTicket = 0;
    if (!m_busy || m_state != State::Preparing) {
        qDeleteAll(files);
        return;
    }
    // An error and an empty list both end the flow without a message to the user; an error is only
    // logged.
    if (error != 0 || files.isEmpty()) {
        if (error != 0)
            qWarning() << "ResDeleteManager: the delete list was not prepared, error" << Qt::hex << error;
        qDeleteAll(files);
        reset();
        return;
    }
    m_files = files;
    m_listReady = true;
    if (m_pageActive)
        confirmAndStart();
    else
        m_state = State::Waiting;
}

void ResDeleteManager::onPageShown()
{
    // The page has to set m_pageActive before it calls this. m_listReady is true only from the
    // arrival of the list until its dialog opens, so showing the page during a delete asks nothing
    // again.
    if (m_busy && m_listReady && m_pageActive)
        confirmAndStart();
}

void ResDeleteManager::confirmAndStart()
{
    // The QPointer is null if the covered widget took the screen with it, and deleting null does
    // nothing.
    delete m_preparingScreen.data();
    if (m_listReady && !m_pageActive) {
        m_state = State::Waiting;
        return;
    }
    // Cleared before the dialog opens: its nested event loop can deliver onPageShown(), which
    // would open a second dialog if the flag were still set.
    m_listReady = false;
    m_state = State::Confirming;

    quint64 size = 0;
    uint count = 0;
    int accepted = 0;
    m_inDialog = true;
    // One file with a single version of 4096 bytes gives size 4096 and count 1 without asking the
    // dialog. Two files, or one file with several versions, go to the other dialog, which supplies
    // both figures.
    if (m_files.size() == 1 && !m_files.first()->hasSeveralVersions()) {
        size = quint64(m_files.first()->getTotalSize());
        count = 1;
        accepted = confirmSingleFile(m_files.first());
    } else {
        accepted = confirmMultipleFiles(m_files, deviceId(), size, count);
    }
    // Has to precede the reset() below, which would otherwise postpone freeing the rows to a
    // dialog that has already closed.
    m_inDialog = false;
    if (m_freeAfterDialog) {
        // Reset while the dialog was open: that flow is over.
        m_freeAfterDialog = false;
        freeFiles();
        return;
    }
    if (accepted != 1) {
        reset();
        return;
    }
    m_totalSize = size;
    m_itemsCount = count;
    startDeleteUnit(selectedSnapshotDate(), latestSnapshotDate());
}

void ResDeleteManager::startDeleteUnit(quint32 snapshotDate, quint32 latestDate)
{
    OrvDeskCore* core = OrvDeskCore::instance();
    m_state = State::Deleting;
    auto* unit = new ResDeleteFilesUnit(m_files, selectedItems(), deviceId(), snapshotDate, latestDate,
                                        core->getIpcCommunicator());
    if (m_coveredWidget) {
        // After a recovery the screen of the first attempt is still up. It is reused, and only the
        // new unit's progress has to be connected.
        if (!m_deletingScreen) {
            m_deletingScreen = new DeleteLoadingScreen(m_coveredWidget);
            m_deletingScreen->setTotalSize(m_totalSize);
            m_deletingScreen->setItemsCount(m_itemsCount);
            m_deletingScreen->show();
        }
        connect(unit, &ResDeleteFilesUnit::progress, m_deletingScreen.data(), &DeleteLoadingScreen::setCompletedItemsCount,
                Qt::QueuedConnection);
    }
    const quint64 ticket = unit->ticket();
    // Each attempt replaces the ticket, so a late done signal of an earlier unit no longer
    // matches.
    m_deleteTicket = ticket;
    connect(unit, &ResDeleteFilesUnit::done, this, [this, ticket](uint error) {
        if (ticket == m_deleteTicket)
            onDeleteFilesDone(error);
    }, Qt::QueuedConnection);
    m_deleteUnit = unit;
    // Its replies carry no id: it waits for any versions listing in flight, and later ones wait for it.
    if (ResFileVersionsRunner* runner = core->getFileVersionsRunner())
        runner->addExclusive(unit);
    else if (ProcessingManager* pool = core->getProcessingManager())
        pool->addUnit(unit);
    else
        delete unit;
}

void ResDeleteManager::onDeleteFilesDone(uint error)
{
    if (!m_busy || m_state != State::Deleting)
        return;
    m_deleteTicket = 0;
    if (error == 0) {
        OrvDeskCore* core = OrvDeskCore::instance();
        if (UserAccount* account = core->getUserAccount())
            account->updateUserSpace();
        refreshPage();
        reset();
        return;
    }
    if (error == OPEN_SNAPSHOT_ERROR) {
        if (isBackupInProgress()) {
            // The open snapshot is the running backup's: it is never completed from here.
            reset();
            showBackupRunningMessage();
            return;
        }
        // Stops a loop: the first open-snapshot error completes the snapshot and deletes again,
        // and a second one in the same flow fails here.
        if (m_snapshotCompleted) {
            qWarning() << "ResDeleteManager: the device still has an open snapshot after completing one";
            fail();
            return;
        }
        IpcCommunicator* ipc = OrvDeskCore::instance()->getIpcCommunicator();
        if (!ipc) {
            fail();
            return;
        }
        m_snapshotCompleted = true;
        m_state = State::CompletingSnapshot;
        // Connected before the request is sent, so the reply cannot be missed, and only while one
        // is awaited: the reply or reset() disconnects it.
        connect(ipc, &IpcCommunicator::backupSnapshotCompleteResult, this, &ResDeleteManager::onBackupSnapshotComplete,
                Qt::UniqueConnection);
        ipc->backupCompleteSnapshot();
        return;
    }
    // Fresh dates help only when the page shows the latest snapshot, since a newer date can then
    // replace the old one. With an older snapshot chosen, the error ends the flow.
    if (error == OUTDATED_SNAPSHOT_CODE && showsLatestSnapshot() && !m_datesReloaded) {
        m_datesReloaded = true;
        reloadSnapshotDates();
        return;
    }
    // Codes are logged in hexadecimal, so 102205 appears as 18f3d.
    qWarning() << "ResDeleteManager: the delete ended with error" << Qt::hex << error;
    fail();
}

void ResDeleteManager::onBackupSnapshotComplete(uint error, QString response)
{
    Q_UNUSED(response)
    if (IpcCommunicator* ipc = OrvDeskCore::instance()->getIpcCommunicator())
        disconnect(ipc, &IpcCommunicator::backupSnapshotCompleteResult, this,
                   &ResDeleteManager::onBackupSnapshotComplete);
    // Checked after the disconnect, so that a reply arriving too late still removes the
    // connection.
    if (!m_busy || m_state != State::CompletingSnapshot)
        return;
    if (error != 0) {
        qWarning() << "ResDeleteManager: the open snapshot was not completed, error" << Qt::hex << error;
        fail();
        return;
    }
    stopUnits();
    if (showsLatestSnapshot())
        reloadSnapshotDates(); // the completed snapshot is the newest now
    else
        startDeleteUnit(selectedSnapshotDate(), latestSnapshotDate());
}

void ResDeleteManager::reloadSnapshotDates()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    ProcessingManager* pool = core->getProcessingManager();
    if (!pool) {
        fail();
        return;
    }
    m_state = State::ReloadingDates;
    auto* unit = new ResGetSnapshotDatesUnit(deviceId(), core->getIpcCommunicator());
    const quint64 ticket = unit->ticket();
    m_datesTicket = ticket;
    connect(unit, &ResGetSnapshotDatesUnit::done, this, [this, ticket](uint error, QList<quint64> dates) {
        if (ticket == m_datesTicket)
            onGetSnapshotDatesDone(error, dates);
    }, Qt::QueuedConnection);
    m_datesUnit = pool->addUnit(unit);
}

// Reached only when the latest snapshot is shown, hence the 0 passed as the selected date. Of the
// dates 100, 300 and 200, the delete gets 300 as the latest.
void ResDeleteManager::onGetSnapshotDatesDone(uint error, QList<quint64> snapshotDates)
{
    m_datesTicket = 0;
    if (!m_busy || m_state != State::ReloadingDates)
        return;
    // An empty list has to stop here: std::max_element would return the end iterator, which must
    // not be dereferenced.
    if (error != 0 || snapshotDates.isEmpty()) {
        qWarning() << "ResDeleteManager: no snapshot dates to delete against, error" << Qt::hex << error;
        fail();
        return;
    }
    // The newest date, whatever order the back end lists them in.
    startDeleteUnit(0, quint32(*std::max_element(snapshotDates.cbegin(), snapshotDates.cend())));
}

void ResDeleteManager::fail()
{
    // The message runs its own event loop, so the flow is ended first: the screens are gone and
    // the state is Idle while the user reads it.
    reset();
    showDeleteFailedMessage();
}

void ResDeleteManager::reset()
{
    // stopUnits() needs the tickets, so it runs before they are zeroed. Zeroing them then makes
    // results already queued fail the comparison in the lambdas.
    stopUnits();
    m_prepareTicket = 0;
    m_deleteTicket = 0;
    m_datesTicket = 0;
    if (IpcCommunicator* ipc = OrvDeskCore::instance()->getIpcCommunicator())
        disconnect(ipc, &IpcCommunicator::backupSnapshotCompleteResult, this,
                   &ResDeleteManager::onBackupSnapshotComplete);
    if (m_inDialog)
        m_freeAfterDialog = true;
    else
        freeFiles();
    delete m_preparingScreen.data();
    delete m_deletingScreen.data();
    m_busy = false;
    m_listReady = false;
    m_state = State::Idle;
}

void ResDeleteManager::freeFiles()
{
    qDeleteAll(m_files);
    m_files.clear();
}

bool ResDeleteManager::unitRunning() const
{
    // The pointers turn null when a unit object is destroyed, so this tells whether a unit still
    // exists, not whether its result has come.
    return !m_prepareUnit.isNull() || !m_deleteUnit.isNull() || !m_datesUnit.isNull();
}

void ResDeleteManager::stopUnits()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    ProcessingManager* pool = core->getProcessingManager();
    if (pool && m_prepareUnit && m_prepareTicket != 0)
        pool->stopUnit(m_prepareTicket);
    if (pool && m_datesUnit && m_datesTicket != 0)
        pool->stopUnit(m_datesTicket);
    // The stop goes to the runner whenever there is one, the same choice startDeleteUnit() makes
    // when it queues the unit. A ticket of 0 means the result has been handled or the flow was
    // reset.
    if (m_deleteUnit && m_deleteTicket != 0) {
        if (ResFileVersionsRunner* runner = core->getFileVersionsRunner())
            runner->stop(m_deleteTicket);
        else if (pool)
            pool->stopUnit(m_deleteTicket);
    }
}

bool ResDeleteManager::isBackupInProgress() const
{
    const OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager();
    // Without a jobs manager no backup counts as running, and onDeleteFilesDone() goes on to
    // complete the open snapshot.
    return jobs && jobs->isBackupInProgress();
}

int ResDeleteManager::confirmSingleFile(FileVersionsTreeData* file)
{
    DlgDeleteFile dlg(file, m_page);
    return dlg.exec();
}

int ResDeleteManager::confirmMultipleFiles(const FileVersionsTreeDataList& files, const QString& device,
                                           quint64& size, uint& count)
{
    DlgDeleteMultipleFiles dlg(files, device, m_page);
    const int result = dlg.exec();
    // Read once exec() has returned, when the user's choice is final. They are filled in after a
    // cancel too, where confirmAndStart() ignores them.
    size = dlg.getTotalSize();
    count = dlg.getSelVersionsCount();
    return result;
}

void ResDeleteManager::showBackupRunningMessage()
{
    showMessage(QT_TRANSLATE_NOOP("ResDeleteManager", "Delete Aborted"),
                QT_TRANSLATE_NOOP("ResDeleteManager",
                                  "We couldn't delete the selected files due to an ongoing Backup process.\n\n"
                                  "Please, wait for the Backup to complete and try again."),
                QT_TRANSLATE_NOOP("ResDeleteManager", "Got it"));
}

void ResDeleteManager::showDeleteFailedMessage()
{
    showMessage(QT_TRANSLATE_NOOP("ResDeleteManager", "Delete Was Aborted Unexpectedly"),
                QT_TRANSLATE_NOOP("ResDeleteManager",
                                  "We couldn't complete the delete process successfully. Some files might not be "
                                  "deleted. Please try again."),
                QT_TRANSLATE_NOOP("ResDeleteManager", "OK"));
}

QString ResDeleteManager::deviceId() const
{
    return m_page ? m_page->deviceId() : QString();
}

quint32 ResDeleteManager::selectedSnapshotDate() const
{
    return m_page ? m_page->snapshotDate() : 0;
}

quint32 ResDeleteManager::latestSnapshotDate() const
{
    return m_page ? m_page->latestSnapshotDate() : 0;
}

QList<RestoreItemData*> ResDeleteManager::selectedItems() const
{
    return m_page ? m_page->getSelectedItems() : QList<RestoreItemData*>();
}

void ResDeleteManager::refreshPage()
{
    if (m_page)
        m_page->updateUserDevicesList();
}

bool ResDeleteManager::showsLatestSnapshot() const
{
    // A date of 0 in the model stands for the latest snapshot, and a missing model is treated the
    // same way.
    return !m_model || m_model->snapshotDate() == 0;
}
