#include "upload/uploadmanagerworker.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonValue>
#include <QMetaObject>
#include <QSet>
#include <QTimer>

#include <utility>

#include "communication/backendreplyreader.h"
#include "communication/orvhttpconstants.h"
#include "filestorage/fsuploadjob.h"
#include "utils/utils.h"

using namespace orv_http;

UploadManagerWorker::UploadManagerWorker(QObject* backendComm, QObject* fileStorageComm)
    : QObject(nullptr)
    , m_backendComm(backendComm)
    , m_fileStorageComm(fileStorageComm)
    , m_askParams(methodOf(backendComm, "backupAskUploadParams(SnapshotJobList)"))
    , m_getUrls(methodOf(backendComm, "backupGetUploadUrls(SnapshotUrlDataList)"))
    , m_complete(methodOf(backendComm, "backupCompleteUpload(SnapshotJobList)"))
    , m_beginUpload(methodOf(backendComm, "backupBeginUpload(QList<BackupFileData*>)", false))
    , m_prepareUrls(methodOf(backendComm, "prepareUploadUrls(SnapshotUrlDataList)", false))
    , m_addTransfers(methodOf(fileStorageComm, "addJobs(FSJobList)"))
    , m_storageResult(methodOf(fileStorageComm, "uploadFinished(UploadPartResult)"))
    , m_onStorageResult(methodOf(this, "onFSJobFinished(UploadPartResult)"))
{
    if (!m_backendComm || !m_fileStorageComm)
        qWarning() << "Upload manager made without back end or storage; uploads cannot start";
}

QMetaMethod UploadManagerWorker::methodOf(const QObject* target, const char* signature, bool required)
{
    if (!target)
        return QMetaMethod();
    const QMetaObject* meta = target->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(signature).constData());
    if (index < 0 && required)
        qWarning() << meta->className() << "has no" << signature << "for the upload manager";
    return index < 0 ? QMetaMethod() : meta->method(index);
}

UploadManagerWorker::~UploadManagerWorker()
{
    delete m_updateTimer;
}

quint64 UploadManagerWorker::calcPartsCount(quint64 size, quint32 partSize)
{
    if (partSize == 0) {
        qWarning() << "The part size is 0. Cannot divide by 0!";
        return 0;
    }
    return size / partSize + (size % partSize != 0 ? 1 : 0);
}

void UploadManagerWorker::addJob(SnapshotJob* job)
{
    if (!job)
        return;
    list(UploadJobState::New).append(job);
    updateNow();
}

void UploadManagerWorker::addJobs(SnapshotJobList jobs)
{
    for (SnapshotJob* job : jobs) {
        if (job)
            list(UploadJobState::New).append(job);
    }
    updateNow();
}

void UploadManagerWorker::sendBatchAfterJobs(PreparedBatchSendPtr next)
{
    // Every job it awaits was handed in before it: one not here any more has been reported. With
    // none here the batch has ended already, and the backup thread sends it.
    m_nextBatch.reset();
    if (!next || !next->pending() || !m_beginUpload.isValid())
        return;
    for (const SnapshotJob* job : next->awaited()) {
        if (holds(job)) {
            m_nextBatch = std::move(next);
            return;
        }
    }
}

bool UploadManagerWorker::holds(const SnapshotJob* job) const
{
    for (auto it = m_jobs.cbegin(); it != m_jobs.cend(); ++it) {
        if (it->contains(const_cast<SnapshotJob*>(job)))
            return true;
    }
    return false;
}

void UploadManagerWorker::sendNextBatchIfDue()
{
    if (!m_nextBatch)
        return;
    if (m_nextBatch->pending()) {
        for (const SnapshotJob* job : m_nextBatch->awaited()) {
            if (holds(job))
                return;
        }
    }
    // Sent from here, within the answer, the batch boundary costs no hand-over to the backup
    // thread and back before the next request.
    const PreparedBatchSendPtr next = std::exchange(m_nextBatch, {});
    if (next->claim())
        m_beginUpload.invoke(m_backendComm, Qt::DirectConnection, Q_ARG(QList<BackupFileData*>, next->records()));
}

