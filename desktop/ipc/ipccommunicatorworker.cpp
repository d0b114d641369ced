#include "ipc/ipccommunicatorworker.h"

#include <QDebug>
#include <QTimer>

#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcreplytext.h"

IpcCommunicatorWorker::IpcCommunicatorWorker(int reconnectIntervalMs)
    : QObject(nullptr), m_reconnectIntervalMs(reconnectIntervalMs)
{
}

IpcCommunicatorWorker::~IpcCommunicatorWorker()
{
    // Normally gone already (onThreadFinish); kept for a worker whose thread never started.
    delete m_reconnectTimer;
    delete m_ipcClient;
}

void IpcCommunicatorWorker::onThreadStart()
{
    m_ipcClient = new IpcClientQt;
    m_reconnectTimer = new QTimer;
    m_reconnectTimer->setInterval(m_reconnectIntervalMs);
    m_reconnectTimer->setSingleShot(true);
    connectSignalSlots();
}

void IpcCommunicatorWorker::onThreadFinish()
{
    delete m_reconnectTimer;
    m_reconnectTimer = nullptr;
    delete m_ipcClient;
    m_ipcClient = nullptr;
}

void IpcCommunicatorWorker::connectSignalSlots()
{
    QObject::connect(m_ipcClient, &IIpcClient::connected, this, &IpcCommunicatorWorker::onConnected,
                     Qt::DirectConnection);
    QObject::connect(m_ipcClient, &IIpcClient::disconnected, this, &IpcCommunicatorWorker::onDisconnected,
                     Qt::DirectConnection);
    QObject::connect(m_ipcClient, &IIpcClient::error, this, &IpcCommunicatorWorker::onError,
                     Qt::DirectConnection);
    QObject::connect(m_ipcClient, &IIpcClient::messageReceived, this, &IpcCommunicatorWorker::onMessageReceived,
                     Qt::DirectConnection);
    QObject::connect(m_reconnectTimer, &QTimer::timeout, this, &IpcCommunicatorWorker::onReconnectTimeout,
                     Qt::DirectConnection);
}

bool IpcCommunicatorWorker::isClientConnected() const
{
    return m_ipcClient && m_ipcClient->getState() == IIpcClient::Connected;
}

void IpcCommunicatorWorker::connect()
{
    if (!m_ipcClient)
        return;
    m_reconnectAttempts = RECONNECT_ATTEMPTS;
    // Asking the transport to connect again over a working session would throw its keys away.
    if (m_linkState == LinkState::Connected && isClientConnected())
        return;
    m_reconnectTimer->stop();
    // An attempt still under way (perhaps stuck in a refused handshake) is replaced by a fresh one.
    if (m_linkState == LinkState::Connecting)
        m_ipcClient->close();
    m_linkState = LinkState::Connecting;
    qInfo() << "IPC: connecting to the service";
    m_ipcClient->connect();
}

void IpcCommunicatorWorker::disconnect()
{
    if (!m_ipcClient)
        return;
    // The application is closing: no reconnection may follow.
    m_reconnectTimer->stop();
    m_linkState = LinkState::Closed;
    m_ipcClient->close();
}

void IpcCommunicatorWorker::onReconnectTimeout()
{
    m_linkState = LinkState::Connecting;
    m_ipcClient->connect();
}

void IpcCommunicatorWorker::onConnected()
{
    m_reconnectAttempts = RECONNECT_ATTEMPTS;
    m_linkState = LinkState::Connected;
    qInfo() << "IPC: connected to the service," << m_messageQueue.size() << "queued request(s)";
    sendQueuedMessages();
    emit connected();
}

void IpcCommunicatorWorker::sendQueuedMessages()
{
    while (!m_messageQueue.isEmpty() && isClientConnected())
        m_ipcClient->sendMessage(m_messageQueue.takeFirst());
}

void IpcCommunicatorWorker::onDisconnected()
{
    // Only a live attempt or link can fail; a further report while a retry is already scheduled,
    // after giving up or after disconnect() is not a new failure.
    if (m_linkState != LinkState::Connecting && m_linkState != LinkState::Connected)
        return;
    const int attemptsLeft = m_reconnectAttempts--;
    if (attemptsLeft > 0) {
        m_linkState = LinkState::Waiting;
        qInfo() << "IPC: no link to the service, retrying in" << m_reconnectIntervalMs << "ms";
        m_reconnectTimer->start();
        return;
    }
    m_linkState = LinkState::GaveUp;
    qWarning() << "IPC: the service stayed unreachable," << m_messageQueue.size() << "request(s) dropped";
    m_messageQueue.clear();
    emit disconnected();
}

void IpcCommunicatorWorker::onError(quint8 errorCode)
{
    emit error(errorCode);
}

