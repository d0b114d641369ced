#include "clientcommunicator_refactor.h"

#include <QDebug>

#include "berequestcreator.h"
#include "besessionmanager.h"
#include "communication/clientrequestdispatcher.h"
#include "communication/ipcmanager.h"
#include "ipc/ipcdataserializator.h"
#include "lastjob/lastjobmanager.h"
#include "orvservcore.h"
#include "platform/applauncherthread.h"
#include "tracking/trackingmanager.h"

namespace service_refactor {

namespace {
// Keys of a request's userAttributes set here.
constexpr int ATTRIBUTE_MARK = 0;
constexpr int ATTRIBUTE_IPC_TYPE = 1;
} // namespace

void ClientCommunicatorSync::sendMessage(IpcMessage message)
{
    m_communicator->sendMessageSync(message);
}

ClientCommunicator::ClientCommunicator(BESessionManager* sessionManager) : m_sessionManager(sessionManager)
{
    registerIpcMetaTypes();
}

ClientCommunicator::~ClientCommunicator()
{
    shutDown();
}

void ClientCommunicator::startUp()
{
    if (!m_sessionManager) {
        qCritical() << "Session-based IPC dispatcher started without a session manager; not starting";
        return;
    }
    ManagerThread::startUp();
}

void ClientCommunicator::setRunning(bool running)
{
    QMutexLocker lock(&m_mutex);
    ManagerThread::setRunning(running);
}

void ClientCommunicator::run()
{
    m_ipcManager = new IpcManager;
    connect(m_ipcManager, &IpcManager::messageReceived, this, &ClientCommunicator::onIpcMessageReceived);
    connect(m_ipcManager, &IpcManager::clientConnected, this, &ClientCommunicator::clientConnected);
    connect(m_ipcManager, &IpcManager::clientError, this, &ClientCommunicator::clientError);
    connect(m_ipcManager, &IpcManager::serverError, this, &ClientCommunicator::serverError);
    connect(m_ipcManager, &IpcManager::clientDisconnected, this, &ClientCommunicator::clientDisconnected);
    m_loginResultConnection =
        connect(m_sessionManager, &BESessionManager::loginResult, this, &ClientCommunicator::onBELoginResult);
    m_loggedOutConnection =
        connect(m_sessionManager, &BESessionManager::loggedOut, this, &ClientCommunicator::onBELoggedOut);
    {
        QMutexLocker lock(&m_mutex);
        m_sync = new ClientCommunicatorSync(this);
    }

    runEventLoop();

    // The running flag is cleared under the mutex first, so nothing is queued to what goes here.
    delete m_ipcManager;
    m_ipcManager = nullptr;
    disconnect(m_loginResultConnection);
    disconnect(m_loggedOutConnection);
    QMutexLocker lock(&m_mutex);
    delete m_sync;
    m_sync = nullptr;
}

void ClientCommunicator::sendMessage(const IpcMessage& message)
{
    QMutexLocker lock(&m_mutex);
    if (!m_running || !m_sync)
        return;
    QMetaObject::invokeMethod(m_sync, "sendMessage", Qt::QueuedConnection, Q_ARG(IpcMessage, message));
}

void ClientCommunicator::sendMessageSync(const IpcMessage& message)
{
    if (m_ipcManager)
        m_ipcManager->sendMessage(message);
}

void ClientCommunicator::onIpcMessageReceived(IpcMessage message)
{
    ClientRequestDispatcher::dispatch(message, *this);
}

void ClientCommunicator::sendBERequest(const BERequestPtr& request, IpcMessageType type)
{
    connect(request.data(), &BERequest::finished, this, &ClientCommunicator::onBERequestFinished);
    request->userAttributes.insert(ATTRIBUTE_MARK, 0u);
    request->userAttributes.insert(ATTRIBUTE_IPC_TYPE, int(toCode(type)));
    m_sessionManager->send(request);
}

void ClientCommunicator::onBERequestFinished(BERequestPtr request)
{
    bool ok = false;
    const uint code = request->userAttributes.value(ATTRIBUTE_IPC_TYPE).toUInt(&ok);
    const quint16 type = ok && code <= 0xFFFF ? quint16(code) : 0;
    sendMessage(IpcMessage(type, IpcDataSerializator::makeHttpResponse(request->statusCode, request->response),
                           request->error));
}

void ClientCommunicator::onBELoginResult(uint status, QByteArray response, uint errorCode)
{
    sendMessage(IpcMessage(toCode(IpcMessageType::Login), IpcDataSerializator::makeHttpResponse(status, response),
                           errorCode));
}

void ClientCommunicator::onBELoggedOut()
{
    sendMessage(IpcMessage(toCode(IpcMessageType::Logout), QByteArray(), 0));
}

void ClientCommunicator::onUpdaterDone(bool success)
{
    sendMessage(IpcMessage(toCode(IpcMessageType::StartUpdater), IpcDataSerializator::makeStartUpdaterResult(success),
                           0));
}

// ---- requests

void ClientCommunicator::login(const QString& email, const QString& password)
{
    m_sessionManager->login(email, password);
}

void ClientCommunicator::loginToken(const QString& authToken)
{
    m_sessionManager->login(authToken);
}

void ClientCommunicator::signUp(const QString& email, const QString& password, const QString& locale)
{
    sendBERequest(BERequestCreator::registerRequest(email, password, locale), IpcMessageType::SignUp);
}

void ClientCommunicator::logout()
{
    m_sessionManager->logout();
}

void ClientCommunicator::changePassword(const QString& oldPassword, const QString& newPassword)
{
    sendBERequest(BERequestCreator::changePasswordRequest(oldPassword, newPassword), IpcMessageType::ChangePassword);
}

void ClientCommunicator::getUserDevices()
{
    sendBERequest(BERequestCreator::userDevicesRequest(), IpcMessageType::UserDevices);
}

void ClientCommunicator::getUserSpace()
{
    sendBERequest(BERequestCreator::userSpaceRequest(), IpcMessageType::UserSpace);
}

void ClientCommunicator::registerDevice(const QString& deviceName)
{
    sendBERequest(BERequestCreator::registerDeviceRequest(deviceName), IpcMessageType::RegisterDevice);
}

void ClientCommunicator::backupGetSnapshotDates(const QString& deviceId, uint pageSize, const QString& token)
{
    sendBERequest(BERequestCreator::backupGetSnapshotDatesRequest(deviceId, pageSize, token),
                  IpcMessageType::BackupGetSnapshotDates);
}

void ClientCommunicator::backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts)
{
    sendBERequest(BERequestCreator::backupAddShortcutsRequest(deviceId, shortcuts), IpcMessageType::BackupAddShortcuts);
}