void UploadManagerWorker::onThreadStarted()
{
    m_updateTimer = new QTimer();
    connect(m_updateTimer, &QTimer::timeout, this, &UploadManagerWorker::onUpdateTimeout, Qt::DirectConnection);
    // At once when the back end and the storage facade emit on this thread (the worker shares
    // it in the service), else queued: a post to the own thread cost each pass a wake-up and a
    // turn of the loop between an answer and the requests or transfers it lets go out. Each
    // handler records its state before it asks anything, so an answer given within the ask (a
    // refusal) finds it consistent; updateNow() does not nest.
    if (m_backendComm) {
        connect(m_backendComm, SIGNAL(backupUploadParamsResponse(uint,QByteArray)), this,
                SLOT(onBackupUploadParamsResponse(uint,QByteArray)), Qt::AutoConnection);
        connect(m_backendComm, SIGNAL(backupUploadUrlsResponse(uint,QByteArray)), this,
                SLOT(onBackupUploadUrlsResponse(uint,QByteArray)), Qt::AutoConnection);
        connect(m_backendComm, SIGNAL(backupCompleteUploadResponse(uint,QByteArray)), this,
                SLOT(onBackupCompleteUploadResponse(uint,QByteArray)), Qt::AutoConnection);
    }
    // Connected once: made and undone around every pass it cost two connections' work per pass.
    // Results that come while no part of a pass is out are none of this pass's; they are ignored.
    if (m_fileStorageComm)
        connect(m_fileStorageComm, m_storageResult, this, m_onStorageResult, Qt::AutoConnection);
    m_updateTimer->start(UPDATE_INTERVAL_MS);
}

void UploadManagerWorker::onThreadFinished()
{
    // Its jobs are stored and completed: reported like any other completion.
    applyHeldCompletion();
    if (m_backendComm)
        m_backendComm->disconnect(this);
    if (m_fileStorageComm)
        m_fileStorageComm->disconnect(this);
    if (m_updateTimer) {
        m_updateTimer->disconnect(this);
        m_updateTimer->stop();
        delete m_updateTimer;
        m_updateTimer = nullptr;
    }
}

void UploadManagerWorker::scheduleUpdate()
{
    // Only while the thread runs (the timer exists): the limits are checked in the tick's work.
    if (m_updateTimer)
        m_scheduledUpdate.post(this, [this] { onUpdateTimeout(); });
}

void UploadManagerWorker::updateNow()
{
    // Within the tick's own work (a back end or storage answering inside the call) it is posted
    // instead, so calls do not nest.
    if (!m_updateTimer)
        return;
    if (m_inUpdate)
        scheduleUpdate();
    else
        onUpdateTimeout();
}

void UploadManagerWorker::onUpdateTimeout()
{
    const bool outer = !m_inUpdate;
    m_inUpdate = true;
    processAskParamJobs();
    processStartUploadJobs();
    // After the next pass's request: a completion held back is reported, then the finished
    // pass's bytes, and the next complete request may follow. The two notices go out back to
    // back, so that the thread they go to is woken once for both, not once more after the
    // complete request has been written.
    applyHeldCompletion();
    reportPassBytes();
    processUploadedJobs();
    if (outer)
        m_inUpdate = false;
}

