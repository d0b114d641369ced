/*
 * Carries one restore from the chosen items to its recorded end, moving by state from Queued
 * through Indexing and Prepared to InProgress. start() picks the step for the state: it runs a
 * preparation unit, sends a settled file list to the service, or just listens to a transfer
 * already running. The unit's result is where the decisions fall: conflicts are settled, free
 * space is checked, and the job is stored before the service gets it. From then on the service's
 * notices move the row and end the job. Dialogs can outlast the preparation that opened them, so a
 * round number and the unit ticket decide whether an answer still counts.
 */
#include "orvjobs/orvrestorejob.h"

#include <QFileInfo>
#include <QPointer>

#include <memory>

#include "filesystem/volumesfreespace.h"
#include "orvjobs/restoreoptions.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcrecordkeys.h"
#include "orvjobs/iorvjobsui.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/jobrecord.h"
#include "orvjobs/orvjobsmanager.h"
#include "pathtags/tagmanager.h"
#include "processingunits/respreparefilesunit.h"
#include "restore/restoretargetpaths.h"
#include "states/statecondition.h"
#include "states/statesmanagersholder.h"

namespace {

using F = RestoreFileDataField::Field;

quint8 key(StateCondition condition)
{
    return quint8(condition);
}

// The path lies in root or below it; a plain text prefix would take "/home/u2" for "/home/u".
bool isInside(const QString& path, const QString& root)
{
    if (root.isEmpty() || !path.startsWith(root))
        return false;
    // The character after the root must be a separator, unless the root itself ends in one: for
    // root "/" and path "/data" the next character is "d", yet the path is inside.
    return path.size() == root.size() || root.endsWith(QLatin1Char('/')) || path.at(root.size()) == QLatin1Char('/');
}

// The local folder of a tagged path's tag: the home folder, a removable volume's root.
QString rootOfTagged(const QString& tagged, const TagManager& tags)
{
    QString root = tags.getTag(tagged);
    tags.expandToPath(root);
    return root;
}

// The restore's own keys of both records.
void insertRestoreFields(JobData& record, const OrvRestoreJob& job)
{
    record.insert(JobDataField::NumSkippedFiles, job.m_numSkippedFiles);
    record.insert(JobDataField::RestoreLocation, job.restoreLocation());
    record.insert(JobDataField::DeviceId, job.deviceId());
    record.insert(JobDataField::SnapshotDate, qulonglong(job.snapshotDate()));
    record.insert(JobDataField::PreserveFileStruct, job.preserveFileStructure());
}

} // namespace

// The files given here are sent as they are when the job starts from Prepared; a preparation
// replaces them with its own result.
OrvRestoreJob::OrvRestoreJob(OrvJobsManager* manager, const QString& deviceName, RestoreItemDataSPtr itemsTree,
                             const QString& deviceId, const QString& restoreLocation, quint64 snapshotDate,
                             const RestoreFileDataList& files, bool preserveFileStructure)
    : OrvManagedJob(manager)
    , m_itemsTree(std::move(itemsTree))
    , m_deviceId(deviceId)
    , m_restoreLocation(restoreLocation)
    , m_snapshotDate(snapshotDate)
    , m_files(files)
    , m_preserveFileStructure(preserveFileStructure)
{
    m_jobType = JobType::Restore;
    m_deviceName = deviceName;
}

// A running unit holds the tree itself, and the manager's context may be gone already.
OrvRestoreJob::~OrvRestoreJob() = default;

JobData OrvRestoreJob::getJobData() const
{
    JobData record = JobRecord::base(*this);
    record.insert(JobDataField::NumFiles, m_numFiles);
    insertRestoreFields(record, *this);
    QList<JobData> items;
    // Only the top level of the tree is listed, a folder as one item. Once the tree has been
    // released the item list is empty, so a record that needs the items must be built before that.
    if (m_itemsTree) {
        for (int i = 0; i < m_itemsTree->childCount(); ++i) {
            const RestoreItemData* item = m_itemsTree->child(i);
            JobData map = JobRecord::item(item->getPath(), item->getSize(), item->isFolder());
            map.insert(JobItemField::SnapshotDate, uint(item->getShownDate()));
            map.insert(JobItemField::ModDate, uint(item->getModificationTime()));
            map.insert(JobItemField::Sha256, item->getSha256());
            items.append(map);
        }
    }
    record.insert(JobDataField::Items, QVariant::fromValue(items));
    return record;
}

