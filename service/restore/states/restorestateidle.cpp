/*
 * Turns a restoreStart signal into a filled snapshot and a switch to the working state. onEnter()
 * resets the snapshot and starts listening, onExit() stops, and onRestoreStart() arrives through
 * the event loop in between. A request without files is answered here and changes no state.
 */
#include "restore/states/restorestateidle.h"

#include <QDebug>

#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessage.h"
#include "restore/restoremanagerworker.h"
#include "restore/restoreresultcode.h"

RestoreStateIdle::RestoreStateIdle(RestoreManagerWorker* worker)
    : QObject(nullptr)
    , m_worker(worker)
    , m_clientCommunicator(worker->services().clientCommunicator)
{
    qRegisterMetaType<RestoreFileDataList>("RestoreFileDataList");
}

RestoreStateIdle::~RestoreStateIdle() = default;

void RestoreStateIdle::onEnter()
{
    // The working state builds its closing notice from the snapshot before it switches here, as
    // this resets it.
    m_worker->snapshotData().reset();
    if (!m_clientCommunicator)
        return;
    // Matched by text at run time: a changed parameter list must be changed in both strings and
    // the slot.
    connect(m_clientCommunicator,
            SIGNAL(restoreStart(QString, QString, QString, qlonglong, RestoreFileDataList, bool)), this,
            SLOT(onRestoreStart(QString, QString, QString, qlonglong, RestoreFileDataList, bool)),
            Qt::QueuedConnection);
}

void RestoreStateIdle::onExit()
{
    // Without this, each return to idle would add another connection and one request would arrive
    // several times.
    if (m_clientCommunicator)
        disconnect(m_clientCommunicator, nullptr, this, nullptr);
}

void RestoreStateIdle::onRestoreStart(QString location, QString deviceId, QString deviceName, qlonglong jobId,
                                      RestoreFileDataList files, bool preserveFileStruct)
{
    // A request queued before this state was left still arrives here.
    if (m_worker->currentState() != this) {
        qWarning() << "Restore request ignored while a restore is running";
        return;
    }
    // Nothing to run, but the caller waits for the end of its restore: it ends at once, failed,
    // and the engine stays free for the next request.
    if (files.isEmpty()) {
        qWarning() << "Restore request names no file: answered as failed";
        // Same order as a real restore: the file count, here 0, then the completion.
        sendMessage(IpcMessage(toCode(IpcMessageType::RestoreInProgress), IpcDataSerializator::makeUint32(0)));
        sendMessage(IpcMessage(toCode(IpcMessageType::RestoreCompleted),
                               IpcDataSerializator::makeRestoreCompleted(0, QDateTime::currentDateTime(),
                                                                         RestoreResultCode::NothingToRestore)));
        return;
    }
    // Filled before the switch, because the working state's onEnter() takes the file list out of
    // it.
    m_worker->snapshotData() = RestoreSnapshotData(location, deviceId, deviceName, jobId, files, preserveFileStruct);
    m_worker->switchToState(RestoreStateId::Working);
}

void RestoreStateIdle::sendMessage(const IpcMessage& message)
{
    if (m_clientCommunicator)
        QMetaObject::invokeMethod(m_clientCommunicator, "sendMessage", Qt::DirectConnection, Q_ARG(IpcMessage, message));
}
