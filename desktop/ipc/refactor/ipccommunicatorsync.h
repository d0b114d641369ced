#pragma once

#include <QObject>
#include <QStringList>

#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/refactor/ipcrequest.h"

namespace service_refactor {

class IpcCommunicator;

// Lives on the communicator's thread and takes the queued calls of its public operations.
class IpcCommunicatorSync : public QObject
{
    Q_OBJECT
public:
    explicit IpcCommunicatorSync(IpcCommunicator* communicator);

private slots:
    void connect();
    void disconnect();
    void login(QString email, QString password);
    void login(QString authToken);
    void logout();
    void send(IpcRequestPtr request);
    void driveGetCurrentState();
    void startUpdater(QString updaterFullPath, QStringList updaterArgs);
    void sendClientInfo(QString deviceId);
    void getLastJobData();
    void setProxySettings(IOrvHttpProxy proxy);
    void resetProxySettings();
    void backupStartSnapshot(BackupFileDataList fileList, qint64 jobId);
    void restoreStart(QString location, QString deviceId, QString deviceName, qint64 jobId,
                      RestoreFileDataList files, bool preserveFileStruct);

private:
    IpcCommunicator* m_communicator;
};

} // namespace service_refactor
