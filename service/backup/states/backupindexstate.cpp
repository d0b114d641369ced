#include "backup/states/backupindexstate.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QMetaObject>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "lastjob/lastjobkeys.h"
#include "backup/backupmanagerworker.h"
#include "backup/snapshotjob.h"
#include "communication/backendreplyreader.h"
#include "communication/orvbackendrequestcreator.h"
#include "ipc/ipcdataserializator.h"
#include "rdiff/orvsignaturelanes.h"
#include "rdiff/orvsignaturestream.h"
#include "rdiff/rdiffmanagerworker.h"
#include "utils/parallelfor.h"
#include "utils/utils.h"

namespace {
void removeIfExists(const QString& path)
{
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
}

// The calling thread and every thread it starts from now on yield to the service's other threads
// (the ones carrying requests and answers), whose wake-ups must not wait for a CPU.
void lowerThreadPriority()
{
#ifdef Q_OS_LINUX
    constexpr int BACKGROUND_NICE = 10;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), BACKGROUND_NICE);
#endif
}
// Size of the file, and seconds since the epoch of its last change and of its creation, from one
// look at it; not every file system keeps a birth time, the change time stands in then. Read
// without local-time conversions: those take Qt's process-wide environment lock, which the
// request threads need for every request.
void fileFacts(const QString& path, qint64& size, uint& modified, uint& created)
{
#ifdef Q_OS_LINUX
    struct statx times;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME, &times) == 0) {
        // Whole seconds as the file's info gives them: its milliseconds divided towards zero, so a
        // date before 1970 with a fraction keeps the second it had.
        const auto msecs = [](const struct statx_timestamp& t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
        // A birth time of 0 is none, as for the file's info.
        const qint64 born = (times.stx_mask & STATX_BTIME) ? msecs(times.stx_btime) : 0;
        size = qint64(times.stx_size);
        modified = static_cast<uint>(msecs(times.stx_mtime) / 1000);
        created = static_cast<uint>((born != 0 ? born : msecs(times.stx_ctime)) / 1000);
        return;
    }
#endif
    const QFileInfo info(path);
    QDateTime birth = info.birthTime();
    if (!birth.isValid())
        birth = info.metadataChangeTime();
    size = info.size();
    modified = static_cast<uint>(info.lastModified().toSecsSinceEpoch());
    created = static_cast<uint>(birth.toSecsSinceEpoch());
}
} // namespace