// Unlike getJobData(), this lists the single files with the action settled for each, and does not
// need the tree.
JobData toJobData(const OrvRestoreJob& job, const RestoreFileDataList& files)
{
    QList<JobData> items;
    items.reserve(files.size());
    for (const RestoreFileData& file : files) {
        JobData item = JobRecord::item(file.value(F::FilePath).toString(), file.value(F::Size).toULongLong(), false);
        item.insert(JobItemField::SnapshotDate, file.value(F::SnapshotDate).toUInt());
        item.insert(JobItemField::Action, file.value(F::Action).toInt());
        item.insert(JobItemField::Sha256, file.value(F::Sha256).toString());
        items.append(item);
    }
    JobData record = JobRecord::withFiles(job, items);
    insertRestoreFields(record, job);
    return record;
}

bool OrvRestoreJob::stillPreparing(quint64 round) const
{
    // The ticket must be 0 because the unit has delivered by the time a dialog opens; another
    // value means a new unit is running. The round catches the case the ticket misses: a second
    // preparation that started and also finished while the dialog was open, which leaves the
    // ticket at 0 again.
    return isCurrent() && m_state == JobState::Indexing && m_prepareRound == round && m_unitTicket == 0;
}

void OrvRestoreJob::start()
{
    if (!m_manager)
        return;
    // Each start withdraws both completion conditions, so the end of an earlier job is no longer
    // shown.
    QMap<quint8, bool> conditions{{key(StateCondition::BackupCompleted), false},
                                  {key(StateCondition::RestoreCompleted), false}};
    switch (m_state) {
    case JobState::Queued:
        m_manager->setJobData(m_jobId, JobState::Indexing, JobModelRole::StateRole);
        Q_FALLTHROUGH();
    // A job stopped while indexing keeps this state, so starting it again prepares from the
    // beginning.
    case JobState::Indexing:
        conditions.insert(key(StateCondition::RestoreIndexing), true);
        startPreparing();
        break;
    case JobState::Prepared:
        conditions.insert(key(StateCondition::RestoreIndexing), false);
        conditions.insert(key(StateCondition::RestoreInProgress), true);
        sendToService();
        m_manager->setJobData(m_jobId, JobState::InProgress, JobModelRole::StateRole);
        break;
    case JobState::InProgress:
        // The transfer already runs in the service (a job rebuilt after a restart).
        conditions.insert(key(StateCondition::RestoreIndexing), false);
        conditions.insert(key(StateCondition::RestoreInProgress), true);
        listenToService();
        break;
    default:
        break;
    }
    setConditions(conditions);
}

void OrvRestoreJob::startPreparing()
{
    const OrvJobsManager::Context& context = m_manager->context();
    // Makes answers to dialogs opened by an earlier preparation worthless, see stillPreparing().
    ++m_prepareRound;
    auto* unit = new ResPrepareFilesUnit(m_itemsTree ? m_itemsTree : RestoreItemDataSPtr::create(), m_deviceId,
                                         m_snapshotDate, m_restoreLocation, m_preserveFileStructure, context.ipc,
                                         context.tags, context.settings);
    // Captured by value, so the lambda compares numbers and never touches the unit. The queued
    // connection delivers the result later through the event loop, and the job may have been
    // stopped or restarted in between.
    const quint64 ticket = unit->ticket();
    // A result of a unit the job stopped (a lost connection) or no longer waits for is dropped.
    connect(
        unit, &ResPrepareFilesUnit::restoreFilesListReady, this,
        [this, ticket](uint error, RestoreFileDataList files, RestoreFileDataList conflicts, int count, qulonglong total) {
            if (m_unitTicket == ticket)
                onRestoreFilesListReady(error, files, conflicts, count, total);
        },
        Qt::QueuedConnection);
    connect(unit, &ResPrepareFilesUnit::progress, this, &OrvRestoreJob::enumerationProgress);
    runUnit(unit);
}

