#include "processingunits/resenumfilesunit.h"

#include <QDebug>
#include <QDir>
#include <QQueue>

#include "ipc/ipccommunicator.h"
#include "pathtags/tagmanager.h"

namespace {

enum Column { Name = 0, Date = 1, IsFile = 2, Size = 3, Sha256 = 4, Several = 5, Created = 6, Modified = 7,
              TotalSize = 8, VersionCount = 9 };
constexpr const char* kRowTypes = "snbnsbnnnn";
constexpr const char* kWhat = "Restore file";

} // namespace

ResEnumFilesUnit::ResEnumFilesUnit(const RestoreItemDataSPtr& root, const QString& deviceId, quint64 snapshotDate,
                                   IpcCommunicator* ipc, const TagManager* tags)
    : IpcReplyWaitUnit(ipc)
    , m_tags(tags)
    , m_root(root)
    , m_deviceId(deviceId)
    , m_snapshotDate(snapshotDate)
{
    registerRestoreItemMetaTypes();
}

ResEnumFilesUnit::ResEnumFilesUnit(const QList<RestoreItemData*>& items, const QString& deviceId,
                                   quint64 snapshotDate, IpcCommunicator* ipc, const TagManager* tags)
    : IpcReplyWaitUnit(ipc)
    , m_tags(tags)
    , m_items(items)
    , m_deviceId(deviceId)
    , m_snapshotDate(snapshotDate)
{
    registerRestoreItemMetaTypes();
}

ResEnumFilesUnit::~ResEnumFilesUnit()
{
    qDeleteAll(m_files);
}

void ResEnumFilesUnit::process()
{
    if (ipc()) {
        watchLink();
        connect(ipc(), &IpcCommunicator::backupGetFilesResult, this, &ResEnumFilesUnit::onBackupGetFilesResult,
                Qt::QueuedConnection);
    }
    collectSelectedItems();
    if (takeNextFolder())
        requestPage();
}

bool ResEnumFilesUnit::processEnumeratedFiles()
{
    return false;
}

void ResEnumFilesUnit::processError(uint)
{
}

void ResEnumFilesUnit::collectSelectedItems()
{
    QQueue<const RestoreItemData*> queue;
    if (m_root) {
        for (const RestoreItemData* child : m_root->getChildren())
            if (!child->getLinkedCopy())
                queue.enqueue(child);
    }
    for (const RestoreItemData* item : qAsConst(m_items)) {
        if (!item)
            continue;
        if (item->isFolder())
            queue.enqueue(item);
        else
            takeFile(item);
    }
    while (!queue.isEmpty() && isRunning()) {
        const RestoreItemData* item = queue.dequeue();
        const quint32 state = item->getCheckState();
        // A file of the top level (a restore of single files) is taken, never listed as a folder.
        if (!item->isFolder()) {
            if (state == 2)
                takeFile(item);
            continue;
        }
        if (state == 1) {
            for (const RestoreItemData* child : item->getChildren()) {
                if (child->getCheckState() == 2 && !child->isFolder())
                    takeFile(child);
                else if (child->isFolder() && (child->getCheckState() == 1 || child->getCheckState() == 2))
                    queue.enqueue(child);
            }
        } else if (state == 2 && item->getContentState() == RestoreItemData::ContentLoaded) {
            for (const RestoreItemData* child : item->getChildren()) {
                if (child->isFolder())
                    queue.enqueue(child);
                else
                    takeFile(child);
            }
        } else if (state == 2) {
            m_foldersToList.append(item->getPath());
        }
    }
}

void ResEnumFilesUnit::takeFile(const RestoreItemData* node)
{
    m_files.append(node->clone());
    reportProgress(node->getPath());
}

bool ResEnumFilesUnit::takeNextFolder()
{
    if (m_foldersToList.isEmpty()) {
        if (!processEnumeratedFiles()) {
            emit done(0, handOver(std::exchange(m_files, RestoreItemDataList())));
        }
        finishWait();
        return false;
    }
    if (!isRunning()) {
        finishWait();
        return false;
    }
    m_parentDir = m_foldersToList.takeFirst();
    m_pager.reset();
    return true;
}

void ResEnumFilesUnit::requestPage()
{
    if (!ipc()) {
        fail(LINK_LOST_ERROR);
        return;
    }
    if (beginRequest())
        ipc()->backupGetFiles(m_deviceId, m_parentDir, quint32(m_snapshotDate), PAGE_SIZE, m_pager.token(), m_requestId);
}

void ResEnumFilesUnit::onBackupGetFilesResult(uint errorCode, QString response, int id)
{
    if (id != m_requestId || !isWaiting() || isFinished())
        return;
    replyArrived();
    if (errorCode != 0 || !isRunning()) {
        fail(errorCode != 0 ? errorCode : ERROR_UNIT_STOPPED);
        return;
    }
    if (!m_pager.read(response, kWhat)) {
        fail(ListingPager::BAD_PAGE_ERROR);
        return;
    }
    const QVariantList entries = m_pager.data().toList();
    const QString prefix = m_parentDir.endsWith(QLatin1Char('/')) ? m_parentDir : m_parentDir + QLatin1Char('/');
    for (const QVariant& entry : entries) {
        if (!isRunning()) {
            fail(ERROR_UNIT_STOPPED);
            return;
        }
        QVariantList row;
        if (!ListingPager::readRow(entry, kRowTypes, row, kWhat))
            continue;
        const QString name = row.at(Name).toString();
        if (!ListingPager::isEntryName(name, kWhat))
            continue;
        const QString path = prefix + name;
        if (!row.at(IsFile).toBool()) {
            m_foldersToList.append(path);
            continue;
        }
        auto* file = new RestoreItemData(path, false, row.at(Size).toULongLong(), row.at(Several).toBool(),
                                         row.at(Date).toUInt(), row.at(Created).toUInt(), row.at(Modified).toUInt(),
                                         row.at(Sha256).toString(), row.at(TotalSize).toULongLong());
        file->setVersionCount(row.at(VersionCount).toUInt());
        m_files.append(file);
        reportProgress(path);
    }
    if (!isRunning()) {
        fail(ERROR_UNIT_STOPPED);
        return;
    }
    if (m_pager.isLastPage()) {
        if (takeNextFolder())
            requestPage();
    } else {
        requestPage();
    }
}

void ResEnumFilesUnit::fail(uint errorCode)
{
    processError(errorCode);
    emit done(errorCode, handOver(RestoreItemDataList()));
    finishWait();
}

void ResEnumFilesUnit::linkLost(quint32 errorCode)
{
    processError(errorCode);
    emit done(errorCode, handOver(RestoreItemDataList()));
}

void ResEnumFilesUnit::reportProgress(const QString& path)
{
    if (++m_progressCounter % PROGRESS_STEP != 0)
        return;
    QString local = path;
    if (m_tags)
        m_tags->expandToPath(local);
    emit progress(QDir::toNativeSeparators(local));
}
