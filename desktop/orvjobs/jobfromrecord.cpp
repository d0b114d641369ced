#include "orvjobs/jobfromrecord.h"

#include "ipc/ipcrecordkeys.h"
#include "orvjobs/orvbackupjob.h"
#include "orvjobs/orvrestorejob.h"

namespace JobFromRecord {

namespace {

namespace D = JobDataField;
namespace I = JobItemField;

// Only 0 and 1 name a job; checked as a plain number, so no larger value wraps onto them.
int typeOf(const JobData& record)
{
    bool ok = false;
    const int type = record.value(D::JobType).toInt(&ok);
    return ok && (type == JobType::Backup || type == JobType::Restore) ? type : -1;
}

// A record without the key has no finish time.
QDateTime finishTimeOf(const JobData& record)
{
    const QVariant value = record.value(D::TimeFinished);
    return value.isValid() ? recordTimeFromValue(value) : QDateTime();
}

QList<JobData> itemsOf(const JobData& record)
{
    return record.value(D::Items).value<QList<JobData>>();
}

OrvRestoreJob* bareRestore(OrvJobsManager* manager, const JobData& record)
{
    return new OrvRestoreJob(manager, record.value(D::DeviceName).toString(), RestoreItemDataSPtr(), QString(),
                             QString(), 0, RestoreFileDataList(), true);
}

BackupFileDataList backupFiles(const QList<JobData>& items)
{
    BackupFileDataList files;
    files.reserve(items.size());
    for (const JobData& item : items) {
        BackupFileData file;
        file.insert(BackupFileDataField::AbsFileName, item.value(I::ItemName).toString());
        file.insert(BackupFileDataField::Size, qulonglong(item.value(I::Size).toULongLong()));
        files.append(file);
    }
    return files;
}

OrvFsItemList backupSelection(const QList<JobData>& items)
{
    OrvFsItemList selection;
    selection.reserve(items.size());
    for (const JobData& item : items)
        selection.append(new OrvFsItem(item.value(I::ItemName).toString(),
                                       item.value(I::IsDir).toBool() ? OrvFsItem::Folder : OrvFsItem::File));
    return selection;
}

RestoreFileDataList restoreFiles(const QList<JobData>& items)
{
    namespace R = RestoreFileDataField;
    RestoreFileDataList files;
    files.reserve(items.size());
    for (const JobData& item : items) {
        RestoreFileData file;
        file.insert(R::FilePath, item.value(I::ItemName).toString());
        file.insert(R::Size, qulonglong(item.value(I::Size).toULongLong()));
        file.insert(R::SnapshotDate, item.value(I::SnapshotDate).toUInt());
        file.insert(R::Action, item.value(I::Action).toInt());
        file.insert(R::Sha256, item.value(I::Sha256).toString());
        files.append(file);
    }
    return files;
}

// Every item a checked child of an unnamed root, each put in front, so the last item comes first.
RestoreItemDataSPtr restoreSelection(const QList<JobData>& items)
{
    RestoreItemDataSPtr root = RestoreItemDataSPtr::create();
    for (const JobData& item : items) {
        auto* child = new RestoreItemData(item.value(I::ItemName).toString(), item.value(I::IsDir).toBool(),
                                          item.value(I::Size).toULongLong(), false, item.value(I::SnapshotDate).toUInt(),
                                          0, item.value(I::ModDate).toUInt(), item.value(I::Sha256).toString(), 0);
        child->setCheckState(2);
        root->insertChild(0, child);
    }
    return root;
}

IOrvJob* historyRestore(OrvJobsManager* manager, int state, const JobData& record)
{
    const QString device = record.value(D::DeviceName).toString();
    const QString deviceId = record.value(D::DeviceId).toString();
    const QString location = record.value(D::RestoreLocation).toString();
    const bool preserve = record.value(D::PreserveFileStruct).toBool();
    switch (state) {
    case JobState::Completed:
    case JobState::Failed:
        return bareRestore(manager, record);
    case JobState::Prepared:
        return new OrvRestoreJob(manager, device, RestoreItemDataSPtr(), deviceId, location, 0,
                                 restoreFiles(itemsOf(record)), preserve);
    case JobState::Queued:
        return new OrvRestoreJob(manager, device, restoreSelection(itemsOf(record)), deviceId, location,
                                 record.value(D::SnapshotDate).toUInt(), RestoreFileDataList(), preserve);
    default:
        return nullptr;
    }
}

IOrvJob* historyBackup(OrvJobsManager* manager, int state, const JobData& record)
{
    switch (state) {
    case JobState::Completed:
    case JobState::Failed:
        return new OrvBackupJob(manager);
    case JobState::Prepared: {
        auto* job = new OrvBackupJob(manager);
        job->setFileList(backupFiles(itemsOf(record)));
        return job;
    }
    case JobState::Queued:
        return new OrvBackupJob(manager, backupSelection(itemsOf(record)), false, false);
    default:
        return nullptr;
    }
}

} // namespace

IOrvJob* fromService(OrvJobsManager* manager, const JobData& record)
{
    const int type = typeOf(record);
    if (type < 0)
        return nullptr;
    const int state = record.value(D::State).toInt();
    // Only an ended job or one the service still transfers; any other state would make start()
    // send an empty list or walk an empty selection.
    if (state != JobState::Completed && state != JobState::Failed && state != JobState::InProgress)
        return nullptr;
    IOrvJob* job = type == JobType::Backup ? static_cast<IOrvJob*>(new OrvBackupJob(manager))
                                           : bareRestore(manager, record);
    job->m_state = state;
    job->m_timeFinished = finishTimeOf(record);
    job->m_jobId = record.value(D::JobId).toLongLong();
    job->m_numErrors = record.value(D::NumErrors).toInt();
    if (state == JobState::InProgress) {
        job->m_numFiles = record.value(D::NumFiles).toInt();
        job->m_totalSize = record.value(D::TotalSize).toULongLong();
        job->m_progress = record.value(D::Progress).toInt();
        job->m_estimatedTime = record.value(D::EstimatedTime).toLongLong();
        job->m_completedFiles = record.value(D::CompletedFiles).toInt();
    }
    return job;
}

IOrvJob* fromHistory(OrvJobsManager* manager, const JobData& record)
{
    const int type = typeOf(record);
    const int state = record.value(D::State).toInt();
    IOrvJob* job = nullptr;
    if (type == JobType::Backup)
        job = historyBackup(manager, state, record);
    else if (type == JobType::Restore)
        job = historyRestore(manager, state, record);
    if (!job)
        return nullptr;
    job->m_state = state;
    job->m_jobId = record.value(D::JobId).toLongLong();
    job->m_numFiles = record.value(D::NumFiles).toInt();
    job->m_totalSize = record.value(D::TotalSize).toULongLong();
    if (state != JobState::Failed) {
        job->m_numErrors = record.value(D::NumErrors).toInt();
        job->m_numSkippedFiles = record.value(D::NumSkippedFiles).toInt();
    }
    job->m_timeFinished = finishTimeOf(record);
    return job;
}

} // namespace JobFromRecord
