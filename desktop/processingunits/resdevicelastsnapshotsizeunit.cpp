#include "processingunits/resdevicelastsnapshotsizeunit.h"

#include <QDebug>
#include <QMetaType>
#include <QVariantList>

#include <climits>
#include <limits>

#include "ipc/ipccommunicator.h"

namespace {

enum Column { Path = 0, FileCount = 1, Size = 2 };
constexpr const char* kRowTypes = "snn";
constexpr const char* kWhat = "Snapshot size";

} // namespace

ResDeviceLastSnapshotSizeUnit::ResDeviceLastSnapshotSizeUnit(const QString& deviceId, IpcCommunicator* ipc,
                                                             const TagManager* tags)
    : IpcReplyWaitUnit(ipc)
    , m_deviceId(deviceId)
    , m_tags(tags ? *tags : TagManager())
{
    qRegisterMetaType<QMap<QString, quint64>>();
    qRegisterMetaType<QMap<QString, quint64>>("QMap<QString,quint64>");
}

void ResDeviceLastSnapshotSizeUnit::process()
{
    if (!startWaiting())
        return;
    connect(ipc(), &IpcCommunicator::backupDirStructResult, this,
            &ResDeviceLastSnapshotSizeUnit::onBackupDirStructResult, Qt::QueuedConnection);
    requestPage();
}

void ResDeviceLastSnapshotSizeUnit::requestPage()
{
    if (beginRequest())
        ipc()->backupGetDirStruct(m_deviceId, 0, PAGE_SIZE, m_pager.token());
}

void ResDeviceLastSnapshotSizeUnit::onBackupDirStructResult(uint errorCode, QString response)
{
    // A refused page (not an object, or not the last yet without a new token) ends the run: asking
    // for the first page again would count the pages seen twice, and could go on for ever.
    quint32 failure = 0;
    if (!takeListingPage(errorCode, response, m_pager, kWhat, failure)) {
        if (failure != 0)
            finish(failure);
        return;
    }
    const QVariantList entries = m_pager.data().toList();
    for (const QVariant& entry : entries) {
        QVariantList row;
        if (!ListingPager::readRow(entry, kRowTypes, row, kWhat))
            continue;
        const qint64 files = row.at(FileCount).toLongLong();
        if (files < 0 || row.at(Size).toDouble() < 0) {
            qWarning().noquote() << kWhat << "listing: a folder with a negative count or size was skipped";
            continue;
        }
        quint64& sum = m_sizes[m_tags.getTag(row.at(Path).toString())];
        const quint64 bytes = row.at(Size).toULongLong();
        sum = bytes > std::numeric_limits<quint64>::max() - sum ? std::numeric_limits<quint64>::max() : sum + bytes;
        // The count is an int in the result: it stops at the top rather than wrapping.
        m_totalFilesCount = int(qMin<qint64>(qint64(m_totalFilesCount) + files, INT_MAX));
    }
    if (m_pager.isLastPage()) {
        finish(0);
        return;
    }
    if (isRunning())
        requestPage();
    else
        finishWait();
}

QMap<QString, quint64> ResDeviceLastSnapshotSizeUnit::expandedSizes() const
{
    QMap<QString, quint64> result;
    for (auto it = m_sizes.constBegin(); it != m_sizes.constEnd(); ++it) {
        QString path = it.key();
        m_tags.expandToPath(path);
        result.insert(path, it.value());
    }
    return result;
}

void ResDeviceLastSnapshotSizeUnit::finish(uint errorCode)
{
    if (isFinished())
        return;
    emit done(errorCode, expandedSizes(), m_totalFilesCount);
    finishWait();
}

void ResDeviceLastSnapshotSizeUnit::linkLost(quint32 errorCode)
{
    emit done(errorCode, expandedSizes(), m_totalFilesCount);
}
