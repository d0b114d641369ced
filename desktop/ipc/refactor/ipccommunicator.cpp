#include "ipc/refactor/ipccommunicator.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcreplytext.h"
#include "ipc/refactor/ipccommunicatorsync.h"
#include "orvjobs/jobdata.h"

// Every public operation: under the mutex, post to m_sync only while the thread is ready, so
// nothing is posted once run() has decided to delete it.
#define ORV_POST_TO_SYNC(...)                                                                       \
    do {                                                                                            \
        QMutexLocker locker(&m_mutex);                                                              \
        if (m_ready)                                                                                \
            QMetaObject::invokeMethod(m_sync, __VA_ARGS__);                                         \
    } while (false)

namespace service_refactor {

IpcCommunicator::IpcCommunicator(int reconnectIntervalMs, unsigned long stopTimeoutMs)
    : QThread(nullptr), m_reconnectIntervalMs(reconnectIntervalMs), m_stopTimeoutMs(stopTimeoutMs)
{
    qRegisterMetaType<IpcRequestPtr>("IpcRequestPtr");
    registerIpcMetaTypes();
    registerJobDataMetaTypes();
}

IpcCommunicator::~IpcCommunicator()
{
    if (!shutDown()) {
        // Destroying a running thread aborts the program; the loop has been told to quit, so
        // keep waiting for it rather than pulling its objects away.
        qWarning() << "IPC: the request-object client's thread did not end within" << m_stopTimeoutMs
                   << "ms; waiting for it";
        wait();
    }
}

void IpcCommunicator::startUp()
{
    start(QThread::InheritPriority);
    while (!m_ready && !isFinished())
        QThread::msleep(20);
}

bool IpcCommunicator::shutDown()
{
    if (!isRunning())
        return true;
    quit();
    return wait(m_stopTimeoutMs);
}

void IpcCommunicator::run()
{
    m_sync = new IpcCommunicatorSync(this);
    m_ipcClient = new IpcClientQt;
    m_reconnectTimer = new QTimer;
    m_reconnectTimer->setInterval(m_reconnectIntervalMs);
    m_reconnectTimer->setSingleShot(true);
    connectSignalSlots();
    m_ready = true;

    exec();

    {
        QMutexLocker locker(&m_mutex);
        m_ready = false;
    }
    delete m_reconnectTimer;
    m_reconnectTimer = nullptr;
    delete m_ipcClient;
    m_ipcClient = nullptr;
    delete m_sync;
    m_sync = nullptr;
    m_messageQueue.clear();
    m_pendingRequests.clear();
    m_linkState = LinkState::Idle;
}

void IpcCommunicator::connectSignalSlots()
{
    QObject::connect(m_ipcClient, &IIpcClient::connected, this, &IpcCommunicator::onConnected, Qt::DirectConnection);
    QObject::connect(m_ipcClient, &IIpcClient::disconnected, this, &IpcCommunicator::onDisconnected,
                     Qt::DirectConnection);
    QObject::connect(m_ipcClient, &IIpcClient::error, this, &IpcCommunicator::error, Qt::DirectConnection);
    QObject::connect(m_ipcClient, &IIpcClient::messageReceived, this, &IpcCommunicator::onMessageReceived,
                     Qt::DirectConnection);
    QObject::connect(m_reconnectTimer, &QTimer::timeout, this, &IpcCommunicator::onReconnectTimeout,
                     Qt::DirectConnection);
}

void IpcCommunicator::connect()
{
    ORV_POST_TO_SYNC("connect", Qt::QueuedConnection);
}

void IpcCommunicator::disconnect()
{
    ORV_POST_TO_SYNC("disconnect", Qt::QueuedConnection);
}

void IpcCommunicator::login(const QString& email, const QString& password)
{
    ORV_POST_TO_SYNC("login", Qt::QueuedConnection, Q_ARG(QString, email), Q_ARG(QString, password));
}

void IpcCommunicator::login(const QString& authToken)
{
    ORV_POST_TO_SYNC("login", Qt::QueuedConnection, Q_ARG(QString, authToken));
}

void IpcCommunicator::logout()
{
    ORV_POST_TO_SYNC("logout", Qt::QueuedConnection);
}

void IpcCommunicator::send(const IpcRequestPtr& request)
{
    if (!request)
        return;
    ORV_POST_TO_SYNC("send", Qt::QueuedConnection, Q_ARG(IpcRequestPtr, request));
}

void IpcCommunicator::driveGetCurrentState()
{
    ORV_POST_TO_SYNC("driveGetCurrentState", Qt::QueuedConnection);
}

void IpcCommunicator::startUpdater(const QString& updaterFullPath, const QStringList& updaterArgs)
{
    ORV_POST_TO_SYNC("startUpdater", Qt::QueuedConnection, Q_ARG(QString, updaterFullPath),
                     Q_ARG(QStringList, updaterArgs));
}

void IpcCommunicator::sendClientInfo(const QString& deviceId)
{
    ORV_POST_TO_SYNC("sendClientInfo", Qt::QueuedConnection, Q_ARG(QString, deviceId));
}

void IpcCommunicator::getLastJobData()
{
    ORV_POST_TO_SYNC("getLastJobData", Qt::QueuedConnection);
}

void IpcCommunicator::setProxySettings(const IOrvHttpProxy& proxy)
{
    ORV_POST_TO_SYNC("setProxySettings", Qt::QueuedConnection, Q_ARG(IOrvHttpProxy, proxy));
}

void IpcCommunicator::resetProxySettings()
{
    ORV_POST_TO_SYNC("resetProxySettings", Qt::QueuedConnection);
}

void IpcCommunicator::backupStartSnapshot(const BackupFileDataList& fileList, qint64 jobId)
{
    ORV_POST_TO_SYNC("backupStartSnapshot", Qt::QueuedConnection, Q_ARG(BackupFileDataList, fileList),
                     Q_ARG(qint64, jobId));
}

void IpcCommunicator::restoreStart(const QString& location, const QString& deviceId, const QString& deviceName,
                                   qint64 jobId, const RestoreFileDataList& files, bool preserveFileStruct)
{
    ORV_POST_TO_SYNC("restoreStart", Qt::QueuedConnection, Q_ARG(QString, location), Q_ARG(QString, deviceId),
                     Q_ARG(QString, deviceName), Q_ARG(qint64, jobId), Q_ARG(RestoreFileDataList, files),
                     Q_ARG(bool, preserveFileStruct));
}

bool IpcCommunicator::isClientConnected() const
{
    return m_ipcClient && m_ipcClient->getState() == IIpcClient::Connected;
}

void IpcCommunicator::connectSync()
{
    m_reconnectAttempts = RECONNECT_ATTEMPTS;
    // Connecting again over a working session would throw its keys away.
    if (m_linkState == LinkState::Connected && isClientConnected())
        return;
    m_reconnectTimer->stop();
    if (m_linkState == LinkState::Connecting)
        m_ipcClient->close();
    m_linkState = LinkState::Connecting;
    m_ipcClient->connect();
}

void IpcCommunicator::disconnectSync()
{
    m_reconnectTimer->stop();
    m_linkState = LinkState::Closed;
    m_ipcClient->close();
}

void IpcCommunicator::onReconnectTimeout()
{
    m_linkState = LinkState::Connecting;
    m_ipcClient->connect();
}

void IpcCommunicator::loginSync(const QString& email, const QString& password)
{
    sendMessage(IpcMessage(toCode(IpcMessageType::Login), IpcDataSerializator::makeLogin(email, password), 0));
}

void IpcCommunicator::loginSync(const QString& authToken)
{
    sendMessage(IpcMessage(toCode(IpcMessageType::LoginToken), IpcDataSerializator::makeLogin(authToken), 0));
}

void IpcCommunicator::logoutSync()
{
    sendMessage(IpcMessage(toCode(IpcMessageType::Logout), QByteArray(), 0));
}

void IpcCommunicator::sendSync(const IpcRequestPtr& request)
{
    sendMessage(request->getRequest());
    m_pendingRequests.append(request);
}

void IpcCommunicator::driveGetCurrentStateSync()
{
    sendMessage(IpcMessage(toCode(IpcMessageType::DriveCurrentState), QByteArray(), 0));
}

void IpcCommunicator::startUpdaterSync(const QString& updaterFullPath, const QStringList& updaterArgs)
{
    sendMessage(IpcMessage(toCode(IpcMessageType::StartUpdater),
                           IpcDataSerializator::makeStartUpdaterRequest(updaterFullPath, updaterArgs), 0));
}

void IpcCommunicator::sendClientInfoSync(const QString& deviceId)
{
    sendMessage(IpcMessage(toCode(IpcMessageType::ClientInfo), IpcDataSerializator::makeClientInfo(deviceId), 0));
}

void IpcCommunicator::getLastJobDataSync()
{
    sendMessage(IpcMessage(toCode(IpcMessageType::GetLastJobData), QByteArray(), 0));
}

void IpcCommunicator::setProxySettingsSync(const IOrvHttpProxy& proxy)
{
    sendMessage(IpcMessage(toCode(IpcMessageType::ProxySettings), IpcDataSerializator::makeProxySettings(proxy), 0));
}

void IpcCommunicator::resetProxySettingsSync()
{
    sendMessage(IpcMessage(toCode(IpcMessageType::ResetProxySettings), QByteArray(), 0));
}

void IpcCommunicator::backupStartSnapshotSync(const BackupFileDataList& fileList, qint64 jobId)
{
    sendMessage(IpcMessage(toCode(IpcMessageType::BackupStartSnapshot),
                           IpcDataSerializator::makeBackupStartSnapshot(fileList, jobId), 0));
}

void IpcCommunicator::restoreStartSync(const QString& location, const QString& deviceId, const QString& deviceName,
                                       qint64 jobId, const RestoreFileDataList& files, bool preserveFileStruct)
{
    sendMessage(IpcMessage(toCode(IpcMessageType::RestoreStart),
                           IpcDataSerializator::makeRestoreStart(location, deviceId, deviceName, jobId, files,
                                                                 preserveFileStruct),
                           0));
}

void IpcCommunicator::sendMessage(const IpcMessage& message)
{
    if (isClientConnected())
        m_ipcClient->sendMessage(message);
    else
        m_messageQueue.append(message);
}

void IpcCommunicator::sendQueuedMessages()
{
    while (!m_messageQueue.isEmpty() && isClientConnected())
        m_ipcClient->sendMessage(m_messageQueue.takeFirst());
}

void IpcCommunicator::onConnected()
{
    m_reconnectAttempts = RECONNECT_ATTEMPTS;
    m_linkState = LinkState::Connected;
    sendQueuedMessages();
    emit connected();
}

void IpcCommunicator::onDisconnected()
{
    // Only a live attempt or link can fail; a further report while a retry is already scheduled,
    // after giving up or after disconnect() is not a new failure.
    if (m_linkState != LinkState::Connecting && m_linkState != LinkState::Connected)
        return;
    const int attemptsLeft = m_reconnectAttempts--;
    if (attemptsLeft > 0) {
        m_linkState = LinkState::Waiting;
        m_reconnectTimer->start();
        return;
    }
    m_linkState = LinkState::GaveUp;
    qWarning() << "IPC: the service stayed unreachable;" << m_messageQueue.size() << "message(s) and"
               << m_pendingRequests.size() << "waiting request(s) dropped";
    m_messageQueue.clear();
    m_pendingRequests.clear();
    emit disconnected();
}

void IpcCommunicator::onMessageReceived(const IpcMessage& message)
{
    if (processNotice(message))
        return;
    const quint16 type = message.getType();
    int index = -1;
    for (int i = 0; i < m_pendingRequests.size(); ++i) {
        if (m_pendingRequests.at(i)->getRequest().getType() == type) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    uint httpStatus = 0;
    QByteArray body;
    if (!IpcDataSerializator::parseHttpResponse(message.getPayload(), httpStatus, body)) {
        // The request keeps waiting: an unreadable reply is not its answer.
        qWarning() << "IPC: dropped an unreadable reply of message type" << type;
        return;
    }
    const IpcRequestPtr request = m_pendingRequests.takeAt(index);
    request->setReply(httpStatus, ipc_reply::textOf(body), message.getStatus());
    emit request->finished(request);
}

bool IpcCommunicator::processNotice(const IpcMessage& message)
{
    const quint16 type = message.getType();
    const QByteArray& payload = message.getPayload();
    bool readable = true;
    switch (static_cast<IpcMessageType>(type)) {
    case IpcMessageType::Login: {
        uint httpStatus = 0;
        QByteArray body;
        readable = IpcDataSerializator::parseHttpResponse(payload, httpStatus, body);
        if (readable)
            emit loginResult(httpStatus, ipc_reply::textOf(body), message.getStatus());
        break;
    }
    case IpcMessageType::Logout:
        emit loggedOut();
        break;
    case IpcMessageType::DriveCurrentState:
    case IpcMessageType::DriveNotifications: {
        DriveNotificationList list;
        readable = IpcDataSerializator::parseDriveNotificationList(payload, list);
        if (readable && type == toCode(IpcMessageType::DriveCurrentState))
            emit driveCurrentState(list);
        else if (readable)
            emit driveNotifications(list);
        break;
    }
    case IpcMessageType::BackupIndexingStarted:
        emit backupIndexingStarted();
        break;
    case IpcMessageType::BackupInProgress: {
        quint32 files = 0;
        readable = IpcDataSerializator::parseBackupInProgress(payload, files);
        if (readable)
            emit backupInProgress(files);
        break;
    }
    case IpcMessageType::BackupUploadProgress: {
        qint32 progress = 0;
        qint64 estimated = 0;
        qint32 completed = 0;
        readable = IpcDataSerializator::parseBackupUploadProgress(payload, progress, estimated, completed);
        if (readable)
            emit backupUploadProgress(progress, estimated, completed);
        break;
    }
    case IpcMessageType::BackupCompleted: {
        quint32 files = 0;
        QDateTime date;
        quint32 code = 0;
        readable = IpcDataSerializator::parseBackupCompleted(payload, files, date, code);
        if (readable)
            emit backupCompleted(files, date, code);
        break;
    }
    case IpcMessageType::RestoreInProgress: {
        const uint files = IpcDataSerializator::parseUint32(payload, &readable);
        if (readable)
            emit restoreInProgress(files);
        break;
    }
    case IpcMessageType::RestoreProgress: {
        quint32 progress = 0;
        qint64 estimated = 0;
        quint32 completed = 0;
        readable = IpcDataSerializator::parseRestoreProgress(payload, progress, estimated, completed);
        if (readable)
            emit restoreProgress(progress, estimated, completed);
        break;
    }
    case IpcMessageType::RestoreCompleted: {
        quint32 files = 0;
        QDateTime date;
        quint32 code = 0;
        readable = IpcDataSerializator::parseRestoreCompleted(payload, files, date, code);
        if (readable)
            emit restoreCompleted(files, date, code);
        break;
    }
    case IpcMessageType::GetLastJobData: {
        JobData jobData;
        readable = IpcDataSerializator::parseLastJobData(payload, jobData);
        if (readable)
            emit lastJobData(jobData);
        break;
    }
    case IpcMessageType::StartUpdater: {
        bool success = false;
        readable = IpcDataSerializator::parseStartUpdaterResult(payload, success);
        if (readable)
            emit startUpdaterResult(success);
        break;
    }
    case IpcMessageType::ProfileUpdate:
        emit profileUpdate();
        break;
    case IpcMessageType::NoConnection:
        emit noConnection();
        break;
    default:
        return false;
    }
    if (!readable)
        qWarning() << "IPC: dropped an unreadable payload of message type" << type;
    return true;
}

} // namespace service_refactor
