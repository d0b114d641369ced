#include "ipc/refactor/ipccommunicatorsync.h"

#include "ipc/refactor/ipccommunicator.h"

namespace service_refactor {

IpcCommunicatorSync::IpcCommunicatorSync(IpcCommunicator* communicator) : m_communicator(communicator) {}

void IpcCommunicatorSync::connect() { m_communicator->connectSync(); }
void IpcCommunicatorSync::disconnect() { m_communicator->disconnectSync(); }
void IpcCommunicatorSync::login(QString email, QString password) { m_communicator->loginSync(email, password); }
void IpcCommunicatorSync::login(QString authToken) { m_communicator->loginSync(authToken); }
void IpcCommunicatorSync::logout() { m_communicator->logoutSync(); }
void IpcCommunicatorSync::send(IpcRequestPtr request) { m_communicator->sendSync(request); }
void IpcCommunicatorSync::driveGetCurrentState() { m_communicator->driveGetCurrentStateSync(); }
void IpcCommunicatorSync::startUpdater(QString updaterFullPath, QStringList updaterArgs)
{
    m_communicator->startUpdaterSync(updaterFullPath, updaterArgs);
}
void IpcCommunicatorSync::sendClientInfo(QString deviceId) { m_communicator->sendClientInfoSync(deviceId); }
void IpcCommunicatorSync::getLastJobData() { m_communicator->getLastJobDataSync(); }
void IpcCommunicatorSync::setProxySettings(IOrvHttpProxy proxy) { m_communicator->setProxySettingsSync(proxy); }
void IpcCommunicatorSync::resetProxySettings() { m_communicator->resetProxySettingsSync(); }
void IpcCommunicatorSync::backupStartSnapshot(BackupFileDataList fileList, qint64 jobId)
{
    m_communicator->backupStartSnapshotSync(fileList, jobId);
}
void IpcCommunicatorSync::restoreStart(QString location, QString deviceId, QString deviceName, qint64 jobId,
                                       RestoreFileDataList files, bool preserveFileStruct)
{
    m_communicator->restoreStartSync(location, deviceId, deviceName, jobId, files, preserveFileStruct);
}

} // namespace service_refactor
