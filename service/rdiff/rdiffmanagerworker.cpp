/*
 * Drains three queues of borrowed jobs on the worker's thread: the add slots fill them and
 * onUpdateTimeout() works them off. Signature batches are made in one go and handed back whole. A
 * delta job first waits in m_waitingJobs while its previous signature downloads; onFSJobFinished()
 * then frees the slot and builds the delta. Patch jobs apply a chain of deltas one after another.
 * The queues have no lock, so only the worker's thread may touch them, and outcomes leave by
 * signal.
 */
#include "rdiff/rdiffmanagerworker.h"

#include <utility>

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QVector>

#include "filestorage/filestoragecomm.h"
#include "filestorage/fsdownloadjob.h"
#include "platform/impersonator.h"
#include "rdiff/backupfiledatadebug.h"
#include "rdiff/orvrdiff.h"
#include "servicetempdir.h"
#include "utils/parallelfor.h"
#include "utils/utils.h"

namespace {

const QString SIGNATURE_NAME_TEMPLATE = QStringLiteral("%1%2%3_sig");
const QString SIGNATURE_DOWN_NAME_TEMPLATE = QStringLiteral("%1%2%3_dwn_sig");
const QString DELTA_NAME_TEMP = QStringLiteral("%1%2%3_delta");

// The MD5 of the path is the stem, so the same path gives the same name each time and a name can
// be rebuilt later instead of being carried along. An empty result means there is no folder to
// use; callers test for it before they touch a file.
QString tempName(const QString& nameTemplate, const QString& path)
{
    const QString dir = ServiceTempDir::serviceTempDir();
    if (dir.isEmpty())
        return QString();
    const QByteArray stem = QCryptographicHash::hash(path.toLocal8Bit(), QCryptographicHash::Md5).toHex();
    // The three-argument arg() fills the places in one pass, so a percent sign in the folder's
    // name is not taken for another place.
    return nameTemplate.arg(dir, QDir::separator(), QString::fromLatin1(stem));
}

// Compares spellings, with relative paths made absolute and dots folded: /d/x/../f equals /d/f.
// Neither file has to exist.
bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

RdiffManagerWorker::RdiffManagerWorker(FileStorageComm* fileStorageComm)
    : QObject(nullptr)
    , m_fileStorageComm(fileStorageComm)
{
}

QString RdiffManagerWorker::generateSignatureName(const QString& path)
{
    return tempName(SIGNATURE_NAME_TEMPLATE, path);
}

QString RdiffManagerWorker::generateSignatureDownName(const QString& path)
{
    return tempName(SIGNATURE_DOWN_NAME_TEMPLATE, path);
}

QString RdiffManagerWorker::generateDeltaName(const QString& path)
{
    return tempName(DELTA_NAME_TEMP, path);
}

bool RdiffManagerWorker::recordSignature(BackupFileData& record, const QString& signatureName)
{
    QByteArray md5;
    QByteArray sha256;
    if (!Utils::calcFileMd5AndSha256(signatureName, md5, sha256)) {
        // Whatever a failed read left in the digests must not pass for a result, as the overload
        // below judges success by both being non-empty.
        md5.clear();
        sha256.clear();
    }
    return recordSignature(record, signatureName, md5, sha256);
}

bool RdiffManagerWorker::recordSignature(BackupFileData& record, const QString& signatureName, const QByteArray& md5,
                                         const QByteArray& sha256)
{
    // Name, digests and size are stored on failure too; SignatureError is what marks the record,
    // and a later success removes it.
    const bool ok = !md5.isEmpty() && !sha256.isEmpty();
    if (ok)
        record.remove(BackupFileDataField::SignatureError);
    else
        record.insert(BackupFileDataField::SignatureError, SIGNATURE_ERROR);
    record.insert(BackupFileDataField::SignatureName, signatureName);
    record.insert(BackupFileDataField::SignatureMd5, md5);
    record.insert(BackupFileDataField::SignatureSha256, sha256);
    // Read from the disk now, so the signature file must be completely written before this call.
    record.insert(BackupFileDataField::SignatureSize, qulonglong(QFileInfo(signatureName).size()));
    return ok;
}

bool RdiffManagerWorker::recordSignatureData(BackupFileData& record, const QByteArray& signature)
{
    QByteArray md5;
    QByteArray sha256;
    // An empty signature counts as a failure and is not hashed at all.
    const bool ok = !signature.isEmpty() && Utils::calcMd5AndSha256(signature, md5, sha256);
    if (ok)
        record.remove(BackupFileDataField::SignatureError);
    else
        record.insert(BackupFileDataField::SignatureError, SIGNATURE_ERROR);
    // A name left from an earlier signature file would point at something the new digests do not
    // describe.
    record.remove(BackupFileDataField::SignatureName);
    record.insert(BackupFileDataField::SignatureData, signature);
    record.insert(BackupFileDataField::SignatureMd5, md5);
    record.insert(BackupFileDataField::SignatureSha256, sha256);
    record.insert(BackupFileDataField::SignatureSize, qulonglong(signature.size()));
    return ok;
}

bool RdiffManagerWorker::signatureRecorded(const BackupFileData& record)
{
    const bool made = !record.value(BackupFileDataField::SignatureName).toString().isEmpty()
        || !record.value(BackupFileDataField::SignatureData).toByteArray().isEmpty();
    // The presence of the digest's key is tested, not its value; a failed digest is caught by the
    // error.
    return made && !hasSignatureError(record) && record.contains(BackupFileDataField::SignatureSha256);
}

bool RdiffManagerWorker::hasSignature(const BackupFileData& record)
{
    if (!signatureRecorded(record))
        return false;
    // Bytes in the record are enough by themselves, but a named file may have been removed since
    // it was recorded, so the disk is asked.
    return !record.value(BackupFileDataField::SignatureData).toByteArray().isEmpty()
        || QFileInfo::exists(record.value(BackupFileDataField::SignatureName).toString());
}

void RdiffManagerWorker::addDeltaJobs(SnapshotJobList jobsList)
{
    m_deltaJobs.append(jobsList);
    scheduleUpdate();
}

void RdiffManagerWorker::addSignatureJobs(QList<BackupFileData*> jobsList)
{
    m_signatureJobs.append(jobsList);
    scheduleUpdate();
}

void RdiffManagerWorker::addPatchJob(RestoreJob* job)
{
    addPatchJobs(RestoreJobList{job});
}

void RdiffManagerWorker::addPatchJobs(RestoreJobList jobs)
{
    m_patchJobs.append(jobs);
    scheduleUpdate();
}

// Has to run on the worker's own thread, because a QTimer works only in the thread it belongs to.
// The timer has no parent; onThreadFinished() deletes it.
void RdiffManagerWorker::onThreadStarted()
{
    Impersonator::impersonate();
    m_updateTimer = new QTimer();
    connect(m_updateTimer, &QTimer::timeout, this, &RdiffManagerWorker::onUpdateTimeout, Qt::DirectConnection);
    m_updateTimer->start(UPDATE_INTERVAL_MS);
}

// Undoes onThreadStarted(). Setting the timer to null also stops scheduleUpdate() from posting
// further passes.
void RdiffManagerWorker::onThreadFinished()
{
    Impersonator::revert();
    if (m_updateTimer) {
        m_updateTimer->stop();
        disconnect(m_updateTimer, nullptr, this, nullptr);
        delete m_updateTimer;
        m_updateTimer = nullptr;
    }
    listenToStorage(false);
}

// m_storageResults doubles as the flag: a live connection reads as true, the empty one left by
// exchange() as false. Repeated calls with the same value therefore do nothing, and
// processDeltaJobs() can call this for each download.
void RdiffManagerWorker::listenToStorage(bool listen)
{
    // Storage reports every transfer (each part upload, each restore download) to every listener;
    // this thread hears them only while signature downloads of its own are out.
    if (!m_fileStorageComm || listen == bool(m_storageResults))
        return;
    if (listen)
        m_storageResults = connect(m_fileStorageComm, &FileStorageComm::jobFinished, this,
                                   &RdiffManagerWorker::onFSJobFinished, Qt::QueuedConnection);
    else
        disconnect(std::exchange(m_storageResults, QMetaObject::Connection()));
}

void RdiffManagerWorker::scheduleUpdate()
{
    // Without a timer the thread has not started yet or is done. Jobs that come in early stay
    // queued, and the first tick picks them up.
    if (m_updateTimer)
        m_scheduledUpdate.post(this, [this] { onUpdateTimeout(); });
}

void RdiffManagerWorker::onUpdateTimeout()
{
    if (!m_signatureJobs.isEmpty())
        processSignatureJobs();
    if (!m_deltaJobs.isEmpty())
        processDeltaJobs();
    if (!m_patchJobs.isEmpty())
        processPatchJobs();
}

void RdiffManagerWorker::processSignatureJobs()
{
    // The batch is taken out first, so the member list is already empty and ready for new records
    // when the signal goes out.
    QList<BackupFileData*> done = m_signatureJobs;
    m_signatureJobs.clear();
    // Names first, on this thread; then the files of the batch are signed side by side, each
    // thread touching only its own record.
    QStringList files;
    QStringList signatureNames;
    QVector<int> toSign; // records without a signature made while hashing
    // files and signatureNames keep the length of the batch, so one index serves all the lists; a
    // record that needs nothing gets an empty name as filler. With three records of which only
    // number 1 is already signed, toSign becomes {0, 2}.
    for (int i = 0; i < done.size(); ++i) {
        const BackupFileData* record = done.at(i);
        files.append(record->value(BackupFileDataField::AbsFileName).toString());
        const bool needed = !hasSignature(*record);
        signatureNames.append(needed ? generateSignatureName(files.constLast()) : QString());
        if (needed)
            toSign.append(i);
    }
    // A byte for each record lets the threads report failures without a lock, since each writes
    // only the element of its own record.
    QVector<char> failed(done.size(), 0);
    char* const failedFlags = failed.data(); // detached once, here
    // k counts within toSign and i within the batch: with toSign {0, 2}, k = 1 signs record 2. A
    // return ends that one record, not the batch.
    parallelFor(toSign.size(), MAX_SIGNATURE_THREADS, [&](int k) {
        const int i = toSign.at(k);
        const QString& signatureName = signatureNames.at(i);
        if (signatureName.isEmpty() || !OrvRDiff::generateSignature(files.at(i), signatureName)) {
            failedFlags[i] = 1;
            return;
        }
        recordSignature(*done.at(i), signatureName);
    });
    // Failures are logged here, in batch order, not from the pool's threads.
    for (int i = 0; i < done.size(); ++i) {
        if (!failed.at(i))
            continue;
        BackupFileData* record = done.at(i);
        qWarning().noquote().nospace() << "Signature generation failed: " << static_cast<const BackupFileData*>(record);
        record->insert(BackupFileDataField::SignatureError, SIGNATURE_ERROR);
        // A half-written signature is of no use to anyone; it lies in our own folder.
        if (!signatureNames.at(i).isEmpty())
            QFile::remove(signatureNames.at(i));
    }
    // The whole batch goes back, with failed and already signed records in it; SignatureError
    // tells the failed ones apart.
    emit signatureJobsCompleted(done);
}

void RdiffManagerWorker::processDeltaJobs()
{
    if (m_waitingJobs.size() >= MAX_SIGNATURE_DOWNLOADS)
        return;
    // With 3 downloads out the budget is 2. A job that fails at once uses up budget as well, so
    // one pass starts or ends at most five jobs and the rest wait for a later pass.
    int budget = MAX_SIGNATURE_DOWNLOADS - m_waitingJobs.size();
    while (!m_deltaJobs.isEmpty() && budget > 0) {
        SnapshotJob* job = m_deltaJobs.takeFirst();
        --budget;
        if (job->signUrl.isEmpty()) {
            job->errorCode = DELTA_NO_SIGNATURE_URL;
            emit deltaJobCompleted(job);
            continue;
        }
        const QString downName = generateSignatureDownName(job->fileName);
        if (downName.isEmpty()) {
            job->errorCode = DELTA_BUILD_FAILED;
            emit deltaJobCompleted(job);
            continue;
        }
        // The job's id goes along with the download; onFSJobFinished() finds the waiting job by
        // it.
        auto* download = new FSDownloadJob(FSJobType::SignatureDownload, job->jobId);
        download->url = job->signUrl;
        download->setHeaders(job->signHeaders);
        download->fileName = downName;
        // Connected before the download is handed over, so that a quick result is not missed.
        // Delivery is queued, so the result is handled only after this method has returned and the
        // job is in m_waitingJobs.
        listenToStorage(true);
        m_fileStorageComm->addJob(download);
        m_waitingJobs.append(job);
    }
}

// Returns a borrowed pointer, or null for an id that is not waiting.
SnapshotJob* RdiffManagerWorker::getWaitingJobById(const QString& id) const
{
    for (SnapshotJob* job : m_waitingJobs) {
        if (job->jobId == id)
            return job;
    }
    return nullptr;
}

void RdiffManagerWorker::onFSJobFinished(FileStorageJobData job)
{
    if (job.value(FileStorageJobDataField::Type, -1).toInt() != FSJobType::SignatureDownload)
        return;
    const QString id = job.value(FileStorageJobDataField::Id).toString();
    SnapshotJob* waiting = getWaitingJobById(id);
    if (!waiting) {
        qWarning() << "There is no such job waiting for sign download: " << id;
        return;
    }
    // Taken off the list before the delta is built, so the slot is free whether the download
    // succeeded or not. The pass scheduled below runs after this event.
    m_waitingJobs.removeAll(waiting);
    if (m_waitingJobs.isEmpty())
        listenToStorage(false);
    if (!m_deltaJobs.isEmpty())
        scheduleUpdate(); // a download slot is free
    // Missing values read as -1, so an incomplete report counts as a failed download.
    const int error = job.value(FileStorageJobDataField::ErrorCode, -1).toInt();
    const int status = job.value(FileStorageJobDataField::StatusCode, -1).toInt();
    if (error == 0 && status == 200) {
        // Our own name for the file, not the report's: only files of our folder are read and removed.
        processDeltaJob(waiting, generateSignatureDownName(waiting->fileName));
        return;
    }
    qWarning() << "Signature download failed : " << waiting->jobId;
    waiting->errorCode = DELTA_DOWNLOAD_FAILED;
    emit deltaJobCompleted(waiting);
}

void RdiffManagerWorker::processDeltaJob(SnapshotJob* job, const QString& signatureFile)
{
    // The delta's name comes from fileName as it stands, path tag included, just like the
    // downloaded signature's. Only the copy in localFile is expanded to a real path.
    const QString deltaName = generateDeltaName(job->fileName);
    QString localFile = job->fileName;
    m_tagManager.expandToPath(localFile);
    localFile = QDir::toNativeSeparators(localFile);

    bool built = false;
    if (!deltaName.isEmpty() && !signatureFile.isEmpty()) {
        // An earlier delta of the same path has the same name and must not be mistaken for the new
        // one.
        if (QFile::exists(deltaName))
            QFile::remove(deltaName);
        // The new signature, made when the file was hashed, spares searching what did not change.
        built = OrvRDiff::generateDelta(localFile, signatureFile, deltaName, job->signName);
    }
    if (built) {
        QByteArray md5;
        QByteArray sha256;
        if (!Utils::calcFileMd5AndSha256(deltaName, md5, sha256))
            job->errorCode = DELTA_BUILD_FAILED;
        job->deltaSize = quint64(QFileInfo(deltaName).size());
        job->deltaName = deltaName;
        job->deltaMd5 = md5;
        job->deltaSha256 = sha256;
    } else {
        qWarning() << "Delta generation failed!" << job->jobId << "Abs File Name:" << localFile
                   << "SignName:" << signatureFile << "Delta name:" << deltaName;
        job->errorCode = DELTA_BUILD_FAILED;
        if (!deltaName.isEmpty())
            QFile::remove(deltaName);
    }
    // The job is not touched after this signal, as it belongs to the receiver again. The
    // downloaded signature is removed whether or not the delta was built.
    emit deltaJobCompleted(job);
    if (!signatureFile.isEmpty() && QFile::exists(signatureFile))
        QFile::remove(signatureFile);
}

void RdiffManagerWorker::processPatchJobs()
{
    while (!m_patchJobs.isEmpty()) {
        RestoreJob* job = m_patchJobs.takeFirst();
        const quint32 error = patch(job);
        // Written only on failure, so an error the job already carries is kept.
        if (error != 0)
            job->error = error;
        emit patchJobCompleted(job);
    }
}

// Walks the versions in order, which must be the base first and then its deltas, oldest first. For
// base, d1, d2: base and d1 are patched into the target, both inputs are removed and the target is
// renamed to base; then base and d2 give the target, which stays. A list with nothing but the base
// returns 0 and writes no target.
quint32 RdiffManagerWorker::patch(RestoreJob* job) const
{
    QString base;
    bool haveBase = false;
    const int count = job->versions.size();
    for (int i = 0; i < count; ++i) {
        const RestoreFileVersion& version = job->versions.at(i);
        const bool last = i == count - 1;
        if (version.isBase) {
            base = version.deltaName;
            haveBase = true;
            if (last)
                break;
            continue;
        }
        if (!haveBase)
            return PATCH_NO_BASE;
        // Writing the target over one of the inputs would destroy it while it is read.
        if (samePath(job->targetFileName, base) || samePath(job->targetFileName, version.deltaName))
            return PATCH_APPLY_FAILED;
        if (!OrvRDiff::patchFile(base, version.deltaName, job->targetFileName))
            return PATCH_APPLY_FAILED;
        // A delta that cannot be removed is tolerated, but the base has to go: QFile::rename()
        // below does not overwrite an existing file.
        QFile::remove(version.deltaName);
        if (!QFile::remove(base))
            return PATCH_REMOVE_BASE_FAILED;
        if (last)
            break;
        // The result becomes the base of the next step, which also frees the target's name for
        // that step's output.
        if (!QFile::rename(job->targetFileName, base))
            return PATCH_MOVE_FAILED;
    }
    return 0;
}