// Digests of the files on a few threads, results in the order of the records; each file is
// streamed once for both digests and its signature (the rdiff worker makes those not made
// here). Works on copies of the records: it may run while the records are elsewhere.
QVector<BackupIndexState::FileDigests> BackupIndexState::digestFiles(const QVector<BackupFileData>& records, int threads)
{
    QStringList paths;
    for (const BackupFileData& record : records)
        paths.append(record.value(BackupFileDataField::AbsFileName).toString());
    QVector<FileDigests> results(paths.size());
    parallelFor(paths.size(), threads, [&](int i) {
        FileDigests& result = results[i];
        result.path = paths.at(i);
        // A large file's signature is made on a few threads, so that it keeps up with the digests.
        // A small file's signature stays in memory: no file to write, read back, send and remove.
        std::unique_ptr<OrvSignatureStream> signature;
        std::unique_ptr<OrvSignatureLanes> lanes;
        std::vector<Utils::BlockSink> feed;
        QByteArray signatureBytes;
        qint64 size = 0;
        uint modified = 0;
        uint created = 0;
        fileFacts(paths.at(i), size, modified, created);
        const bool inMemory = size <= SIGNATURE_IN_MEMORY_MAX_SIZE;
        const QString signatureName = inMemory ? QString() : RdiffManagerWorker::generateSignatureName(paths.at(i));
        if (!signatureName.isEmpty() && size >= SIGNATURE_LANES_MIN_SIZE) {
            lanes = std::make_unique<OrvSignatureLanes>(signatureName, SIGNATURE_LANES);
            feed = lanes->sinks();
        } else if (inMemory) {
            signature = std::make_unique<OrvSignatureStream>(&signatureBytes);
        } else if (!signatureName.isEmpty()) {
            signature = std::make_unique<OrvSignatureStream>(signatureName);
        }
        if (signature)
            feed.push_back([&signature](const char* data, qint64 length) { signature->add(data, length); });
        // A small file's bytes are kept from this read for its upload: read once, sent as hashed.
        QByteArray content;
        if (size <= CONTENT_IN_MEMORY_MAX_SIZE) {
            content.reserve(int(size));
            feed.push_back([&content](const char* data, qint64 length) { content.append(data, int(length)); });
        }
        QByteArray md5;
        result.ok = Utils::calcFileMd5AndSha256(paths.at(i), md5, result.sha256, feed);
        if (result.ok) {
            // Taken here, beside the read, not one file after another on the backup thread.
            result.record = records.at(i);
            // The size of the file read (through a link), not what the list said: a link's own
            // size was listed, and a file may have changed since.
            result.record.insert(BackupFileDataField::Size, qulonglong(size));
            result.record.insert(BackupFileDataField::ModificationDate, modified);
            result.record.insert(BackupFileDataField::CreationDate, created);
            result.record.insert(BackupFileDataField::Md5, md5);
            result.record.insert(BackupFileDataField::Sha256, result.sha256);
            // Not when it grew past the bound while read: then the upload reads the file.
            if (!content.isNull() && content.size() <= CONTENT_IN_MEMORY_MAX_SIZE)
                result.record.insert(BackupFileDataField::FileContent, content);
        }
        if (!result.ok)
            result.failure = Utils::notRegularFileReason(paths.at(i));
        if (!signature && !lanes)
            return;
        const bool signedOk = lanes ? lanes->finish() : signature->finish();
        BackupFileData signatureFields;
        const bool recorded = result.ok && signedOk
            && (inMemory ? RdiffManagerWorker::recordSignatureData(signatureFields, signatureBytes)
                : lanes    ? RdiffManagerWorker::recordSignature(signatureFields, signatureName, lanes->md5(), lanes->sha256())
                           : RdiffManagerWorker::recordSignature(signatureFields, signatureName));
        if (recorded) {
            for (auto it = signatureFields.cbegin(); it != signatureFields.cend(); ++it)
                result.record.insert(it.key(), it.value());
            return;
        }
        if (!inMemory)
            QFile::remove(signatureName);
    });
    return results;
}

void BackupIndexState::startPrehash()
{
    // The next files are hashed and signed while this batch is uploaded; nothing of them is
    // sent before their turn.
    discardPrehash();
    m_prehashSnapshot = snapshotKey();
    const QList<BackupFileData*>& files = m_stateMachine->snapshotData().snapshotFiles;
    QVector<BackupFileData> copies;
    for (int i = 0; i < files.size() && i < BATCH_SIZE; ++i) {
        m_prehashed.append(files.at(i));
        copies.append(*files.at(i));
    }
    if (copies.isEmpty())
        return;
    try {
        // The state outlives the thread: it waits for the results before it goes.
        const quint64 generation = ++m_prehashGeneration;
        m_prehash = std::async(std::launch::async, [copies, self = this, generation] {
                        lowerThreadPriority();
                        // Few threads: it runs beside the uploads, whose turns must not wait for a CPU.
                        QVector<FileDigests> results = digestFiles(copies, PREHASH_THREADS);
                        Utils::releaseThreadDigestState();
                        QMetaObject::invokeMethod(
                            self, [self, generation] { self->prepareAhead(generation); }, Qt::QueuedConnection);
                        return results;
                    }).share();
    } catch (const std::system_error&) {
        m_prehashed.clear(); // no thread to be had: hashed in turn
    }
}

