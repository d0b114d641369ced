#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QSet>

#include <memory>

#include "ipc/ipcmessagetypes.h"
#include "pathtags/tagmanager.h"
#include "restore/restorefilemaker.h"
#include "restore/restorejob.h"
#include "restore/restoretargetfolders.h"
#include "restore/restoretargetpaths.h"
#include "statemachine/istate.h"

class IpcMessage;
class RestoreIntegrityChecker;
class RestoreManagerWorker;
class RestoreVersionGetter;
class RestoreVersionPatcher;

// Carries one restore request to its end: builds a job per file, passes each through download,
// patching and the integrity check, puts the file in place or undoes it, reports progress and
// completion to the desktop and the last-job store, and returns to idle when all are finished.
class RestoreStateWorking : public QObject, public IState
{
    Q_OBJECT
public:
    // Jobs made and handed to the getter ahead of its part-list answers: the first ones before the
    // first part list goes, the rest as answers come, so that a large restore does not wait for
    // all of its jobs to be made. A tick makes a few more in any case.
    static constexpr int JOBS_AHEAD = 32;
    static constexpr int JOBS_PER_TICK = 8;

    explicit RestoreStateWorking(RestoreManagerWorker* worker);
    ~RestoreStateWorking() override;

    void update() override;
    void onEnter() override;
    void onExit() override;

public slots:
    void onVersionGetProcessed(RestoreJob* job);
    void onVersionPatchProcessed(RestoreJob* job);
    void onIntegrityChecked(RestoreJob* job);
    void updateProgress(quint64 dataSize);

private slots:
    void onRestoreStartWhileRunning();
    void onPartListAnswered();

private:
    // Counts the records and makes the first jobs; the rest wait in m_toPrepare.
    void processFilesToJobs(RestoreFileDataList files);
    // Makes jobs of the next records until wanted of them went to the getter or none are left.
    // A refused one goes to refused when given, else it is finished at once.
    void prepareJobs(int wanted, QList<RestoreJob*>* refused = nullptr);
    // Runs update() on this thread's next turn, while this state is still the current one.
    void updateSoon();
    void finishJobProcedure(RestoreJob* job, bool afterPatch);
    // The counting and notices of a job's end, its file placed (code: its final code).
    void jobFinished(RestoreJob* job, quint32 code);
    void onJobPlaced(RestoreJob* job, quint32 code);
    // A step that moves files at the target waits while a file for the same target is being
    // placed on the maker's thread; true when job was held back for that (step: 0 moving
    // aside, 1 finishing, 2 finishing after the patch).
    bool holdBackForTarget(RestoreJob* job, int step);
    void moveAsideAndPatch(RestoreJob* job);
    void updateFinishedJob(quint32 code);
    void sendMessage(const IpcMessage& message);
    void setLastJobData(int key, const QVariant& value);
    void deleteHelpers();
    void dropUnfinishedJobs();

    TagManager m_tagManager;
    QObject* m_clientCommunicator;
    QMetaMethod m_sendMessage; // its slot sendMessage(IpcMessage)
    RestoreManagerWorker* m_worker;
    RestoreVersionGetter* m_versionGetter = nullptr;
    RestoreVersionPatcher* m_versionPatcher = nullptr;
    RestoreIntegrityChecker* m_integrityChecker = nullptr;
    quint32 m_filesCount = 0;
    quint64 m_totalSize = 0;
    quint32 m_completed = 0;
    quint32 m_failed = 0;
    quint32 m_lastPercent = 0;
    quint64 m_bytesCounted = 0;
    quint64 m_bytesSinceLastFinish = 0;
    qint64 m_lastRemainingTime = -1;
    QDateTime m_startTime;
    // Jobs not yet finished, and those of them the rdiff worker holds (never deleted here).
    std::unique_ptr<RestoreTargetFolders> m_targetFolders; // of the running restore
    std::unique_ptr<RestoreFileMaker> m_fileMaker;         // its download files, made ahead
    quint64 m_jobsHandedIn = 0;                            // to the getter, whose serials count them
    // Records not made into jobs yet (from m_nextToPrepare on), and where their targets go.
    RestoreFileDataList m_toPrepare;
    int m_nextToPrepare = 0;
    std::unique_ptr<RestoreTargetPaths> m_targets;
    int m_jobsAhead = 0; // handed to the getter, their part list not answered yet
    // Jobs with the maker to be placed (the maker's until it reports them), by target.
    QSet<RestoreJob*> m_placing;
    QHash<QString, int> m_placingTargets;
    struct HeldBack
    {
        RestoreJob* job;
        int step;
    };
    QHash<QString, QList<HeldBack>> m_heldBack;
    QSet<RestoreJob*> m_liveJobs;
    QSet<RestoreJob*> m_patching;
};