void UploadManagerWorker::processAskParamJobs()
{
    if (list(UploadJobState::New).isEmpty() || !list(UploadJobState::AskingParams).isEmpty())
        return;
    const SnapshotJobList jobs = m_jobs.take(UploadJobState::New);
    list(UploadJobState::AskingParams) = jobs;
    if (!m_askParams.invoke(m_backendComm, Qt::DirectConnection, Q_ARG(SnapshotJobList, jobs))) {
        qWarning() << "Could not send the negotiate request of" << jobs.size() << "upload jobs";
        return;
    }
    // Answered within the ask (a refusal): the jobs are on their way back to the backup thread,
    // which may free them now.
    if (list(UploadJobState::AskingParams) != jobs)
        return;
    prepareFirstPass(jobs);
    // Room for the part plans, made while the answer is awaited rather than as it is applied.
    for (SnapshotJob* job : jobs) {
        if (!job)
            continue;
        job->parts.reserve(1);
        job->signParts.reserve(1);
    }
}

void UploadManagerWorker::onBackupUploadParamsResponse(uint errorCode, QByteArray response)
{
    if (list(UploadJobState::AskingParams).isEmpty()) {
        qWarning() << "Upload params reply while no job waits for one; ignored";
        return;
    }
    const SnapshotJobList asking = m_jobs.take(UploadJobState::AskingParams);
    if (errorCode != 0) {
        emit batchError(asking, errorCode, response);
        updateNow();
        return;
    }
    const QVector<BackendReplyReader::UploadParams> batch =
        BackendReplyReader::batchEntries<BackendReplyReader::UploadParams>(response);
    if (batch.size() != asking.size()) {
        qWarning() << "We received different amount of responses for the batch in ASK_UPLOAD_PARAMS!!";
        emit batchError(asking, 0, response);
        updateNow();
        return;
    }

    SnapshotJobList failed;
    for (int i = 0; i < asking.size(); ++i) {
        SnapshotJob* job = asking.at(i);
        if (applyUploadParams(job, batch.at(i)))
            list(UploadJobState::Active).append(job);
        else
            failed.append(job);
    }
    if (!failed.isEmpty())
        emit jobsCompleted(failed);
    // The first pass's addresses are asked for now, not a turn of the event loop later.
    updateNow();
}

bool UploadManagerWorker::applyUploadParams(SnapshotJob* job, const BackendReplyReader::UploadParams& params)
{
    job->errorCode = params.code;
    if (job->errorCode != 0)
        return false;
    job->ignoreDelta = params.ignoreDelta;
    job->isMultipart = params.isMultipart;
    job->signIsMultipart = params.signIsMultipart;
    const bool sendDelta = job->mode == SnapshotMode::Delta && !job->ignoreDelta;
    if (job->mode == SnapshotMode::Delta && job->ignoreDelta && !job->deltaName.isEmpty()
        && QFile::exists(job->deltaName) && !QFile::remove(job->deltaName))
        qWarning() << "Could not remove the unused delta of job" << job->jobId;

    // An empty plan keeps the room made for it.
    if (!job->parts.isEmpty())
        job->parts.clear();
    if (!job->isMultipart) {
        job->parts.append(1);
    } else {
        job->partSize = params.partSize;
        if (!planParts(job, sendDelta ? job->deltaSize : job->actualSize, job->partSize, false, job->parts))
            return false;
    }

    if (!job->signParts.isEmpty())
        job->signParts.clear();
    if (!job->signIsMultipart) {
        job->signParts.append(1);
    } else {
        job->signPartSize = params.signPartSize;
        if (!planParts(job, job->signSize, job->signPartSize, true, job->signParts))
            return false;
    }
    return true;
}

bool UploadManagerWorker::planParts(SnapshotJob* job, quint64 size, quint32 partSize, bool sign, QList<uint>& parts)
{
    const char* what = sign ? "signature" : "file";
    if (partSize == 0) {
        qWarning() << "Upload job" << job->jobId << "failed: the back end gave no usable part size for its" << what;
        job->errorCode = sign ? UploadError::MissingSignPartSize : UploadError::MissingPartSize;
        return false;
    }
    // Checked before anything is built: a tiny part size on a large file would make a huge list.
    const quint64 count = calcPartsCount(size, partSize);
    if (count > MAX_PARTS) {
        qWarning() << "Upload job" << job->jobId << "failed: a part size of" << partSize << "cuts its" << what << "of"
                   << size << "bytes into" << count << "parts, more than" << MAX_PARTS;
        job->errorCode = UploadError::TooManyParts;
        return false;
    }
    for (quint32 part = 1; part <= quint32(count); ++part)
        parts.append(part);
    return true;
}

