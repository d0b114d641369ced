#include "ipc/ipccommunicator.h"

#include <QDebug>

#include "orvjobs/jobdata.h"
#include "threading/orvworkerthread.h"

IpcCommunicator::IpcCommunicator(QObject* parent, int reconnectIntervalMs, unsigned long stopTimeoutMs)
    : QObject(parent),
      m_worker(new IpcCommunicatorWorker(reconnectIntervalMs)),
      m_thread(new OrvWorkerThread),
      m_stopTimeoutMs(stopTimeoutMs)
{
    registerIpcMetaTypes();
    registerJobDataMetaTypes();

    m_thread->attach(m_worker, SLOT(onThreadStart()), SLOT(onThreadFinish()));
    QObject::connect(m_worker, &IpcCommunicatorWorker::connected, this, &IpcCommunicator::connected, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::disconnected, this, &IpcCommunicator::disconnected, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::error, this, &IpcCommunicator::error, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::loginResult, this, &IpcCommunicator::loginResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::signUpResult, this, &IpcCommunicator::signUpResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::changePasswordResult, this, &IpcCommunicator::changePasswordResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::logoutResult, this, &IpcCommunicator::logoutResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::userDevicesResult, this, &IpcCommunicator::userDevicesResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::userSpaceResult, this, &IpcCommunicator::userSpaceResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::registerDeviceResult, this, &IpcCommunicator::registerDeviceResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupGetSnapshotDatesResult, this, &IpcCommunicator::backupGetSnapshotDatesResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupAddShortcutsResult, this, &IpcCommunicator::backupAddShortcutsResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupGetShortcutsResult, this, &IpcCommunicator::backupGetShortcutsResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupDirStructResult, this, &IpcCommunicator::backupDirStructResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupGetFilesResult, this, &IpcCommunicator::backupGetFilesResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupFileVersionsResult, this, &IpcCommunicator::backupFileVersionsResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::searchInBackupAndDriveResult, this, &IpcCommunicator::searchInBackupAndDriveResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupSnapshotCompleteResult, this, &IpcCommunicator::backupSnapshotCompleteResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::fileGroupsExtensionsResult, this, &IpcCommunicator::fileGroupsExtensionsResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::deleteDirectoryResult, this, &IpcCommunicator::deleteDirectoryResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::deleteBatchOfFilesResult, this, &IpcCommunicator::deleteBatchOfFilesResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::driveNotifications, this, &IpcCommunicator::driveNotifications, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::driveCurrentState, this, &IpcCommunicator::driveCurrentState, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupIndexingStarted, this, &IpcCommunicator::backupIndexingStarted, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupInProgress, this, &IpcCommunicator::backupInProgress, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupUploadProgress, this, &IpcCommunicator::backupUploadProgress, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backupCompleted, this, &IpcCommunicator::backupCompleted, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::lastJobData, this, &IpcCommunicator::lastJobData, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::startUpdaterResult, this, &IpcCommunicator::startUpdaterResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::restoreInProgress, this, &IpcCommunicator::restoreInProgress, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::restoreProgress, this, &IpcCommunicator::restoreProgress, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::restoreCompleted, this, &IpcCommunicator::restoreCompleted, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::supportCreateTicketResult, this, &IpcCommunicator::supportCreateTicketResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::supportGetTicketProblemTypesResult, this, &IpcCommunicator::supportGetTicketProblemTypesResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::supportGetTicketsResult, this, &IpcCommunicator::supportGetTicketsResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::supportMarkAsReadResult, this, &IpcCommunicator::supportMarkAsReadResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::supportReplyToTicketResult, this, &IpcCommunicator::supportReplyToTicketResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::backendSettingsResult, this, &IpcCommunicator::backendSettingsResult, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::profileUpdate, this, &IpcCommunicator::profileUpdate, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::noConnection, this, &IpcCommunicator::noConnection, Qt::QueuedConnection);
    QObject::connect(m_worker, &IpcCommunicatorWorker::authenticationError, this, &IpcCommunicator::authenticationError, Qt::QueuedConnection);
    m_thread->start(QThread::InheritPriority);
}

IpcCommunicator::~IpcCommunicator()
{
    if (!m_thread->stopAndWait(m_stopTimeoutMs)) {
        // Destroying a worker or a thread that still runs would crash; leaving both is the lesser harm.
        qWarning() << "IPC: the IPC thread did not end within" << m_stopTimeoutMs << "ms; leaving it running";
        return;
    }
    delete m_worker;
    delete m_thread;
}

void IpcCommunicator::connect()
{
    QMetaObject::invokeMethod(m_worker, "connect", Qt::QueuedConnection);
}

void IpcCommunicator::disconnect()
{
    QMetaObject::invokeMethod(m_worker, "disconnect", Qt::QueuedConnection);
}