void IpcCommunicatorWorker::sendRequest(IpcMessageType type, const QByteArray& payload)
{
    IpcMessage message(toCode(type), payload, 0);
    if (isClientConnected())
        m_ipcClient->sendMessage(message);
    else
        m_messageQueue.append(message);
}

void IpcCommunicatorWorker::dropUnreadable(quint16 type)
{
    qWarning() << "IPC: dropped an unreadable payload of message type" << type;
}

void IpcCommunicatorWorker::onMessageReceived(IpcMessage message)
{
    const quint16 type = message.getType();
    const QByteArray& payload = message.getPayload();
    const uint status = message.getStatus();
    const QString reply = ipc_reply::textOf(payload);

    switch (static_cast<IpcMessageType>(type)) {
    case IpcMessageType::BackupGetFiles: {
        quint32 code = 0;
        QByteArray response;
        qint32 id = 0;
        if (!IpcDataSerializator::parseBackupGetFilesResult(payload, code, response, id))
            return dropUnreadable(type);
        emit backupGetFilesResult(code, ipc_reply::textOf(response), id);
        return;
    }
    case IpcMessageType::SearchInBackupAndDrive: {
        quint32 code = 0;
        QByteArray response;
        qint64 id = 0;
        if (!IpcDataSerializator::parseSearchInBackupAndDriveResult(payload, code, response, id))
            return dropUnreadable(type);
        emit searchInBackupAndDriveResult(code, ipc_reply::textOf(response), id);
        return;
    }
    case IpcMessageType::DriveCurrentState:
    case IpcMessageType::DriveNotifications: {
        DriveNotificationList list;
        if (!IpcDataSerializator::parseDriveNotificationList(payload, list))
            return dropUnreadable(type);
        if (type == toCode(IpcMessageType::DriveCurrentState))
            emit driveCurrentState(list);
        else
            emit driveNotifications(list);
        return;
    }
    case IpcMessageType::BackupIndexingStarted:
        emit backupIndexingStarted();
        return;
    case IpcMessageType::BackupInProgress: {
        quint32 files = 0;
        if (!IpcDataSerializator::parseBackupInProgress(payload, files))
            return dropUnreadable(type);
        emit backupInProgress(files);
        return;
    }
    case IpcMessageType::BackupUploadProgress: {
        qint32 progress = 0;
        qint64 estimated = 0;
        qint32 completed = 0;
        if (!IpcDataSerializator::parseBackupUploadProgress(payload, progress, estimated, completed))
            return dropUnreadable(type);
        emit backupUploadProgress(progress, estimated, completed);
        return;
    }
    case IpcMessageType::BackupCompleted: {
        quint32 files = 0;
        QDateTime date;
        quint32 code = 0;
        if (!IpcDataSerializator::parseBackupCompleted(payload, files, date, code))
            return dropUnreadable(type);
        emit backupCompleted(files, date, code);
        return;
    }
    case IpcMessageType::RestoreInProgress: {
        bool ok = false;
        const uint files = IpcDataSerializator::parseUint32(payload, &ok);
        if (!ok)
            return dropUnreadable(type);
        emit restoreInProgress(files);
        return;
    }
    case IpcMessageType::RestoreProgress: {
        quint32 progress = 0;
        qint64 estimated = 0;
        quint32 completed = 0;
        if (!IpcDataSerializator::parseRestoreProgress(payload, progress, estimated, completed))
            return dropUnreadable(type);
        emit restoreProgress(progress, estimated, completed);
        return;
    }
    case IpcMessageType::RestoreCompleted: {
        quint32 files = 0;
        QDateTime date;
        quint32 code = 0;
        if (!IpcDataSerializator::parseRestoreCompleted(payload, files, date, code))
            return dropUnreadable(type);
        emit restoreCompleted(files, date, code);
        return;
    }
    case IpcMessageType::GetLastJobData: {
        JobData jobData;
        if (!IpcDataSerializator::parseLastJobData(payload, jobData))
            return dropUnreadable(type);
        emit lastJobData(jobData);
        return;
    }
    case IpcMessageType::StartUpdater: {
        bool success = false;
        if (!IpcDataSerializator::parseStartUpdaterResult(payload, success))
            return dropUnreadable(type);
        emit startUpdaterResult(success);
        return;
    }
    case IpcMessageType::ProfileUpdate:
        emit profileUpdate();
        return;
    case IpcMessageType::NoConnection:
        emit noConnection();
        return;
    case IpcMessageType::AuthenticationError:
        emit authenticationError();
        return;

    case IpcMessageType::Login: emit loginResult(status, reply); return;
    case IpcMessageType::SignUp: emit signUpResult(status, reply); return;
    case IpcMessageType::Logout: emit logoutResult(status, reply); return;
    case IpcMessageType::ChangePassword: emit changePasswordResult(status, reply); return;
    case IpcMessageType::UserDevices: emit userDevicesResult(status, reply); return;
    case IpcMessageType::UserSpace: emit userSpaceResult(status, reply); return;
    case IpcMessageType::RegisterDevice: emit registerDeviceResult(status, reply); return;
    case IpcMessageType::BackupGetSnapshotDates: emit backupGetSnapshotDatesResult(status, reply); return;
    case IpcMessageType::BackupAddShortcuts: emit backupAddShortcutsResult(status, reply); return;
    case IpcMessageType::BackupGetShortcuts: emit backupGetShortcutsResult(status, reply); return;
    case IpcMessageType::BackupDirStruct: emit backupDirStructResult(status, reply); return;
    case IpcMessageType::BackupFileVersions: emit backupFileVersionsResult(status, reply); return;
    case IpcMessageType::BackupCompleteSnapshot: emit backupSnapshotCompleteResult(status, reply); return;
    case IpcMessageType::FileGroupsExtensions: emit fileGroupsExtensionsResult(status, reply); return;
    case IpcMessageType::DeleteDirectory: emit deleteDirectoryResult(status, reply); return;
    case IpcMessageType::DeleteBatchOfFiles: emit deleteBatchOfFilesResult(status, reply); return;
    case IpcMessageType::SupportCreateTicket: emit supportCreateTicketResult(status, reply); return;
    case IpcMessageType::SupportGetTicketProblemTypes: emit supportGetTicketProblemTypesResult(status, reply); return;
    case IpcMessageType::SupportGetTickets: emit supportGetTicketsResult(status, reply); return;
    case IpcMessageType::SupportMarkAsRead: emit supportMarkAsReadResult(status, reply); return;
    case IpcMessageType::SupportReplyToTicket: emit supportReplyToTicketResult(status, reply); return;
    case IpcMessageType::BackendSettings: emit backendSettingsResult(status, reply); return;

    default:
        // Handshake, requests that have no reply, and codes this client does not know.
        return;
    }
}

