/*
 * Runs a search over one device's backup and emits each page of hits as soon as it is read. Both
 * constructors feed the same request: filters that were not given go out empty or as 0. The
 * request id stays the same for the run while the pager's token moves on, and the next page is
 * requested only after the current one has been emitted. Errors and stops seen while a reply is
 * handled end the run through an empty last page, unless a page was just emitted.
 */
#include "processingunits/restoresearch.h"

#include <QDateTime>
#include <QVariantList>

#include <atomic>

#include "ipc/ipccommunicator.h"
#include "ipc/ipcrecordkeys.h"

namespace {

enum Column { Name = 0, Date = 1, IsFile = 2, Size = 3, Sha256 = 4, SeveralVersions = 5, Created = 6, Modified = 7, Folder = 8 };
// One letter per Column value, in order, ending with s for Folder. Unlike a folder listing, a hit
// has to name its folder, because hits come from different places.
constexpr const char* kRowTypes = "snbnsbnns";
constexpr const char* kWhat = "Search";

// Start time in ms, made unique: two searches started within one millisecond would take each
// other's replies.
qint64 newRequestId()
{
    static std::atomic<qint64> last{0};
    qint64 id = QDateTime::currentMSecsSinceEpoch();
    qint64 previous = last.load();
    // If the clock reads 1000 and the last id was 1000, the id becomes 1001. If another thread
    // stores 1001 first, the exchange fails, previous is reloaded as 1001 and the next round
    // yields 1002.
    do {
        if (id <= previous)
            id = previous + 1;
    } while (!last.compare_exchange_weak(previous, id));
    return id;
}

} // namespace

RestoreSearch::RestoreSearch(const QString& deviceId, const QString& text, qulonglong minSize, qulonglong maxSize,
                             uint dateFrom, uint dateTo, IpcCommunicator* ipc)
    : IpcReplyWaitUnit(ipc)
    , m_deviceId(deviceId)
    , m_text(text)
    , m_minSize(minSize)
    , m_maxSize(maxSize)
    , m_dateFrom(dateFrom)
    , m_dateTo(dateTo)
{
    registerMetaTypes();
}

RestoreSearch::RestoreSearch(const QString& deviceId, const QStringList& extensions, const QStringList& fileTypes,
                             IpcCommunicator* ipc)
    : IpcReplyWaitUnit(ipc)
    , m_deviceId(deviceId)
    , m_extensions(extensions)
    , m_fileTypes(fileTypes)
{
    registerMetaTypes();
}

void RestoreSearch::registerMetaTypes()
{
    registerRestoreItemMetaTypes();
    qRegisterMetaType<RestoreSearchPage>("QMap< QString, RestoreItemDataSPtr >");
    qRegisterMetaType<RestoreSearchPage>("RestoreSearchPage");
}

void RestoreSearch::process()
{
    if (!isRunning()) {
        finish(ERROR_UNIT_STOPPED);
        return;
    }
    if (!ipc()) {
        finish(LINK_LOST_ERROR);
        return;
    }
    watchLink();
    connect(ipc(), &IpcCommunicator::searchInBackupAndDriveResult, this,
            &RestoreSearch::onSearchInBackupAndDriveResult, Qt::QueuedConnection);
    // The id has to be set before the first request, since the reply slot compares against it.
    m_requestId = newRequestId();
    requestPage();
}

void RestoreSearch::requestPage()
{
    if (!beginRequest())
        return;
    SearchFileData data;
    data.insert(SearchFileDataKey::DeviceId, m_deviceId);
    data.insert(SearchFileDataKey::BaseItemName, m_text);
    data.insert(SearchFileDataKey::PageSize, PAGE_SIZE);
    data.insert(SearchFileDataKey::FileMinSize, m_minSize);
    data.insert(SearchFileDataKey::FileMaxSize, m_maxSize);
    data.insert(SearchFileDataKey::ItemDateFrom, m_dateFrom);
    data.insert(SearchFileDataKey::ItemDateTo, m_dateTo);
    data.insert(SearchFileDataKey::FileExtensions, m_extensions);
    data.insert(SearchFileDataKey::FileTypes, m_fileTypes);
    data.insert(SearchFileDataKey::Token, m_pager.token());
    ipc()->searchInBackupAndDrive(data, m_requestId);
}

void RestoreSearch::onSearchInBackupAndDriveResult(uint errorCode, QString response, qlonglong id)
{
    // The signal also brings replies to other searches, and a queued reply can still arrive after
    // this run has ended; both are dropped before they touch the pager.
    if (id != m_requestId || !isWaiting() || isFinished())
        return;
    replyArrived();
    if (errorCode != 0 || !isRunning()) {
        finish(errorCode);
        return;
    }
    if (!m_pager.read(response, kWhat)) {
        finish(ListingPager::BAD_PAGE_ERROR);
        return;
    }
    RestoreSearchPage results;
    const QVariantList entries = m_pager.data().toList();
    for (const QVariant& entry : entries) {
        if (!isRunning())
            break;
        QVariantList row;
        if (!ListingPager::readRow(entry, kRowTypes, row, kWhat))
            continue;
        const QString name = row.at(Name).toString();
        if (!ListingPager::isEntryName(name, kWhat))
            continue;
        QString folder = row.at(Folder).toString();
        // Trailing slashes go so that the key has exactly one separator before the name: "docs//"
        // and "a.txt" give "docs/a.txt", and the root "/" gives "/a.txt".
        while (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        // A path that occurs twice in a page keeps the later row. The final 0 is the total size,
        // for which search rows have no column.
        results.insert(folder + QLatin1Char('/') + name,
                       RestoreItemDataSPtr::create(name, !row.at(IsFile).toBool(), row.at(Size).toULongLong(),
                                                   row.at(SeveralVersions).toBool(), row.at(Date).toUInt(),
                                                   row.at(Created).toUInt(), row.at(Modified).toUInt(),
                                                   row.at(Sha256).toString(), 0));
    }
    // The loop may have been left early, so the partial page is dropped instead of being passed on
    // as a full one.
    if (!isRunning()) {
        finish(ERROR_UNIT_STOPPED);
        return;
    }
    emit pageProcessed(0, m_pager.isLastPage(), results);
    // A stop that came after the page went out leaves nothing to wait for.
    if (m_pager.isLastPage() || !isRunning())
        finishWait();
    else
        requestPage();
}

void RestoreSearch::finish(uint errorCode)
{
    if (isFinished())
        return;
    emit pageProcessed(errorCode, true, RestoreSearchPage());
    finishWait();
}

void RestoreSearch::linkLost(quint32 errorCode)
{
    emit pageProcessed(errorCode, true, RestoreSearchPage());
}