QVector<BackupIndexState::FileDigests> BackupIndexState::takePrehash(const QList<BackupFileData*>& chunk,
                                                                     const QVector<BackupFileData>& copies)
{
    QVector<FileDigests> results;
    if (m_prehash.valid()) {
        // Still at work: what waits for the batch before goes out now, not once this is done.
        if (m_prehash.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            m_stateMachine->releaseHeldSideWork();
        results = m_prehash.get();
        m_prehash = {};
    }
    const QList<const BackupFileData*> hashedFor = m_prehashed;
    m_prehashed.clear();
    // Only for the very records of this snapshot, in the same order, still at the same paths.
    bool same = results.size() == chunk.size() && hashedFor.size() == chunk.size() && m_prehashSnapshot == snapshotKey();
    for (int i = 0; same && i < chunk.size(); ++i)
        same = hashedFor.at(i) == chunk.at(i)
            && results.at(i).path == copies.at(i).value(BackupFileDataField::AbsFileName).toString();
    if (same)
        return results;
    dropSignatures(results);
    m_stateMachine->releaseHeldSideWork();
    return digestFiles(copies, DIGEST_THREADS);
}

void BackupIndexState::prepareAhead(quint64 generation)
{
    // Only the prehash still held, which is done but for handing its results over.
    if (generation != m_prehashGeneration || m_active || m_prepared || !m_batch.isEmpty() || m_batchAway
        || !m_prehash.valid())
        return;
    BackupSnapshotData& snapshot = m_stateMachine->snapshotData();
    const int count = std::min(int(BATCH_SIZE), snapshot.snapshotFiles.size());
    const QVector<FileDigests>& results = m_prehash.get();
    if (count == 0 || results.size() != count || m_prehashed.size() != count || m_prehashSnapshot != snapshotKey())
        return;
    // Only a batch the prehash alone makes: every file read and signed in that read; a duplicate
    // leaves room that files not hashed yet would fill at the batch's turn, unless none is left.
    QSet<QByteArray> content;
    for (int i = 0; i < count; ++i) {
        const BackupFileData* record = snapshot.snapshotFiles.at(i);
        const FileDigests& result = results.at(i);
        if (m_prehashed.at(i) != record || !result.ok
            || result.path != record->value(BackupFileDataField::AbsFileName).toString())
            return;
        if (content.contains(result.sha256))
            continue;
        if (!RdiffManagerWorker::signatureRecorded(result.record))
            return;
        content.insert(result.sha256);
    }
    if (content.size() != count && snapshot.snapshotFiles.size() != count)
        return;
    content.clear();
    m_preparedSizes.clear();
    for (int i = 0; i < count; ++i) {
        BackupFileData* record = snapshot.snapshotFiles.takeFirst();
        const FileDigests& result = results.at(i);
        m_preparedSizes.append({record->value(BackupFileDataField::Size).toULongLong(),
                                result.record.value(BackupFileDataField::Size).toULongLong()});
        placeHashed(record, result, content);
    }
    m_prehash = {};
    m_prehashed.clear();
    m_prepared = true;
    m_preparedSnapshot = snapshotKey();
    // Its request body too: at the batch's turn only the send is left.
    OrvBackendRequestCreator::prepareBeginUploadBody(m_batch);
    offerPreparedBatch();
}

void BackupIndexState::offerPreparedBatch()
{
    QObject* uploads = m_stateMachine->uploadManager();
    static const QByteArray slot = QMetaObject::normalizedSignature("sendBatchAfterJobs(PreparedBatchSendPtr)");
    // Only while the upload thread is to answer every job left: a job answered on this thread
    // (by the rdiff thread) would end the batch without it.
    if (!uploads || uploads->metaObject()->indexOfMethod(slot.constData()) < 0 || !m_stateMachine->batchWithUploads())
        return;
    QSet<const SnapshotJob*> awaited;
    for (const SnapshotJob* job : qAsConst(m_stateMachine->snapshotData().snapshotJobs))
        awaited.insert(job);
    auto offer = std::make_shared<PreparedBatchSend>(m_batch, awaited);
    if (QMetaObject::invokeMethod(uploads, "sendBatchAfterJobs", Qt::DirectConnection, Q_ARG(PreparedBatchSendPtr, offer)))
        m_offered = std::move(offer);
}

bool BackupIndexState::takeBackOffer()
{
    const PreparedBatchSendPtr offer = std::exchange(m_offered, {});
    return offer && !offer->withdraw();
}

bool BackupIndexState::sendPreparedBatch()
{
    if (m_active || !m_prepared || m_sentAhead || m_batchAway || m_batch.isEmpty() || m_preparedSnapshot != snapshotKey())
        return false;
    m_sentAhead = true;
    announceBatch(takeBackOffer());
    return true;
}

void BackupIndexState::dropPrepared()
{
    if (!m_prepared)
        return;
    m_prepared = false;
    m_sentAhead = false;
    m_preparedSizes.clear();
    OrvBackendRequestCreator::dropPreparedBeginUploadBody();
    if (takeBackOffer()) {
        // Sent meanwhile: the back-end thread reads its records, kept until the service ends.
        m_stateMachine->releaseInFlight(m_batch, {});
        m_batch.clear();
        return;
    }
    if (m_batchAway)
        return; // announced: its answer, or the end of the service, lets it go

    for (const BackupFileData* record : qAsConst(m_batch))
        m_stateMachine->removeTemporaryFile(record->value(BackupFileDataField::SignatureName).toString());
    qDeleteAll(m_batch);
    m_batch.clear();
}

QString BackupIndexState::snapshotKey() const
{
    const BackupSnapshotData& snapshot = m_stateMachine->snapshotData();
    return QString::number(snapshot.jobId) + QLatin1Char('/') + snapshot.snapshotDate;
}

void BackupIndexState::discardPrehash()
{
    if (m_prehash.valid())
        dropSignatures(m_prehash.get());
    m_prehash = {};
    m_prehashed.clear();
}

void BackupIndexState::dropSignatures(const QVector<FileDigests>& results)
{
    for (const FileDigests& result : results)
        removeIfExists(result.record.value(BackupFileDataField::SignatureName).toString());
}

BackupIndexState::BackupIndexState(BackupManagerWorker* worker)
    : QObject(nullptr)
    , m_backendCommunicator(worker->services().backendCommunicator)
    , m_stateMachine(worker)
    , m_rdiffManager(worker->services().rdiffManager)
{
    connectSignalSlots();
}

BackupIndexState::~BackupIndexState()
{
    discardPrehash();
    if (takeBackOffer())
        m_batchAway = true;
    // Ended with the service: records another thread may still read are let go, not freed.
    if (m_batchAway) {
        m_stateMachine->releaseInFlight(m_batch, {});
    } else {
        dropPrepared();
        qDeleteAll(m_batch);
    }
    for (const BackupFileData* record : qAsConst(m_deferredFiles))
        removeIfExists(record->value(BackupFileDataField::SignatureName).toString());
    qDeleteAll(m_deferredFiles);
}

void BackupIndexState::update()
{
    // Nothing to pace: replies are handled in the slots as they arrive.
}

void BackupIndexState::onEnter()
{
    m_active = true;
    prepareBatch();
}

void BackupIndexState::onExit()
{
    m_active = false;
}

void BackupIndexState::connectSignalSlots()
{
    if (m_rdiffManager)
        connect(m_rdiffManager, SIGNAL(signatureJobsCompleted(QList<BackupFileData*>)), this,
                SLOT(sendBatch(QList<BackupFileData*>)), Qt::QueuedConnection);
    if (m_backendCommunicator)
        connect(m_backendCommunicator, SIGNAL(backupBeginUploadResponse(uint, QByteArray)), this,
                SLOT(onBackupBeginUploadResponse(uint, QByteArray)), Qt::QueuedConnection);
}

void BackupIndexState::prepareBatch()
{
    BackupSnapshotData& snapshot = m_stateMachine->snapshotData();
    if (m_prepared && m_preparedSnapshot != snapshotKey())
        dropPrepared();
    if (m_prepared) {
        // Chosen while the batch before uploaded: the total now follows the sizes as read.
        for (const auto& sizes : qAsConst(m_preparedSizes))
            snapshot.totalSize = totalWithSizeRead(snapshot.totalSize, sizes.first, sizes.second);
        m_preparedSizes.clear();
        m_prepared = false;
        if (std::exchange(m_sentAhead, false))
            return;
        if (takeBackOffer()) {
            // Sent by the upload thread as the batch before ended another way than counted here.
            announceBatch(true);
            return;
        }
        sendBatch(m_batch);
        return;
    }
    if (!snapshot.snapshotFiles.isEmpty()) {
        QSet<QByteArray> batchContent;
        for (const BackupFileData* record : qAsConst(m_batch))
            batchContent.insert(record->value(BackupFileDataField::Sha256).toByteArray());
        int room = BATCH_SIZE;
        while (room > 0 && !snapshot.snapshotFiles.isEmpty()) {
            // No more files than places left: the batch comes out as if hashed one by one.
            QList<BackupFileData*> chunk;
            QVector<BackupFileData> copies;
            while (chunk.size() < room && !snapshot.snapshotFiles.isEmpty()) {
                chunk.append(snapshot.snapshotFiles.takeFirst());
                copies.append(*chunk.constLast());
            }
            const QVector<FileDigests> digests = takePrehash(chunk, copies);
            for (int i = 0; i < chunk.size(); ++i) {
                BackupFileData* record = chunk.at(i);
                const FileDigests& result = digests.at(i);
                if (!result.ok) {
                    // Named with why, for the user who asks what was not backed up.
                    qWarning().noquote() << "Hash calculation failed for: " + result.path + QStringLiteral(": ")
                            + (result.failure.isEmpty() ? QStringLiteral("could not be read") : result.failure);
                    updateFinishedJobs(1, record->value(BackupFileDataField::Size).toULongLong(), false);
                    delete record;
                    continue;
                }
                // The total follows the sizes as read, so that the progress still ends at 100.
                snapshot.totalSize = totalWithSizeRead(snapshot.totalSize, record->value(BackupFileDataField::Size).toULongLong(),
                                                       result.record.value(BackupFileDataField::Size).toULongLong());
                if (placeHashed(record, result, batchContent))
                    --room;
            }
        }
    }
    if (m_batch.isEmpty() && snapshot.snapshotFiles.isEmpty()) {
        // Deferred files were hashed before; they go out as they are.
        while (m_batch.size() < BATCH_SIZE && !m_deferredFiles.isEmpty())
            m_batch.append(m_deferredFiles.takeFirst());
    }
    if (m_batch.isEmpty()) {
        proceedToSnapshotCompletion();
        return;
    }
    if (batchSigned()) {
        // Signed in the read that hashed them: no round through the rdiff thread, which would only
        // hand the same records back.
        sendBatch(m_batch);
        return;
    }
    if (m_stateMachine->services().addSignatureJobs) {
        m_batchAway = true;
        m_stateMachine->services().addSignatureJobs(m_batch);
    }
}

quint64 BackupIndexState::totalWithSizeRead(quint64 total, quint64 listed, quint64 read)
{
    return total >= listed ? total - listed + read : read;
}

bool BackupIndexState::placeHashed(BackupFileData* record, const FileDigests& result, QSet<QByteArray>& batchContent)
{
    *record = result.record;
    if (batchContent.contains(result.sha256)) {
        releaseHeldBytes(*record);
        m_deferredFiles.append(record);
        return false;
    }
    batchContent.insert(result.sha256);
    m_batch.append(record);
    return true;
}

void BackupIndexState::releaseHeldBytes(BackupFileData& record)
{
    record.remove(BackupFileDataField::FileContent);
    const QByteArray signature = record.take(BackupFileDataField::SignatureData).toByteArray();
    if (signature.isEmpty())
        return;
    const QString name = RdiffManagerWorker::generateSignatureName(record.value(BackupFileDataField::AbsFileName).toString());
    if (!name.isEmpty()) {
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(signature) == signature.size() && file.flush()) {
            file.close();
            if (file.error() == QFileDevice::NoError) {
                record.insert(BackupFileDataField::SignatureName, name); // its digests and size stay
                return;
            }
        }
        file.remove();
    }
    // Without a file it is signed again when its turn comes.
    record.remove(BackupFileDataField::SignatureMd5);
    record.remove(BackupFileDataField::SignatureSha256);
    record.remove(BackupFileDataField::SignatureSize);
}

