/*
 * Turns an asynchronous service request into a single yes-or-no answer. process() sends the
 * request and returns, after which the reply, the timeout or stop() ends the wait, whichever comes
 * first. The m_finished flag makes the later ones do nothing.
 */
#include "restore/unihasbackupcheck.h"

#include <QThread>
#include <QTimer>
#include <QVariantMap>

#include "ipc/ipccommunicator.h"
#include "utils/jsonprocessor.h"

UniHasBackupCheck::UniHasBackupCheck(const QString& deviceId, IpcCommunicator* ipc)
    : m_deviceId(deviceId), m_ipc(ipc)
{
}

void UniHasBackupCheck::process()
{
    if (!m_ipc) {
        finish(REPLY_TIMEOUT_ERROR, false);
        return;
    }
    // The answer is queued into this unit's thread, whose loop runs after process().
    connect(m_ipc, &IpcCommunicator::backupGetSnapshotDatesResult, this,
            [this](uint errorCode, QString response) {
                // With a nonzero error code the response is not parsed and the result is false.
                finish(errorCode, errorCode == 0 && hasSnapshots(response));
            }, Qt::QueuedConnection);
    QTimer::singleShot(REPLY_TIMEOUT_MS, this, [this] { finish(REPLY_TIMEOUT_ERROR, false); });
    m_ipc->backupGetSnapshotDates(m_deviceId, 1, QString());
}

void UniHasBackupCheck::stop()
{
    IProcessingUnit::stop();
    // Ends the wait for the reply; the result is not reported.
    QMetaObject::invokeMethod(this, [this] {
        // Queued so that the flag is tested and set in the unit's own thread, where the reply and
        // the timer also run; it therefore needs no lock.
        if (!m_finished) {
            m_finished = true;
            QThread::currentThread()->quit();
        }
    }, Qt::QueuedConnection);
}

bool UniHasBackupCheck::hasSnapshots(const QString& response)
{
    const QVariant parsed = JsonProcessor::parseData(response.toUtf8());
    // Accepts a bare array or an object with a "data" array: [] gives false and {"data":[5]} gives
    // true. Any other shape ends as an empty list, hence false.
    if (parsed.type() == QVariant::List)
        return !parsed.toList().isEmpty();
    return !parsed.toMap().value(QStringLiteral("data")).toList().isEmpty();
}

void UniHasBackupCheck::finish(quint32 errCode, bool hasBackup)
{
    if (m_finished)
        return;
    m_finished = true;
    disconnect(m_ipc, nullptr, this, nullptr);
    emit done(errCode, hasBackup);
    QThread::currentThread()->quit();
}
