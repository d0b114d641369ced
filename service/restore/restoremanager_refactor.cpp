#include "restore/restoremanager_refactor.h"

#include <QDebug>
#include <QDir>
#include <QRegularExpression>
#include <QTimer>

#include "ipc/ipcrecordkeys.h"
#include "utils/utils.h"

namespace service_refactor {

// ---- companion

void RestoreManagerSync::startRestore(const QString& location, const QString& deviceId, const QString& deviceName,
                                      qint64 jobId, const RestoreFileDataList& files, bool preserveFileStruct)
{
    m_manager->startRestoreSync(location, deviceId, deviceName, jobId, files, preserveFileStruct);
}

// ---- public calls

RestoreManager::RestoreManager(const RestoreJobServices& services, TagManager::VolumeSource volumes)
    : m_services(services), m_tagManager(volumes ? TagManager(std::move(volumes)) : TagManager())
{
    qRegisterMetaType<RestoreFileDataList>("RestoreFileDataList");
}

RestoreManager::~RestoreManager()
{
    shutDown();
}

void RestoreManager::startRestore(const QString& location, const QString& deviceId, const QString& deviceName,
                                  qint64 jobId, const QVector<RestoreFileData>& files, bool preserveFileStruct)
{
    if (const auto sync = m_sync.get())
        QMetaObject::invokeMethod(sync.data(), "startRestore", Qt::QueuedConnection, Q_ARG(const QString&, location),
                                  Q_ARG(const QString&, deviceId), Q_ARG(const QString&, deviceName),
                                  Q_ARG(qint64, jobId), Q_ARG(const RestoreFileDataList&, files),
                                  Q_ARG(bool, preserveFileStruct));
}

void RestoreManager::setLocation(const QString& location, bool preserveFileStruct)
{
    m_preserveFileStruct = preserveFileStruct;
    m_location = location;
    if (!m_location.isEmpty() && !m_location.endsWith(QDir::separator()))
        m_location.append(QDir::separator());
}

QString RestoreManager::getAbsFileName(const QString& path, const QSet<QString>& takenNames) const
{
    // Record paths come from the peer: nothing may climb out of where it belongs.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    if (path.split(separators).contains(QStringLiteral("..")))
        return QString();
    if (!m_location.isEmpty() && !QDir::isAbsolutePath(m_location))
        return QString();
    const QString folder = QDir::cleanPath(m_location);
    auto insideFolder = [&folder](const QString& destination) {
        return QDir::cleanPath(destination).startsWith(folder + QLatin1Char('/'));
    };

    if (m_preserveFileStruct) {
        if (m_location.isEmpty()) {
            QString expanded = path;
            m_tagManager.expandToPath(expanded);
            expanded = QDir::toNativeSeparators(expanded);
            // A path whose tag names no place here would land relative to the working folder
            // (a leading ':' would even pass for a resource path).
            return expanded.startsWith(QLatin1Char('/')) ? expanded : QString();
        }
        QString relative = QDir::toNativeSeparators(path);
        relative.remove(QLatin1Char(':'));
        const QString destination = m_location + relative;
        return insideFolder(destination) ? destination : QString();
    }

    if (m_location.isEmpty())
        return QString();
    const QString name = Utils::getItemName(path);
    if (name.isEmpty())
        return QString();
    QString chosen = name;
    for (int n = 1; takenNames.contains(m_location + chosen); ++n)
        chosen = Utils::genNumberedFileName(name, n);
    const QString destination = m_location + chosen;
    return insideFolder(destination) ? destination : QString();
}

// ---- thread

void RestoreManager::run()
{
    m_sync.create(this);
    m_updateTimer = new QTimer;
    m_updateTimer->setInterval(UPDATE_INTERVAL_MS);
    connect(m_updateTimer, &QTimer::timeout, this, &RestoreManager::onUpdateTimeout, Qt::DirectConnection);
    m_progressTimer = new QTimer;
    m_progressTimer->setInterval(PROGRESS_INTERVAL_MS);
    connect(m_progressTimer, &QTimer::timeout, this, &RestoreManager::onProgressUpdateTimeout, Qt::DirectConnection);

    runEventLoop();

    stopWorking();
    delete m_updateTimer;
    m_updateTimer = nullptr;
    delete m_progressTimer;
    m_progressTimer = nullptr;
    m_sync.release();
}

void RestoreManager::startRestoreSync(const QString& location, const QString& deviceId, const QString&, qint64,
                                      const RestoreFileDataList& files, bool preserveFileStruct)
{
    if (!m_files.isEmpty() || !m_jobs.isEmpty())
        return;
    RestoreJob::s_deviceId = deviceId;
    setLocation(location, preserveFileStruct);
    m_files = files;
    for (RestoreFileData& record : m_files) {
        // Summed in 64 bits: a few files of some GiB each overflow 32.
        m_totalSize += quint64(qMax<qint64>(0, record.value(RestoreFileDataField::Size).toLongLong()));
        record.remove(RestoreFileDataField::Size);
    }
    startWorking();
}

void RestoreManager::startWorking()
{
    if (m_updateTimer->isActive())
        return;
    m_updateTimer->start();
    m_progressTimer->start();
    m_working = true;
}

void RestoreManager::stopWorking()
{
    if (m_updateTimer)
        m_updateTimer->stop();
    if (m_progressTimer)
        m_progressTimer->stop();
    m_working = false;
}

void RestoreManager::onUpdateTimeout()
{
    // Passes queued by jobs that ended may arrive after the end of the restore.
    if (!m_working)
        return;
    const QList<QSharedPointer<RestoreJob>> jobs = m_jobs;
    for (const QSharedPointer<RestoreJob>& job : jobs) {
        job->update();
        if (!job->m_finished)
            continue;
        if (job->m_result != RestoreJob::Success)
            qWarning() << "Restore job failed:" << job->m_result;
        m_jobs.removeOne(job);
    }
    if (m_jobs.isEmpty() && m_files.isEmpty()) {
        qWarning() << "Restore is complete!";
        stopWorking();
        return;
    }
    if (!m_files.isEmpty() && m_jobs.size() <= MAX_JOBS)
        m_jobs += prepareJobs(quint32(MAX_JOBS - m_jobs.size()));
}

QSharedPointer<RestoreJob> RestoreManager::createJob(quint8 action, quint32 snapshotDate, const QString& path,
                                                     const QString& destination)
{
    return QSharedPointer<RestoreJob>::create(m_services, action, snapshotDate, path, destination);
}

QList<QSharedPointer<RestoreJob>> RestoreManager::prepareJobs(quint32 count)
{
    QList<QSharedPointer<RestoreJob>> prepared;
    QSet<QString> taken;
    const auto sync = m_sync.get();
    while (count > 0 && !m_files.isEmpty()) {
        const RestoreFileData record = m_files.takeFirst();
        const QString path = record.value(RestoreFileDataField::FilePath).toString();
        const QString destination = getAbsFileName(path, taken);
        if (destination.isEmpty()) {
            qWarning() << "Restore job failed:" << quint32(RestoreJob::UnsafePath) << "refused path" << path;
            continue;
        }
        taken.insert(destination);
        const QSharedPointer<RestoreJob> job =
            createJob(quint8(record.value(RestoreFileDataField::Action).toUInt()),
                      record.value(RestoreFileDataField::SnapshotDate).toUInt(), path, destination);
        // Queued: a pass never starts inside another pass or inside a job's own slot.
        connect(job.data(), &RestoreJob::finished, sync.data(), [this] { onUpdateTimeout(); }, Qt::QueuedConnection);
        connect(job.data(), &RestoreJob::downloaded, sync.data(), [this](int bytes) { onDownloaded(bytes); });
        prepared.append(job);
        --count;
    }
    return prepared;
}

void RestoreManager::onDownloaded(int downloaded)
{
    m_downloadedSinceTick += quint64(qMax(0, downloaded));
    m_downloadedTotal += quint64(qMax(0, downloaded));
}

void RestoreManager::onProgressUpdateTimeout()
{
    if (m_totalSize == 0)
        return;
    const double progress = double(m_downloadedTotal) / double(m_totalSize) * 100.0;
    const double before = m_progress;
    m_progress = progress;
    if (progress != before) {
        qWarning() << "Progress:" << progress;
        const double perSecond = double(m_downloadedSinceTick) * 1000.0 / PROGRESS_INTERVAL_MS / 1024.0 / 1024.0;
        qWarning() << "MBytes / Sec:" << QString::number(perSecond, 'g', 6);
        qWarning() << "Files Left:" << (m_jobs.size() + m_files.size());
    }
    m_downloadedSinceTick = 0;
}

} // namespace service_refactor