bool BackupIndexState::batchSigned() const
{
    for (const BackupFileData* record : m_batch) {
        if (!RdiffManagerWorker::signatureRecorded(*record))
            return false;
    }
    return true;
}

void BackupIndexState::sendBatch(QList<BackupFileData*> jobsList)
{
    if (!m_active)
        return;
    const BackupManagerWorker::SideWorkHold hold(m_stateMachine);
    m_batchAway = false;
    if (jobsList.size() != m_batch.size()) {
        qWarning().nospace() << "We had " << m_batch.size() << " files and generated signatures for "
                             << jobsList.size() << " number of files!";
        qulonglong bytes = 0;
        for (const BackupFileData* record : jobsList)
            bytes += record->value(BackupFileDataField::Size).toULongLong();
        updateFinishedJobs(m_batch.size(), bytes, false);
        for (const BackupFileData* record : m_batch)
            m_stateMachine->removeTemporaryFile(record->value(BackupFileDataField::SignatureName).toString());
        qDeleteAll(m_batch);
        m_batch.clear();
        prepareBatch();
        return;
    }
    for (auto it = m_batch.begin(); it != m_batch.end();) {
        BackupFileData* record = *it;
        if (!hasSignatureError(*record)) {
            ++it;
            continue;
        }
        it = m_batch.erase(it);
        updateFinishedJobs(1, record->value(BackupFileDataField::Size).toULongLong(), false);
        delete record;
    }
    if (m_batch.isEmpty()) {
        prepareBatch();
        return;
    }
    announceBatch();
}