void OrvRestoreJob::stop()
{
    // Ends only the preparation; nothing is sent to the service, and the connections to its
    // notices stay.
    stopUnit();
}

void OrvRestoreJob::abort()
{
    // Only a job that is still preparing can be aborted this way. leaveQueue() deletes the job, so
    // a caller must not touch a member after this returns.
    if (m_state != JobState::Indexing || !m_manager)
        return;
    leaveQueue({{key(StateCondition::RestoreIndexing), false}, {key(StateCondition::RestoreCompleted), true}});
}

// Adds up the bytes needed per root and credits files that will be replaced. With 10 GB free, a 4
// GB file replacing a local 3 GB one gives 13 GB available and 4 GB required.
RestoreSpaceInfo OrvRestoreJob::calculateSpace(const RestoreFileDataList& files) const
{
    RestoreSpaceInfo space;
    const OrvJobsManager::Context* context = m_manager ? &m_manager->context() : nullptr;
    space.availableSpace = context && context->freeSpace ? context->freeSpace() : getVolumesFreeSpace();

    // Declared at function level because the target paths below are built on the same tags and
    // used until the loop ends.
    std::unique_ptr<TagManager> ownTags;
    const TagManager* tags = context ? context->tags : nullptr;
    if (!tags) {
        ownTags = std::make_unique<TagManager>();
        tags = ownTags.get();
    }
    // With a restore location all files land under one root, worked out once; without one each
    // file goes back under the root of its own tag.
    QString locationRoot;
    if (!m_restoreLocation.isEmpty()) {
        QString tagged = m_restoreLocation;
        tags->collapseToTag(tagged);
        locationRoot = rootOfTagged(tagged, *tags);
    }
    // Where the service puts each file, so a replaced file's size is read where it is replaced.
    RestoreTargetPaths targets(m_restoreLocation, true, *tags);
    for (const RestoreFileData& file : files) {
        const QString path = file.value(F::FilePath).toString();
        const QString root = m_restoreLocation.isEmpty() ? rootOfTagged(path, *tags) : locationRoot;
        space.requiredSpace[root] += file.value(F::Size).toULongLong();
        if (file.value(F::Action).toInt() == 1) {
            const QString target = targets.targetFor(path);
            const QFileInfo local(target);
            if (!target.isEmpty() && local.isFile())
                space.availableSpace[root] += quint64(local.size());
        }
    }
    return space;
}

// Finds the first volume with too little room; exactly enough passes. The two output values are
// written only when the result is true.
bool OrvRestoreJob::findShortVolume(const RestoreSpaceInfo& space, quint64& available, quint64& required) const
{
    for (auto it = space.availableSpace.constBegin(); it != space.availableSpace.constEnd(); ++it) {
        quint64 needed = 0;
        if (m_restoreLocation.isEmpty()) {
            needed = space.requiredSpace.value(it.key(), 0);
        } else {
            if (!isInside(m_restoreLocation, it.key()))
                continue;
            // Everything goes to one place, so the whole sum counts. The caller must therefore
            // have set m_totalSize to the bytes to be transferred.
            needed = m_totalSize;
        }
        if (it.value() < needed) {
            available = it.value();
            required = needed;
            return true;
        }
    }
    return false;
}

void OrvRestoreJob::failPreparing(const QMap<quint8, bool>& conditions)
{
    setConditions(conditions);
    // State and end time are set before the record is built, so the stored job already shows the
    // failure. completeBackupJob() has to come before startNextJob().
    m_manager->setJobData(m_jobId, JobState::Failed, JobModelRole::StateRole);
    m_manager->setJobData(m_jobId, QDateTime::currentDateTime(), JobModelRole::TimeFinishedRole);
    m_manager->saveJobData(getJobData());
    m_manager->completeBackupJob(m_jobId);
    m_manager->startNextJob();
    emit jobIndexed();
}