void IpcCommunicator::login(const QString& email, const QString& password)
{
    QMetaObject::invokeMethod(m_worker, "login", Qt::QueuedConnection,
                              Q_ARG(const QString&, email),
                              Q_ARG(const QString&, password));
}

void IpcCommunicator::login(const QString& authToken)
{
    QMetaObject::invokeMethod(m_worker, "login", Qt::QueuedConnection,
                              Q_ARG(const QString&, authToken));
}

void IpcCommunicator::signUp(const QString& email, const QString& password, const QString& locale)
{
    QMetaObject::invokeMethod(m_worker, "signUp", Qt::QueuedConnection,
                              Q_ARG(const QString&, email),
                              Q_ARG(const QString&, password),
                              Q_ARG(const QString&, locale));
}

void IpcCommunicator::logout()
{
    QMetaObject::invokeMethod(m_worker, "logout", Qt::QueuedConnection);
}

void IpcCommunicator::changePassword(const QString& oldPassword, const QString& newPassword)
{
    QMetaObject::invokeMethod(m_worker, "changePassword", Qt::QueuedConnection,
                              Q_ARG(const QString&, oldPassword),
                              Q_ARG(const QString&, newPassword));
}

void IpcCommunicator::getUserDevices()
{
    QMetaObject::invokeMethod(m_worker, "getUserDevices", Qt::QueuedConnection);
}

void IpcCommunicator::getUserSpace()
{
    QMetaObject::invokeMethod(m_worker, "getUserSpace", Qt::QueuedConnection);
}

void IpcCommunicator::registerDevice(const QString& deviceName)
{
    QMetaObject::invokeMethod(m_worker, "registerDevice", Qt::QueuedConnection,
                              Q_ARG(const QString&, deviceName));
}

void IpcCommunicator::backupGetSnapshotDates(const QString& deviceId, quint32 pageSize, const QString& token)
{
    QMetaObject::invokeMethod(m_worker, "backupGetSnapshotDates", Qt::QueuedConnection,
                              Q_ARG(const QString&, deviceId),
                              Q_ARG(quint32, pageSize),
                              Q_ARG(const QString&, token));
}

void IpcCommunicator::backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts)
{
    QMetaObject::invokeMethod(m_worker, "backupAddShortcuts", Qt::QueuedConnection,
                              Q_ARG(const QString&, deviceId),
                              Q_ARG(const BackupShortcutDataList&, shortcuts));
}

void IpcCommunicator::backupGetShortcuts(const QString& deviceId)
{
    QMetaObject::invokeMethod(m_worker, "backupGetShortcuts", Qt::QueuedConnection,
                              Q_ARG(const QString&, deviceId));
}

void IpcCommunicator::backupGetDirStruct(const QString& deviceId, quint32 snapshotDate, quint32 pageSize, const QString& token)
{
    QMetaObject::invokeMethod(m_worker, "backupGetDirStruct", Qt::QueuedConnection,
                              Q_ARG(const QString&, deviceId),
                              Q_ARG(quint32, snapshotDate),
                              Q_ARG(quint32, pageSize),
                              Q_ARG(const QString&, token));
}

void IpcCommunicator::backupGetFiles(const QString& deviceId, const QString& parentDir, quint32 snapshotDate, quint32 pageSize, const QString& token, int id)
{
    QMetaObject::invokeMethod(m_worker, "backupGetFiles", Qt::QueuedConnection,
                              Q_ARG(const QString&, deviceId),
                              Q_ARG(const QString&, parentDir),
                              Q_ARG(quint32, snapshotDate),
                              Q_ARG(quint32, pageSize),
                              Q_ARG(const QString&, token),
                              Q_ARG(int, id));
}

void IpcCommunicator::backupFileVersions(const QString& deviceId, const QString& absFileName, const QString& token, quint32 pageSize)
{
    QMetaObject::invokeMethod(m_worker, "backupFileVersions", Qt::QueuedConnection,
                              Q_ARG(const QString&, deviceId),
                              Q_ARG(const QString&, absFileName),
                              Q_ARG(const QString&, token),
                              Q_ARG(quint32, pageSize));
}

void IpcCommunicator::driveGetCurrentState()
{
    QMetaObject::invokeMethod(m_worker, "driveGetCurrentState", Qt::QueuedConnection);
}

void IpcCommunicator::backupStartSnapshot(BackupFileDataList fileList, qint64 jobId)
{
    QMetaObject::invokeMethod(m_worker, "backupStartSnapshot", Qt::QueuedConnection,
                              Q_ARG(BackupFileDataList, fileList),
                              Q_ARG(qint64, jobId));
}