void BackupIndexState::announceBatch(bool sent)
{
    m_batchAway = true;
    if (!sent)
        m_stateMachine->callBackend("backupBeginUpload", Q_ARG(QList<BackupFileData*>, m_batch));
    // While the answer is awaited. The back-end thread reads the records meanwhile: read here too,
    // never changed.
    m_drafts.clear();
    m_drafts.reserve(size_t(m_batch.size()));
    for (const BackupFileData* record : qAsConst(m_batch))
        m_drafts.push_back(draftJob(*record));
}

std::unique_ptr<SnapshotJob> BackupIndexState::draftJob(const BackupFileData& record)
{
    auto job = std::make_unique<SnapshotJob>();
    job->signName = record.value(BackupFileDataField::SignatureName).toString();
    job->signData = record.value(BackupFileDataField::SignatureData).toByteArray();
    job->fileContent = record.value(BackupFileDataField::FileContent).toByteArray();
    job->fileName = record.value(BackupFileDataField::AbsFileName).toString();
    job->signSize = record.value(BackupFileDataField::SignatureSize).toULongLong();
    job->actualSize = record.value(BackupFileDataField::Size).toULongLong();
    return job;
}

void BackupIndexState::onBackupBeginUploadResponse(uint errorCode, QByteArray response)
{
    if (!m_active)
        return;
    const BackupManagerWorker::SideWorkHold hold(m_stateMachine);
    m_batchAway = false;
    if (errorCode != 0) {
        qWarning().noquote() << "Error:" << errorCode << Utils::loggableBody(response);
        m_stateMachine->snapshotData().errorCode = errorCode;
        dropBatch(false);
        proceedToSnapshotCompletion();
        return;
    }
    const QVector<BackendReplyReader::BeginUploadEntry> entries =
        BackendReplyReader::batchEntries<BackendReplyReader::BeginUploadEntry>(response);
    if (entries.size() != m_batch.size()) {
        qWarning().nospace() << "We send " << m_batch.size() << " files and got " << entries.size()
                             << " number of entries in the response ! Aborting...";
        // A snapshot cut short this way did not succeed: say so, and count what was announced.
        m_stateMachine->snapshotData().errorCode = 0xFFFFFFFF;
        dropBatch(true);
        proceedToSnapshotCompletion();
        return;
    }
    BackupSnapshotData& snapshot = m_stateMachine->snapshotData();
    snapshot.snapshotJobs.clear();
    // Freed once the jobs are on their way: the next request waits for them, not for the frees.
    struct Answered
    {
        QList<BackupFileData*> records;
        std::vector<std::unique_ptr<SnapshotJob>> drafts;
        ~Answered() { qDeleteAll(records); }
    } answered;
    answered.drafts = std::exchange(m_drafts, {});
    const bool drafted = answered.drafts.size() == size_t(m_batch.size());
    for (int i = 0; i < entries.size(); ++i) {
        const BackendReplyReader::BeginUploadEntry& entry = entries.at(i);
        BackupFileData* record = m_batch.takeFirst();
        answered.records.append(record);
        std::unique_ptr<SnapshotJob> job = drafted ? std::move(answered.drafts[size_t(i)]) : draftJob(*record);
        const uint code = entry.code;
        if (code != 0) {
            const bool stored = code == FILE_UNCHANGED || code == FILE_ALREADY_STORED;
            updateFinishedJobs(1, job->actualSize, stored);
            m_stateMachine->removeTemporaryFile(job->signName);
            if (!stored)
                qWarning().nospace().noquote() << "Snapshot job error:" << " File name: " << job->fileName
                                               << ", Error code: " << code;
            continue;
        }
        job->errorCode = 0;
        job->jobId = entry.jobId;
        if (entry.delta) {
            if (!entry.signReadable) {
                qWarning() << "Unexpected json format!";
                // The file cannot be uploaded: count it, and leave no signature behind.
                updateFinishedJobs(1, job->actualSize, false);
                m_stateMachine->removeTemporaryFile(job->signName);
                continue;
            }
            job->mode = SnapshotMode::Delta;
            job->signUrl = entry.signUrl;
            job->setSignHeaders(entry.signHeaders);
        }
        snapshot.snapshotJobs.append(job.release());
    }
    if (snapshot.snapshotJobs.isEmpty()) {
        prepareBatch();
        return;
    }
    m_stateMachine->switchToState(BackupStateId::Upload);
    // Once the jobs are on their way, not while the answer was awaited: it then has the whole
    // upload of this batch to work in.
    startPrehash();
}