void OrvRestoreJob::onRestoreFilesListReady(uint error, RestoreFileDataList files, RestoreFileDataList conflicts,
                                            int filesCount, qulonglong totalSize)
{
    // The unit has delivered its result. If the ticket stayed set, stillPreparing() would reject
    // the answer of every dialog below.
    m_unit = nullptr;
    m_unitTicket = 0;
    if (!m_manager)
        return;
    m_numFiles = filesCount;
    m_totalSize = totalSize;
    // These start with all files the unit counted, the conflicting ones included, and shrink only
    // by files the user declines.
    int count = filesCount;
    quint64 total = totalSize;
    QMap<quint8, bool> conditions{{key(StateCondition::RestoreIndexing), false}};

    if (error != 0) {
        failPreparing(conditions);
        return;
    }

    IOrvJobsUi* ui = m_manager->context().ui;
    const quint64 round = m_prepareRound;
    // The dialogs run nested event loops: the job may be stopped, or deleted by a sign-out,
    // before they return.
    QPointer<OrvRestoreJob> self(this);
    if (!conflicts.isEmpty()) {
        // The custom choice reads each file's action from this copy; the other answers work on the
        // untouched list. Without a UI the custom branch runs with the actions the unit delivered.
        RestoreFileDataList perFile = conflicts;
        const int option = ui ? ui->execConflictingFiles(m_preserveFileStructure, perFile) : int(CustomRestore);
        // The pointer is tested first because stillPreparing() reads members of a job that may be
        // gone.
        if (!self || !stillPreparing(round))
            return;
        switch (option) {
        case KeepRestore:
        case FlatStructureRestore:
        case ReplaceRestore:
            for (RestoreFileData& conflict : conflicts) {
                // Action 1 replaces the local file, which calculateSpace() credits as freed bytes;
                // 0 leaves it in place. The count and total stay as they are, since they include
                // the conflicts already.
                conflict.insert(F::Action, option == ReplaceRestore ? 1 : 0);
                files.append(conflict);
            }
            break;
        case NoRestore:
            for (const RestoreFileData& conflict : qAsConst(conflicts))
                total -= qMin<quint64>(total, conflict.value(F::Size).toULongLong());
            count -= conflicts.size();
            break;
        case PreserveFileStructureRestore:
            // The unit was given the old flag, so its lists no longer fit. The state is still
            // Indexing, so start() begins a new round, and this one must end here.
            m_preserveFileStructure = true;
            start();
            return;
        case CustomRestore:
            for (const RestoreFileData& record : qAsConst(perFile)) {
                // Action 2 marks a file the user declined: it leaves the count and the total and
                // is not sent.
                if (record.value(F::Action).toInt() == 2) {
                    --count;
                    total -= qMin<quint64>(total, record.value(F::Size).toULongLong());
                } else {
                    files.append(record);
                }
            }
            break;
        default:
            break;
        }
    }
    // What remains counted but is not to be sent is already in place. With 10 counted, 4 to
    // restore and 3 conflicts, replacing gives 10 - 7 = 3 skipped; declining all conflicts gives 7
    // - 4 = 3 as well, so declined files are not counted as skipped.
    m_numSkippedFiles = qMax(0, count - files.size());

    if (count <= 0) {
        // Emitted before abort(), which deletes the job.
        emit jobIndexed();
        abort();
        return;
    }

    const bool hideDone = hideDoneDialog();
    if (files.isEmpty()) {
        // Everything is on the computer already.
        m_totalSize = total;
        m_numFiles = count;
        m_manager->saveJobData(getJobData());
        m_manager->setJobData(m_jobId, QDateTime::currentDateTime(), JobModelRole::TimeFinishedRole);
        m_manager->setJobData(m_jobId, JobState::Completed, JobModelRole::StateRole);
        emit jobIndexed();
        if (!m_silent)
            showStarted(hideDone);
        setConditions(conditions);
        m_manager->completeBackupJob(m_jobId);
        m_manager->startNextJob();
        m_itemsTree.reset();
        return;
    }

    RestoreSpaceInfo space = calculateSpace(files);
    quint64 required = 0;
    for (const quint64 bytes : qAsConst(space.requiredSpace))
        required += bytes;
    // From here the size and count cover only the files to be sent. findShortVolume() relies on
    // this size, and onRestoreCompleted() later measures the completed files against this count.
    m_totalSize = required;
    m_numFiles = files.size();
    m_files = files;
    emit jobIndexed();
    // Indexing is switched off before the space dialog can open, so it is not shown as running
    // while the user decides.
    setConditions(conditions);

    quint64 shortAvailable = 0;
    quint64 shortRequired = 0;
    // Goes round until no volume is short, the user gives up, or the job has moved on. Without a
    // UI a shortage aborts at once, so the loop cannot spin.
    while (findShortVolume(space, shortAvailable, shortRequired)) {
        const bool tryAgain = ui && ui->execNotEnoughSpaceRestore(shortAvailable, shortRequired);
        if (!self || !stillPreparing(round))
            return;
        if (!tryAgain) {
            abort();
            return;
        }
        // Measured afresh, because the user may have freed space while the dialog was open.
        space = calculateSpace(files);
    }

    conditions.insert(key(StateCondition::RestoreInProgress), true);
    m_state = JobState::Prepared;
    // Must come before sendToService(), which empties m_files: a record built after it would hold
    // no files. It is stored as Prepared, the state from which start() sends the list without
    // preparing again.
    m_manager->saveJobData(toJobData(*this, m_files));
    sendToService();
    m_manager->setJobData(m_jobId, JobState::InProgress, JobModelRole::StateRole);
    setConditions(conditions);
    if (!m_silent)
        showStarted(hideDone);
    m_itemsTree.reset();
}