void ClientCommunicator::backupGetShortcuts(const QString& deviceId)
{
    sendBERequest(BERequestCreator::backupGetShortcutsRequest(deviceId), IpcMessageType::BackupGetShortcuts);
}

void ClientCommunicator::backupGetDirStruct(const QString& deviceId, uint snapshotDate, uint pageSize,
                                            const QString& token)
{
    sendBERequest(BERequestCreator::backupDirStructRequest(deviceId, snapshotDate, pageSize, token),
                  IpcMessageType::BackupDirStruct);
}

void ClientCommunicator::backupGetFiles(const QString& deviceId, const QString& parentDir, uint snapshotDate,
                                        uint pageSize, const QString& token, int /*id: the reply carries none*/)
{
    sendBERequest(BERequestCreator::backupGetFilesRequest(deviceId, parentDir, snapshotDate, pageSize, token),
                  IpcMessageType::BackupGetFiles);
}

void ClientCommunicator::backupFileVersions(const QString& deviceId, const QString& absFileName, const QString& token,
                                            uint pageSize)
{
    sendBERequest(BERequestCreator::backupFileVersions(deviceId, absFileName, token, pageSize),
                  IpcMessageType::BackupFileVersions);
}

void ClientCommunicator::backupSnapshotComplete()
{
    // Not handled by this dispatcher: no answer.
}

void ClientCommunicator::searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 /*id: not echoed*/)
{
    sendBERequest(BERequestCreator::searchInBackupAndDriveRequest(searchFileData),
                  IpcMessageType::SearchInBackupAndDrive);
}

void ClientCommunicator::fileGroupsExtensions()
{
    sendBERequest(BERequestCreator::fileGroupsExtensionsRequest(), IpcMessageType::FileGroupsExtensions);
}

