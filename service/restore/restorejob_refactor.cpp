#include "restore/restorejob_refactor.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "berequestcreator.h"
#include "besessionmanager.h"
#include "communication/fscommunicator.h"
#include "communication/fsdownloadjob_refactor.h"
#include "rdiff/rdiffmanager_refactor.h"
#include "rdiff/rdiffpatchjob_refactor.h"
#include "servicetempdir.h"
#include "utils/jsonprocessor.h"
#include "utils/utils.h"

namespace service_refactor {

const QString DELTA_NAME_TEMP = QStringLiteral("%1%2%3%4_delta");
const QString TEMP_FILE_NAME_TEMP = QStringLiteral("%1.tmp");

QString RestoreJob::s_deviceId;

namespace {
bool pathTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// rename(2): replaces in one step, never copies.
bool renameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
} // namespace

QString genTempFileName(const QString& fileName)
{
    return QDir::toNativeSeparators(TEMP_FILE_NAME_TEMP.arg(fileName));
}

QString genDeltaFileName(const QString& name, int index)
{
    // The private work folder, not the shared one: a link planted under a predictable name
    // there would redirect the download.
    const QString dir = ServiceTempDir::serviceTempDir();
    if (dir.isEmpty())
        return QString();
    const QByteArray digest = QCryptographicHash::hash(name.toLocal8Bit(), QCryptographicHash::Md5).toHex();
    return DELTA_NAME_TEMP.arg(dir, QString(QDir::separator()), QString::fromLatin1(digest), QString::number(index));
}

RestoreJob::RestoreJob(const RestoreJobServices& services, quint8 action, quint32 snapshotDate,
                       const QString& remoteFileName, const QString& fileName)
    : m_action(action),
      m_snapshotDate(snapshotDate),
      m_remoteFileName(remoteFileName),
      m_fileName(fileName),
      m_services(services)
{
    m_tempFileName = genTempFileName(fileName);
    // A file of the user's may carry that name; never write over it.
    if (pathTaken(m_tempFileName))
        m_tempFileName = Utils::genUniqueFileName(m_tempFileName);
    if (pathTaken(m_fileName)) {
        m_backupFileName = Utils::genUniqueFileName(m_fileName);
        if (m_backupFileName.isEmpty() || !QFile::rename(m_fileName, m_backupFileName)) {
            // The earlier file still stands where the result would go: the first step fails.
            m_backupFileName.clear();
            m_moveAsideFailed = true;
        }
    }
}

RestoreJob::~RestoreJob() = default;

qint64 RestoreJob::currentTime() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool RestoreJob::placeFile(const QString& from, const QString& to)
{
    return renameOver(from, to);
}

QVariant RestoreJob::takeData(RestoreVersion& version, quint8 key)
{
    return version.data.take(key);
}

void RestoreJob::update()
{
    if (m_finished)
        return;
    if (m_moveAsideFailed) {
        qWarning() << "Placing restored file failed:" << m_fileName;
        finishJob(PlacingFailed);
        return;
    }
    const qint64 now = currentTime();
    bool needUrls = m_versions.isEmpty();
    const QList<quint32> indexes = m_versions.keys();
    for (quint32 index : indexes) {
        auto it = m_versions.find(index);
        if (it == m_versions.end())
            continue;
        switch (it->state) {
        case RestoreVersion::NeedsUrl:
            needUrls = true;
            break;
        case RestoreVersion::ReadyToPatch:
            startPatch(index);
            break;
        case RestoreVersion::ReadyToDownload:
            if (m_urlsExpireAt >= now) {
                startDownload(index);
            } else {
                it->state = RestoreVersion::NeedsUrl;
                needUrls = true;
            }
            break;
        default:
            break;
        }
        if (m_finished)
            return;
    }
    if (needUrls && m_urlsExpireAt < now)
        refreshUrls();
}

void RestoreJob::refreshUrls()
{
    if (m_urlsRequested)
        return;
    m_urlsRequested = true;
    const BERequestPtr request = BERequestCreator::backupDownloadFileRequest(s_deviceId, m_remoteFileName, m_snapshotDate);
    connect(request.data(), &BERequest::finished, this, &RestoreJob::onGetUrlsFinished, Qt::QueuedConnection);
    m_services.sessionManager->send(request);
}

void RestoreJob::onGetUrlsFinished(BERequestPtr request)
{
    m_urlsRequested = false;
    m_urlsExpireAt = currentTime() + URLS_VALID_MS;
    if (m_finished)
        return;
    if (request->error != 0 || request->statusCode != 200) {
        qWarning().noquote() << "Backup download file error:" << Utils::loggableBody(request->response) << ", http status:" << request->statusCode
                   << ", code:" << request->error;
        finishJob(UrlRequestFailed);
        return;
    }
    const QVariant parsed = JsonProcessor::parseData(request->response);
    const QVariantList list = parsed.type() == QVariant::List ? parsed.toList() : QVariantList();
    if (list.isEmpty()) {
        qWarning() << "Received empty list of urls for a job";
        finishJob(EmptyUrlList);
        return;
    }
    const bool firstReply = m_versions.isEmpty();
    for (int i = 0; i < list.size(); ++i) {
        const quint32 index = quint32(i);
        if (!firstReply && !m_versions.contains(index))
            continue;
        RestoreVersion& version = m_versions[index];
        if (version.state != RestoreVersion::NeedsUrl)
            continue;
        const QVariant& element = list.at(i);
        QString url;
        QVariantMap headers;
        if (element.type() == QVariant::String) {
            url = element.toString();
        } else if (element.type() == QVariant::Map) {
            const QVariantMap object = element.toMap();
            url = object.value(QStringLiteral("url")).toString();
            const QVariantMap given = object.value(QStringLiteral("headers")).toMap();
            for (auto h = given.cbegin(); h != given.cend(); ++h) {
                const QStringList texts = h.value().toStringList();
                if (!texts.isEmpty())
                    headers.insert(h.key(), texts.join(QLatin1Char(',')));
            }
        } else {
            qWarning() << "Unexpected json format!";
            finishJob(UnexpectedJson);
            return;
        }
        version.data.insert(RestoreVersion::Url, url);
        version.data.insert(RestoreVersion::Headers, headers);
        if (!version.data.contains(RestoreVersion::Target))
            version.data.insert(RestoreVersion::Target, index == 0 ? m_tempFileName : genDeltaFileName(url, int(index)));
        version.state = RestoreVersion::ReadyToDownload;
    }
    update();
}

void RestoreJob::startDownload(quint32 index)
{
    auto it = m_versions.find(index);
    if (it == m_versions.end()) {
        qWarning() << "Start download failed for version index:" << index;
        finishJob(StartDownloadFailed);
        return;
    }
    if (!m_services.storage->hasFreeDownloadSlot())
        return;
    const QString url = takeData(*it, RestoreVersion::Url).toString();
    const QVariantMap headers = takeData(*it, RestoreVersion::Headers).toMap();
    const QString target = takeData(*it, RestoreVersion::Target).toString();
    const int sep = target.lastIndexOf(QDir::separator());
    if (sep > 0) {
        const QString folder = target.left(sep);
        if (!QFileInfo::exists(folder))
            QDir().mkpath(folder);
    }
    auto* download = new FSDownloadJob(target);
    const FSJobPtr job(download);
    job->m_userData.insert(0, index);
    job->m_url = url;
    job->setHeaders(headers);
    connect(download, &FSJob::finished, this, &RestoreJob::onDownloadFinished, Qt::QueuedConnection);
    connect(download, &FSDownloadJob::downloaded, this, &RestoreJob::onDownloaded, Qt::QueuedConnection);
    m_services.storage->addJob(job);
    it->state = RestoreVersion::Downloading;
}

void RestoreJob::onDownloadFinished(FSJobPtr job)
{
    if (m_finished)
        return;
    const quint32 index = job->m_userData.value(0).toUInt();
    if (job->m_error != 0 || job->m_statusCode != 200) {
        qWarning() << "Download error for version with index:" << index;
        finishJob(DownloadFailed);
        return;
    }
    auto it = m_versions.find(index);
    if (it == m_versions.end()) {
        qWarning() << "Downloaded non existing version with index:" << index;
        finishJob(DownloadedUnknownVersion);
        return;
    }
    if (index == 0)
        m_versions.erase(it);
    if (m_versions.isEmpty()) {
        complete();
        return;
    }
    if (index != 0) {
        it->data.insert(RestoreVersion::PatchBase, m_tempFileName);
        it->data.insert(RestoreVersion::PatchDelta, job->m_filePath);
        it->data.insert(RestoreVersion::PatchOutput, m_fileName);
        it->state = RestoreVersion::Downloaded;
    }
    // Deltas that came early wait until every version before them is on disk.
    for (RestoreVersion& version : m_versions) {
        if (version.state == RestoreVersion::ReadyToPatch || version.state == RestoreVersion::Patching)
            continue;
        if (version.state != RestoreVersion::Downloaded)
            break;
        version.state = RestoreVersion::ReadyToPatch;
    }
    update();
}

void RestoreJob::startPatch(quint32 index)
{
    auto it = m_versions.find(index);
    if (it == m_versions.end()) {
        qWarning() << "Start patch failed for version index:" << index;
        finishJob(StartPatchFailed);
        return;
    }
    auto* patch = new RdiffPatchJob;
    const RdiffJobPtr job(patch);
    patch->m_userData.insert(0, index);
    patch->m_fileName = takeData(*it, RestoreVersion::PatchBase).toString();
    patch->m_deltaFileName = takeData(*it, RestoreVersion::PatchDelta).toString();
    patch->m_outputFileName = takeData(*it, RestoreVersion::PatchOutput).toString();
    connect(patch, &RdiffJob::finished, this, &RestoreJob::onPatchFinished, Qt::QueuedConnection);
    m_services.rdiff->addJob(job);
    it->state = RestoreVersion::Patching;
}

void RestoreJob::onPatchFinished(RdiffJobPtr job)
{
    if (m_finished)
        return;
    const quint32 index = job->m_userData.value(0).toUInt();
    if (job->m_error != 0) {
        // Only our partial output can stand there: an earlier file was moved aside.
        if (pathTaken(m_fileName))
            QFile::remove(m_fileName);
        qWarning() << "Patch failed for version index:" << index;
        finishJob(PatchFailed);
        return;
    }
    auto it = m_versions.find(index);
    if (it == m_versions.end()) {
        qWarning() << "Patched non existing version with index:" << index;
        finishJob(DownloadFailed);
        return;
    }
    m_versions.erase(it);
    const QString delta = static_cast<RdiffPatchJob*>(job.data())->m_deltaFileName;
    if (!delta.isEmpty() && QFileInfo::exists(delta))
        QFile::remove(delta);
    if (m_versions.isEmpty())
        complete();
}

void RestoreJob::onDownloaded(FSJobPtr, int byteCount)
{
    emit downloaded(byteCount);
}

void RestoreJob::complete()
{
    // The result goes in place first; an earlier file is given up only once that worked.
    if (!placeFile(m_tempFileName, m_fileName)) {
        qWarning() << "Placing restored file failed:" << m_fileName;
        finishJob(PlacingFailed);
        return;
    }
    if (m_action == 1 && !m_backupFileName.isEmpty() && pathTaken(m_backupFileName))
        QFile::remove(m_backupFileName);
    finishJob(Success);
}

void RestoreJob::finishJob(quint32 result)
{
    if (m_finished)
        return;
    if (result != Success && !m_backupFileName.isEmpty() && pathTaken(m_backupFileName)) {
        if (!renameOver(m_backupFileName, m_fileName))
            qWarning() << "Earlier file could not be put back:" << m_backupFileName;
    }
    m_result = result;
    m_finished = true;
    emit finished();
}

} // namespace service_refactor