void OrvRestoreJob::showStarted(bool hideDone)
{
    IOrvJobsUi* ui = m_manager->context().ui;
    if (!ui)
        return;
    if (hideDone)
        ui->autoSpawnTray();
    else
        showInitiateRestoreDialog(uint(m_numFiles), m_totalSize);
}

void OrvRestoreJob::showInitiateRestoreDialog(uint filesCount, quint64 totalSize)
{
    if (IOrvJobsUi* ui = m_manager ? m_manager->context().ui : nullptr)
        ui->showRestoreStarted(filesCount, totalSize);
}

void OrvRestoreJob::sendToService()
{
    // Connected before the request goes out, so that no notice it causes is missed.
    listenToService();
    if (IpcCommunicator* ipc = m_manager->context().ipc)
        ipc->restoreStart(m_restoreLocation, m_deviceId, m_deviceName, m_jobId, m_files, m_preserveFileStructure);
    m_files.clear();
}

void OrvRestoreJob::listenToService()
{
    IpcCommunicator* ipc = m_manager->context().ipc;
    if (!ipc)
        return;
    // start() can run again on a job in progress, and stop() leaves these connections in place;
    // without the unique flag each notice would then be handled twice.
    connect(ipc, &IpcCommunicator::restoreProgress, this, &OrvRestoreJob::onRestoreProgress, Qt::UniqueConnection);
    connect(ipc, &IpcCommunicator::restoreCompleted, this, &OrvRestoreJob::onRestoreCompleted, Qt::UniqueConnection);
}

void OrvRestoreJob::onRestoreProgress(uint progress, qlonglong estimatedTime, uint completedFilesCount)
{
    // The notices name no job: only the current job takes them.
    if (!isCurrent())
        return;
    setProgress(progress, estimatedTime, completedFilesCount);
}

void OrvRestoreJob::onRestoreCompleted(uint completedFiles, QDateTime date, uint errorCode)
{
    if (!isCurrent())
        return;
    // Later notices name no job and belong to the next one, so this job stops listening before it
    // hands over.
    disconnectService();
    // Files sent but not completed count as errors: 10 sent and 8 completed gives 2. The signed
    // 64-bit subtraction and the floor keep a higher completed count at 0 instead of wrapping.
    m_numErrors = int(qMax<qint64>(0, qint64(m_numFiles) - qint64(completedFiles)));
    m_manager->setJobData(m_jobId, date, JobModelRole::TimeFinishedRole);
    // A restore that reports an error failed, as a backup does.
    m_manager->setJobData(m_jobId, errorCode == 0 ? JobState::Completed : JobState::Failed, JobModelRole::StateRole);
    m_manager->completeBackupJob(m_jobId);
    m_manager->startNextJob();
}