void IpcCommunicatorWorker::login(const QString& email, const QString& password)
{
    sendRequest(IpcMessageType::Login, IpcDataSerializator::makeLogin(email, password));
}

void IpcCommunicatorWorker::login(const QString& authToken)
{
    sendRequest(IpcMessageType::LoginToken, IpcDataSerializator::makeLogin(authToken));
}

void IpcCommunicatorWorker::signUp(const QString& email, const QString& password, const QString& locale)
{
    sendRequest(IpcMessageType::SignUp, IpcDataSerializator::makeSignUp(email, password, locale));
}

void IpcCommunicatorWorker::logout()
{
    sendRequest(IpcMessageType::Logout);
}

void IpcCommunicatorWorker::changePassword(const QString& oldPassword, const QString& newPassword)
{
    sendRequest(IpcMessageType::ChangePassword, IpcDataSerializator::makeChangePassword(oldPassword, newPassword));
}

void IpcCommunicatorWorker::getUserDevices()
{
    sendRequest(IpcMessageType::UserDevices);
}

void IpcCommunicatorWorker::getUserSpace()
{
    sendRequest(IpcMessageType::UserSpace);
}

void IpcCommunicatorWorker::registerDevice(const QString& deviceName)
{
    sendRequest(IpcMessageType::RegisterDevice, IpcDataSerializator::makeRegisterDevice(deviceName));
}

void IpcCommunicatorWorker::backupGetSnapshotDates(const QString& deviceId, quint32 pageSize, const QString& token)
{
    sendRequest(IpcMessageType::BackupGetSnapshotDates,
                IpcDataSerializator::makeBackupGetSnapshotDates(deviceId, pageSize, token));
}

void IpcCommunicatorWorker::backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts)
{
    sendRequest(IpcMessageType::BackupAddShortcuts, IpcDataSerializator::makeBackupAddShortcuts(deviceId, shortcuts));
}

void IpcCommunicatorWorker::backupGetShortcuts(const QString& deviceId)
{
    sendRequest(IpcMessageType::BackupGetShortcuts, IpcDataSerializator::makeBackupGetShortcuts(deviceId));
}

void IpcCommunicatorWorker::backupGetDirStruct(const QString& deviceId, quint32 snapshotDate, quint32 pageSize,
                                               const QString& token)
{
    sendRequest(IpcMessageType::BackupDirStruct,
                IpcDataSerializator::makeBackupDirStruct(deviceId, snapshotDate, pageSize, token));
}

void IpcCommunicatorWorker::backupGetFiles(const QString& deviceId, const QString& parentDir, quint32 snapshotDate,
                                           quint32 pageSize, const QString& token, int id)
{
    sendRequest(IpcMessageType::BackupGetFiles,
                IpcDataSerializator::makeBackupGetFiles(deviceId, parentDir, snapshotDate, pageSize, token, id));
}