void IpcCommunicator::backupCompleteSnapshot()
{
    QMetaObject::invokeMethod(m_worker, "backupCompleteSnapshot", Qt::QueuedConnection);
}

void IpcCommunicator::searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id)
{
    QMetaObject::invokeMethod(m_worker, "searchInBackupAndDrive", Qt::QueuedConnection,
                              Q_ARG(const SearchFileData&, searchFileData),
                              Q_ARG(qint64, id));
}

void IpcCommunicator::restoreStart(const QString& location, const QString& deviceId, const QString& deviceName, qint64 jobId, const RestoreFileDataList& files, bool preserveFileStruct)
{
    QMetaObject::invokeMethod(m_worker, "restoreStart", Qt::QueuedConnection,
                              Q_ARG(const QString&, location),
                              Q_ARG(const QString&, deviceId),
                              Q_ARG(const QString&, deviceName),
                              Q_ARG(qint64, jobId),
                              Q_ARG(const RestoreFileDataList&, files),
                              Q_ARG(bool, preserveFileStruct));
}

void IpcCommunicator::fileGroupsExtensions()
{
    QMetaObject::invokeMethod(m_worker, "fileGroupsExtensions", Qt::QueuedConnection);
}

void IpcCommunicator::proxySettings(const IOrvHttpProxy& proxy)
{
    QMetaObject::invokeMethod(m_worker, "proxySettings", Qt::QueuedConnection,
                              Q_ARG(const IOrvHttpProxy&, proxy));
}

void IpcCommunicator::resetProxySettings()
{
    QMetaObject::invokeMethod(m_worker, "resetProxySettings", Qt::QueuedConnection);
}

void IpcCommunicator::getLastJobData()
{
    QMetaObject::invokeMethod(m_worker, "getLastJobData", Qt::QueuedConnection);
}

void IpcCommunicator::deleteDirectory(const QString& dirPath, const QString& deviceId, quint32 snapshotDate, const QString& token)
{
    QMetaObject::invokeMethod(m_worker, "deleteDirectory", Qt::QueuedConnection,
                              Q_ARG(const QString&, dirPath),
                              Q_ARG(const QString&, deviceId),
                              Q_ARG(quint32, snapshotDate),
                              Q_ARG(const QString&, token));
}

void IpcCommunicator::deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles, const QString& deviceId, quint32 snapshotDate)
{
    QMetaObject::invokeMethod(m_worker, "deleteBatchOfFiles", Qt::QueuedConnection,
                              Q_ARG(const DeleteBatchOfFilesDataList&, listOfFiles),
                              Q_ARG(const QString&, deviceId),
                              Q_ARG(quint32, snapshotDate));
}

void IpcCommunicator::sendClientInfo(const QString& deviceId)
{
    QMetaObject::invokeMethod(m_worker, "sendClientInfo", Qt::QueuedConnection,
                              Q_ARG(const QString&, deviceId));
}

void IpcCommunicator::supportCreateTicket(quint32 problemTypeId, const QString& subject, const QString& message, const QString& status)
{
    QMetaObject::invokeMethod(m_worker, "supportCreateTicket", Qt::QueuedConnection,
                              Q_ARG(quint32, problemTypeId),
                              Q_ARG(const QString&, subject),
                              Q_ARG(const QString&, message),
                              Q_ARG(const QString&, status));
}

void IpcCommunicator::supportGetTicketProblemTypes()
{
    QMetaObject::invokeMethod(m_worker, "supportGetTicketProblemTypes", Qt::QueuedConnection);
}

void IpcCommunicator::supportGetTickets(quint32 date)
{
    QMetaObject::invokeMethod(m_worker, "supportGetTickets", Qt::QueuedConnection,
                              Q_ARG(quint32, date));
}

void IpcCommunicator::supportMarkAsRead(const QSet<qint32>& messageIds)
{
    QMetaObject::invokeMethod(m_worker, "supportMarkAsRead", Qt::QueuedConnection,
                              Q_ARG(const QSet<qint32>&, messageIds));
}

void IpcCommunicator::supportReplyToTicket(quint32 ticketId, const QString& subject, const QString& message)
{
    QMetaObject::invokeMethod(m_worker, "supportReplyToTicket", Qt::QueuedConnection,
                              Q_ARG(quint32, ticketId),
                              Q_ARG(const QString&, subject),
                              Q_ARG(const QString&, message));
}

void IpcCommunicator::backendSettings()
{
    QMetaObject::invokeMethod(m_worker, "backendSettings", Qt::QueuedConnection);
}

void IpcCommunicator::startUpdater(const QString& updaterFullPath, const QStringList& updaterArgs)
{
    QMetaObject::invokeMethod(m_worker, "startUpdater", Qt::QueuedConnection,
                              Q_ARG(const QString&, updaterFullPath),
                              Q_ARG(const QStringList&, updaterArgs));
}
