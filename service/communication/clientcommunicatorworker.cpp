#include "communication/clientcommunicatorworker.h"

#include <QDebug>

#include "communication/backendcommunicator.h"
#include "communication/ipcmanager.h"
#include "filestorage/filestoragecomm.h"
#include "ipc/ipcdataserializator.h"
#include "communication/clientrequestdispatcher.h"
#include "lastjob/lastjobmanager.h"
#include "orvservcore.h"
#include "platform/applauncherthread.h"
#include "tracking/trackingmanager.h"

namespace {

// Calls into a manager the core does not hold (yet) are skipped, never crash the dispatcher.
template <typename Manager, typename Call>
void callManager(Manager* manager, const char* what, Call&& call)
{
    if (!manager) {
        qWarning() << "Request skipped, no manager for" << what;
        return;
    }
    call(manager);
}

BackendCommunicator* backend()
{
    return OrvServCore::getInstance()->m_backendCommunicator;
}

FileStorageComm* fileStorage()
{
    return OrvServCore::getInstance()->m_fileStorageComm;
}

} // namespace

ClientCommunicatorWorker::ClientCommunicatorWorker()
    : QObject(nullptr)
{
}

ClientCommunicatorWorker::~ClientCommunicatorWorker()
{
    delete m_ipcManager;
}

void ClientCommunicatorWorker::onThreadStart()
{
    connectToBackend();
}

void ClientCommunicatorWorker::onThreadFinish()
{
    delete m_ipcManager;
    m_ipcManager = nullptr;
}

void ClientCommunicatorWorker::startListening(QString serverName)
{
    if (m_ipcManager)
        return;
    m_ipcManager = new IpcManager(serverName);
    connect(m_ipcManager, &IpcManager::messageReceived, this, &ClientCommunicatorWorker::onIpcMessageReceived,
            Qt::DirectConnection);
    connect(m_ipcManager, &IpcManager::clientConnected, this, &ClientCommunicatorWorker::clientConnected,
            Qt::DirectConnection);
    connect(m_ipcManager, &IpcManager::clientError, this, &ClientCommunicatorWorker::clientError,
            Qt::DirectConnection);
    connect(m_ipcManager, &IpcManager::serverError, this, &ClientCommunicatorWorker::serverError,
            Qt::DirectConnection);
    connect(m_ipcManager, &IpcManager::clientDisconnected, this, &ClientCommunicatorWorker::clientDisconnected,
            Qt::DirectConnection);
}

void ClientCommunicatorWorker::connectToBackend()
{
    BackendCommunicator* b = backend();
    if (!b) {
        qWarning() << "No back-end communicator: back-end replies will not reach the desktop application";
        return;
    }
    using W = ClientCommunicatorWorker;
    using B = BackendCommunicator;
    const auto q = Qt::QueuedConnection;
    connect(b, &B::loginResponse, this, &W::onLoginResponse, q);
    connect(b, &B::signUpResponse, this, &W::onSignUpResponse, q);
    connect(b, &B::changePasswordResponse, this, &W::onChangePasswordResponse, q);
    connect(b, &B::logoutResponse, this, &W::onLogoutResponse, q);
    connect(b, &B::userDevicesResponse, this, &W::onUserDevicesResponse, q);
    connect(b, &B::userSpaceResponse, this, &W::onUserSpaceResponse, q);
    connect(b, &B::registerDeviceResponse, this, &W::onRegisterDeviceResponse, q);
    connect(b, &B::backupGetSnapshotDatesResponse, this, &W::onBackupGetSnapshotDatesRepsonse, q);
    connect(b, &B::backupAddShortcutsResponse, this, &W::onBackupAddShortcutsResponse, q);
    connect(b, &B::backupGetShortcutsResponse, this, &W::onBackupGetShortcutsResponse, q);
    connect(b, &B::backupDirStructResponse, this, &W::onBackupDirStructResponse, q);
    connect(b, &B::backupGetFilesResponse, this, &W::onBackupGetFilesResponse, q);
    connect(b, &B::backupFileVersionsResponse, this, &W::onBackupFileVersionsResponse, q);
    connect(b, &B::searchInBackupAndDriveResponse, this, &W::onSearchInBackupAndDriveResponse, q);
    connect(b, &B::backupSnapshotCompleteResponse, this, &W::onBackupSnapshotCompleteResponse, q);
    connect(b, &B::fileGroupsExtensionsResponse, this, &W::onFileGroupsExtensionsResponse, q);
    connect(b, &B::deleteDirectoryResponse, this, &W::onDeleteDirectoryResponse, q);
    connect(b, &B::deleteBatchOfFilesResponse, this, &W::onDeleteBatchOfFilesResponse, q);
    connect(b, &B::supportCreateTicketResponse, this, &W::onSupportCreateTicketResponse, q);
    connect(b, &B::supportGetTicketProblemTypesResponse, this, &W::onSupportGetTicketProblemTypesResponse, q);
    connect(b, &B::supportGetTicketsResponse, this, &W::onSupportGetTicketsResponse, q);
    connect(b, &B::supportMarkAsReadResponse, this, &W::onSupportMarkAsReadResponse, q);
    connect(b, &B::supportReplyToTicketResponse, this, &W::onSupportReplyToTicketResponse, q);
    connect(b, &B::backendSettingsResponse, this, &W::onBackendSettingsResponse, q);
    connect(b, &B::profileUpdate, this, &W::onProfileUpdate, q);
    connect(b, &B::noConnection, this, &W::onNoConnection, q);
    connect(b, &B::authenticationError, this, &W::onAuthenticationError, q);
}

