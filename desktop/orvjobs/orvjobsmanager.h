#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

#include "orvjobs/jobdata.h"
#include "records/syncjobdata.h"

class DatabaseManager;
class ExcludeItemsManager;
class IBackupJobRows;
class IJobsModelFactory;
class IOrvJob;
class IOrvJobsUi;
class ISyncJobRows;
class IpcCommunicator;
class ProcessingManager;
class QAbstractItemModel;
class SettingsManager;
class StatesManagersHolder;
class TagManager;
class UserAccount;

// The one job queue. Owns every backup and restore job (row 0 the newest) and the two job list
// models; at most one job is current. A new job starts at once when none is current, else it
// waits (stored with state Queued); a job that ended is recorded and hands over to the oldest
// waiting job. Jobs change their rows only through setJobData. Tells the states managers how a
// job ended and the update manager when no job runs. GUI thread only.
class OrvJobsManager : public QObject
{
    Q_OBJECT
public:
    // What the jobs work with; the desk core fills it once all exist. Pointers not owned.
    struct Context
    {
        IpcCommunicator* ipc = nullptr;
        DatabaseManager* database = nullptr;
        UserAccount* account = nullptr;
        SettingsManager* settings = nullptr;
        ProcessingManager* processing = nullptr;
        StatesManagersHolder* states = nullptr;
        TagManager* tags = nullptr;
        IOrvJobsUi* ui = nullptr;
        const ExcludeItemsManager* exclusions = nullptr;
        // Free bytes by volume root for a restore's space check; getVolumesFreeSpace() when unset.
        std::function<QMap<QString, quint64>()> freeSpace;
    };

    explicit OrvJobsManager(QObject* parent = nullptr);
    ~OrvJobsManager() override;

    // Before init(): where the list models come from. Without one the rows have no view.
    void setModelFactory(std::unique_ptr<IJobsModelFactory> factory);
    // Creates the models and listens to the IPC client's last job and the database's history.
    void init(IpcCommunicator* ipc, DatabaseManager* database);
    // The IPC client and database of init() stay when the context leaves them null.
    void setContext(const Context& context);
    const Context& context() const { return m_context; }

    // Takes ownership and puts the job on top; true when it was started at once.
    bool addJob(IOrvJob* job);
    // Writes a jobs-model role on the job's row; unknown ids are ignored. ProgressRole and
    // CompletedFilesRole are passed on as signals, changed or not.
    void setJobData(qint64 jobId, const QVariant& value, int role);
    void saveJobData(const JobData& jobData);
    // Deletes the job and its stored record; the row it had, -1 for an unknown id.
    int removeJob(qint64 jobId);
    // Records the end of a job of either type.
    void completeBackupJob(qint64 jobId);
    // After completeBackupJob: starts the oldest waiting job, or goes idle.
    void startNextJob();
    // Makes the job of that row current and starts it; any other row only clears the current id.
    void startJobAt(int row);

    // Null for an empty list; row 0 when no job is current.
    IOrvJob* getCurrentJob() const;
    qint64 currentJobId() const { return m_currentJobId; }
    bool hasPendingJobs() const;
    bool isBackupInProgress() const;
    int findJobRow(qint64 jobId) const;
    int getCurrentJobFilesCount() const;
    // JobData of the newest completed restore, or an invalid QVariant.
    QVariant getCompletedRestoreJobData() const;
    const QList<IOrvJob*>& jobList() const { return m_jobs; }
    QAbstractItemModel* backupJobsModel() const;
    QAbstractItemModel* syncJobsModel() const;

    // Lost connection: the current job (row 0 when none) stops, keeping its row and state.
    void stopCurrentJob();
    // Sign-out: as stopCurrentJob(), then every job goes; the database is left alone.
    void reset();
    // Close: the models go, then every job.
    void cleanUp();
    void retranslate();
    void setSyncJobs(const SyncJobDataList& jobs);

    // Rebuilds the list: first the service's last job (a running one becomes current and
    // started, an ended one is recorded as ended), then the stored history; jobsRetrieved() at
    // the end, also when either answer is empty or failed. A job already listed keeps its one
    // row and takes the service's figures; the history adds nothing for it.
    void getJobs();

    // readyToUpdate(true) at once when idle, else once the current job ends.
    void requestReadyToUpdate();
    // Drops an update request; when idle starts the job findJobToResume() names.
    void resumeJobs();
    // The first Prepared job from the top, else the job above the first finished one; -1 none.
    int findJobToResume() const;

signals:
    void jobsViewDataChanged();
    void backupJobProgressChanged(int progress);
    void completedFilesCountChanged(int numFiles);
    void readyToUpdate(bool ready);
    void jobsRetrieved();

private slots:
    void onGetLastJobData(JobData jobData);
    void onGetJobsDone(bool success, QList<JobData> jobs);

private:
    IBackupJobRows* rows();
    // Makes the job current and starts it; a Prepared job keeps its state when keepPrepared.
    void runJob(IOrvJob* job, bool keepPrepared);
    void watchModel(QAbstractItemModel* model);
    void deleteModels();
    void requestHistory();
    // The service still runs this job: it becomes the current job and follows the service.
    void attachServiceJob(IOrvJob* job);
    void placeHistoryJob(IOrvJob* job);

    IBackupJobRows* m_backupJobsModel = nullptr;
    ISyncJobRows* m_syncJobsModel = nullptr;
    QList<IOrvJob*> m_jobs;
    qint64 m_currentJobId = -1;
    DatabaseManager* m_database = nullptr;
    bool m_updateRequested = false;

    std::unique_ptr<IJobsModelFactory> m_modelFactory;
    Context m_context;
    // Answers the rebuild asked for; others (another client's question) are left alone.
    bool m_waitingLastJob = false;
    bool m_waitingHistory = false;
};