void UploadManagerWorker::processStartUploadJobs()
{
    // A new pass only once the previous one is fully answered: its addresses and every transfer.
    if (list(UploadJobState::Active).isEmpty() || m_partsInFlight != 0
        || !list(UploadJobState::AskingUrls).isEmpty())
        return;
    list(UploadJobState::Transferring).clear();
    m_requested.clear();

    int budget = PASS_PART_BUDGET;
    SnapshotUrlDataList requests;
    QList<SnapshotJob*>& active = list(UploadJobState::Active);
    for (int i = 0; i < active.size() && budget > 0;) {
        SnapshotJob* job = active.at(i);
        if (job->parts.isEmpty() && job->signParts.isEmpty()) {
            job->allPartsRequested = true;
            m_renewals.remove(job);
            active.removeAt(i);
            list(UploadJobState::Uploaded).append(job);
            continue;
        }
        requests.append(passEntry(job, nullptr, budget));
        m_requested.insert(job, requests.constLast());
        list(UploadJobState::AskingUrls).append(job);
        ++i;
    }
    if (requests.isEmpty())
        return;
    if (!m_getUrls.invoke(m_backendComm, Qt::DirectConnection, Q_ARG(SnapshotUrlDataList, requests)))
        qWarning() << "Could not send the upload urls request of" << requests.size() << "upload jobs";
}

SnapshotUrlData UploadManagerWorker::passEntry(const SnapshotJob* job, const SnapshotUrlData* storing, int& budget)
{
    return passEntry(job->jobId, job->parts, job->signParts, storing, budget);
}

SnapshotUrlData UploadManagerWorker::passEntry(const QString& jobId, const QList<uint>& parts,
                                               const QList<uint>& signParts, const SnapshotUrlData* storing, int& budget)
{
    SnapshotUrlData entry;
    entry.jobId = jobId;
    for (int k = 0; k < parts.size() && budget > 0; ++k) {
        if (!storing || !storing->partNumbers.contains(parts.at(k))) {
            entry.partNumbers.append(parts.at(k));
            --budget;
        }
    }
    for (int k = 0; k < signParts.size() && budget > 0; ++k) {
        if (!storing || !storing->signPartNumbers.contains(signParts.at(k))) {
            entry.signPartNumbers.append(signParts.at(k));
            --budget;
        }
    }
    return entry;
}

void UploadManagerWorker::prepareFirstPass(const SnapshotJobList& negotiating)
{
    // Only when these jobs make the next pass alone: nothing else is active or out.
    if (!m_prepareUrls.isValid() || m_partsInFlight != 0 || !list(UploadJobState::Active).isEmpty()
        || !list(UploadJobState::AskingUrls).isEmpty())
        return;
    // The plan of a small file; any other plan asks for what it is, and this one goes unused.
    static const QList<uint> single{1};
    int budget = PASS_PART_BUDGET;
    SnapshotUrlDataList first;
    for (int i = 0; i < negotiating.size() && budget > 0; ++i)
        first.append(passEntry(negotiating.at(i)->jobId, single, single, nullptr, budget));
    if (!first.isEmpty())
        m_prepareUrls.invoke(m_backendComm, Qt::DirectConnection, Q_ARG(SnapshotUrlDataList, first));
}

