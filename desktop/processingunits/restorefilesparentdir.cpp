/*
 * Reads a folder's content from the service page by page and gathers the files under one root
 * item. process() subscribes and sends the first request; each accepted reply either asks for the
 * next page with the pager's token or ends the run. The pager and the root item carry the state
 * between replies. finish() and linkLost() both answer with the folder's index.
 */
#include "processingunits/restorefilesparentdir.h"

#include <QVariantList>

#include "ipc/ipccommunicator.h"
#include "processingunits/resenumfilesunit.h"

namespace {

enum Column {
    Name = 0, Date = 1, IsFile = 2, Size = 3, Sha256 = 4, SeveralVersions = 5, Created = 6, Modified = 7,
    TotalSize = 8, VersionCount = 9
};
// One letter per Column value, in the same order: s is read as text, n as a number, b as a flag. A
// column added or moved has to change in both places.
constexpr const char* kRowTypes = "snbnsbnnnn";
constexpr const char* kWhat = "Folder content";

} // namespace

RestoreFilesParentDir::RestoreFilesParentDir(const QPersistentModelIndex& folderIndex, const QString& deviceId,
                                             uint snapshotDate, IpcCommunicator* ipc)
    : IpcReplyWaitUnit(ipc)
    , m_index(folderIndex)
    , m_deviceId(deviceId)
    , m_snapshotDate(snapshotDate)
{
    registerRestoreItemMetaTypes();
    qRegisterMetaType<QPersistentModelIndex>("QPersistentModelIndex");
    // Path and check state are copied now, so the requests and replies need neither the index nor
    // its item. Without an item the path stays empty and the state unchecked.
    if (const auto* folder = static_cast<const RestoreItemData*>(folderIndex.internalPointer())) {
        m_parentPath = folder->getPath();
        m_parentCheckState = int(folder->getCheckState());
    }
}

void RestoreFilesParentDir::process()
{
    // Whether the folder is still in the model is asked on the model's thread, when the result
    // arrives: a persistent index is not read across threads.
    if (!isRunning()) {
        finish(0, RestoreItemDataSPtr());
        return;
    }
    if (!ipc()) {
        finish(LINK_LOST_ERROR, RestoreItemDataSPtr());
        return;
    }
    m_rootItem = RestoreItemDataSPtr::create();
    watchLink();
    connect(ipc(), &IpcCommunicator::backupGetFilesResult, this, &RestoreFilesParentDir::onBackupGetFilesResult,
            Qt::QueuedConnection);
    requestPage();
}

void RestoreFilesParentDir::requestPage()
{
    if (beginRequest())
        ipc()->backupGetFiles(m_deviceId, m_parentPath, m_snapshotDate, PAGE_SIZE, m_pager.token(),
                              ResEnumFilesUnit::BrowserContentId);
}

void RestoreFilesParentDir::onBackupGetFilesResult(uint errorCode, QString response, int id)
{
    if (id != ResEnumFilesUnit::BrowserContentId)
        return;
    quint32 failure = 0;
    if (!takeListingPage(errorCode, response, m_pager, kWhat, failure)) {
        // A refused reply with failure still 0 emits nothing here; only a real error code ends the
        // run.
        if (failure != 0)
            finish(failure, RestoreItemDataSPtr());
        return;
    }
    const QVariantList entries = m_pager.data().toList();
    for (const QVariant& entry : entries) {
        if (!isRunning())
            break;
        QVariantList row;
        if (!ListingPager::readRow(entry, kRowTypes, row, kWhat) || !row.at(IsFile).toBool())
            continue;
        const QString name = row.at(Name).toString();
        if (!ListingPager::isEntryName(name, kWhat))
            continue;
        auto* item = new RestoreItemData(name, false, row.at(Size).toULongLong(), row.at(SeveralVersions).toBool(),
                                         row.at(Date).toUInt(), row.at(Created).toUInt(), row.at(Modified).toUInt(),
                                         row.at(Sha256).toString(), row.at(TotalSize).toULongLong());
        item->setVersionCount(row.at(VersionCount).toUInt());
        // A partly checked folder does not tell which files are checked, so they keep the state a
        // new item starts with.
        if (m_parentCheckState != Qt::PartiallyChecked)
            item->setCheckState(m_parentCheckState);
        m_rootItem->appendChild(item);
    }
    if (!m_pager.isLastPage() && isRunning()) {
        requestPage();
        return;
    }
    // A stop while reading any page ends here too, with error 0 and a null tree, so a half-read
    // listing is not delivered as a complete one.
    finish(0, isRunning() ? m_rootItem : RestoreItemDataSPtr());
}

void RestoreFilesParentDir::finish(uint errorCode, const RestoreItemDataSPtr& root)
{
    if (isFinished())
        return;
    emit done(errorCode, m_index, root);
    m_rootItem.reset();
    finishWait();
}

void RestoreFilesParentDir::linkLost(quint32 errorCode)
{
    emit done(errorCode, m_index, RestoreItemDataSPtr());
}
