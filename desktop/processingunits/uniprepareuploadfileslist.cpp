/*
 * Builds the backup request's file records in one pass over the paths and sizes copied by the
 * constructor. The set of seen paths keeps list and total in step, and a stop at any entry leaves
 * without emitting a partial list.
 */
#include "processingunits/uniprepareuploadfileslist.h"

#include <QDebug>
#include <QFileInfo>
#include <QSet>

#include "ipc/ipcrecordkeys.h"
#include "utils/utils.h"

UniPrepareUploadFilesList::UniPrepareUploadFilesList(const OrvFsItemList& items, bool useItemSizes)
    : m_useItemSizes(useItemSizes)
{
    // The job takes listReady queued.
    registerIpcMetaTypes();
    m_items.reserve(items.size());
    for (const OrvFsItem* item : items) {
        if (item)
            m_items.append({item->getPath(), item->getSize()});
    }
}

UniPrepareUploadFilesList::~UniPrepareUploadFilesList() = default;

bool UniPrepareUploadFilesList::needsEventLoop() const
{
    return false;
}

void UniPrepareUploadFilesList::process()
{
    BackupFileDataList list;
    list.reserve(m_items.size());
    QSet<QString> listed;
    listed.reserve(m_items.size());
    quint64 total = 0;
    for (const Entry& entry : qAsConst(m_items)) {
        if (!isRunning())
            return;
        // With a of 10 bytes, b of 5 and a again, the list holds two records and the total is 15.
        // The path is remembered before the existence test, so a missing file is also warned about
        // once.
        if (listed.contains(entry.path))
            continue;
        listed.insert(entry.path);
        const QFileInfo info(entry.path);
        // A link to nothing is listed: the service reports it as a file it could not back up,
        // rather than it going unmentioned.
        if (!Utils::pathTaken(entry.path)) {
            qWarning().noquote() << QStringLiteral("File does not exist: ") + entry.path;
            continue;
        }
        // QFileInfo follows links, so a link to nothing counts as 0 bytes when sizes come from the
        // file system.
        const quint64 size = m_useItemSizes ? entry.size : static_cast<quint64>(info.size());
        list.append(BackupFileData{{BackupFileDataField::AbsFileName, entry.path}, {BackupFileDataField::Size, qulonglong(size)}});
        total += size;
    }
    if (isRunning())
        emit listReady(list, total);
}