void BackupIndexState::dropBatch(bool countFailed)
{
    m_drafts.clear();
    qulonglong bytes = 0;
    for (const BackupFileData* record : m_batch) {
        bytes += record->value(BackupFileDataField::Size).toULongLong();
        m_stateMachine->removeTemporaryFile(record->value(BackupFileDataField::SignatureName).toString());
    }
    if (countFailed && !m_batch.isEmpty())
        updateFinishedJobs(m_batch.size(), bytes, false);
    qDeleteAll(m_batch);
    m_batch.clear();
}

void BackupIndexState::updateFinishedJobs(int count, qulonglong bytes, bool completed)
{
    BackupSnapshotData& snapshot = m_stateMachine->snapshotData();
    snapshot.updateProgress(bytes);
    if (completed)
        snapshot.completedFiles += count;
    else
        snapshot.failedFiles += count;
    const int done = snapshot.completedFiles + snapshot.failedFiles;
    m_stateMachine->setLastJobData(LastJobKey::CompletedFiles, done);
    m_stateMachine->sendNotice(IpcMessageType::BackupUploadProgress,
                               IpcDataSerializator::makeBackupUploadProgress(static_cast<qint32>(snapshot.progress),
                                                                             snapshot.estimatedTime, done));
}

void BackupIndexState::proceedToSnapshotCompletion()
{
    discardPrehash();
    dropPrepared();
    OrvBackendRequestCreator::dropPreparedBeginUploadBody();
    m_drafts.clear();
    qDeleteAll(m_batch);
    m_batch.clear();
    // Held-back copies were signed in the read that hashed them.
    for (const BackupFileData* record : qAsConst(m_deferredFiles))
        m_stateMachine->removeTemporaryFile(record->value(BackupFileDataField::SignatureName).toString());
    qDeleteAll(m_deferredFiles);
    m_deferredFiles.clear();
    m_stateMachine->switchToState(BackupStateId::FinishSnapshot);
}
