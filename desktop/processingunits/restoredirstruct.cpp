#include "processingunits/restoredirstruct.h"

#include <QDebug>
#include <QVariantList>

#include "ipc/ipccommunicator.h"
#include "platform/linux/utils.h"

namespace {

enum Column { Path = 0, FileCount = 1 };
constexpr const char* kRowTypes = "sn";
constexpr const char* kWhat = "Folder structure";

} // namespace

RestoreDirStruct::RestoreDirStruct(const QString& deviceId, quint64 snapshotDate, IpcCommunicator* ipc,
                                   const TagManager* tags)
    : IpcReplyWaitUnit(ipc)
    , m_deviceId(deviceId)
    , m_snapshotDate(snapshotDate)
    , m_tags(tags ? *tags : TagManager())
{
    registerRestoreItemMetaTypes();
}

void RestoreDirStruct::process()
{
    m_rootItem = RestoreItemDataSPtr::create();
    if (!isRunning()) {
        finish(0, RestoreItemDataSPtr());
        return;
    }
    if (!ipc()) {
        finish(LINK_LOST_ERROR, RestoreItemDataSPtr());
        return;
    }
    watchLink();
    connect(ipc(), &IpcCommunicator::backupDirStructResult, this, &RestoreDirStruct::onBackupDirStructResult,
            Qt::QueuedConnection);
    requestPage();
}

void RestoreDirStruct::requestPage()
{
    if (beginRequest())
        ipc()->backupGetDirStruct(m_deviceId, quint32(m_snapshotDate), PAGE_SIZE, m_pager.token());
}

void RestoreDirStruct::onBackupDirStructResult(uint errorCode, QString response)
{
    quint32 failure = 0;
    if (!takeListingPage(errorCode, response, m_pager, kWhat, failure)) {
        if (failure != 0)
            finish(failure, RestoreItemDataSPtr());
        return;
    }
    const QVariantList entries = m_pager.data().toList();
    for (const QVariant& entry : entries) {
        if (!isRunning())
            break;
        QVariantList row;
        if (!ListingPager::readRow(entry, kRowTypes, row, kWhat))
            continue;
        const QString path = row.at(Path).toString();
        if (!ListingPager::isPathOfNames(path, kWhat))
            continue;
        const qint64 count = qint64(qMin<quint64>(row.at(FileCount).toULongLong(), quint64(INT_MAX)));
        m_rootItem->insertPath(path, true, 0, int(count));
    }
    if (!m_pager.isLastPage()) {
        if (isRunning())
            requestPage();
        else
            finish(0, RestoreItemDataSPtr());
        return;
    }
    nameTopLevelFolders();
    finish(0, isRunning() ? m_rootItem : RestoreItemDataSPtr());
}

void RestoreDirStruct::nameTopLevelFolders()
{
    for (RestoreItemData* child : m_rootItem->getChildren()) {
        if (!isRunning())
            return;
        const int id = m_tags.getSpecialDirId(child->getName());
        if (id < 0) {
            QString text = child->getName();
            m_tags.expandToPath(text);
            child->setDisplayName(text);
        } else {
            child->setDisplayName(
                platform_linux::Utils::getStandardLocationName(QStandardPaths::StandardLocation(id)));
            child->setStandardLocation(id);
        }
    }
}

void RestoreDirStruct::finish(uint errorCode, const RestoreItemDataSPtr& root)
{
    if (isFinished())
        return;
    emit done(errorCode, root);
    m_rootItem.reset(); // the receiver holds it now
    finishWait();
}

void RestoreDirStruct::linkLost(quint32 errorCode)
{
    emit done(errorCode, RestoreItemDataSPtr());
}