void ClientCommunicatorWorker::sendMessage(IpcMessage message)
{
    if (m_ipcManager)
        m_ipcManager->sendMessage(message);
}

void ClientCommunicatorWorker::reply(quint16 type, const QByteArray& payload, uint status)
{
    sendMessage(IpcMessage(type, payload, status));
}

// Back-end answers: the raw reply body, the application error code as status.

void ClientCommunicatorWorker::onLoginResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::Login), response, error);
}

void ClientCommunicatorWorker::onSignUpResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::SignUp), response, error);
}

void ClientCommunicatorWorker::onChangePasswordResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::ChangePassword), response, error);
}

void ClientCommunicatorWorker::onLogoutResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::Logout), response, error);
}

void ClientCommunicatorWorker::onUserDevicesResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::UserDevices), response, error);
}

void ClientCommunicatorWorker::onUserSpaceResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::UserSpace), response, error);
}

void ClientCommunicatorWorker::onRegisterDeviceResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::RegisterDevice), response, error);
}

void ClientCommunicatorWorker::onBackupGetSnapshotDatesRepsonse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::BackupGetSnapshotDates), response, error);
}

void ClientCommunicatorWorker::onBackupAddShortcutsResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::BackupAddShortcuts), response, error);
}

void ClientCommunicatorWorker::onBackupGetShortcutsResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::BackupGetShortcuts), response, error);
}

void ClientCommunicatorWorker::onBackupDirStructResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::BackupDirStruct), response, error);
}

void ClientCommunicatorWorker::onBackupGetFilesResponse(uint error, QByteArray response, int id)
{
    reply(toCode(IpcMessageType::BackupGetFiles), IpcDataSerializator::makeBackupGetFilesResult(error, response, id),
          error);
}

void ClientCommunicatorWorker::onBackupFileVersionsResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::BackupFileVersions), response, error);
}

void ClientCommunicatorWorker::onSearchInBackupAndDriveResponse(uint error, QByteArray response, qlonglong id)
{
    reply(toCode(IpcMessageType::SearchInBackupAndDrive),
          IpcDataSerializator::makeSearchInBackupAndDriveResult(error, response, id), error);
}

void ClientCommunicatorWorker::onBackupSnapshotCompleteResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::BackupCompleteSnapshot), response, error);
}

void ClientCommunicatorWorker::onFileGroupsExtensionsResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::FileGroupsExtensions), response, error);
}

void ClientCommunicatorWorker::onDeleteDirectoryResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::DeleteDirectory), response, error);
}

void ClientCommunicatorWorker::onDeleteBatchOfFilesResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::DeleteBatchOfFiles), response, error);
}

void ClientCommunicatorWorker::onSupportCreateTicketResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::SupportCreateTicket), response, error);
}

void ClientCommunicatorWorker::onSupportGetTicketProblemTypesResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::SupportGetTicketProblemTypes), response, error);
}

void ClientCommunicatorWorker::onSupportGetTicketsResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::SupportGetTickets), response, error);
}

void ClientCommunicatorWorker::onSupportMarkAsReadResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::SupportMarkAsRead), response, error);
}

void ClientCommunicatorWorker::onSupportReplyToTicketResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::SupportReplyToTicket), response, error);
}

void ClientCommunicatorWorker::onBackendSettingsResponse(uint error, QByteArray response)
{
    reply(toCode(IpcMessageType::BackendSettings), response, error);
}

void ClientCommunicatorWorker::onProfileUpdate()
{
    reply(toCode(IpcMessageType::ProfileUpdate), QByteArray());
}

void ClientCommunicatorWorker::onNoConnection()
{
    reply(toCode(IpcMessageType::NoConnection), QByteArray());
}