void IpcCommunicatorWorker::backupFileVersions(const QString& deviceId, const QString& absFileName,
                                               const QString& token, quint32 pageSize)
{
    sendRequest(IpcMessageType::BackupFileVersions,
                IpcDataSerializator::makeBackupFileVersions(deviceId, absFileName, token, pageSize));
}

void IpcCommunicatorWorker::driveGetCurrentState()
{
    sendRequest(IpcMessageType::DriveCurrentState);
}

void IpcCommunicatorWorker::backupStartSnapshot(BackupFileDataList fileList, qint64 jobId)
{
    sendRequest(IpcMessageType::BackupStartSnapshot, IpcDataSerializator::makeBackupStartSnapshot(fileList, jobId));
}

void IpcCommunicatorWorker::backupCompleteSnapshot()
{
    sendRequest(IpcMessageType::BackupCompleteSnapshot);
}

void IpcCommunicatorWorker::searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id)
{
    sendRequest(IpcMessageType::SearchInBackupAndDrive,
                IpcDataSerializator::makeSearchInBackupAndDrive(searchFileData, id));
}

void IpcCommunicatorWorker::restoreStart(const QString& location, const QString& deviceId,
                                         const QString& deviceName, qint64 jobId, const RestoreFileDataList& files,
                                         bool preserveFileStruct)
{
    sendRequest(IpcMessageType::RestoreStart,
                IpcDataSerializator::makeRestoreStart(location, deviceId, deviceName, jobId, files,
                                                      preserveFileStruct));
}

void IpcCommunicatorWorker::fileGroupsExtensions()
{
    sendRequest(IpcMessageType::FileGroupsExtensions);
}

void IpcCommunicatorWorker::proxySettings(const IOrvHttpProxy& proxy)
{
    sendRequest(IpcMessageType::ProxySettings, IpcDataSerializator::makeProxySettings(proxy));
}

void IpcCommunicatorWorker::resetProxySettings()
{
    sendRequest(IpcMessageType::ResetProxySettings);
}

void IpcCommunicatorWorker::getLastJobData()
{
    sendRequest(IpcMessageType::GetLastJobData);
}

void IpcCommunicatorWorker::deleteDirectory(const QString& dirPath, const QString& deviceId, quint32 snapshotDate,
                                            const QString& token)
{
    sendRequest(IpcMessageType::DeleteDirectory,
                IpcDataSerializator::makeDeleteDirectory(dirPath, deviceId, snapshotDate, token));
}

void IpcCommunicatorWorker::deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles,
                                               const QString& deviceId, quint32 snapshotDate)
{
    sendRequest(IpcMessageType::DeleteBatchOfFiles,
                IpcDataSerializator::makeDeleteBatchOfFiles(listOfFiles, deviceId, snapshotDate));
}

void IpcCommunicatorWorker::sendClientInfo(const QString& deviceId)
{
    sendRequest(IpcMessageType::ClientInfo, IpcDataSerializator::makeClientInfo(deviceId));
}

void IpcCommunicatorWorker::supportCreateTicket(quint32 problemTypeId, const QString& subject,
                                                const QString& message, const QString& status)
{
    sendRequest(IpcMessageType::SupportCreateTicket,
                IpcDataSerializator::makeSupportCreateTicket(problemTypeId, subject, message, status));
}

void IpcCommunicatorWorker::supportGetTicketProblemTypes()
{
    sendRequest(IpcMessageType::SupportGetTicketProblemTypes);
}

void IpcCommunicatorWorker::supportGetTickets(quint32 date)
{
    sendRequest(IpcMessageType::SupportGetTickets, IpcDataSerializator::makeUint32(date));
}

void IpcCommunicatorWorker::supportMarkAsRead(const QSet<qint32>& messageIds)
{
    sendRequest(IpcMessageType::SupportMarkAsRead, IpcDataSerializator::makeSupportMarkAsRead(messageIds));
}

void IpcCommunicatorWorker::supportReplyToTicket(quint32 ticketId, const QString& subject, const QString& message)
{
    sendRequest(IpcMessageType::SupportReplyToTicket,
                IpcDataSerializator::makeSupportReplyToTicket(ticketId, subject, message));
}

void IpcCommunicatorWorker::backendSettings()
{
    sendRequest(IpcMessageType::BackendSettings);
}

void IpcCommunicatorWorker::startUpdater(const QString& updaterFullPath, const QStringList& updaterArgs)
{
    sendRequest(IpcMessageType::StartUpdater, IpcDataSerializator::makeStartUpdaterRequest(updaterFullPath, updaterArgs));
}
