#include "filestorage/filestoragecommworker.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPair>
#include <QTimer>
#include <QUrl>
#include <QVector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "communication/orvhttpconstants.h"
#include "filestorage/fsdownloadjob.h"
#include "filestorage/fsuploadjob.h"
#include "filestorage/storagepartdevice.h"
#include "httpmodule/direct/orvhttpconnections.h"
#include "httpmodule/implqt/orvnetworkaccessmanager.h"
#include "platform/impersonator.h"

namespace {

bool isDownloadType(int type)
{
    return type == FSJobType::SignatureDownload || type == FSJobType::FileDownload;
}

} // namespace

FileStorageCommWorker::FileStorageCommWorker(int updateIntervalMs, int maintenanceIntervalMs, qint64 stallTimeoutMs)
    : QObject(nullptr)
    , m_updateIntervalMs(updateIntervalMs)
    , m_maintenanceIntervalMs(maintenanceIntervalMs)
    , m_stallTimeoutMs(stallTimeoutMs)
{
}

FileStorageCommWorker::~FileStorageCommWorker()
{
    qDeleteAll(m_jobs);
}

void FileStorageCommWorker::onThreadStart()
{
    Impersonator::impersonate();
    m_updateTimer = new QTimer();
    for (int i = 0; i < NETWORK_MANAGERS; ++i) {
        auto* manager = new OrvNetworkAccessManager();
        connect(manager, &QNetworkAccessManager::finished, this, &FileStorageCommWorker::onRequestFinished);
        m_networkManagers.append(manager);
    }
    setProxyOnManagers();
    m_directClient = new OrvHttpConnections();
    // Uploads are tracked through these, not through connections made per reply.
    connect(m_directClient, &OrvHttpConnections::replyFinished, this, &FileStorageCommWorker::onRequestFinished);
    connect(m_directClient, &OrvHttpConnections::replyUploadProgress, this, &FileStorageCommWorker::noteUploadProgress);
    m_maintenanceTimer = new QTimer();
    connect(m_updateTimer, &QTimer::timeout, this, &FileStorageCommWorker::onUpdateTimeout, Qt::DirectConnection);
    connect(m_maintenanceTimer, &QTimer::timeout, this, &FileStorageCommWorker::onMaintenanceTimeout);
    m_updateTimer->start(m_updateIntervalMs);
    m_maintenanceTimer->start(m_maintenanceIntervalMs);
}

void FileStorageCommWorker::onThreadFinish()
{
    Impersonator::revert();
    m_stopping = true;
    // Hand-overs queued right before the stop still arrive, so that their jobs are freed too.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // Jobs that never ended are dropped without a report; a half-written download goes too, and
    // so does the file of one handed over open that never started.
    for (FSJob* job : qAsConst(m_jobs)) {
        if (isDownloadType(job->type) && static_cast<FSDownloadJob*>(job)->fd >= 0)
            discardDownloadFile(static_cast<FSDownloadJob*>(job));
    }
    qDeleteAll(m_jobs);
    m_jobs.clear();
    for (const Transfer& transfer : qAsConst(m_transfers)) {
        FSJob* job = transfer.job;
        if (isDownloadType(job->type))
            discardDownloadFile(static_cast<FSDownloadJob*>(job));
        delete job;
    }
    m_transfers.clear();
    for (QNetworkAccessManager* manager : qAsConst(m_networkManagers)) {
        disconnect(manager, nullptr, this, nullptr);
        delete manager;
    }
    m_networkManagers.clear();
    delete m_directClient; // with its running replies, unreported like the managers'
    m_directClient = nullptr;
    if (m_updateTimer) {
        disconnect(m_updateTimer, nullptr, this, nullptr);
        m_updateTimer->stop();
        delete m_updateTimer;
        m_updateTimer = nullptr;
    }
    if (m_maintenanceTimer) {
        disconnect(m_maintenanceTimer, nullptr, this, nullptr);
        m_maintenanceTimer->stop();
        delete m_maintenanceTimer;
        m_maintenanceTimer = nullptr;
    }
}

