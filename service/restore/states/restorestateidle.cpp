#include "restore/states/restorestateidle.h"

#include <QDebug>

#include "restore/restoremanagerworker.h"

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
    m_worker->snapshotData().reset();
    if (!m_clientCommunicator)
        return;
    connect(m_clientCommunicator,
            SIGNAL(restoreStart(QString, QString, QString, qlonglong, RestoreFileDataList, bool)), this,
            SLOT(onRestoreStart(QString, QString, QString, qlonglong, RestoreFileDataList, bool)),
            Qt::QueuedConnection);
}

void RestoreStateIdle::onExit()
{
    if (m_clientCommunicator)
        disconnect(m_clientCommunicator, nullptr, this, nullptr);
}

void RestoreStateIdle::onRestoreStart(QString location, QString deviceId, QString deviceName, qlonglong jobId,
                                      RestoreFileDataList files, bool preserveFileStruct)
{
    if (files.isEmpty())
        return;
    // A request queued before this state was left still arrives here.
    if (m_worker->currentState() != this) {
        qWarning() << "Restore request ignored while a restore is running";
        return;
    }
    m_worker->snapshotData() = RestoreSnapshotData(location, deviceId, deviceName, jobId, files, preserveFileStruct);
    m_worker->switchToState(RestoreStateId::Working);
}
