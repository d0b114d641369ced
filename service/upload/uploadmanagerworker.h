#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QSet>

#include <array>
#include <optional>
#include <utility>

#include "backup/preparedbatchsend.h"
#include "backup/snapshotjob.h"
#include "backup/snapshoturldata.h"
#include "communication/backendreplyreader.h"
#include "filestorage/fsjob.h"
#include "filestorage/uploadpartresult.h"
#include "threading/coalescedcall.h"

class QTimer;

// Lists of the upload worker, keys of UploadManagerWorker::m_jobs. A job is in exactly one of
// New, AskingParams, Active, Uploaded and Completing; while Active it may also be in AskingUrls
// or Transferring.
namespace UploadJobState {
enum State : quint8 {
    New = 0,          // handed in, not negotiated yet
    AskingParams = 1, // in the one negotiate request in flight
    AskingUrls = 2,   // in the upload_urls request of the current pass
    Active = 3,       // negotiated, parts still to store
    Transferring = 4, // parts of the current pass handed to storage
    Uploaded = 5,     // every part stored
    Completing = 6    // in the one complete request in flight
};
}

// Codes a job fails with when the back end's reply cannot be used for it.
namespace UploadError {
inline constexpr quint32 MissingPartSize = 1919;     // multipart without part_size
inline constexpr quint32 MissingSignPartSize = 1920; // signature multipart without sign_part_size
inline constexpr quint32 TooManyParts = 1921;        // negotiated part size gives over MAX_PARTS parts
inline constexpr quint32 BadAddress = 3333;          // address neither text nor object
inline constexpr quint32 NoAddresses = 3334;         // MAX_IDLE_PASSES passes without a usable address
inline constexpr quint32 NoHttpStatus = 0xFFFFFFFF;  // failed part without error code or status
}

// Carries upload jobs through the back end's multipart protocol on the upload thread: negotiate,
// addresses for at most five part numbers per pass, part PUTs through the storage facade, complete.
// Every job handed in is reported exactly once (jobsCompleted, jobCompleted or batchError); after
// that the worker keeps no pointer to it. The jobs are not owned here.
//
// The back end and the storage facade are plain QObjects reached by method and signal name
// (BackendCommunicator and FileStorageComm in the service), so tests can put doubles in.
class UploadManagerWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int UPDATE_INTERVAL_MS = 20;
    static constexpr int PASS_PART_BUDGET = 5;
    // A job whose addresses the back end keeps withholding fails after this many passes in a row
    // that hand none of its parts to storage (about a second at one pass per tick).
    static constexpr int MAX_IDLE_PASSES = 50;
    // Most parts one file (or its signature) may be cut into; a larger plan fails the job.
    static constexpr quint32 MAX_PARTS = 10000;
    // Parts of one job whose address storage refused (403: a presigned address that expired)
    // are asked for anew at most this many times in all; the next refusal fails the job.
    static constexpr int MAX_ADDRESS_RENEWALS = 3;

    UploadManagerWorker(QObject* backendComm, QObject* fileStorageComm);
    ~UploadManagerWorker() override;

    static quint64 calcPartsCount(quint64 size, quint32 partSize);

    // Read-only view of one list, for tests and diagnostics.
    SnapshotJobList jobs(UploadJobState::State state) const { return m_jobs.value(state); }
    int partsInFlight() const { return m_partsInFlight; }

signals:
    // Bytes of file parts stored (a part counts its negotiated size, a single-part file its
    // whole size), once per pass as its last part is answered.
    void partCompleted(qulonglong partSize);
    void jobCompleted(SnapshotJob* job);
    void jobsCompleted(SnapshotJobList jobList);
    void batchError(SnapshotJobList batch, uint errorCode, QByteArray response);

public slots:
    void addJob(SnapshotJob* job);
    void addJobs(SnapshotJobList jobs);
    // Sends the next batch's begin_upload (through the back end's backupBeginUpload) within the
    // complete answer that reports the last of its awaited jobs, before that report. The awaited
    // jobs are all handed in before it; whichever of them is not here any more was reported.
    void sendBatchAfterJobs(PreparedBatchSendPtr next);
    void onThreadStarted();
    void onThreadFinished();
    void onUpdateTimeout();
    void onBackupUploadParamsResponse(uint errorCode, QByteArray response);
    void onBackupUploadUrlsResponse(uint errorCode, QByteArray response);
    void onBackupCompleteUploadResponse(uint errorCode, QByteArray response);
    void onFSJobFinished(const UploadPartResult& result);

