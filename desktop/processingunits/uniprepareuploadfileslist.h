#pragma once

#include <QVector>

#include "filesystem/orvfsitem.h"
#include "ipc/ipcmessagetypes.h"
#include "processingunits/iprocessingunit.h"

// Turns the backup job's file items into the records sent with the backup request (absolute
// path and size) and their total. Runs once on the work-unit pool without an event loop.
//
// The unit copies each item's path and size when it is built, so the job may drop its items
// meanwhile. A path listed twice (a folder selected together with its subfolder) is sent and
// counted once.
class UniPrepareUploadFilesList : public IProcessingUnit
{
    Q_OBJECT
public:
    // Sizes from the items when useItemSizes is set, else from the file system.
    UniPrepareUploadFilesList(const OrvFsItemList& items, bool useItemSizes);
    ~UniPrepareUploadFilesList() override;

    void process() override;
    bool needsEventLoop() const override;

signals:
    // Emitted once, unless stopped.
    void listReady(BackupFileDataList list, qulonglong totalSize);

private:
    struct Entry
    {
        QString path;
        quint64 size = 0;
    };

    QVector<Entry> m_items;
    bool m_useItemSizes = false;
};
