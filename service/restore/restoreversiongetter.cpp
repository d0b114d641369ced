#include "restore/restoreversiongetter.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QScopeGuard>

#include <unistd.h>

#include "communication/backendreplyreader.h"
#include "filestorage/fsdownloadjob.h"
#include "restore/restorefilemaker.h"
#include "restore/restorefileplacer.h"
#include "restore/restoremanagerworker.h"
#include "restore/restoreresultcode.h"
#include "servicetempdir.h"
#include "utils/utils.h"

namespace {

const QString DELTA_NAME_TMPL = QStringLiteral("%1%2%3%4_delta");
constexpr quint32 HTTP_OK = 200;

} // namespace

RestoreVersionGetter::RestoreVersionGetter(RestoreManagerWorker* worker, RestoreTargetFolders* folders)
    : QObject(nullptr)
    , m_backend(worker->services().backendCommunicator)
    , m_storage(worker->services().fileStorage)
    , m_worker(worker)
    , m_folders(folders)
{
    qRegisterMetaType<FileStorageJobData>("FileStorageJobData");
    qRegisterMetaType<FSJob*>("FSJob*");
    // Looked up once: each file of a restore calls both.
    if (m_backend) {
        const QMetaObject* meta = m_backend->metaObject();
        m_askPartList = meta->method(meta->indexOfMethod("backupDownloadFile(QString,QString,uint)"));
    }
    if (m_storage) {
        const QMetaObject* meta = m_storage->metaObject();
        m_addDownload = meta->method(meta->indexOfMethod("addJob(FSJob*)"));
    }
    if (m_backend)
        connect(m_backend, SIGNAL(backupDownloadFileResponse(uint, QByteArray)), this,
                SLOT(onBackupDownloadFileResponse(uint, QByteArray)), Qt::QueuedConnection);
    if (m_storage) {
        connect(m_storage, SIGNAL(dataDownloaded(quint64)), this, SIGNAL(jobDataDownloaded(quint64)),
                Qt::QueuedConnection);
        connect(m_storage, SIGNAL(jobFinished(FileStorageJobData)), this,
                SLOT(onFileStorageJobFinished(FileStorageJobData)), Qt::QueuedConnection);
    }
}

RestoreVersionGetter::~RestoreVersionGetter()
{
    // Answers still due would reach the next restore's getter, which would take the first of
    // them for its own first file.
    if (m_backend && !m_waitingJobs.isEmpty())
        QMetaObject::invokeMethod(m_backend, "dropPartListAnswers", Qt::DirectConnection);
    const QList<RestoreJob*> made = m_madeFiles.keys();
    for (RestoreJob* job : made)
        dropMadeFile(job);
}

void RestoreVersionGetter::addJob(RestoreJob* job)
{
    // By its id, not by walking the list: a restore hands in every one of its files here.
    if (!job || m_downloadIds.contains(job))
        return;
    m_jobs.append(job);
    const QString serial = QString::number(++m_serial);
    const QString id = serial + QLatin1Char(':') + job->fileName;
    m_downloadIds.insert(job, {id, serial});
    m_jobsById.insert(id, job);
}

void RestoreVersionGetter::reserve(int jobs)
{
    m_jobs.reserve(jobs);
    m_downloadIds.reserve(jobs);
    m_jobsById.reserve(jobs);
}

void RestoreVersionGetter::update()
{
    askAhead();
    makeFilesAhead();
}

QString RestoreVersionGetter::baseNameOf(RestoreJob* job) const
{
    // Target, then the job's serial: two jobs restoring to one target never share a download.
    // Made once per job: it is asked for when the file is made ahead and when its answer comes.
    const auto made = m_madeFiles.constFind(job);
    if (made != m_madeFiles.cend())
        return made.value().name;
    return RestoreFileMaker::downloadName(job->targetFileName, m_downloadIds.value(job).serial);
}

void RestoreVersionGetter::makeFilesAhead()
{
    while (!m_toMake.isEmpty()) {
        RestoreJob* job = m_toMake.takeFirst();
        if (!m_downloadIds.contains(job) || m_madeFiles.contains(job))
            continue;
        const QString name = baseNameOf(job);
        m_madeFiles.insert(job, {RestoreFilePlacer::createDownloadFile(job, name, m_folders), name});
    }
}

void RestoreVersionGetter::dropMadeFile(RestoreJob* job)
{
    m_toMake.removeAll(job);
    const auto it = m_madeFiles.find(job);
    if (it == m_madeFiles.end())
        return;
    const MadeFile made = it.value();
    m_madeFiles.erase(it);
    if (made.fd < 0)
        return;
    ::close(made.fd);
    QFile::remove(made.name);
}