void FileStorageCommWorker::proxySettings(const IOrvHttpProxy& proxy)
{
    QNetworkProxy::ProxyType type = QNetworkProxy::NoProxy;
    if (proxy.getType() == IOrvHttpProxy::HttpProxy)
        type = QNetworkProxy::HttpProxy;
    else if (proxy.getType() == IOrvHttpProxy::Socks5Proxy)
        type = QNetworkProxy::Socks5Proxy;
    m_proxy = QNetworkProxy(type, proxy.getHostName(), proxy.getPort(), proxy.getUsername(), proxy.getPassword());
    setProxyOnManagers();
}

void FileStorageCommWorker::resetProxySettings()
{
    m_proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    setProxyOnManagers();
}

void FileStorageCommWorker::setProxyOnManagers()
{
    for (QNetworkAccessManager* manager : qAsConst(m_networkManagers))
        manager->setProxy(m_proxy);
}

QNetworkAccessManager* FileStorageCommWorker::managerFor(quint64 uploadBytes) const
{
    // Short uploads stay together: one thread of Qt's wakes for them all, which costs less than
    // spreading them where each is over in a few turns of its loop.
    return uploadBytes < SPREAD_UPLOAD_BYTES ? m_networkManagers.first() : leastBusyManager();
}

QNetworkAccessManager* FileStorageCommWorker::leastBusyManager() const
{
    QHash<const QNetworkAccessManager*, int> busy;
    for (const Transfer& transfer : m_transfers)
        ++busy[transfer.reply->manager()];
    QNetworkAccessManager* best = nullptr;
    for (QNetworkAccessManager* manager : m_networkManagers) {
        if (!best || busy.value(manager) < busy.value(best))
            best = manager;
    }
    return best;
}

void FileStorageCommWorker::addJob(FSJob* job)
{
    addJobs(FSJobList{job});
}

void FileStorageCommWorker::addJobs(FSJobList jobs)
{
    for (FSJob* job : qAsConst(jobs)) {
        if (job)
            m_jobs.append(job);
    }
    // Started here, on this thread, instead of one more turn of the event loop later: the callers
    // hand jobs in by a queued call or from this thread's own reply handling. A start that
    // reports at once and so hands in more jobs is safe: every job is taken off the queue before
    // it starts. Retries wait in the queue for the tick or the next hand-in, so a refused
    // connection is not hammered in a loop.
    if (!m_jobs.isEmpty() && !m_stopping && !m_networkManagers.isEmpty())
        onUpdateTimeout();
}

void FileStorageCommWorker::onUpdateTimeout()
{
    // Callers bound their own traffic (five of each kind in flight); every queued job starts now.
    // Uploads queued together start largest first: the host answers a part once it has digested
    // it, and digests the largest while the smaller ones go out.
    QVector<QPair<FSUploadJob*, UploadBody>> uploads;
    uploads.reserve(m_jobs.size());
    while (!m_jobs.isEmpty()) {
        FSJob* job = m_jobs.takeFirst();
        if (job->type == FSJobType::Upload) {
            auto* upload = static_cast<FSUploadJob*>(job);
            UploadBody body;
            if (openUploadBody(upload, body))
                uploads.append({upload, body});
        } else if (isDownloadType(job->type)) {
            processDownloadJob(static_cast<FSDownloadJob*>(job));
        } else {
            qWarning() << "Storage job of unknown type" << job->type << "for" << job->id;
            job->errorCode = FileStorageError::UnknownJobType;
            finishJob(job);
        }
    }
    const auto larger = [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); };
    if (uploads.size() > SHORT_SORT) {
        std::stable_sort(uploads.begin(), uploads.end(), larger);
    } else {
        // A pass's handful sorted in place, stable as above: std::stable_sort takes a buffer of
        // its own each time.
        for (int i = 1; i < uploads.size(); ++i) {
            for (int j = i; j > 0 && larger(uploads.at(j), uploads.at(j - 1)); --j)
                std::swap(uploads[j], uploads[j - 1]);
        }
    }
    for (const auto& upload : qAsConst(uploads))
        processUploadJob(upload.first, upload.second);
}