private:
    void processAskParamJobs();
    void processStartUploadJobs();
    // The part numbers one job gives a pass, at most budget (which it lowers); the parts in
    // storing (a pass's parts still out) are taken as stored.
    static SnapshotUrlData passEntry(const SnapshotJob* job, const SnapshotUrlData* storing, int& budget);
    static SnapshotUrlData passEntry(const QString& jobId, const QList<uint>& parts, const QList<uint>& signParts,
                                     const SnapshotUrlData* storing, int& budget);
    // Has the back end build the first pass's request of the jobs being negotiated while the
    // answer is awaited, as it will be if each of them is one part and one signature part.
    void prepareFirstPass(const SnapshotJobList& negotiating);
    // Has the back end build the next pass's request while this pass's parts are out, as it will
    // be if every one of them is stored.
    void prepareNextPass();
    void processUploadedJobs();
    // False when the job must fail; its errorCode is then set.
    bool applyUploadParams(SnapshotJob* job, const BackendReplyReader::UploadParams& params);
    // The part numbers 1..count of one negotiated plan; false (job code set) when it cannot be used.
    static bool planParts(SnapshotJob* job, quint64 size, quint32 partSize, bool sign, QList<uint>& parts);
    // Builds the transfers of one reply entry's addresses; false on a malformed address.
    bool buildTransfers(SnapshotJob* job, const QVector<BackendReplyReader::PartAddress>& addresses, bool sign,
                        FSJobList& transfers);
    void failUrlRequest(uint errorCode, const QByteArray& response);
    // A complete request's answer applied to the jobs in Completing, which are then reported.
    void applyCompletion(uint errorCode, const QByteArray& response);
    void applyHeldCompletion();
    // The next batch's begin_upload, once no job it awaits is here any more.
    void sendNextBatchIfDue();
    bool holds(const SnapshotJob* job) const;
    // One part result applied to its job; true for a stored file part, whose bytes are then
    // given to report.
    bool takePartResult(const UploadPartResult& result, qulonglong& storedBytes);
    // Runs the tick's work right after the current event: a reply, a finished part or a hand-in
    // may let the next request go out, which then need not wait for the tick.
    void scheduleUpdate();
    // The tick's work at once, after a handler has applied its event; posted when nested in it.
    void updateNow();
    // Fails the asked jobs that have now gone MAX_IDLE_PASSES passes without a part handed out.
    void countIdlePasses(const SnapshotJobList& asked, const QSet<const SnapshotJob*>& progressed);
    void forget(SnapshotJob* job);
    QList<SnapshotJob*>& list(UploadJobState::State state) { return m_jobs[state]; }
    static SnapshotJob* getJobById(const SnapshotJobList& list, const QString& id);
    // The target's method (or signal) of that signature; invalid (calls and connections to it
    // fail) when it has none, which is warned about when the worker needs it.
    static QMetaMethod methodOf(const QObject* target, const char* signature, bool required = true);
    // The finished pass's bytes, if not reported yet.
    void reportPassBytes();

    QObject* m_backendComm;
    QObject* m_fileStorageComm;
    // Looked up once: by name per call, each request and hand-over paid for the look-up.
    QMetaMethod m_askParams;
    QMetaMethod m_getUrls;
    QMetaMethod m_complete;
    QMetaMethod m_beginUpload; // optional: without it the backup thread sends every batch
    QMetaMethod m_prepareUrls; // optional: invalid when the back end builds each request as asked
    QMetaMethod m_addTransfers;
    // Storage's results and their slot, looked up once.
    QMetaMethod m_storageResult;
    QMetaMethod m_onStorageResult;
    // The lists by state, indexed directly: a map was looked up a score of times per pass.
    class JobLists
    {
    public:
        QList<SnapshotJob*>& operator[](quint8 state) { return m_lists[state]; }
        QList<SnapshotJob*> value(quint8 state) const { return m_lists[state]; }
        QList<SnapshotJob*> take(quint8 state) { return std::exchange(m_lists[state], {}); }
        auto begin() { return m_lists.begin(); }
        auto end() { return m_lists.end(); }
        auto cbegin() const { return m_lists.cbegin(); }
        auto cend() const { return m_lists.cend(); }

    private:
        std::array<QList<SnapshotJob*>, UploadJobState::Completing + 1> m_lists;
    };
    JobLists m_jobs;
    // Transfers handed to storage and not answered yet. Only jobs actually handed over count, so
    // a reply with missing, extra or unreadable addresses cannot leave it above zero for good.
    int m_partsInFlight = 0;
    // Bytes stored in the current pass, reported as it ends.
    qulonglong m_unreportedBytes = 0;
    // Bytes of the pass just ended, reported once the next pass's request is out.
    qulonglong m_passBytes = 0;
    // Part numbers asked for in the current pass, per job: addresses for anything else are skipped.
    QHash<const SnapshotJob*, SnapshotUrlData> m_requested;
    // Passes in a row in which a job was asked for addresses and none of its parts went out.
    QHash<const SnapshotJob*, int> m_idlePasses;
    // Refused addresses asked for anew, per job.
    QHash<const SnapshotJob*, int> m_renewals;
    QTimer* m_updateTimer = nullptr;
    CoalescedCall m_scheduledUpdate;
    bool m_inUpdate = false; // within onUpdateTimeout's work
    // A complete request's answer that came while a pass's parts were out, applied after them.
    struct HeldCompletion
    {
        uint errorCode = 0;
        QByteArray response;
    };
    std::optional<HeldCompletion> m_heldCompletion;
    PreparedBatchSendPtr m_nextBatch;
};
