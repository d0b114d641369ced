#include "processingunits/respreparedeletefilesunit.h"

#include <QDateTime>
#include <QDir>

#include "pathtags/tagmanager.h"

ResPrepareDeleteFilesUnit::ResPrepareDeleteFilesUnit(const RestoreItemDataSPtr& root, const QString& deviceId,
                                                     quint64 snapshotDate, IpcCommunicator* ipc,
                                                     const TagManager* tags)
    : ResEnumFilesUnit(root, deviceId, snapshotDate, ipc, tags)
{
    m_requestId = DeletePreparationId;
    qRegisterMetaType<FileVersionsTreeRows>("FileVersionsTreeRows");
}

bool ResPrepareDeleteFilesUnit::processEnumeratedFiles()
{
    FileVersionsTreeDataList list;
    list.reserve(m_files.size());
    while (!m_files.isEmpty() && isRunning()) {
        RestoreItemData* node = m_files.takeFirst();
        const QString path = node->getPath();
        const qint64 size = qint64(node->getTotalVersionsSize());
        auto* file = new FileVersionsTreeData(path, node->hasSeveralVersions(), int(node->getVersionCount()), size,
                                              node->getDate(), node->getShownDate(), nullptr);
        if (!node->hasSeveralVersions()) {
            auto* version = new FileVersionsData(QDateTime::fromSecsSinceEpoch(node->getShownDate()), size, 0,
                                                 QString(), true, QString());
            file->setVersions({version});
        }
        QString local = path;
        if (m_tags)
            m_tags->expandToPath(local);
        file->setDisplayPath(QDir::toNativeSeparators(local));
        list.append(file);
        delete node;
    }
    if (!isRunning()) {
        qDeleteAll(list);
        processError(ERROR_UNIT_STOPPED);
        return true;
    }
    // The receiver may be gone before the list reaches it: the holder frees what nobody took.
    emit deleteFilesListReady(0, handOver(list));
    return true;
}

void ResPrepareDeleteFilesUnit::processError(uint errorCode)
{
    emit deleteFilesListReady(errorCode, handOver(FileVersionsTreeDataList()));
}
