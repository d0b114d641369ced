#include "backup/states/backupindexstate.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QVector>

#include <memory>

#include "lastjob/lastjobkeys.h"
#include "backup/backupmanagerworker.h"
#include "backup/backuputils.h"
#include "backup/snapshotjob.h"
#include "ipc/ipcdataserializator.h"
#include "rdiff/orvsignaturelanes.h"
#include "rdiff/orvsignaturestream.h"
#include "rdiff/rdiffmanagerworker.h"
#include "utils/jsonprocessor.h"
#include "utils/parallelfor.h"
#include "utils/utils.h"

namespace {
void removeIfExists(const QString& path)
{
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
}

bool sameContent(const QList<BackupFileData*>& batch, const QByteArray& sha256)
{
    for (const BackupFileData* record : batch) {
        if (record->value(BackupFileDataField::Sha256).toByteArray() == sha256)
            return true;
    }
    return false;
}
} // namespace

// Digests of the files on a few threads, results in the order of the paths; each file is
// streamed once for both digests and its signature (the rdiff worker makes those not made
// here). Touches no record: it may run while the records are elsewhere.
QVector<BackupIndexState::FileDigests> BackupIndexState::digestFiles(const QStringList& paths, int threads)
{
    QStringList signatureNames;
    for (const QString& path : paths)
        signatureNames.append(RdiffManagerWorker::generateSignatureName(path));
    QVector<FileDigests> results(paths.size());
    parallelFor(paths.size(), threads, [&](int i) {
        FileDigests& result = results[i];
        result.path = paths.at(i);
        const QString& signatureName = signatureNames.at(i);
        // A large file's signature is made on a few threads, so that it keeps up with the digests.
        std::unique_ptr<OrvSignatureStream> signature;
        std::unique_ptr<OrvSignatureLanes> lanes;
        std::vector<Utils::BlockSink> feed;
        if (!signatureName.isEmpty() && QFileInfo(paths.at(i)).size() >= SIGNATURE_LANES_MIN_SIZE) {
            lanes = std::make_unique<OrvSignatureLanes>(signatureName, SIGNATURE_LANES);
            feed = lanes->sinks();
        } else if (!signatureName.isEmpty()) {
            signature = std::make_unique<OrvSignatureStream>(signatureName);
            feed.push_back([&signature](const char* data, qint64 length) { signature->add(data, length); });
        }
        result.ok = Utils::calcFileMd5AndSha256(paths.at(i), result.md5, result.sha256, feed);
        if (result.ok) {
            // Here, beside the read, not one file after another on the backup thread.
            const QFileInfo info(paths.at(i));
            result.modified = static_cast<uint>(info.lastModified().toSecsSinceEpoch());
            // Not every file system keeps a birth time; the change time stands in then.
            QDateTime created = info.birthTime();
            if (!created.isValid())
                created = info.metadataChangeTime();
            result.created = static_cast<uint>(created.toSecsSinceEpoch());
        }
        if (!signature && !lanes)
            return;
        const bool signedOk = lanes ? lanes->finish() : signature->finish();
        if (result.ok && signedOk && RdiffManagerWorker::recordSignature(result.signature, signatureName))
            return;
        result.signature.clear();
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
    QStringList paths;
    for (int i = 0; i < files.size() && i < BATCH_SIZE; ++i) {
        m_prehashed.append(files.at(i));
        paths.append(files.at(i)->value(BackupFileDataField::AbsFileName).toString());
    }
    if (paths.isEmpty())
        return;
    try {
        m_prehash = std::async(std::launch::async, [paths] {
            // Few threads: it runs beside the uploads, whose turns must not wait for a CPU.
            QVector<FileDigests> results = digestFiles(paths, PREHASH_THREADS);
            Utils::releaseThreadDigestState();
            return results;
        });
    } catch (const std::system_error&) {
        m_prehashed.clear(); // no thread to be had: hashed in turn
    }
}

QVector<BackupIndexState::FileDigests> BackupIndexState::takePrehash(const QList<BackupFileData*>& chunk, const QStringList& paths)
{
    QVector<FileDigests> results;
    if (m_prehash.valid())
        results = m_prehash.get();
    const QList<const BackupFileData*> hashedFor = m_prehashed;
    m_prehashed.clear();
    // Only for the very records of this snapshot, in the same order, still at the same paths.
    bool same = results.size() == chunk.size() && hashedFor.size() == chunk.size() && m_prehashSnapshot == snapshotKey();
    for (int i = 0; same && i < chunk.size(); ++i)
        same = hashedFor.at(i) == chunk.at(i) && results.at(i).path == paths.at(i);
    if (same)
        return results;
    dropSignatures(results);
    return digestFiles(paths, DIGEST_THREADS);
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
    m_prehashed.clear();
}

void BackupIndexState::dropSignatures(const QVector<FileDigests>& results)
{
    for (const FileDigests& result : results)
        removeIfExists(result.signature.value(BackupFileDataField::SignatureName).toString());
}

BackupIndexState::BackupIndexState(BackupManagerWorker* worker)
    : QObject(nullptr)
    , m_backendCommunicator(worker->services().backendCommunicator)
    , m_stateMachine(worker)
    , m_rdiffManager(worker->services().rdiffManager)
{
}

BackupIndexState::~BackupIndexState()
{
    discardPrehash();
    // Ended with the service: records another thread may still read are let go, not freed.
    if (m_batchAway)
        m_stateMachine->releaseInFlight(m_batch, {});
    else
        qDeleteAll(m_batch);
    qDeleteAll(m_deferredFiles);
}

void BackupIndexState::update()
{
    // Nothing to pace: replies are handled in the slots as they arrive.
}

void BackupIndexState::onEnter()
{
    connectSignalSlots();
    prepareBatch();
}

void BackupIndexState::onExit()
{
    disconnectSignalSlots();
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

void BackupIndexState::disconnectSignalSlots()
{
    if (m_rdiffManager)
        disconnect(m_rdiffManager, nullptr, this, nullptr);
    if (m_backendCommunicator)
        disconnect(m_backendCommunicator, nullptr, this, nullptr);
}

void BackupIndexState::prepareBatch()
{
    BackupSnapshotData& snapshot = m_stateMachine->snapshotData();
    if (!snapshot.snapshotFiles.isEmpty()) {
        int room = BATCH_SIZE;
        while (room > 0 && !snapshot.snapshotFiles.isEmpty()) {
            // No more files than places left: the batch comes out as if hashed one by one.
            QList<BackupFileData*> chunk;
            QStringList paths;
            while (chunk.size() < room && !snapshot.snapshotFiles.isEmpty()) {
                chunk.append(snapshot.snapshotFiles.takeFirst());
                paths.append(chunk.last()->value(BackupFileDataField::AbsFileName).toString());
            }
            const QVector<FileDigests> digests = takePrehash(chunk, paths);
            for (int i = 0; i < chunk.size(); ++i) {
                BackupFileData* record = chunk.at(i);
                const QString& path = paths.at(i);
                if (!digests.at(i).ok) {
                    removeIfExists(digests.at(i).signature.value(BackupFileDataField::SignatureName).toString());
                    qWarning().noquote() << "Hash calculation failed for: " + path;
                    updateFinishedJobs(1, record->value(BackupFileDataField::Size).toULongLong(), false);
                    delete record;
                    continue;
                }
                record->insert(BackupFileDataField::ModificationDate, digests.at(i).modified);
                record->insert(BackupFileDataField::CreationDate, digests.at(i).created);
                record->insert(BackupFileDataField::Md5, digests.at(i).md5);
                record->insert(BackupFileDataField::Sha256, digests.at(i).sha256);
                const BackupFileData& signature = digests.at(i).signature;
                for (auto it = signature.cbegin(); it != signature.cend(); ++it)
                    record->insert(it.key(), it.value());
                if (sameContent(m_batch, digests.at(i).sha256)) {
                    m_deferredFiles.append(record);
                    continue;
                }
                m_batch.append(record);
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
    if (m_stateMachine->services().addSignatureJobs) {
        m_batchAway = true;
        m_stateMachine->services().addSignatureJobs(m_batch);
    }
}

void BackupIndexState::sendBatch(QList<BackupFileData*> jobsList)
{
    m_batchAway = false;
    if (jobsList.size() != m_batch.size()) {
        qWarning().nospace() << "We had " << m_batch.size() << " files and generated signatures for "
                             << jobsList.size() << " number of files!";
        qulonglong bytes = 0;
        for (const BackupFileData* record : jobsList)
            bytes += record->value(BackupFileDataField::Size).toULongLong();
        updateFinishedJobs(m_batch.size(), bytes, false);
        for (const BackupFileData* record : m_batch)
            removeIfExists(record->value(BackupFileDataField::SignatureName).toString());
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
    m_batchAway = true;
    m_stateMachine->callBackend("backupBeginUpload", Q_ARG(QList<BackupFileData*>, m_batch));
    startPrehash();
}

void BackupIndexState::onBackupBeginUploadResponse(uint errorCode, QByteArray response)
{
    m_batchAway = false;
    if (errorCode != 0) {
        qWarning() << "Error:" << errorCode << response;
        m_stateMachine->snapshotData().errorCode = errorCode;
        dropBatch(false);
        proceedToSnapshotCompletion();
        return;
    }
    const QVariantList entries = JsonProcessor::parseData(response).toMap().value(QStringLiteral("batch")).toList();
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
    for (const QVariant& entryValue : entries) {
        const QVariantMap entry = entryValue.toMap();
        BackupFileData* record = m_batch.takeFirst();
        const uint code = entry.value(QStringLiteral("code")).toUInt();
        const QString signName = record->value(BackupFileDataField::SignatureName).toString();
        const QString path = record->value(BackupFileDataField::AbsFileName).toString();
        const qulonglong signSize = record->value(BackupFileDataField::SignatureSize).toULongLong();
        const qulonglong size = record->value(BackupFileDataField::Size).toULongLong();
        delete record;
        if (code != 0) {
            const bool stored = code == FILE_UNCHANGED || code == FILE_ALREADY_STORED;
            updateFinishedJobs(1, size, stored);
            removeIfExists(signName);
            if (!stored)
                qWarning().nospace().noquote() << "Snapshot job error:" << " File name: " << path
                                               << ", Error code: " << code;
            continue;
        }
        auto* job = new SnapshotJob;
        job->signName = signName;
        job->fileName = path;
        job->signSize = signSize;
        job->actualSize = size;
        job->errorCode = 0;
        job->jobId = entry.value(QStringLiteral("job_id")).toString();
        if (entry.value(QStringLiteral("mode")).toString() == QLatin1String("delta")) {
            QString url;
            QMap<QString, QVariant> headers;
            if (!BackupUtils::processBackupJobUrls(entry.value(QStringLiteral("sign")), url, headers)) {
                qWarning() << "Unexpected json format!";
                // The file cannot be uploaded: count it, and leave no signature behind.
                delete job;
                updateFinishedJobs(1, size, false);
                removeIfExists(signName);
                continue;
            }
            job->mode = SnapshotMode::Delta;
            job->signUrl = url;
            job->setSignHeaders(headers);
        }
        snapshot.snapshotJobs.append(job);
    }
    if (!snapshot.snapshotJobs.isEmpty())
        m_stateMachine->switchToState(BackupStateId::Upload);
    else
        prepareBatch();
}

void BackupIndexState::dropBatch(bool countFailed)
{
    qulonglong bytes = 0;
    for (const BackupFileData* record : m_batch) {
        bytes += record->value(BackupFileDataField::Size).toULongLong();
        removeIfExists(record->value(BackupFileDataField::SignatureName).toString());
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
    qDeleteAll(m_batch);
    m_batch.clear();
    qDeleteAll(m_deferredFiles);
    m_deferredFiles.clear();
    m_stateMachine->switchToState(BackupStateId::FinishSnapshot);
}
