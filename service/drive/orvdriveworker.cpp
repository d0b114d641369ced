#include "drive/orvdriveworker.h"

#include <QDir>
#include <QQueue>
#include <QTimer>

#include "communication/clientcommunicator.h"
#include "drive/drivewatcher.h"
#include "drive/orvdriveitem.h"
#include "drive/orvdrivestate.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessage.h"
#include "ipc/ipcrecordkeys.h"
#include "orvservcore.h"

OrvDriveWorker::OrvDriveWorker(const QString& drivePath)
    : QObject(nullptr)
    , m_drivePath(QDir::toNativeSeparators(drivePath) + QDir::separator())
{
}

OrvDriveWorker::~OrvDriveWorker()
{
    releaseMembers();
}

void OrvDriveWorker::connectSignalSlots()
{
    const auto q = Qt::QueuedConnection;
    connect(m_watcher, &IDriveWatcher::newChanges, this, &OrvDriveWorker::onNewChanges, q);
    connect(m_watcher, &IDriveWatcher::error, this, &OrvDriveWorker::onDriveWatcherError, q);
    connect(m_heartbeat, &QTimer::timeout, this, &OrvDriveWorker::onHeartbeat, Qt::DirectConnection);
    if (!m_clientCommunicator)
        return;
    using C = ClientCommunicator;
    connect(m_clientCommunicator, &C::clientConnected, this, &OrvDriveWorker::onClientConnected, q);
    connect(m_clientCommunicator, &C::clientError, this, &OrvDriveWorker::onClientError, q);
    connect(m_clientCommunicator, &C::serverError, this, &OrvDriveWorker::onServerError, q);
    connect(m_clientCommunicator, &C::clientDisconnected, this, &OrvDriveWorker::onClientDisconnected, q);
    connect(m_clientCommunicator, &C::driveCurrentState, this, &OrvDriveWorker::onDriveCurrentState, q);
}

void OrvDriveWorker::onThreadStart()
{
    m_clientCommunicator = OrvServCore::getInstance()->m_clientCommunicator;
    m_state = new OrvDriveState(m_drivePath);
    m_state->initialize();
    m_watcher = new DriveWatcher;
    m_heartbeat = new QTimer;
    connectSignalSlots();
    m_heartbeat->start(HEARTBEAT_MS);
    m_watcher->startUp();
    m_watcher->addFolder(m_drivePath.chopped(1));
}

void OrvDriveWorker::onThreadFinish()
{
    releaseMembers();
}

void OrvDriveWorker::releaseMembers()
{
    if (m_heartbeat)
        m_heartbeat->stop();
    if (m_watcher) {
        m_watcher->removeFolder(m_drivePath.chopped(1));
        m_watcher->cleanUp();
    }
    delete m_heartbeat;
    m_heartbeat = nullptr;
    delete m_watcher;
    m_watcher = nullptr;
    delete m_state;
    m_state = nullptr;
}

void OrvDriveWorker::onClientConnected()
{
    m_clientConnected = true;
}

void OrvDriveWorker::onClientError(quint8)
{
    dropClient();
}

void OrvDriveWorker::onServerError(quint8)
{
    dropClient();
}

void OrvDriveWorker::onClientDisconnected()
{
    dropClient();
}

void OrvDriveWorker::dropClient()
{
    m_clientConnected = false;
    m_pending.clear();
}

void OrvDriveWorker::onNewChanges(OrvFsChangeList changes)
{
    for (const OrvFsChange& change : qAsConst(changes)) {
        const QString path = QDir::toNativeSeparators(change.getPath());
        if (!path.startsWith(m_drivePath))
            continue;
        const QString relative = path.mid(m_drivePath.size());
        if (m_state)
            m_state->updateLocalChange(change.getType(), change.getPath(), relative);
        if (!m_clientConnected)
            continue;
        DriveNotification notice;
        switch (change.getType()) {
        case OrvFsChange::Created:
            notice.insert(DriveNotificationKey::Flags, int(DriveChangeFlag::Created | DriveChangeFlag::StatusChanged));
            notice.insert(DriveNotificationKey::Status, int(OrvDriveItem::Syncing));
            break;
        case OrvFsChange::Modified:
            notice.insert(DriveNotificationKey::Flags, int(DriveChangeFlag::Modified | DriveChangeFlag::StatusChanged));
            notice.insert(DriveNotificationKey::Status, int(OrvDriveItem::Syncing));
            break;
        case OrvFsChange::Removed:
            notice.insert(DriveNotificationKey::Flags, int(DriveChangeFlag::Removed));
            break;
        default:
            continue;
        }
        notice.insert(DriveNotificationKey::Path, relative.toUtf8());
        m_pending.append(notice);
    }
}

void OrvDriveWorker::onDriveWatcherError(IDriveWatcher::Error)
{
    // The watcher has logged the folder it could not watch; the tree stays as scanned.
}

void OrvDriveWorker::onHeartbeat()
{
    if (!m_clientConnected || m_pending.isEmpty() || !m_clientCommunicator)
        return;
    DriveNotificationList batch;
    const int count = qMin(m_pending.size(), MAX_NOTICES_PER_MESSAGE);
    batch.reserve(count);
    for (int i = 0; i < count; ++i)
        batch.append(m_pending.takeFirst());
    m_clientCommunicator->sendMessage(
        IpcMessage(toCode(IpcMessageType::DriveNotifications), IpcDataSerializator::makeDriveNotificationList(batch), 0));
}

void OrvDriveWorker::onDriveCurrentState()
{
    if (!m_clientConnected || !m_state || !m_state->getRoot() || !m_clientCommunicator)
        return;
    const auto send = [this](const DriveNotificationList& batch) {
        m_clientCommunicator->sendMessage(IpcMessage(toCode(IpcMessageType::DriveCurrentState),
                                                     IpcDataSerializator::makeDriveNotificationList(batch), 0));
    };
    DriveNotificationList batch;
    int countdown = STATE_BATCH;
    QQueue<OrvDriveItem*> folders;
    folders.enqueue(m_state->getRoot());
    while (!folders.isEmpty()) {
        const OrvDriveItem* folder = folders.dequeue();
        for (OrvDriveItem* child : folder->children) {
            DriveNotification record;
            record.insert(DriveNotificationKey::Path, child->getRelativeToRootPath());
            record.insert(DriveNotificationKey::Status, int(child->getStatus()));
            batch.append(record);
            if (child->isFolder())
                folders.enqueue(child);
            // The first message carries one record more than the later ones, as the desktop expects.
            if (countdown <= 0) {
                send(batch);
                batch.clear();
                countdown = STATE_BATCH;
            }
            --countdown;
        }
    }
    if (!batch.isEmpty())
        send(batch);
}
