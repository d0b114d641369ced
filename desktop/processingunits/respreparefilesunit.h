#pragma once

#include <QByteArray>

#include "ipc/ipcmessagetypes.h"
#include "processingunits/resenumfilesunit.h"

class SettingsManager;

// Builds the file list of a restore: every file the enumeration found becomes a RestoreFileData
// record with its action. Keeping the folder structure, files already on the computer are
// compared with the backed-up version (at the targets the service will write): identical ones
// are dropped, different ones handled by the restore setting or set aside as conflicts. Into one
// folder, every file of a group of same-named files is a conflict.
class ResPrepareFilesUnit : public ResEnumFilesUnit
{
    Q_OBJECT
public:
    // The restore setting (Restore/CheckedRadioButtonId); an unknown value counts as AlwaysPrompt.
    enum ExistingFileChoice { AlwaysPrompt = 0, KeepNewerFile = 1, KeepBoth = 2, AlwaysReplace = 3 };

    ResPrepareFilesUnit(const QList<RestoreItemData*>& items, const QString& deviceId, quint64 snapshotDate,
                        const QString& restoreLocation, bool preserveFileStructure, IpcCommunicator* ipc,
                        const TagManager* tags, const SettingsManager* settings);
    ResPrepareFilesUnit(const RestoreItemDataSPtr& root, const QString& deviceId, quint64 snapshotDate,
                        const QString& restoreLocation, bool preserveFileStructure, IpcCommunicator* ipc,
                        const TagManager* tags, const SettingsManager* settings);

signals:
    // filesCount and totalSize cover every enumerated file, also those dropped or conflicting.
    void restoreFilesListReady(uint error, RestoreFileDataList filesToRestore, RestoreFileDataList conflictFiles,
                               int filesCount, qulonglong totalSize);

protected:
    bool processEnumeratedFiles() override;
    void processError(uint errorCode) override;

    // Seams for tests.
    virtual int existingFileChoice() const;
    // Lower-case hex SHA-256 of a local file; false when it cannot be read.
    virtual bool localSha256(const QString& path, QByteArray& digest) const;

private:
    void checkExistingFiles(RestoreFileDataList& files, RestoreFileDataList& conflicts);
    void checkNameClashes(RestoreFileDataList& files, RestoreFileDataList& conflicts);

    QString m_restoreLocation;
    bool m_preserveFileStructure = true;
    const SettingsManager* m_settings = nullptr;
};
