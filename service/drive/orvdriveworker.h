#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "drive/idrivewatcher.h"
#include "drive/orvfschange.h"
#include "ipc/ipcmessagetypes.h"

class ClientCommunicator;
class OrvDriveState;
class QTimer;

// Runs on the drive's thread: keeps the drive state tree current from the watcher's records and
// tells the connected desktop client, in notices of type 17 every heartbeat and, on request
// (type 16), the whole state in batches. It only reads the drive folder.
class OrvDriveWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int HEARTBEAT_MS = 100;
    static constexpr int MAX_NOTICES_PER_MESSAGE = 500;
    static constexpr int STATE_BATCH = 500;

    // drivePath without a trailing separator; kept with native separators and one appended.
    explicit OrvDriveWorker(const QString& drivePath);
    ~OrvDriveWorker() override;

    void connectSignalSlots();

private slots:
    void onThreadStart();
    void onThreadFinish();
    void onClientConnected();
    void onClientError(quint8 error);
    void onServerError(quint8 error);
    void onClientDisconnected();
    void onNewChanges(OrvFsChangeList changes);
    void onDriveWatcherError(IDriveWatcher::Error error);
    void onHeartbeat();
    void onDriveCurrentState();

private:
    void dropClient();
    void releaseMembers();

    QString m_drivePath;
    bool m_clientConnected = false;
    IDriveWatcher* m_watcher = nullptr;
    OrvDriveState* m_state = nullptr;
    QTimer* m_heartbeat = nullptr;
    ClientCommunicator* m_clientCommunicator = nullptr;
    QList<DriveNotification> m_pending;
};
