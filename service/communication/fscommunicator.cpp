#include "communication/fscommunicator.h"

#include <QDebug>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "communication/fsdownloadjob_refactor.h"
#include "communication/fsuploadjob_refactor.h"
#include "communication/orvhttpconstants.h"
#include "filestorage/storagepartreader.h"
#include "httpmodule/implqt/orvhttpqt.h"
#include "httpmodule/implqt/orvnetworkaccessmanager.h"
#include "platform/impersonator.h"

namespace service_refactor {

namespace {
const QNetworkRequest::Attribute JOB_ATTRIBUTE = static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 1);
const QNetworkRequest::Attribute TYPE_ATTRIBUTE = static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 2);
// Set on a reply aborted because its file could not be written: its end is not a transport error.
const char* const WRITE_FAILED_PROPERTY = "orvWriteFailed";
const char* const SENT_PROPERTY = "orvBytesSent";

quint32 fileError(const QFileDevice& file, QFileDevice::FileError fallback)
{
    return file.error() != QFileDevice::NoError ? quint32(file.error()) : quint32(fallback);
}
} // namespace

// ---- companion

void FSCommunicatorSync::addJob(FSJobPtr job)
{
    m_communicator->addJobSync(job);
}

void FSCommunicatorSync::setProxySettings(IOrvHttpProxy proxy)
{
    m_communicator->setProxySettingsSync(proxy);
}

void FSCommunicatorSync::resetProxySettings()
{
    m_communicator->resetProxySettingsSync();
}

void FSCommunicatorSync::onReadyRead()
{
    if (auto* reply = qobject_cast<QNetworkReply*>(sender()))
        m_communicator->onReadyReadSync(reply);
}

void FSCommunicatorSync::onUploadProgress(qint64 bytesSent, qint64)
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    const qint64 before = reply->property(SENT_PROPERTY).toLongLong();
    if (bytesSent <= before)
        return;
    reply->setProperty(SENT_PROPERTY, bytesSent);
    m_communicator->onBytesWrittenSync(reply, bytesSent - before);
}

// ---- public calls

FSCommunicator::FSCommunicator()
{
    qRegisterMetaType<FSJobPtr>("FSJobPtr");
    qRegisterMetaType<IOrvHttpProxy>("IOrvHttpProxy");
}

FSCommunicator::~FSCommunicator()
{
    shutDown();
}

bool FSCommunicator::hasFreeUploadSlot()
{
    return m_uploadSlots.tryAcquire(1);
}

bool FSCommunicator::hasFreeDownloadSlot()
{
    return m_downloadSlots.tryAcquire(1);
}

void FSCommunicator::addJob(const FSJobPtr& job)
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "addJob", Qt::QueuedConnection, Q_ARG(FSJobPtr, job));
}

void FSCommunicator::setProxySettings(const IOrvHttpProxy& proxy)
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "setProxySettings", Qt::QueuedConnection, Q_ARG(IOrvHttpProxy, proxy));
}

void FSCommunicator::resetProxySettings()
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "resetProxySettings", Qt::QueuedConnection);
}

void FSCommunicator::processFinishedJob(const FSJobPtr& job)
{
    releaseSlot(job->m_type);
    emit job->finished(job);
}

quint32 FSCommunicator::getUploadPart(QByteArray& data, const QString& filePath, quint32 partNumber, quint32 partSize)
{
    return StoragePartReader::read(data, filePath, partNumber, partSize);
}

// ---- thread

void FSCommunicator::run()
{
    m_sync.create(this);
    m_uploadSlots.release(SLOT_COUNT - m_uploadSlots.available());
    m_downloadSlots.release(SLOT_COUNT - m_downloadSlots.available());
    m_network = new OrvNetworkAccessManager(nullptr);
    connect(m_network, &QNetworkAccessManager::finished, this, &FSCommunicator::onRequestFinished,
            Qt::DirectConnection);
    m_updateTimer = new QTimer;
    connect(m_updateTimer, &QTimer::timeout, this, &FSCommunicator::onUpdateTimeout, Qt::DirectConnection);
    m_updateTimer->start(UPDATE_INTERVAL_MS);
    Impersonator::impersonate();

    runEventLoop();

    Impersonator::revert();
    m_updateTimer->stop();
    delete m_updateTimer;
    m_updateTimer = nullptr;
    // Replies go with their manager; none of them may still reach onRequestFinished.
    disconnect(m_network, nullptr, this, nullptr);
    const QList<QNetworkReply*> inFlight = m_network->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : inFlight) {
        // A download cut off by the end leaves no partial file.
        if (typeOf(reply) == FSJobType::Download) {
            if (auto* download = qobject_cast<FSDownloadJob*>(jobOf(reply).data())) {
                download->m_file.close();
                download->m_file.remove();
            }
        }
    }
    delete m_network;
    m_network = nullptr;
    m_jobs.clear();
    m_sync.release();
}

