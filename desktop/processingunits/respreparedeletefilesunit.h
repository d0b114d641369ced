#pragma once

#include "processingunits/resenumfilesunit.h"
#include "records/fileversionstreedata.h"

// Lists every backed-up file a delete of the checked items of the restore browser concerns, as
// the delete dialog's rows. A file with one version carries that version, marked; the versions
// of a file with several are fetched when the dialog shows them.
class ResPrepareDeleteFilesUnit : public ResEnumFilesUnit
{
    Q_OBJECT
public:
    // The browser's root, the device and the snapshot shown (0 for the latest).
    ResPrepareDeleteFilesUnit(const RestoreItemDataSPtr& root, const QString& deviceId, quint64 snapshotDate,
                              IpcCommunicator* ipc, const TagManager* tags);

signals:
    // Error 0 with one row per file in the order found (the receiver takes them), or an error
    // with none.
    void deleteFilesListReady(uint error, FileVersionsTreeRows filesToDelete);

protected:
    bool processEnumeratedFiles() override;
    void processError(uint errorCode) override;
};