void ClientCommunicatorWorker::onAuthenticationError()
{
    reply(toCode(IpcMessageType::AuthenticationError), QByteArray());
}

void ClientCommunicatorWorker::onIpcMessageReceived(IpcMessage message)
{
    ClientRequestDispatcher::dispatch(message, *this);
}

void ClientCommunicatorWorker::onUpdaterDone(bool success)
{
    reply(toCode(IpcMessageType::StartUpdater), IpcDataSerializator::makeStartUpdaterResult(success));
}

// Requests.

void ClientCommunicatorWorker::login(const QString& email, const QString& password)
{
    callManager(backend(), "login", [&](BackendCommunicator* b) { b->login(email, password); });
}

void ClientCommunicatorWorker::loginToken(const QString& authToken)
{
    callManager(backend(), "token login", [&](BackendCommunicator* b) { b->login(authToken); });
}

void ClientCommunicatorWorker::signUp(const QString& email, const QString& password, const QString& locale)
{
    callManager(backend(), "sign-up", [&](BackendCommunicator* b) { b->signUp(email, password, locale); });
}

void ClientCommunicatorWorker::logout()
{
    callManager(backend(), "logout", [&](BackendCommunicator* b) { b->logout(); });
}

void ClientCommunicatorWorker::changePassword(const QString& oldPassword, const QString& newPassword)
{
    callManager(backend(), "password change",
                [&](BackendCommunicator* b) { b->changePassword(oldPassword, newPassword); });
}

void ClientCommunicatorWorker::getUserDevices()
{
    callManager(backend(), "user devices", [&](BackendCommunicator* b) { b->getUserDevices(); });
}

void ClientCommunicatorWorker::getUserSpace()
{
    callManager(backend(), "user space", [&](BackendCommunicator* b) { b->getUserSpace(); });
}

void ClientCommunicatorWorker::registerDevice(const QString& deviceName)
{
    callManager(backend(), "device registration", [&](BackendCommunicator* b) { b->registerDevice(deviceName); });
}

void ClientCommunicatorWorker::backupGetSnapshotDates(const QString& deviceId, uint pageSize, const QString& token)
{
    callManager(backend(), "snapshot dates",
                [&](BackendCommunicator* b) { b->backupGetSnapshotDates(deviceId, pageSize, token); });
}

void ClientCommunicatorWorker::backupAddShortcuts(const QString& deviceId, const BackupShortcutDataList& shortcuts)
{
    callManager(backend(), "add shortcuts",
                [&](BackendCommunicator* b) { b->backupAddShortcuts(deviceId, shortcuts); });
}

void ClientCommunicatorWorker::backupGetShortcuts(const QString& deviceId)
{
    callManager(backend(), "shortcuts", [&](BackendCommunicator* b) { b->backupGetShortcuts(deviceId); });
}

void ClientCommunicatorWorker::backupGetDirStruct(const QString& deviceId, uint snapshotDate, uint pageSize,
                                                  const QString& token)
{
    callManager(backend(), "folder structure", [&](BackendCommunicator* b) {
        b->backupGetDirStruct(deviceId, snapshotDate, pageSize, token);
    });
}

void ClientCommunicatorWorker::backupGetFiles(const QString& deviceId, const QString& parentDir, uint snapshotDate,
                                              uint pageSize, const QString& token, int id)
{
    callManager(backend(), "files", [&](BackendCommunicator* b) {
        b->backupGetFiles(deviceId, parentDir, snapshotDate, pageSize, token, id);
    });
}

void ClientCommunicatorWorker::backupFileVersions(const QString& deviceId, const QString& absFileName,
                                                  const QString& token, uint pageSize)
{
    callManager(backend(), "file versions", [&](BackendCommunicator* b) {
        b->backupFileVersions(deviceId, absFileName, token, pageSize);
    });
}

void ClientCommunicatorWorker::backupSnapshotComplete()
{
    callManager(backend(), "snapshot completion", [&](BackendCommunicator* b) { b->backupSnapshotComplete(); });
}

void ClientCommunicatorWorker::searchInBackupAndDrive(const SearchFileData& searchFileData, qint64 id)
{
    callManager(backend(), "search", [&](BackendCommunicator* b) { b->searchInBackupAndDrive(searchFileData, id); });
}

void ClientCommunicatorWorker::fileGroupsExtensions()
{
    callManager(backend(), "file groups", [&](BackendCommunicator* b) { b->fileGroupsExtensions(); });
}

void ClientCommunicatorWorker::deleteDirectory(const QString& dirPath, const QString& deviceId, uint snapshotDate,
                                               const QString& token)
{
    callManager(backend(), "folder deletion", [&](BackendCommunicator* b) {
        b->deleteDirectory(dirPath, deviceId, snapshotDate, token);
    });
}

