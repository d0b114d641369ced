#include "orvjobs/orvbackupjob.h"

#include <QDebug>
#include <QPointer>

#include "account/useraccount.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcrecordkeys.h"
#include "orvjobs/iorvjobsui.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/jobrecord.h"
#include "orvjobs/orvjobsmanager.h"
#include "pathtags/tagmanager.h"
#include "processingunits/unideepenumeratefiles.h"
#include "processingunits/uniprepareuploadfileslist.h"
#include "settings/settingsmanager.h"
#include "startup/startupmanager.h"
#include "states/statecondition.h"
#include "states/statesmanagersholder.h"

namespace {

quint8 key(StateCondition condition)
{
    return quint8(condition);
}

} // namespace

OrvBackupJob::OrvBackupJob(OrvJobsManager* manager) : OrvBackupJob(manager, OrvFsItemList(), true, false) {}

OrvBackupJob::OrvBackupJob(OrvJobsManager* manager, const OrvFsItemList& items, bool itemsAreFileList,
                           bool useItemSizes)
    : OrvManagedJob(manager), m_items(items), m_itemsAreFileList(itemsAreFileList), m_useItemSizes(useItemSizes)
{
    m_jobType = JobType::Backup;
    if (m_manager && m_manager->context().account)
        m_deviceName = m_manager->context().account->getDeviceName();
}

// A running unit works on its own copies, and the manager's context may be gone already.
OrvBackupJob::~OrvBackupJob()
{
    qDeleteAll(m_items);
}

JobData OrvBackupJob::getJobData() const
{
    JobData record = JobRecord::base(*this);
    record.insert(JobDataField::NumFiles, m_numFiles);
    QList<JobData> items;
    for (const OrvFsItem* item : m_items)
        items.append(JobRecord::item(item->getPath(), item->getSize(), item->isFolder()));
    record.insert(JobDataField::Items, QVariant::fromValue(items));
    return record;
}

JobData toJobData(const OrvBackupJob& job, const BackupFileDataList& files)
{
    QList<JobData> items;
    items.reserve(files.size());
    for (const BackupFileData& file : files)
        items.append(JobRecord::item(file.value(BackupFileDataField::AbsFileName).toString(),
                                     file.value(BackupFileDataField::Size).toULongLong(), false));
    return JobRecord::withFiles(job, items);
}

void OrvBackupJob::start()
{
    if (!m_manager)
        return;
    QMap<quint8, bool> conditions{{key(StateCondition::BackupCompleted), false},
                                  {key(StateCondition::RestoreCompleted), false}};
    switch (m_state) {
    case JobState::Queued:
        m_manager->setJobData(m_jobId, JobState::Indexing, JobModelRole::StateRole);
        Q_FALLTHROUGH();
    case JobState::Indexing:
        conditions.insert(key(StateCondition::BackupIndexing), true);
        if (m_itemsAreFileList) {
            const bool empty = m_items.isEmpty();
            prepareUploadList();
            // An empty list cancelled, and so deleted, the job: nothing of it may be touched.
            if (empty)
                return;
        } else {
            auto* unit = new UniDeepEnumerateFiles(m_items, m_manager->context().exclusions);
            connect(unit, &UniDeepEnumerateFiles::progress, this, &OrvBackupJob::enumerationProgress);
            // A job gone by then, or one that stopped this walk, leaves the found items to their
            // holder, which frees them, as it does when the delivery is dropped with the manager.
            QPointer<OrvBackupJob> self(this);
            const quint64 ticket = unit->ticket();
            connect(unit, &UniDeepEnumerateFiles::fileEnumerationReady, m_manager,
                    [self, ticket](OrvFsItemBatch files) {
                        if (self && self->m_unitTicket == ticket)
                            self->onFileEnumerationReady(takeHanded(files));
                    });
            runUnit(unit);
        }
        sendBackupShortcuts();
        break;
    case JobState::Prepared:
        conditions.insert(key(StateCondition::BackupIndexing), false);
        conditions.insert(key(StateCondition::BackupInProgress), true);
        sendFileList();
        m_manager->setJobData(m_jobId, JobState::InProgress, JobModelRole::StateRole);
        break;
    case JobState::InProgress:
        conditions.insert(key(StateCondition::BackupIndexing), false);
        conditions.insert(key(StateCondition::BackupInProgress), true);
        listenToService();
        break;
    default:
        break;
    }
    setConditions(conditions);
}

void OrvBackupJob::stop()
{
    stopUnit();
    disconnectService();
}

void OrvBackupJob::prepareUploadList()
{
    if (!m_items.isEmpty()) {
        auto* unit = new UniPrepareUploadFilesList(m_items, m_useItemSizes);
        const quint64 ticket = unit->ticket();
        // A list of a unit the job stopped (a lost connection) is not sent.
        connect(
            unit, &UniPrepareUploadFilesList::listReady, this,
            [this, ticket](BackupFileDataList list, qulonglong totalSize) {
                if (m_unitTicket == ticket)
                    onListReady(list, totalSize);
            },
            Qt::QueuedConnection);
        runUnit(unit);
        return;
    }
    leaveEmpty();
}

void OrvBackupJob::leaveEmpty()
{
    emit jobIndexed();
    if (!m_manager->hasPendingJobs())
        showNothingToBackupDialog();
    cancel();
}

void OrvBackupJob::showNothingToBackupDialog()
{
    if (IOrvJobsUi* ui = m_manager->context().ui)
        ui->execNothingToBackup();
}

void OrvBackupJob::onFileEnumerationReady(OrvFsItemList files)
{
    m_unit = nullptr;
    m_unitTicket = 0;
    replaceItems(files);
    prepareUploadList();
}