void UploadManagerWorker::prepareNextPass()
{
    // Only while this pass's parts are out: once they are all answered the next pass has gone.
    if (!m_prepareUrls.isValid() || m_partsInFlight == 0 || !list(UploadJobState::AskingUrls).isEmpty())
        return;
    int budget = PASS_PART_BUDGET;
    SnapshotUrlDataList next;
    for (const SnapshotJob* job : qAsConst(list(UploadJobState::Active))) {
        if (budget == 0)
            break;
        const auto storing = m_requested.constFind(job);
        SnapshotUrlData entry = passEntry(job, storing == m_requested.constEnd() ? nullptr : &storing.value(), budget);
        if (!entry.partNumbers.isEmpty() || !entry.signPartNumbers.isEmpty())
            next.append(std::move(entry));
    }
    if (!next.isEmpty())
        m_prepareUrls.invoke(m_backendComm, Qt::DirectConnection, Q_ARG(SnapshotUrlDataList, next));
}

void UploadManagerWorker::onBackupUploadUrlsResponse(uint errorCode, QByteArray response)
{
    if (list(UploadJobState::AskingUrls).isEmpty()) {
        qWarning() << "Upload urls reply while no job waits for one; ignored";
        return;
    }
    if (errorCode != 0) {
        qWarning() << "We received http error for upload urls request!";
        failUrlRequest(errorCode, response);
        return;
    }
    // No kick here: the next pass waits for these transfers, whose reports kick it; a reply that
    // yields none leaves the next pass to the tick, so a faulty back end is not asked in a loop.
    const QVector<BackendReplyReader::UploadUrlsEntry> batch = BackendReplyReader::uploadUrls(response);
    if (batch.size() != list(UploadJobState::AskingUrls).size()) {
        qWarning() << "We received different number of urls for waiting jobs...";
        failUrlRequest(0, response);
        return;
    }

    const SnapshotJobList asked = list(UploadJobState::AskingUrls);
    QSet<const SnapshotJob*> progressed;
    FSJobList transfers;
    for (const BackendReplyReader::UploadUrlsEntry& entry : batch) {
        SnapshotJob* job = getJobById(list(UploadJobState::AskingUrls), entry.jobId);
        if (!job) {
            qWarning() << "Got urls for non waiting snapshot job:" << entry.jobId;
            continue;
        }
        const int before = transfers.size();
        if (!buildTransfers(job, entry.urls, false, transfers) || !buildTransfers(job, entry.signUrls, true, transfers)) {
            // Transfers already built for this job still go out; they are counted down on report.
            job->errorCode = UploadError::BadAddress;
            forget(job);
            emit jobCompleted(job);
            continue;
        }
        if (transfers.size() > before)
            progressed.insert(job);
        list(UploadJobState::AskingUrls).removeOne(job);
        list(UploadJobState::Transferring).append(job);
    }
    // Jobs the reply did not name keep their part numbers for the next pass.
    list(UploadJobState::AskingUrls).clear();
    countIdlePasses(asked, progressed);

    if (transfers.isEmpty())
        return;
    // Counted before the hand-over: a storage on this thread may report a part within the call.
    m_partsInFlight += transfers.size();
    if (!m_addTransfers.invoke(m_fileStorageComm, Qt::DirectConnection, Q_ARG(FSJobList, transfers))) {
        qWarning() << "Could not hand" << transfers.size() << "part uploads to storage";
        m_partsInFlight -= transfers.size();
        qDeleteAll(transfers);
        return;
    }
    prepareNextPass();
}

