#include "restore/states/restorestateworking.h"

#include <QDebug>

#include "restore/restoremanagerworker.h"

RestoreStateWorking::RestoreStateWorking(RestoreManagerWorker* worker)
    : QObject(nullptr)
    , m_worker(worker)
    , m_clientCommunicator(worker->services().clientCommunicator)
{
}

RestoreStateWorking::~RestoreStateWorking() = default;

void RestoreStateWorking::onEnter()
{
    const RestoreSnapshotData& data = m_worker->snapshotData();
    qInfo() << "Restore started: job" << data.jobId << "files" << data.files.size() << "device" << data.deviceId
            << "location" << data.location << "structure" << data.preserveFileStruct;
    if (m_clientCommunicator)
        connect(m_clientCommunicator,
                SIGNAL(restoreStart(QString, QString, QString, qlonglong, RestoreFileDataList, bool)), this,
                SLOT(onRestoreStartWhileRunning()), Qt::QueuedConnection);
}

void RestoreStateWorking::update() {}

void RestoreStateWorking::onExit()
{
    if (m_clientCommunicator)
        disconnect(m_clientCommunicator, nullptr, this, nullptr);
}

void RestoreStateWorking::onRestoreStartWhileRunning()
{
    // The desktop runs one restore at a time and the request has no reply to refuse it with.
    qWarning() << "Restore request ignored while a restore is running";
}