void OrvBackupJob::replaceItems(const OrvFsItemList& items)
{
    qDeleteAll(m_items);
    m_items = items;
}

quint64 OrvBackupJob::availableSpace(const OrvJobsManager* manager)
{
    const UserAccount* account = manager ? manager->context().account : nullptr;
    return account ? account->getFreeSpace() : 0;
}

bool OrvBackupJob::hasEnoughSpace(quint64 size) const
{
    return availableSpace(m_manager) >= size;
}

void OrvBackupJob::onListReady(BackupFileDataList list, qulonglong totalSize)
{
    m_unit = nullptr;
    m_unitTicket = 0;
    replaceItems(OrvFsItemList());
    m_fileList = list;
    m_totalSize = totalSize;
    m_numFiles = list.size();

    if (list.isEmpty()) {
        leaveEmpty();
        return;
    }

    QMap<quint8, bool> conditions{{key(StateCondition::BackupIndexing), false}};
    const bool enoughSpace = hasEnoughSpace(totalSize);
    int state = JobState::Failed;
    if (enoughSpace) {
        m_state = JobState::Prepared;
        m_manager->saveJobData(toJobData(*this, m_fileList));
        sendFileList();
        state = JobState::InProgress;
        conditions.insert(key(StateCondition::BackupInProgress), true);
    }
    setConditions(conditions);
    m_manager->setJobData(m_jobId, state, JobModelRole::StateRole);
    emit jobIndexed();

    IOrvJobsUi* ui = m_manager->context().ui;
    if (!enoughSpace) {
        if (ui)
            ui->showNotEnoughSpaceBackup(availableSpace(m_manager), totalSize);
        cancel();
        return;
    }
    if (m_silent || !ui)
        return;
    if (hideDoneDialog())
        ui->autoSpawnTray();
    else
        ui->showBackupStarted(uint(m_numFiles), totalSize);
}

void OrvBackupJob::sendFileList()
{
    IpcCommunicator* ipc = m_manager->context().ipc;
    if (ipc)
        ipc->backupStartSnapshot(m_fileList, m_jobId);
    listenToService();
    m_fileList.clear();
}

void OrvBackupJob::listenToService()
{
    IpcCommunicator* ipc = m_manager->context().ipc;
    if (!ipc)
        return;
    connect(ipc, &IpcCommunicator::backupUploadProgress, this, &OrvBackupJob::onUploadProgress, Qt::UniqueConnection);
    connect(ipc, &IpcCommunicator::backupCompleted, this, &OrvBackupJob::onBackupCompleted, Qt::UniqueConnection);
}

void OrvBackupJob::sendBackupShortcuts()
{
    const OrvJobsManager::Context& context = m_manager->context();
    if (!context.ipc)
        return;
    const TagManager fallback;
    const BackupShortcutDataList shortcuts = StartUpManager::defaultBackupShortcuts(context.tags ? *context.tags : fallback);
    connect(context.ipc, &IpcCommunicator::backupAddShortcutsResult, this, &OrvBackupJob::onBackupAddShortcutsResult,
            Qt::UniqueConnection);
    context.ipc->backupAddShortcuts(SettingsManager::getDeviceId(), shortcuts);
}

void OrvBackupJob::onBackupAddShortcutsResult(uint errorCode, QString)
{
    disconnect(m_manager->context().ipc, &IpcCommunicator::backupAddShortcutsResult, this,
               &OrvBackupJob::onBackupAddShortcutsResult);
    if (errorCode != 0)
        qWarning().noquote().nospace() << "Add shortcuts failed! Error: " << errorCode;
}

void OrvBackupJob::onUploadProgress(int progress, qlonglong estimatedTime, int completedFilesCount)
{
    // The notices name no job: only the current job takes them.
    if (!isCurrent())
        return;
    setProgress(progress, qint64(estimatedTime), completedFilesCount);
}

void OrvBackupJob::onBackupCompleted(uint filesCompleted, QDateTime date, uint errorCode)
{
    if (!isCurrent())
        return;
    disconnectService();
    if (UserAccount* account = m_manager->context().account) {
        connect(account, &UserAccount::userSpaceUpdated, this, &OrvBackupJob::onUserSpaceUpdated,
                Qt::UniqueConnection);
        account->updateUserSpace();
        account->setHasBackup(true);
    }
    m_numErrors = qMax<qint64>(0, qint64(m_numFiles) - qint64(filesCompleted));
    m_manager->setJobData(m_jobId, date, JobModelRole::TimeFinishedRole);
    setConditions({{key(StateCondition::BackupInProgress), false}, {key(StateCondition::BackupCompleted), true}});
    m_manager->setJobData(m_jobId, errorCode == 0 ? JobState::Completed : JobState::Failed, JobModelRole::StateRole);
    if (!m_manager->context().account)
        onUserSpaceUpdated(0);
}

void OrvBackupJob::onUserSpaceUpdated(uint errCode)
{
    if (UserAccount* account = m_manager->context().account)
        disconnect(account, &UserAccount::userSpaceUpdated, this, &OrvBackupJob::onUserSpaceUpdated);
    if (errCode != 0)
        qWarning().noquote().nospace() << "TODO: Handle the user space error. Error code: " << errCode;
    m_manager->completeBackupJob(m_jobId);
    m_manager->startNextJob();
}

void OrvBackupJob::cancel()
{
    if (m_state != JobState::Failed && m_state != JobState::Queued && m_state != JobState::Indexing)
        return;
    leaveQueue({{key(StateCondition::BackupIndexing), false}, {key(StateCondition::BackupCompleted), true}});
}