bool UploadManagerWorker::buildTransfers(SnapshotJob* job, const QVector<BackendReplyReader::PartAddress>& addresses,
                                         bool sign, FSJobList& transfers)
{
    static const SnapshotUrlData none;
    const auto requested = m_requested.constFind(job);
    const SnapshotUrlData& asked = requested == m_requested.cend() ? none : requested.value();
    const QList<uint>& askedParts = sign ? asked.signPartNumbers : asked.partNumbers;
    for (const BackendReplyReader::PartAddress& address : addresses) {
        if (!askedParts.contains(address.part)) {
            qWarning() << "Skipping an address for a part that was not asked for, job" << job->jobId
                       << "part" << address.key << (sign ? "(signature)" : "");
            continue;
        }
        if (!address.readable) {
            qWarning() << "Unexpected json format!" << "Job:" << job->jobId << "part" << address.part;
            return false;
        }
        auto* transfer = new FSUploadJob(job->jobId);
        transfer->isSign = sign;
        transfer->part = address.part;
        transfer->url = address.url;
        transfer->setHeaders(address.headers);
        if (sign) {
            transfer->fileName = job->signName;
            transfer->data = job->signData;
            transfer->partSize = job->signPartSize;
        } else {
            const bool sendDelta = job->mode == SnapshotMode::Delta && !job->ignoreDelta;
            transfer->fileName = sendDelta ? job->deltaName : job->fileName;
            if (!sendDelta)
                transfer->data = job->fileContent;
            transfer->partSize = job->partSize;
        }
        transfers.append(transfer);
    }
    return true;
}

void UploadManagerWorker::countIdlePasses(const SnapshotJobList& asked, const QSet<const SnapshotJob*>& progressed)
{
    for (SnapshotJob* job : asked) {
        if (!list(UploadJobState::Active).contains(job))
            continue; // reported meanwhile
        if (progressed.contains(job)) {
            m_idlePasses.remove(job);
            continue;
        }
        const int idle = ++m_idlePasses[job];
        if (idle < MAX_IDLE_PASSES)
            continue;
        qWarning() << "Upload job" << job->jobId << "failed: no usable storage address in" << idle << "passes in a row";
        job->errorCode = UploadError::NoAddresses;
        forget(job);
        emit jobCompleted(job);
    }
}

void UploadManagerWorker::failUrlRequest(uint errorCode, const QByteArray& response)
{
    const SnapshotJobList failed = m_jobs.take(UploadJobState::AskingUrls);
    for (SnapshotJob* job : failed)
        forget(job);
    emit batchError(failed, errorCode, response);
}

void UploadManagerWorker::onFSJobFinished(const UploadPartResult& result)
{
    // Only while parts of a pass are out: a result at any other time is none of this pass's.
    if (m_partsInFlight == 0)
        return;
    --m_partsInFlight;
    qulonglong storedBytes = 0;
    if (takePartResult(result, storedBytes))
        m_unreportedBytes += storedBytes;
    if (m_partsInFlight != 0)
        return;
    // Only the pass's last answer lets work proceed (the next pass, completing the jobs it
    // finished): run it now, not a turn of the event loop later. The pass's bytes are reported
    // within that, in one notice, once the next pass's request is out: each notice wakes the
    // backup thread, which the next request need not wait for. Also right here should the
    // work only have been scheduled.
    m_passBytes += std::exchange(m_unreportedBytes, 0);
    updateNow();
    reportPassBytes();
}

void UploadManagerWorker::reportPassBytes()
{
    if (const qulonglong bytes = std::exchange(m_passBytes, 0))
        emit partCompleted(bytes);
}

bool UploadManagerWorker::takePartResult(const UploadPartResult& result, qulonglong& storedBytes)
{
    SnapshotJob* job = getJobById(list(UploadJobState::Transferring), result.jobId);
    if (!job)
        return false; // reported meanwhile

    const quint32 error = result.errorCode;
    const quint32 status = result.statusCode;
    if (error != 0 || status != 200) {
        // Storage refused the address itself, as it does once a presigned address has expired
        // (the part waited behind others, or the machine slept): the part number stays in the
        // job's list, so the next pass asks for a fresh address for it.
        if (status == 403 && m_renewals.value(job) < MAX_ADDRESS_RENEWALS) {
            ++m_renewals[job];
            qWarning() << "Storage refused the address of" << (result.isSign ? "signature part" : "part")
                       << result.part << "of upload job" << job->jobId
                       << "(HTTP 403); asking for a new one";
            return false;
        }
        // A reply without network error but with a bad status must still count as a failure.
        job->errorCode = error != 0 ? error : (status > 0 ? quint32(status) : UploadError::NoHttpStatus);
        forget(job);
        emit jobCompleted(job);
        return false;
    }

    const uint part = result.part;
    if (result.isSign) {
        if (job->signParts.removeOne(part))
            job->signPartEtags.insert(part, result.etag);
        return false;
    }
    if (!job->parts.removeOne(part))
        return false;
    job->partEtags.insert(part, result.etag);
    // The negotiated part size, also for a shorter last part; the whole file when single-part.
    storedBytes = job->isMultipart ? qulonglong(job->partSize) : qulonglong(job->actualSize);
    return true;
}

