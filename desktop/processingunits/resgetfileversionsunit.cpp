#include "processingunits/resgetfileversionsunit.h"

#include <QDebug>
#include <QThread>
#include <QVariantMap>

#include "ipc/ipccommunicator.h"

namespace {

enum Column { Date = 1, Size = 2, Sha256 = 3, Modified = 4 };
constexpr const char* kRowTypes = ".nnsn";
constexpr const char* kWhat = "File versions";

class IndexKeeper : public QObject
{
public:
    explicit IndexKeeper(const QPersistentModelIndex& index) : index(index) {}
    const QPersistentModelIndex index;
};

} // namespace

ResGetFileVersionsUnit::ResGetFileVersionsUnit(const QString& absFileName, const QString& deviceId,
                                               bool markVersions, const QPersistentModelIndex& selectedIndex,
                                               IpcCommunicator* ipc)
    : ResGetFileVersionsUnit(absFileName, deviceId, markVersions, NO_LIMIT, selectedIndex, ipc)
{
}

ResGetFileVersionsUnit::ResGetFileVersionsUnit(const QString& absFileName, const QString& deviceId,
                                               bool markVersions, uint maxSnapshotDate,
                                               const QPersistentModelIndex& selectedIndex, IpcCommunicator* ipc)
    : IpcReplyWaitUnit(ipc)
    , m_indexKeeper(new IndexKeeper(selectedIndex))
    , m_absFileName(absFileName)
    , m_deviceId(deviceId)
    , m_markVersions(markVersions)
    , m_maxSnapshotDate(maxSnapshotDate)
{
    qRegisterMetaType<FileVersionsDataList>("FileVersionsDataList");
    qRegisterMetaType<FileVersionsBatch>("FileVersionsBatch");
}

ResGetFileVersionsUnit::~ResGetFileVersionsUnit()
{
    qDeleteAll(m_versions);
    if (m_indexKeeper->thread() == QThread::currentThread())
        delete m_indexKeeper;
    else
        m_indexKeeper->deleteLater();
}

const QPersistentModelIndex& ResGetFileVersionsUnit::selectedIndex() const
{
    return static_cast<const IndexKeeper*>(m_indexKeeper)->index;
}

void ResGetFileVersionsUnit::process()
{
    if (!startWaiting())
        return;
    connect(ipc(), &IpcCommunicator::backupFileVersionsResult, this,
            &ResGetFileVersionsUnit::onBackupFileVersionsResult, Qt::QueuedConnection);
    requestPage();
}

void ResGetFileVersionsUnit::requestPage()
{
    if (beginRequest())
        ipc()->backupFileVersions(m_deviceId, m_absFileName, m_pager.token(), PAGE_SIZE);
}

void ResGetFileVersionsUnit::onBackupFileVersionsResult(uint errorCode, QString response)
{
    quint32 failure = 0;
    if (!takeListingPage(errorCode, response, m_pager, kWhat, failure)) {
        if (failure != 0)
            finish(failure);
        return;
    }
    const QVariantList entries = m_pager.data().toMap().value(m_absFileName).toList();
    for (const QVariant& entry : entries) {
        if (!isRunning())
            break;
        QVariantList row;
        if (!ListingPager::readRow(entry, kRowTypes, row, kWhat))
            continue;
        const uint date = row.at(Date).toUInt();
        if (date > m_maxSnapshotDate)
            continue;
        const qulonglong size = row.at(Size).toULongLong();
        m_totalSize += size;
        m_versions.append(new FileVersionsData(QDateTime::fromTime_t(date), qint64(size), int(row.at(Modified).toUInt()),
                                               row.at(Sha256).toString(), m_markVersions, QString()));
    }
    if (!m_pager.isLastPage() && isRunning())
        requestPage();
    else
        finish(0);
}

void ResGetFileVersionsUnit::finish(uint errorCode)
{
    if (errorCode != 0)
        emit done(errorCode, selectedIndex(), handOver(FileVersionsDataList()), 0);
    else
        emit done(0, selectedIndex(), handOver(std::exchange(m_versions, FileVersionsDataList())), m_totalSize);
    finishWait();
}

void ResGetFileVersionsUnit::linkLost(quint32 errorCode)
{
    emit done(errorCode, selectedIndex(), handOver(FileVersionsDataList()), 0);
}
