/*
 * Asks for a single snapshot date and turns the reply into a yes or no. Reply, timeout and lost
 * link compete to end the wait; finish() lets only the first of reply and timeout report. A stop
 * ends the wait without an answer.
 */
#include "processingunits/unihasbackupcheck.h"

#include <QTimer>
#include <QVariantMap>

#include "ipc/ipccommunicator.h"
#include "utils/jsonprocessor.h"

UniHasBackupCheck::UniHasBackupCheck(const QString& deviceId, IpcCommunicator* ipc)
    : IpcReplyWaitUnit(ipc)
    , m_deviceId(deviceId)
{
}

void UniHasBackupCheck::process()
{
    if (!startWaiting())
        return;
    // The answer is queued into this unit's thread, whose loop runs after process().
    connect(ipc(), &IpcCommunicator::backupGetSnapshotDatesResult, this,
            &UniHasBackupCheck::onBackupGetSnapshotDatesResult, Qt::QueuedConnection);
    // The timer is not cancelled when the reply comes first; its late call ends at the
    // isFinished() test in finish(). With this as context, it does not fire once the unit is
    // destroyed.
    QTimer::singleShot(REPLY_TIMEOUT_MS, this, [this] { finish(REPLY_TIMEOUT_ERROR, false); });
    if (beginRequest())
        ipc()->backupGetSnapshotDates(m_deviceId, 1, QString());
}

void UniHasBackupCheck::stop()
{
    IpcReplyWaitUnit::stop();
    // Queued onto the unit's thread; before process() has sent anything it waits for nothing,
    // and process() itself sees the stop.
    QMetaObject::invokeMethod(this, [this] {
        if (isWaiting())
            finishWait();
    }, Qt::QueuedConnection);
}

bool UniHasBackupCheck::hasBackup(const QString& response)
{
    const QVariantMap page = JsonProcessor::parseData(response.toUtf8()).toMap();
    // A last page with an empty data list gives false. An empty map has no is_last_page, which
    // reads as false, so the result is true.
    return !(page.value(QStringLiteral("is_last_page")).toBool()
             && page.value(QStringLiteral("data")).toList().isEmpty());
}

void UniHasBackupCheck::onBackupGetSnapshotDatesResult(uint errorCode, QString response)
{
    if (!isWaiting() || isFinished())
        return;
    replyArrived();
    finish(errorCode, errorCode == 0 && hasBackup(response));
}

void UniHasBackupCheck::finish(quint32 errCode, bool found)
{
    if (isFinished())
        return;
    emit done(errCode, found);
    finishWait();
}

void UniHasBackupCheck::linkLost(quint32 errorCode)
{
    emit done(errorCode, false);
}