void UploadManagerWorker::processUploadedJobs()
{
    if (list(UploadJobState::Uploaded).isEmpty() || !list(UploadJobState::Completing).isEmpty())
        return;
    const SnapshotJobList jobs = m_jobs.take(UploadJobState::Uploaded);
    list(UploadJobState::Completing) = jobs;
    if (!m_complete.invoke(m_backendComm, Qt::DirectConnection, Q_ARG(SnapshotJobList, jobs)))
        qWarning() << "Could not send the complete request of" << jobs.size() << "upload jobs";
}

void UploadManagerWorker::onBackupCompleteUploadResponse(uint errorCode, QByteArray response)
{
    if (list(UploadJobState::Completing).isEmpty()) {
        qWarning() << "Complete upload reply while no job waits for one; ignored";
        return;
    }
    // Mid-pass it waits until the pass's last part has let the next pass's request go (or the
    // tick, should a part hang): handled here it held up the answer to the pass's addresses, or
    // its parts' answers, behind it. The jobs stay in Completing meanwhile, so no other complete
    // request goes out.
    const bool passUnderway = m_partsInFlight > 0 || !list(UploadJobState::AskingUrls).isEmpty();
    if (passUnderway && m_updateTimer && !m_inUpdate) {
        m_heldCompletion = HeldCompletion{errorCode, response};
        return;
    }
    applyCompletion(errorCode, response);
    // The jobs reported meanwhile are completed next.
    updateNow();
}

void UploadManagerWorker::applyHeldCompletion()
{
    if (!m_heldCompletion)
        return;
    const HeldCompletion held = std::move(*m_heldCompletion);
    m_heldCompletion.reset();
    applyCompletion(held.errorCode, held.response);
}

void UploadManagerWorker::applyCompletion(uint errorCode, const QByteArray& response)
{
    const SnapshotJobList completing = m_jobs.take(UploadJobState::Completing);
    if (errorCode != 0) {
        qWarning().noquote() << " Complete upload error:" << Utils::loggableBody(response);
        emit batchError(completing, errorCode, response);
        return;
    }
    const QVector<BackendReplyReader::CompleteEntry> batch =
        BackendReplyReader::batchEntries<BackendReplyReader::CompleteEntry>(response);
    if (batch.size() != completing.size()) {
        qWarning() << "We received different number of complete upload jobs in response!";
        emit batchError(completing, 0, response);
        return;
    }
    // Every job of the batch answered: the next batch is announced before they are reported,
    // and before their codes are written into them, which it does not read.
    sendNextBatchIfDue();
    for (int i = 0; i < completing.size(); ++i)
        completing.at(i)->errorCode = batch.at(i).code;
    emit jobsCompleted(completing);
}

void UploadManagerWorker::forget(SnapshotJob* job)
{
    for (QList<SnapshotJob*>& jobs : m_jobs)
        jobs.removeAll(job);
    m_requested.remove(job);
    m_idlePasses.remove(job);
    m_renewals.remove(job);
}

SnapshotJob* UploadManagerWorker::getJobById(const SnapshotJobList& list, const QString& id)
{
    for (SnapshotJob* job : list) {
        if (job->jobId == id)
            return job;
    }
    return nullptr;
}

