#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "backup/backupfiledata.h"
#include "backup/preparedbatchsend.h"
#include "backup/snapshotjob.h"
#include "statemachine/istate.h"

class BackupManagerWorker;

// Turns the snapshot's files into upload jobs, one batch of at most BATCH_SIZE files at a time:
// hashes them, has their signatures made, announces them with begin_upload and makes a job of
// every accepted file. Files whose content equals one already in the batch wait for a later
// batch, so the back end sees each content once per announcement.
class BackupIndexState : public QObject, public IState
{
    Q_OBJECT
public:
    static constexpr int BATCH_SIZE = 50;
    // Answers to begin_upload meaning the back end already holds the file.
    static constexpr uint FILE_UNCHANGED = 102106;
    static constexpr uint FILE_ALREADY_STORED = 102107;
    // Up to this size a file's signature (under 2 % of it) is kept in memory, not in a file.
    static constexpr qint64 SIGNATURE_IN_MEMORY_MAX_SIZE = 1024 * 1024;
    // Up to this size a file's bytes are kept from the read that hashed it, for its upload.
    static constexpr qint64 CONTENT_IN_MEMORY_MAX_SIZE = 64 * 1024;

    explicit BackupIndexState(BackupManagerWorker* worker);
    ~BackupIndexState() override;

    void update() override;
    void onEnter() override;
    void onExit() override;

    // Announces the next batch, made ready while this one uploaded, before this one's last jobs
    // are counted; false when none is ready, which is then made on entry as ever. Only once every
    // job of the batch before is answered.
    bool sendPreparedBatch();

private slots:
    void onBackupBeginUploadResponse(uint errorCode, QByteArray response);
    void sendBatch(QList<BackupFileData*> jobsList);

private:
    struct FileDigests
    {
        bool ok = false;
        QString path;
        QByteArray sha256;
        QString failure; // why a file that could not be read was not
        // The file's record as it goes out: digests, dates and, when made in the same read, its
        // signature; built beside the read so the batch only takes it over.
        BackupFileData record;
    };

    static constexpr int DIGEST_THREADS = 8;  // while the batch waits for them
    static constexpr int PREHASH_THREADS = 4; // beside the upload of the batch before (niced)
    static constexpr int SIGNATURE_LANES = 3; // threads signing one large file
    static constexpr qint64 SIGNATURE_LANES_MIN_SIZE = 4 * 1024 * 1024;
    static QVector<FileDigests> digestFiles(const QVector<BackupFileData>& records, int threads);
    // Hashes and signs the next files of the snapshot on a thread of its own while the batch is
    // away; the results serve only if those very files come next.
    void startPrehash();
    // Once the prehash is done, while the batch before uploads: takes its results in, chooses
    // the batch and holds back its duplicates, as prepareBatch would at the batch's turn.
    void prepareAhead(quint64 generation);
    QVector<FileDigests> takePrehash(const QList<BackupFileData*>& chunk, const QVector<BackupFileData>& copies);
    void discardPrehash();
    // A batch prepared ahead for another snapshot goes, with its signature files.
    void dropPrepared();
    QString snapshotKey() const;
    static void dropSignatures(const QVector<FileDigests>& results);

    void prepareBatch();
    // The snapshot's total once a file's listed size gives way to the size read.
    static quint64 totalWithSizeRead(quint64 total, quint64 listed, quint64 read);
    // A hashed record into the batch, or held back when its content is in the batch already.
    bool placeHashed(BackupFileData* record, const FileDigests& result, QSet<QByteArray>& batchContent);
    // A held-back copy may wait for the snapshot's end, with many more: it keeps neither its bytes
    // nor its signature in memory (the signature goes to its file, as a large file's).
    static void releaseHeldBytes(BackupFileData& record);
    // Every record of the batch carries its signature, so the rdiff thread has nothing to add.
    bool batchSigned() const;
    // The begin_upload request, unless the upload thread sent it already; the jobs' fields known
    // before the answer are copied meanwhile.
    void announceBatch(bool sent = false);
    // Has the upload thread send the prepared batch as it reports the batch before's last job.
    void offerPreparedBatch();
    // Takes the offer back; true when the upload thread has sent the batch already.
    bool takeBackOffer();
    static std::unique_ptr<SnapshotJob> draftJob(const BackupFileData& record);
    void updateFinishedJobs(int count, qulonglong bytes, bool completed);
    void proceedToSnapshotCompletion();
    // Drops the batch and its signature files; counts its files as failed when asked.
    void dropBatch(bool countFailed);
    // Made once: a connection made and undone at every switch cost the chain between two requests.
    void connectSignalSlots();

    QObject* m_backendCommunicator;
    BackupManagerWorker* m_stateMachine;
    QObject* m_rdiffManager;
    QList<BackupFileData*> m_batch;
    QList<BackupFileData*> m_deferredFiles;
    // The batch is with the rdiff or back-end thread, which may still read its records.
    bool m_batchAway = false;
    bool m_active = false;
    // m_batch was chosen ahead, while the batch before uploaded, for this snapshot; the total's
    // corrections for the sizes as read (listed, read) wait for the batch's turn, so the progress
    // of the batch before is counted as it was.
    bool m_prepared = false;
    bool m_sentAhead = false;
    QString m_preparedSnapshot;
    QVector<std::pair<qulonglong, qulonglong>> m_preparedSizes;
    PreparedBatchSendPtr m_offered; // m_batch, prepared, offered to the upload thread
    // One per record of the batch away, in its order: filled from the answer.
    std::vector<std::unique_ptr<SnapshotJob>> m_drafts;
    std::shared_future<QVector<FileDigests>> m_prehash;
    quint64 m_prehashGeneration = 0; // which prehash a notice of its end is for
    QList<const BackupFileData*> m_prehashed; // whose digests it makes; compared, never read
    QString m_prehashSnapshot;                 // and for which snapshot

};