void ClientCommunicator::deleteDirectory(const QString& dirPath, const QString& deviceId, uint snapshotDate,
                                         const QString& token)
{
    sendBERequest(BERequestCreator::deleteDirectory(dirPath, deviceId, snapshotDate, token),
                  IpcMessageType::DeleteDirectory);
}

void ClientCommunicator::deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles, const QString& deviceId,
                                            uint snapshotDate)
{
    sendBERequest(BERequestCreator::deleteBatchOfFiles(listOfFiles, deviceId, snapshotDate),
                  IpcMessageType::DeleteBatchOfFiles);
}

void ClientCommunicator::supportCreateTicket(uint problemTypeId, const QString& subject, const QString& message,
                                             const QString& status)
{
    sendBERequest(BERequestCreator::supportCreateTicket(problemTypeId, subject, message, status),
                  IpcMessageType::SupportCreateTicket);
}

void ClientCommunicator::supportGetTicketProblemTypes()
{
    sendBERequest(BERequestCreator::supportGetTicketProblemTypes(), IpcMessageType::SupportGetTicketProblemTypes);
}

void ClientCommunicator::supportGetTickets(uint date)
{
    sendBERequest(BERequestCreator::supportGetTickets(date), IpcMessageType::SupportGetTickets);
}

void ClientCommunicator::supportMarkAsRead(const QSet<qint32>& messageIds)
{
    sendBERequest(BERequestCreator::supportMarkAsRead(messageIds), IpcMessageType::SupportMarkAsRead);
}

void ClientCommunicator::supportReplyToTicket(uint ticketId, const QString& subject, const QString& message)
{
    sendBERequest(BERequestCreator::supportReplyToTicket(ticketId, subject, message),
                  IpcMessageType::SupportReplyToTicket);
}

void ClientCommunicator::backendSettings()
{
    sendBERequest(BERequestCreator::backendSettingsRequest(), IpcMessageType::BackendSettings);
}

void ClientCommunicator::backendProxySettings(const IOrvHttpProxy& proxy)
{
    m_sessionManager->setProxySettings(proxy);
}

void ClientCommunicator::backendResetProxySettings()
{
    m_sessionManager->resetProxySettings();
}

void ClientCommunicator::setAccessId(const QString& accessId)
{
    m_sessionManager->setAccessId(accessId);
}

void ClientCommunicator::storageProxySettings(const IOrvHttpProxy&)
{
    // Storage transfers keep their own proxy.
}

void ClientCommunicator::storageResetProxySettings() {}

void ClientCommunicator::setTrackingClientId(const QString& clientId)
{
    if (TrackingManager* tracking = OrvServCore::getInstance()->m_trackingManager)
        tracking->setClientId(clientId);
}

void ClientCommunicator::driveCurrentStateRequested()
{
    emit driveCurrentState();
}

void ClientCommunicator::backupStartSnapshotRequested(const BackupFileDataList& files, qint64 jobId)
{
    emit backupStartSnapshot(files, jobId);
}

void ClientCommunicator::restoreStartRequested(const QString& location, const QString& deviceId,
                                               const QString& deviceName, qint64 jobId,
                                               const RestoreFileDataList& files, bool preserveFileStruct)
{
    emit restoreStart(location, deviceId, deviceName, jobId, files, preserveFileStruct);
}

void ClientCommunicator::answerLastJobData()
{
    LastJobManager* store = OrvServCore::getInstance()->m_lastJobManager;
    sendMessage(IpcMessage(toCode(IpcMessageType::GetLastJobData),
                           IpcDataSerializator::makeLastJobData(store ? store->getLastJobData() : JobData()), 0));
    if (store)
        store->clearLastJobData();
}

void ClientCommunicator::startUpdater(const QString& updaterFullPath, const QStringList& updaterArgs)
{
    // The launcher runs nothing on this platform and reports false.
    auto* launcher = new AppLauncherThread(updaterFullPath, updaterArgs, true, nullptr);
    connect(launcher, &QThread::finished, launcher, &QObject::deleteLater, Qt::QueuedConnection);
    connect(launcher, &AppLauncherThread::done, this, &ClientCommunicator::onUpdaterDone, Qt::QueuedConnection);
    launcher->start(QThread::InheritPriority);
}

} // namespace service_refactor