void RestoreVersionGetter::askAhead()
{
    if (!m_backend)
        return;
    while (m_waitingJobs.size() < PART_LISTS_AHEAD && m_inFlight.size() + m_waitingJobs.size() < MAX_DOWNLOADS) {
        RestoreJob* next = nullptr;
        for (RestoreJob* job : qAsConst(m_jobs)) {
            if (m_waitingJobs.contains(job))
                continue;
            bool needsRequest = job->versions.isEmpty();
            for (const RestoreFileVersion& v : qAsConst(job->versions))
                needsRequest = needsRequest || !v.isDownloading;
            if (needsRequest) {
                next = job;
                break;
            }
        }
        if (!next)
            return;
        m_waitingJobs.append(next);
        if (m_folders && next->versions.isEmpty() && !m_madeFiles.contains(next))
            m_toMake.append(next);
        // Straight into the communicator, which queues it to its own thread: one hand-over less
        // on the way of every request.
        m_askPartList.invoke(m_backend, Qt::DirectConnection, Q_ARG(QString, m_worker->snapshotData().deviceId),
                             Q_ARG(QString, next->fileName), Q_ARG(uint, next->snapshotDate));
    }
}

void RestoreVersionGetter::onBackupDownloadFileResponse(uint errorCode, QByteArray response)
{
    // The next part-list request goes out as this reply is handled, not on the next tick.
    const auto next = qScopeGuard([this] { update(); });
    RestoreJob* job = m_waitingJobs.isEmpty() ? nullptr : m_waitingJobs.takeFirst();
    if (!job) {
        qWarning() << "Got response for non existing restore job!";
        return;
    }
    if (errorCode != 0) {
        qWarning().noquote() << QStringLiteral("Backup download file error: %1, code: %2").arg(Utils::loggableBody(response)).arg(errorCode);
        failJob(job, errorCode, true);
        return;
    }
    if (!readVersions(job, response)) {
        failJob(job, RestoreResultCode::BadPartList, true);
        return;
    }
    // This job's downloads count as in flight from here on, so the next request may be handed
    // over before they are: the requests follow each other with nothing in between.
    const QList<int> claimed = claimDownloads(job);
    askAhead();
    handOverDownloads(job, claimed);
}

bool RestoreVersionGetter::readVersions(RestoreJob* job, const QByteArray& response)
{
    QList<BackendReplyReader::DownloadPart> parts;
    switch (BackendReplyReader::downloadParts(response, parts)) {
    case BackendReplyReader::PartList::Read: break;
    case BackendReplyReader::PartList::Empty:
        qWarning() << "Retrieved an empty list of urls for a job...";
        return false;
    case BackendReplyReader::PartList::BadForm:
        qWarning() << "Unexpected json format!";
        return false;
    }
    for (int i = 0; i < parts.size(); ++i) {
        const QString& url = parts.at(i).url;
        const QMap<QString, QVariant>& headers = parts.at(i).headers;
        if (i < job->versions.size()) {
            RestoreFileVersion& version = job->versions[i];
            // A fresh address comes with its own headers (a storage key, say); the old ones may not fit it.
            if (!version.isDownloading && !version.isDownloaded) {
                version.url = url;
                version.headers = headers;
            }
            continue;
        }
        const QString downloadId = m_downloadIds.value(job).id;
        if (i == 0) {
            job->versions.append(RestoreFileVersion(url, baseNameOf(job), true, headers));
            continue;
        }
        // Delta names are predictable, so they go to the service's private folder only. The job's
        // id is hashed in: two jobs may be handed the same address.
        const QString tempDir = ServiceTempDir::serviceTempDir();
        if (tempDir.isEmpty())
            return false;
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash((downloadId + QLatin1Char('\n') + url).toUtf8(), QCryptographicHash::Md5).toHex());
        job->versions.append(RestoreFileVersion(url, DELTA_NAME_TMPL.arg(tempDir, QDir::separator(), digest).arg(i),
                                                false, headers));
    }
    return true;
}

QList<int> RestoreVersionGetter::claimDownloads(RestoreJob* job)
{
    const QString downloadId = m_downloadIds.value(job).id;
    QList<int> claimed;
    // The slots of the answers still due stay free for them.
    for (int i = 0; i < job->versions.size() && m_inFlight.size() + m_waitingJobs.size() < MAX_DOWNLOADS; ++i) {
        RestoreFileVersion& version = job->versions[i];
        if (version.isDownloading || version.isDownloaded)
            continue;
        version.isDownloading = true;
        m_inFlight.insert(downloadId, version.deltaName);
        claimed.append(i);
    }
    return claimed;
}

