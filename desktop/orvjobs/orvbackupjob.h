#pragma once

#include <QDateTime>

#include "filesystem/orvfsitem.h"
#include "ipc/ipcmessagetypes.h"
#include "orvjobs/orvmanagedjob.h"

class OrvJobsManager;

// One backup run: expands the selection into files (UniDeepEnumerateFiles), lists them with
// their sizes (UniPrepareUploadFilesList), checks the total against the account's free space,
// records the prepared job, hands the list to the service and follows its progress and
// completion into its row. The job ends by recording its outcome, once the account's space has
// been refreshed, and handing over to the next waiting job. Lives on the GUI thread; works
// through the manager's context.
class OrvBackupJob : public OrvManagedJob
{
    Q_OBJECT
public:
    // The history's finished and prepared jobs: no items, the items are the file list.
    explicit OrvBackupJob(OrvJobsManager* manager);
    // Takes the items over. "Backup Now": (selection, false, true); the first-run wizard
    // (items, true, false) with m_silent set; a waiting job from the history (items, false, false).
    OrvBackupJob(OrvJobsManager* manager, const OrvFsItemList& items, bool itemsAreFileList, bool useItemSizes);
    ~OrvBackupJob() override;

    JobData getJobData() const override;
    void start() override;
    void stop() override;

    // Removes a failed, waiting or indexing job (the job is deleted); any other state is kept.
    void cancel();
    void prepareUploadList();
    void sendBackupShortcuts();
    // The account's free space is at least size; an account over its quota has none.
    bool hasEnoughSpace(quint64 size) const;
    void showNothingToBackupDialog();

    // A prepared job of the history brings its stored list.
    void setFileList(const BackupFileDataList& list) { m_fileList = list; }
    const OrvFsItemList& items() const { return m_items; }
    const BackupFileDataList& fileList() const { return m_fileList; }
    bool itemsAreFileList() const { return m_itemsAreFileList; }
    bool useItemSizes() const { return m_useItemSizes; }

    // Free space of the manager's account: total minus used, 0 when used reaches the total.
    static quint64 availableSpace(const OrvJobsManager* manager);

signals:
    void jobIndexed();
    void enumerationProgress(QString absFileName);

private slots:
    void onListReady(BackupFileDataList list, qulonglong totalSize);
    void onFileEnumerationReady(OrvFsItemList files);
    void onUploadProgress(int progress, qlonglong estimatedTime, int completedFilesCount);
    void onBackupCompleted(uint filesCompleted, QDateTime date, uint errorCode);
    void onBackupAddShortcutsResult(uint errorCode, QString response);
    void onUserSpaceUpdated(uint errCode);

private:
    // Nothing to back up: the dialog unless another job waits, then cancel() (the job is gone).
    void leaveEmpty();
    // Sends the list with the job id and listens to the service's progress and completion.
    void sendFileList();
    void listenToService();
    void replaceItems(const OrvFsItemList& items);

    OrvFsItemList m_items;
    BackupFileDataList m_fileList;
    bool m_itemsAreFileList = true;
    bool m_useItemSizes = false;
};

// The record of a backup job whose file list is ready: key 1 the number of files, key 16 one
// file item per record (name, size, not a folder).
JobData toJobData(const OrvBackupJob& job, const BackupFileDataList& files);
