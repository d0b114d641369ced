#include "processingunits/respreparefilesunit.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QSet>

#include <memory>

#include "ipc/ipcrecordkeys.h"
#include "pathtags/tagmanager.h"
#include "restore/restoretargetpaths.h"
#include "settings/settingsmanager.h"
#include "utils/utils.h"

using namespace RestoreFileDataField;

ResPrepareFilesUnit::ResPrepareFilesUnit(const QList<RestoreItemData*>& items, const QString& deviceId,
                                         quint64 snapshotDate, const QString& restoreLocation,
                                         bool preserveFileStructure, IpcCommunicator* ipc, const TagManager* tags,
                                         const SettingsManager* settings)
    : ResEnumFilesUnit(items, deviceId, snapshotDate, ipc, tags)
    , m_restoreLocation(restoreLocation)
    , m_preserveFileStructure(preserveFileStructure)
    , m_settings(settings)
{
    m_requestId = RestorePreparationId;
    registerIpcMetaTypes();
}

ResPrepareFilesUnit::ResPrepareFilesUnit(const RestoreItemDataSPtr& root, const QString& deviceId,
                                         quint64 snapshotDate, const QString& restoreLocation,
                                         bool preserveFileStructure, IpcCommunicator* ipc, const TagManager* tags,
                                         const SettingsManager* settings)
    : ResEnumFilesUnit(root, deviceId, snapshotDate, ipc, tags)
    , m_restoreLocation(restoreLocation)
    , m_preserveFileStructure(preserveFileStructure)
    , m_settings(settings)
{
    m_requestId = RestorePreparationId;
    registerIpcMetaTypes();
}

bool ResPrepareFilesUnit::processEnumeratedFiles()
{
    const int filesCount = m_files.size();
    qulonglong totalSize = 0;
    RestoreFileDataList files;
    RestoreFileDataList conflicts;
    files.reserve(filesCount);
    while (!m_files.isEmpty() && isRunning()) {
        RestoreItemData* node = m_files.takeFirst();
        RestoreFileData record;
        record.insert(FilePath, node->getPath());
        record.insert(SnapshotDate, uint(node->getShownDate()));
        record.insert(Size, qulonglong(node->getSize()));
        record.insert(ModificationDate, uint(node->getModificationTime()));
        record.insert(Sha256, node->getSha256());
        files.append(record);
        reportProgress(node->getPath());
        totalSize += node->getSize();
        delete node;
    }
    if (m_preserveFileStructure)
        checkExistingFiles(files, conflicts);
    else
        checkNameClashes(files, conflicts);
    if (!isRunning()) {
        processError(ERROR_UNIT_STOPPED);
        finishWait();
    } else {
        emit restoreFilesListReady(0, files, conflicts, filesCount, totalSize);
    }
    return true;
}

void ResPrepareFilesUnit::processError(uint errorCode)
{
    emit restoreFilesListReady(errorCode, RestoreFileDataList(), RestoreFileDataList(), 0, 0);
}

int ResPrepareFilesUnit::existingFileChoice() const
{
    if (!m_settings)
        return AlwaysPrompt;
    return m_settings->value(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId).toInt();
}

bool ResPrepareFilesUnit::localSha256(const QString& path, QByteArray& digest) const
{
    return Utils::calcFileChecksum(path, digest, QCryptographicHash::Sha256);
}

void ResPrepareFilesUnit::checkExistingFiles(RestoreFileDataList& files, RestoreFileDataList& conflicts)
{
    int choice = existingFileChoice();
    if (choice < AlwaysPrompt || choice > AlwaysReplace) {
        // Records without an action are skipped by the service while the job counts them.
        qWarning().noquote() << "Unknown restore setting" << choice << "- asking the user";
        choice = AlwaysPrompt;
    }
    std::unique_ptr<TagManager> ownTags;
    if (!m_tags)
        ownTags = std::make_unique<TagManager>();
    // The targets the service writes, with its refusals.
    RestoreTargetPaths targets(m_restoreLocation, true, m_tags ? *m_tags : *ownTags);
    RestoreFileDataList kept;
    kept.reserve(files.size());
    for (int i = 0; i < files.size() && isRunning(); ++i) {
        RestoreFileData record = files.at(i);
        const QString target = targets.targetFor(record.value(FilePath).toString());
        if (target.isEmpty()) {
            // The service refuses it too and counts it as failed; nothing on disk is looked at.
            qWarning().noquote() << "Restore target refused for a file of the list";
            record.insert(Action, 1);
            kept.append(record);
            continue;
        }
        reportProgress(target);
        const QFileInfo local(target);
        if (!local.exists()) {
            record.insert(Action, 1);
            kept.append(record);
            continue;
        }
        if (local.isFile() && quint64(local.size()) == record.value(Size).toULongLong()) {
            QByteArray digest;
            // An unreadable file is not known to be identical: it is handled as a different one.
            if (localSha256(target, digest)
                && QString::fromLatin1(digest).compare(record.value(Sha256).toString(), Qt::CaseInsensitive) == 0)
                continue;
        }
        switch (choice) {
        case KeepNewerFile:
            if (record.value(ModificationDate).toUInt() > local.lastModified().toSecsSinceEpoch()) {
                record.insert(Action, 1);
                kept.append(record);
            }
            break;
        case KeepBoth:
            record.insert(Action, 0);
            kept.append(record);
            break;
        case AlwaysReplace:
            record.insert(Action, 1);
            kept.append(record);
            break;
        default:
            record.insert(Action, 0);
            conflicts.append(record);
            break;
        }
    }
    files = kept;
}

void ResPrepareFilesUnit::checkNameClashes(RestoreFileDataList& files, RestoreFileDataList& conflicts)
{
    QSet<QString> seen;
    QSet<QString> clashing;
    for (int i = 0; i < files.size() && isRunning(); ++i) {
        const QString name = Utils::getItemName(files.at(i).value(FilePath).toString());
        if (seen.contains(name))
            clashing.insert(name);
        else
            seen.insert(name);
    }
    RestoreFileDataList kept;
    kept.reserve(files.size());
    for (int i = 0; i < files.size() && isRunning(); ++i) {
        RestoreFileData record = files.at(i);
        record.insert(Action, 0);
        if (clashing.contains(Utils::getItemName(record.value(FilePath).toString())))
            conflicts.append(record);
        else
            kept.append(record);
    }
    files = kept;
}