void RestoreVersionGetter::handOverDownloads(RestoreJob* job, const QList<int>& claimed)
{
    const QString downloadId = m_downloadIds.value(job).id;
    for (int n = 0; n < claimed.size(); ++n) {
        const RestoreFileVersion& version = job->versions.at(claimed.at(n));
        auto* download = new FSDownloadJob(FSJobType::FileDownload, downloadId);
        download->url = version.url;
        download->setHeaders(version.headers);
        download->fileName = version.deltaName;
        download->wantSha256 = job->versions.size() == 1 && job->size <= DIGEST_WHILE_DOWNLOADING_BYTES;
        quint32 refused = 0;
        if (version.isBase && m_folders) {
            // Made here rather than on the transfers' thread, which carries every request of the
            // restore, and mostly while its part list was asked for; its folder was made when the
            // restore began.
            download->fd = m_madeFiles.contains(job) ? m_madeFiles.take(job).fd
                                                     : RestoreFilePlacer::createDownloadFile(job, version.deltaName, m_folders);
            if (download->fd < 0)
                refused = RestoreResultCode::BadTarget;
        } else {
            const QString folder = QFileInfo(version.deltaName).absolutePath();
            if (!QDir(folder).exists())
                QDir().mkpath(folder);
        }
        FSJob* handed = download;
        if (refused == 0 && !m_addDownload.invoke(m_storage, Qt::DirectConnection, Q_ARG(FSJob*, handed))) {
            qCritical() << "Storage transfer refused a restore download";
            refused = RestoreResultCode::BadPartList;
        }
        if (refused != 0) {
            if (download->fd >= 0) {
                download->closeFile();
                QFile::remove(version.deltaName);
            }
            delete download;
            // What was not handed over is not in flight.
            for (int rest = n; rest < claimed.size(); ++rest)
                m_inFlight.remove(downloadId, job->versions.at(claimed.at(rest)).deltaName);
            failJob(job, refused, false);
            return;
        }
    }
}

void RestoreVersionGetter::onFileStorageJobFinished(FileStorageJobData jobData)
{
    // Counted as a dataDownloaded notice would have been, before the end it comes with.
    const auto bytes = jobData.constFind(FileStorageJobDataField::DownloadedBytes);
    if (bytes != jobData.cend())
        emit jobDataDownloaded(bytes.value().toULongLong());
    if (jobData.isEmpty() || jobData.value(FileStorageJobDataField::Type).toInt() != FSJobType::FileDownload)
        return;
    const QString id = jobData.value(FileStorageJobDataField::Id).toString();
    const QString fileName = jobData.value(FileStorageJobDataField::FileName).toString();
    // Only our own downloads count: one of an earlier restore may end after it.
    if (!m_inFlight.remove(id, fileName))
        return;
    RestoreJob* job = m_jobsById.value(id, nullptr);
    if (!job) {
        update();
        // Its job failed already and its traces were removed; this part must not stay behind.
        if (QFileInfo::exists(fileName) && !QFile::remove(fileName))
            qWarning() << "Could not remove a part of a failed restore:" << fileName;
        return;
    }
    quint32 error = jobData.value(FileStorageJobDataField::ErrorCode).toUInt();
    const quint32 status = jobData.value(FileStorageJobDataField::StatusCode).toUInt();
    // A reply other than 200 leaves no file even when the transfer itself went well.
    if (error == 0 && status != HTTP_OK)
        error = status;
    if (error != 0) {
        failJob(job, error, false);
        return;
    }
    bool allDownloaded = true;
    const QVariant sha256 = jobData.value(FileStorageJobDataField::Sha256);
    for (RestoreFileVersion& version : job->versions) {
        if (version.deltaName == fileName) {
            version.isDownloaded = true;
            if (sha256.isValid()) {
                version.downloadedSha256 = sha256.toString();
                version.downloadedSize = qint64(jobData.value(FileStorageJobDataField::WrittenSize).toULongLong());
            }
        }
        allDownloaded = allDownloaded && version.isDownloaded;
    }
    if (allDownloaded)
        removeJob(job);
    // A download slot is free: the next request goes out before the file is put in place, which
    // the receiver of jobProcessed does at once.
    askAhead();
    if (allDownloaded)
        emit jobProcessed(job);
    makeFilesAhead();
}

void RestoreVersionGetter::failJob(RestoreJob* job, quint32 error, bool countSize)
{
    job->error = error;
    removeJob(job);
    // Its slots are free before the file's end is handled (see onFileStorageJobFinished).
    askAhead();
    if (countSize)
        emit jobDataDownloaded(job->size);
    emit jobProcessed(job);
    makeFilesAhead();
}

void RestoreVersionGetter::removeJob(RestoreJob* job)
{
    // A base file made ahead and not handed over goes with its job.
    dropMadeFile(job);
    m_jobs.removeOne(job);
    m_jobsById.remove(m_downloadIds.take(job).id);
    for (RestoreJob*& waiting : m_waitingJobs) {
        if (waiting == job)
            waiting = nullptr;
    }
}