// ---- carried out on the communicator's thread

void FSCommunicator::addJobSync(const FSJobPtr& job)
{
    if (job)
        m_jobs.append(job);
}

void FSCommunicator::setProxySettingsSync(const IOrvHttpProxy& proxy)
{
    // Types other than HTTP and SOCKS5 mean no proxy.
    m_network->setProxy(OrvHttpQt::toNetworkProxy(proxy, QNetworkProxy(QNetworkProxy::NoProxy)));
}

void FSCommunicator::resetProxySettingsSync()
{
    m_network->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

void FSCommunicator::onUpdateTimeout()
{
    while (!m_jobs.isEmpty()) {
        const FSJobPtr job = m_jobs.takeFirst();
        if (job->m_type == FSJobType::Upload)
            processUploadJob(job);
        else if (job->m_type == FSJobType::Download)
            processDownloadJob(job);
        // Any other type is dropped without a signal.
    }
}

QNetworkRequest FSCommunicator::makeRequest(const FSJobPtr& job) const
{
    QNetworkRequest request(QUrl(job->m_url, QUrl::TolerantMode));
    if (job->m_type == FSJobType::Upload)
        request.setHeader(QNetworkRequest::ContentTypeHeader, orv_http::PUT_MEDIA_TYPE);
    request.setAttribute(TYPE_ATTRIBUTE, int(job->m_type));
    request.setAttribute(JOB_ATTRIBUTE, QVariant::fromValue(job));
    for (auto it = job->m_headers.cbegin(); it != job->m_headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
    return request;
}

void FSCommunicator::processUploadJob(const FSJobPtr& job)
{
    auto* upload = static_cast<FSUploadJob*>(job.data());
    const QNetworkRequest request = makeRequest(job);
    QNetworkReply* reply = nullptr;
    if (upload->requestedPartSize() == 0) {
        auto* file = new QFile(upload->m_filePath);
        if (!file->open(QIODevice::ReadOnly)) {
            upload->m_error = fileError(*file, QFileDevice::OpenError);
            delete file;
            processFinishedJob(job);
            return;
        }
        reply = m_network->put(request, file);
        file->setParent(reply);
    } else if (upload->m_partNumber == 0) {
        upload->m_error = ERROR_NO_PART_NUMBER;
        processFinishedJob(job);
        return;
    } else {
        QByteArray data;
        const quint32 error = getUploadPart(data, upload->m_filePath, upload->m_partNumber, upload->requestedPartSize());
        if (error != 0) {
            upload->m_error = error;
            processFinishedJob(job);
            return;
        }
        upload->m_partSize = quint32(data.size());
        reply = m_network->put(request, data);
    }
    if (const auto sync = m_sync.get())
        connect(reply, &QNetworkReply::uploadProgress, sync.data(), &FSCommunicatorSync::onUploadProgress,
                Qt::DirectConnection);
}

void FSCommunicator::processDownloadJob(const FSJobPtr& job)
{
    auto* download = static_cast<FSDownloadJob*>(job.data());
    if (download->m_file.isOpen())
        download->m_file.close();
    download->m_file.setFileName(download->m_filePath);
    // Unbuffered: a write that fails (a full disk) fails here, not in a later flush.
    if (!download->m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        download->m_error = fileError(download->m_file, QFileDevice::OpenError);
        processFinishedJob(job);
        return;
    }
    QNetworkReply* reply = m_network->get(makeRequest(job));
    reply->setReadBufferSize(DOWNLOAD_READ_BUFFER_BYTES);
    if (const auto sync = m_sync.get())
        connect(reply, &QNetworkReply::readyRead, sync.data(), &FSCommunicatorSync::onReadyRead, Qt::DirectConnection);
}

void FSCommunicator::onReadyReadSync(QNetworkReply* reply)
{
    if (typeOf(reply) != FSJobType::Download || reply->property(WRITE_FAILED_PROPERTY).toBool())
        return;
    const FSJobPtr job = jobOf(reply);
    auto* download = qobject_cast<FSDownloadJob*>(job.data());
    if (!download)
        return;
    // An error page is no part of the file, nor of the progress.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        reply->readAll();
        return;
    }
    const QByteArray data = reply->readAll();
    if (data.isEmpty())
        return;
    if (download->m_file.write(data) != data.size()) {
        failDownloadWrite(reply, job);
        return;
    }
    emit download->downloaded(job, data.size());
}

void FSCommunicator::onBytesWrittenSync(QNetworkReply* reply, qlonglong byteCount)
{
    if (typeOf(reply) != FSJobType::Upload)
        return;
    const FSJobPtr job = jobOf(reply);
    if (auto* upload = qobject_cast<FSUploadJob*>(job.data()))
        emit upload->uploaded(job, byteCount);
}

void FSCommunicator::failDownloadWrite(QNetworkReply* reply, const FSJobPtr& job)
{
    auto* download = static_cast<FSDownloadJob*>(job.data());
    // A short file must never count as downloaded; a disk that refuses writes is not retried.
    download->m_error = fileError(download->m_file, QFileDevice::WriteError);
    download->m_file.close();
    download->m_file.remove();
    reply->setProperty(WRITE_FAILED_PROPERTY, true);
    qWarning() << "Storage download could not be written to" << download->m_filePath << "error" << download->m_error;
    reply->abort();
}

void FSCommunicator::onRequestFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const int type = typeOf(reply);
    const FSJobPtr job = jobOf(reply);
    if (!job)
        return;
    const quint32 error = quint32(reply->error());
    const quint32 status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toUInt();

    if (type == FSJobType::Upload) {
        auto* upload = static_cast<FSUploadJob*>(job.data());
        QByteArray eTag = reply->rawHeader(orv_http::HEAD_ETAG);
        const int zero = eTag.indexOf('\0');
        if (zero >= 0)
            eTag.truncate(zero);
        upload->m_eTag = QString::fromUtf8(eTag).remove(QLatin1Char('"'));
        upload->m_error = error;
        upload->m_statusCode = status;
    } else if (type == FSJobType::Download) {
        auto* download = static_cast<FSDownloadJob*>(job.data());
        if (reply->property(WRITE_FAILED_PROPERTY).toBool()) {
            // The file error stands and the file is gone already.
            download->m_statusCode = status;
            processFinishedJob(job);
            return;
        }
        download->m_error = error;
        download->m_statusCode = status;
        if (error == 0 && status == 200) {
            const QByteArray rest = reply->readAll();
            if (!rest.isEmpty() && download->m_file.write(rest) != rest.size()) {
                download->m_error = fileError(download->m_file, QFileDevice::WriteError);
                download->m_file.close();
                download->m_file.remove();
                processFinishedJob(job);
                return;
            }
            if (!download->m_file.flush() || download->m_file.error() != QFileDevice::NoError) {
                download->m_error = fileError(download->m_file, QFileDevice::WriteError);
                download->m_file.close();
                download->m_file.remove();
                processFinishedJob(job);
                return;
            }
            download->m_file.close();
        } else {
            download->m_file.close();
            download->m_file.remove();
        }
    } else {
        return;
    }

    if (error != 0 && job->m_retryCount < MAX_RETRIES) {
        qWarning().noquote().nospace() << "FSJOB FAILED, RETRY #: " << job->m_retryCount;
        ++job->m_retryCount;
        m_jobs.prepend(job);
        return;
    }
    processFinishedJob(job);
}

void FSCommunicator::releaseSlot(quint8 type)
{
    if (type == FSJobType::Download)
        m_downloadSlots.release();
    else if (type == FSJobType::Upload)
        m_uploadSlots.release();
}

FSJobPtr FSCommunicator::jobOf(const QNetworkReply* reply)
{
    return reply->request().attribute(JOB_ATTRIBUTE).value<FSJobPtr>();
}

int FSCommunicator::typeOf(const QNetworkReply* reply)
{
    const QVariant type = reply->request().attribute(TYPE_ATTRIBUTE);
    return type.isValid() ? type.toInt() : -1;
}

} // namespace service_refactor