QNetworkRequest FileStorageCommWorker::makeRequest(FSJob* job)
{
    if (job->type == FSJobType::Upload && job->headers.isEmpty()) {
        // A part's request is the same each time but for its address: copied from one made once,
        // each part paid for a table of attributes and a list of headers of its own.
        static const QNetworkRequest uploadRequest = [] {
            QNetworkRequest request;
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
            request.setRawHeader(QByteArrayLiteral("Content-Type"), orv_http::PUT_MEDIA_TYPE);
            return request;
        }();
        QNetworkRequest request(uploadRequest);
        request.setUrl(m_urls.url(job->url));
        return request;
    }
    QNetworkRequest request(m_urls.url(job->url));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (auto it = job->headers.cbegin(); it != job->headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
    if (job->type == FSJobType::Upload)
        request.setRawHeader(QByteArrayLiteral("Content-Type"), orv_http::PUT_MEDIA_TYPE);
    return request;
}

bool FileStorageCommWorker::openUploadBody(FSUploadJob* job, UploadBody& body)
{
    if (job->partSize != 0 && job->part == 0) {
        job->errorCode = FileStorageError::NoPartNumber;
        finishJob(job);
        return false;
    }
    if (!job->data.isNull()) {
        // Held in memory (a small file, its signature): the same range of its bytes, given to
        // our own connections as they are (the whole of them without a copy).
        const quint64 from = job->partSize == 0 ? 0 : (quint64(job->part) - 1) * job->partSize;
        if (from < quint64(job->data.size()))
            body.bytes = job->partSize == 0 ? job->data : job->data.mid(int(from), int(job->partSize));
        return true;
    }
    // Sent by the network layer from the file itself: no part is read whole into memory first (a
    // fresh buffer of several MiB per part cost more than the transfer's own work). Part size 0
    // is the whole file: one part as large as any file.
    auto* device = job->partSize == 0 ? new StoragePartDevice(job->fileName, 1, std::numeric_limits<quint64>::max())
                                      : new StoragePartDevice(job->fileName, job->part, job->partSize);
    if (!device->open(QIODevice::ReadOnly)) {
        job->errorCode = device->fileError();
        delete device;
        finishJob(job);
        return false;
    }
    body.device = device;
    return true;
}

void FileStorageCommWorker::processUploadJob(FSUploadJob* job, const UploadBody& body)
{
    // The record reports what was sent; the job keeps the negotiated size for a retry. On the
    // job, not as a property of the reply: a look-up by name per part.
    if (job->partSize != 0)
        job->sentSize = body.size();
    startUpload(job, makeRequest(job), body);
}

void FileStorageCommWorker::track(QNetworkReply* reply, FSJob* job)
{
    m_transfers.append({reply, job, QDateTime::currentMSecsSinceEpoch()});
}

FileStorageCommWorker::Transfer* FileStorageCommWorker::transferOf(const QNetworkReply* reply)
{
    for (Transfer& transfer : m_transfers) {
        if (transfer.reply == reply)
            return &transfer;
    }
    return nullptr;
}

FSJob* FileStorageCommWorker::untrack(const QNetworkReply* reply)
{
    for (int i = 0; i < m_transfers.size(); ++i) {
        if (m_transfers.at(i).reply != reply)
            continue;
        FSJob* job = m_transfers.at(i).job;
        // Order does not matter here: the last takes the gap.
        if (i != m_transfers.size() - 1)
            m_transfers[i] = m_transfers.last();
        m_transfers.removeLast();
        return job;
    }
    return nullptr;
}

QNetworkReply* FileStorageCommWorker::startUpload(FSJob* job, const QNetworkRequest& request, const UploadBody& body)
{
    QNetworkReply* reply = nullptr;
    if (sendsDirectly(request.url())) {
        // Sent from this thread over connections of our own: no hand-over per 16 KiB of body. Its
        // end and progress come through the client's notices, connected once.
        reply = body.device ? m_directClient->send("PUT", request, body.device, OrvHttpConnections::AnswerBody::Drop)
                            : m_directClient->send("PUT", request, body.bytes, OrvHttpConnections::AnswerBody::Drop);
    } else {
        QIODevice* device = body.device;
        if (!device) {
            auto* buffer = new QBuffer;
            buffer->setData(body.bytes);
            buffer->open(QIODevice::ReadOnly);
            device = buffer;
        }
        reply = managerFor(quint64(body.size()))->put(request, device);
        device->setParent(reply);
        connect(reply, &QNetworkReply::uploadProgress, this, &FileStorageCommWorker::onUploadProgress);
    }
    track(reply, job);
    return reply;
}

// Opened by name without following a link at it and emptied only when it is a plain file of its
// own: the name is predictable, and a link or a hard link planted there (also between two attempts
// of one download) would have the answer written through it or another file emptied.
bool FileStorageCommWorker::openDownloadFile(FSDownloadJob* job)
{
    const int fd = ::open(QFile::encodeName(job->fileName).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        job->ioErrno = errno;
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1 || (st.st_size != 0 && ::ftruncate(fd, 0) != 0)) {
        qWarning() << "Not a plain file of its own in the way of a download:" << job->fileName;
        ::close(fd);
        return false;
    }
    // Written straight through (write(2)): a write that fails (full disk) fails there, not in a
    // later flush.
    job->fd = fd;
    return true;
}

void FileStorageCommWorker::processDownloadJob(FSDownloadJob* job)
{
    // A first attempt may come with its file made and open already (by its maker's thread, where
    // it costs the transfers nothing); any other starts with the file made anew by its name.
    const bool madeOpen = job->fd >= 0 && job->retryCount == 0 && job->written == 0;
    if (!madeOpen)
        job->closeFile();
    // Every attempt starts with an empty file, and so does its digest.
    job->written = 0;
    if (job->sha256)
        keepDigest(std::move(job->sha256));
    if (job->wantSha256 && job->type == FSJobType::FileDownload)
        job->sha256 = takeDigest();
    if (!madeOpen && !openDownloadFile(job)) {
        qWarning() << "Can't open file for writing!!!";
        job->errorCode = QFileDevice::OpenError;
        finishJob(job);
        return;
    }
    const QNetworkRequest request = makeRequest(job);
    QNetworkReply* reply = nullptr;
    // Plain connections of our own, read on this thread in large blocks as the answer comes;
    // encrypted ones and proxies keep Qt's manager, which reads a head a byte per system call and
    // hands every piece over from a thread of its own.
    if (sendsDirectly(request.url()) && request.url().scheme() == QLatin1String("http")) {
        // Its end comes through the client's notice, connected once.
        reply = m_directClient->send("GET", request, nullptr, OrvHttpConnections::AnswerBody::Stream);
    } else {
        reply = leastBusyManager()->get(request);
        // Else the network layer buffers whole bodies faster than they are written out.
        reply->setReadBufferSize(DOWNLOAD_READ_BUFFER_BYTES);
    }
    track(reply, job);
    connect(reply, &QNetworkReply::readyRead, this, &FileStorageCommWorker::onReadyRead);
}

bool FileStorageCommWorker::sendsDirectly(const QUrl& url) const
{
    return m_proxy.type() == QNetworkProxy::NoProxy && OrvHttpConnections::canSend(url);
}

void FileStorageCommWorker::onReadyRead()
{
    auto* reply = static_cast<QNetworkReply*>(sender());
    Transfer* transfer = transferOf(reply);
    if (!transfer)
        return;
    transfer->touched = QDateTime::currentMSecsSinceEpoch();
    FSJob* job = transfer->job;
    if (!isDownloadType(job->type))
        return;
    auto* download = static_cast<FSDownloadJob*>(job);
    if (!reply->isOpen()) {
        qWarning() << "Can not read from network reply, it is not open!!!" << reply;
        return;
    }
    // Through one buffer of ours: no fresh allocation per chunk.
    const qint64 written = writeAvailable(reply, download);
    if (written < 0) {
        failDownloadWrite(reply, download);
        return;
    }
    m_undeclaredBytes += quint64(written);
    // Counted in steps: one notice per chunk woke the restore thread tens of thousands of times.
    if (m_undeclaredBytes >= PROGRESS_STEP_BYTES || !m_sinceProgress.isValid()
        || m_sinceProgress.elapsed() >= PROGRESS_INTERVAL_MS)
        declareDownloaded();
}

void FileStorageCommWorker::declareDownloaded()
{
    m_sinceProgress.start();
    if (m_undeclaredBytes == 0)
        return;
    const quint64 bytes = m_undeclaredBytes;
    m_undeclaredBytes = 0;
    emit dataDownloaded(bytes);
}

qint64 FileStorageCommWorker::writeAvailable(QNetworkReply* reply, FSDownloadJob* job)
{
    if (m_readBuffer.isEmpty())
        m_readBuffer.resize(int(READ_CHUNK_BYTES));
    qint64 total = 0;
    for (;;) {
        const qint64 got = reply->read(m_readBuffer.data(), m_readBuffer.size());
        if (got <= 0)
            return total;
        if (!writeFully(job, m_readBuffer.constData(), got))
            return -1;
        if (job->sha256)
            job->sha256->add(m_readBuffer.constData(), got);
        job->written += quint64(got);
        total += got;
    }
}

bool FileStorageCommWorker::writeFully(FSDownloadJob* job, const char* data, qint64 size)
{
    // A write cut short (the disk filled up within it) reports no error of its own; writing the
    // rest fails with the system's reason (no space left on the device).
    while (size > 0) {
        const ssize_t written = job->fd >= 0 ? ::write(job->fd, data, size_t(size)) : (errno = EBADF, -1);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            job->ioErrno = written < 0 ? errno : ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

quint32 FileStorageCommWorker::writeErrorCode(const FSDownloadJob* job)
{
    // The codes a file object gives for the same failures: a full disk is out of a resource.
    return job->ioErrno == ENOSPC ? quint32(QFileDevice::ResourceError) : quint32(QFileDevice::WriteError);
}

QString FileStorageCommWorker::writeErrorText(const FSDownloadJob* job)
{
    return QString::fromLocal8Bit(std::strerror(job->ioErrno));
}

void FileStorageCommWorker::failDownloadWrite(QNetworkReply* reply, FSDownloadJob* job)
{
    // A full disk must not leave a truncated file that looks downloaded; no retry helps here.
    qWarning() << "Writing the download failed:" << writeErrorText(job) << "File name:" << job->fileName;
    job->errorCode = writeErrorCode(job);
    job->statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt();
    discardDownloadFile(job);
    untrack(reply);
    reply->abort();
    reply->deleteLater();
    finishJob(job);
}

void FileStorageCommWorker::onUploadProgress(qint64 bytesSent, qint64 bytesTotal)
{
    noteUploadProgress(qobject_cast<QNetworkReply*>(sender()), bytesSent, bytesTotal);
}

void FileStorageCommWorker::noteUploadProgress(QNetworkReply* reply, qint64 bytesSent, qint64 bytesTotal)
{
    Q_UNUSED(bytesTotal)
    if (bytesSent == 0 || !reply)
        return;
    if (Transfer* transfer = transferOf(reply))
        transfer->touched = QDateTime::currentMSecsSinceEpoch();
}

void FileStorageCommWorker::onRequestFinished(QNetworkReply* reply)
{
    // Not in the table: aborted by the stall check or a failed write, which dealt with it.
    FSJob* job = untrack(reply);
    if (!job)
        return;
    completeReply(reply, job);
}

void FileStorageCommWorker::completeReply(QNetworkReply* reply, FSJob* job)
{
    const int type = job->type;
    const QNetworkReply::NetworkError error = reply->error();
    if (error != QNetworkReply::NoError && job->retryCount <= MAX_RETRY_COUNT) {
        qWarning() << (type == FSJobType::Upload ? "UPLOAD JOB FAILED, RETRY #: " : "DOWNLOAD JOB FAILED, RETRY #: ")
                   << job->retryCount;
        qWarning() << "File name: " << fileNameOf(job) << " Error: " << error;
        if (isDownloadType(type))
            discardDownloadFile(static_cast<FSDownloadJob*>(job));
        ++job->retryCount;
        m_jobs.prepend(job);
        m_directClient->release(reply);
        return;
    }

    job->errorCode = quint32(error);
    job->statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt();
    if (type == FSJobType::Upload) {
        auto* upload = static_cast<FSUploadJob*>(job);
        upload->etag = etagOf(reply->rawHeader(orv_http::HEAD_ETAG));
    } else {
        auto* download = static_cast<FSDownloadJob*>(job);
        if (reply->isOpen()) {
            if (writeAvailable(reply, download) < 0) {
                qWarning() << "Writing the download failed:" << writeErrorText(download)
                           << "File name:" << download->fileName;
                download->errorCode = writeErrorCode(download);
            }
        } else {
            qWarning() << "Can not read from network reply, it is not open!!!" << reply;
        }
        // Nothing is buffered on our side: every byte went out through write(2) above.
        download->closeFile();
        if (download->errorCode != 0 || download->statusCode != 200)
            QFile::remove(download->fileName);
    }
    if (type == FSJobType::Upload && static_cast<FSUploadJob*>(job)->sentSize >= 0)
        static_cast<FSUploadJob*>(job)->partSize = quint32(static_cast<FSUploadJob*>(job)->sentSize);
    finishJob(job);
    // Without a posted event when it is one of our own connections': none per part.
    m_directClient->release(reply);
}

QString FileStorageCommWorker::etagOf(const QByteArray& header)
{
    // Quotes are never part of a UTF-8 sequence: the usual "tag" is decoded without them, with
    // no text made and then cut per answer.
    const int size = header.size();
    if (size >= 2 && header.at(0) == '"' && header.indexOf('"', 1) == size - 1)
        return QString::fromUtf8(header.constData() + 1, size - 2);
    if (!header.contains('"'))
        return QString::fromUtf8(header);
    return QString::fromUtf8(header).remove(QLatin1Char('"'));
}

void FileStorageCommWorker::onMaintenanceTimeout()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<QNetworkReply*> replies;
    replies.reserve(m_transfers.size());
    for (const Transfer& transfer : qAsConst(m_transfers))
        replies.append(transfer.reply);
    for (QNetworkReply* reply : qAsConst(replies)) {
        const Transfer* transfer = transferOf(reply);
        if (!transfer)
            continue;
        if (reply->isFinished()) {
            qWarning() << "Reply is already finished this should not have happend!!!" << reply;
            // Through the normal completion path: one report, one deletion.
            onRequestFinished(reply);
            continue;
        }
        if (now <= transfer->touched + m_stallTimeoutMs)
            continue;
        FSJob* job = untrack(reply);
        const bool download = isDownloadType(job->type);
        if (download)
            discardDownloadFile(static_cast<FSDownloadJob*>(job));
        if (job->retryCount > MAX_RETRY_COUNT) {
            job->errorCode = FileStorageError::Stalled;
            job->statusCode = FileStorageError::StalledStatus;
            finishJob(job);
        } else {
            retryJob(job, download ? "DOWNLOAD JOB FAILED, RETRY #: " : "UPLOAD JOB FAILED, RETRY #: ");
        }
        reply->abort();
        reply->deleteLater();
    }
}

void FileStorageCommWorker::retryJob(FSJob* job, const char* reason)
{
    qWarning() << reason << job->retryCount;
    qWarning() << "File name: " << fileNameOf(job);
    ++job->retryCount;
    m_jobs.prepend(job);
}

void FileStorageCommWorker::finishJob(FSJob* job)
{
    if (job->type == FSJobType::Upload) {
        auto* upload = static_cast<FSUploadJob*>(job);
        UploadPartResult result;
        result.jobId = std::move(upload->id);
        result.part = upload->part;
        result.isSign = upload->isSign;
        result.errorCode = upload->errorCode;
        result.statusCode = upload->statusCode;
        result.etag = std::move(upload->etag);
        result.partSize = upload->partSize;
        delete upload;
        emit uploadFinished(result);
        return;
    }
    FileStorageJobData data = prepareJobData(job);
    if (isDownloadType(job->type)) {
        if (static_cast<FSDownloadJob*>(job)->sha256)
            keepDigest(std::move(static_cast<FSDownloadJob*>(job)->sha256));
        // The bytes not yet announced ride with the end: one notice to the receiving thread per
        // small file instead of two.
        m_sinceProgress.start();
        if (m_undeclaredBytes != 0) {
            data.insert(FileStorageJobDataField::DownloadedBytes, qulonglong(m_undeclaredBytes));
            m_undeclaredBytes = 0;
        }
    }
    emit jobFinished(data);
    delete job;
}

std::unique_ptr<Utils::StreamDigest> FileStorageCommWorker::takeDigest()
{
    if (m_spareDigests.empty())
        return std::make_unique<Utils::StreamDigest>(QCryptographicHash::Sha256);
    std::unique_ptr<Utils::StreamDigest> digest = std::move(m_spareDigests.back());
    m_spareDigests.pop_back();
    digest->restart();
    return digest;
}

void FileStorageCommWorker::keepDigest(std::unique_ptr<Utils::StreamDigest> digest)
{
    if (m_spareDigests.size() < MAX_SPARE_DIGESTS)
        m_spareDigests.push_back(std::move(digest));
}

void FileStorageCommWorker::discardDownloadFile(FSDownloadJob* job)
{
    job->closeFile();
    QFile::remove(job->fileName);
}

FileStorageJobData FileStorageCommWorker::prepareJobData(FSJob* job) const
{
    FileStorageJobData data;
    data.insert(FileStorageJobDataField::Type, int(job->type));
    data.insert(FileStorageJobDataField::Id, job->id);
    data.insert(FileStorageJobDataField::StatusCode, uint(job->statusCode));
    data.insert(FileStorageJobDataField::ErrorCode, uint(job->errorCode));
    if (isDownloadType(job->type)) {
        const auto* download = static_cast<const FSDownloadJob*>(job);
        data.insert(FileStorageJobDataField::FileName, download->fileName);
        const QByteArray sha256 = download->sha256 && download->errorCode == 0 && download->statusCode == 200
                                      ? download->sha256->hexResult()
                                      : QByteArray();
        if (!sha256.isEmpty()) {
            data.insert(FileStorageJobDataField::Sha256, QString::fromLatin1(sha256));
            data.insert(FileStorageJobDataField::WrittenSize, qulonglong(download->written));
        }
    }
    return data;
}

QString FileStorageCommWorker::fileNameOf(const FSJob* job)
{
    if (job->type == FSJobType::Upload) {
        const auto* upload = static_cast<const FSUploadJob*>(job);
        return upload->fileName.isEmpty() ? QStringLiteral("(held in memory)") : upload->fileName;
    }
    if (isDownloadType(job->type))
        return static_cast<const FSDownloadJob*>(job)->fileName;
    return QString();
}