void ClientCommunicatorWorker::deleteBatchOfFiles(const DeleteBatchOfFilesDataList& listOfFiles,
                                                  const QString& deviceId, uint snapshotDate)
{
    callManager(backend(), "file deletion", [&](BackendCommunicator* b) {
        b->deleteBatchOfFiles(listOfFiles, deviceId, snapshotDate);
    });
}

void ClientCommunicatorWorker::supportCreateTicket(uint problemTypeId, const QString& subject,
                                                   const QString& message, const QString& status)
{
    callManager(backend(), "ticket creation", [&](BackendCommunicator* b) {
        b->supportCreateTicket(problemTypeId, subject, message, status);
    });
}

void ClientCommunicatorWorker::supportGetTicketProblemTypes()
{
    callManager(backend(), "ticket problem types",
                [&](BackendCommunicator* b) { b->supportGetTicketProblemTypes(); });
}

void ClientCommunicatorWorker::supportGetTickets(uint date)
{
    callManager(backend(), "tickets", [&](BackendCommunicator* b) { b->supportGetTickets(date); });
}

void ClientCommunicatorWorker::supportMarkAsRead(const QSet<qint32>& messageIds)
{
    callManager(backend(), "mark as read", [&](BackendCommunicator* b) { b->supportMarkAsRead(messageIds); });
}

void ClientCommunicatorWorker::supportReplyToTicket(uint ticketId, const QString& subject, const QString& message)
{
    callManager(backend(), "ticket reply",
                [&](BackendCommunicator* b) { b->supportReplyToTicket(ticketId, subject, message); });
}

void ClientCommunicatorWorker::backendSettings()
{
    callManager(backend(), "back-end settings", [&](BackendCommunicator* b) { b->backendSettings(); });
}

void ClientCommunicatorWorker::backendProxySettings(const IOrvHttpProxy& proxy)
{
    callManager(backend(), "back-end proxy", [&](BackendCommunicator* b) { b->proxySettings(proxy); });
}

void ClientCommunicatorWorker::backendResetProxySettings()
{
    callManager(backend(), "back-end proxy reset", [&](BackendCommunicator* b) { b->resetProxySettings(); });
}

void ClientCommunicatorWorker::setAccessId(const QString& accessId)
{
    callManager(backend(), "access id", [&](BackendCommunicator* b) { b->setAccessId(accessId); });
}

void ClientCommunicatorWorker::storageProxySettings(const IOrvHttpProxy& proxy)
{
    callManager(fileStorage(), "storage proxy", [&](FileStorageComm* s) { s->proxySettings(proxy); });
}

void ClientCommunicatorWorker::storageResetProxySettings()
{
    callManager(fileStorage(), "storage proxy reset", [&](FileStorageComm* s) { s->resetProxySettings(); });
}

void ClientCommunicatorWorker::setTrackingClientId(const QString& clientId)
{
    // Tracking belongs to the main thread.
    callManager(OrvServCore::getInstance()->m_trackingManager, "tracking client id", [&](TrackingManager* t) {
        QMetaObject::invokeMethod(t, [t, clientId] { t->setClientId(clientId); }, Qt::QueuedConnection);
    });
}

void ClientCommunicatorWorker::driveCurrentStateRequested()
{
    emit driveCurrentState();
}

void ClientCommunicatorWorker::backupStartSnapshotRequested(const BackupFileDataList& files, qint64 jobId)
{
    emit backupStartSnapshot(files, jobId);
}

void ClientCommunicatorWorker::restoreStartRequested(const QString& location, const QString& deviceId,
                                                     const QString& deviceName, qint64 jobId,
                                                     const RestoreFileDataList& files, bool preserveFileStruct)
{
    emit restoreStart(location, deviceId, deviceName, jobId, files, preserveFileStruct);
}

void ClientCommunicatorWorker::answerLastJobData()
{
    callManager(OrvServCore::getInstance()->m_lastJobManager, "last job data", [&](LastJobManager* store) {
        reply(toCode(IpcMessageType::GetLastJobData), IpcDataSerializator::makeLastJobData(store->takeLastJobData()));
    });
}

void ClientCommunicatorWorker::startUpdater(const QString& updaterFullPath, const QStringList& updaterArgs)
{
    auto* launcher = new AppLauncherThread(updaterFullPath, updaterArgs, true, nullptr);
    connect(launcher, &QThread::finished, launcher, &QObject::deleteLater, Qt::QueuedConnection);
    connect(launcher, &AppLauncherThread::done, this, &ClientCommunicatorWorker::onUpdaterDone, Qt::QueuedConnection);
    launcher->start(QThread::InheritPriority);
}
