#include "processingunits/resgetsnapshotdatesunit.h"

#include <QMetaType>
#include <QVariantList>

#include "ipc/ipccommunicator.h"

namespace {

constexpr const char* kWhat = "Snapshot dates";

// A count of seconds: a number or a numeric text, not negative; a flag or anything else is not.
bool isDate(const QVariant& value)
{
    if (value.userType() == QMetaType::Bool)
        return false;
    bool ok = false;
    value.toULongLong(&ok);
    return ok && value.toDouble() >= 0;
}

} // namespace

ResGetSnapshotDatesUnit::ResGetSnapshotDatesUnit(const QString& deviceId, IpcCommunicator* ipc)
    : IpcReplyWaitUnit(ipc)
    , m_deviceId(deviceId)
{
    qRegisterMetaType<QList<quint64>>();
    qRegisterMetaType<QList<quint64>>("QList< quint64 >");
}

void ResGetSnapshotDatesUnit::process()
{
    if (!startWaiting())
        return;
    connect(ipc(), &IpcCommunicator::backupGetSnapshotDatesResult, this,
            &ResGetSnapshotDatesUnit::onBackupGetSnapshotDatesResult, Qt::QueuedConnection);
    requestPage();
}

void ResGetSnapshotDatesUnit::requestPage()
{
    if (beginRequest())
        ipc()->backupGetSnapshotDates(m_deviceId, PAGE_SIZE, m_pager.token());
}

void ResGetSnapshotDatesUnit::onBackupGetSnapshotDatesResult(uint errorCode, QString response)
{
    // A page without a way on (not an object, or not the last yet without a new token) ends the
    // listing: asking for the first page again could go on for ever.
    quint32 failure = 0;
    if (!takeListingPage(errorCode, response, m_pager, kWhat, failure)) {
        if (failure != 0)
            finish(failure);
        return;
    }
    if (!isRunning()) {
        finishWait();
        return;
    }
    const QVariantList dates = m_pager.data().toList();
    for (const QVariant& date : dates) {
        if (isDate(date))
            m_snapshotDates.append(date.toULongLong());
    }
    if (m_pager.isLastPage())
        finish(0);
    else
        requestPage();
}

void ResGetSnapshotDatesUnit::finish(uint errorCode)
{
    if (isFinished())
        return;
    if (!isRunning()) {
        finishWait();
        return;
    }
    if (errorCode != 0)
        m_snapshotDates.clear();
    emit done(errorCode, m_snapshotDates);
    finishWait();
}

void ResGetSnapshotDatesUnit::linkLost(quint32 errorCode)
{
    if (isRunning())
        emit done(errorCode, {});
}
