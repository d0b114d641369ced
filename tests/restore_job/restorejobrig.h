#pragma once

// A restore job's surroundings on the desktop side, without a main window: the backup job's rig
// with a jobs UI that also answers the restore dialogs, and builders for restore trees.

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include "../backup_job/backupjobrig.h"
#include "orvjobs/restoreoptions.h"
#include "ipc/ipcrecordkeys.h"
#include "selection/restoreitemdata.h"

namespace restore_job_test {

// Records every window as the backup rig does ("conflicts tree|flat N", "space A R",
// "started N S", "tray") and answers the two modal dialogs as the test scripts.
class RestoreJobsUi : public backup_job_test::RecordingJobsUi
{
public:
    int execConflictingFiles(bool preserveFileStructure, RestoreFileDataList& files) override
    {
        record(QStringLiteral("conflicts %1 %2").arg(preserveFileStructure ? "tree" : "flat").arg(files.size()));
        if (m_editConflicts)
            m_editConflicts(files);
        return m_option;
    }
    bool execNotEnoughSpaceRestore(quint64 availableSpace, quint64 requiredSpace) override
    {
        record(QStringLiteral("space %1 %2").arg(availableSpace).arg(requiredSpace));
        return m_tryAgain.isEmpty() ? false : m_tryAgain.takeFirst();
    }
    void showRestoreStarted(uint filesCount, quint64 totalSize) override
    {
        record(QStringLiteral("started %1 %2").arg(filesCount).arg(totalSize));
    }

    int m_option = CustomRestore;
    // Changes the per-file list before the dialog "closes".
    std::function<void(RestoreFileDataList&)> m_editConflicts;
    // One answer per space dialog, "Cancel" once used up.
    QList<bool> m_tryAgain;
};

inline QString sha256Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A restore tree whose files are all loaded: root, the tag folder, then each "a/b/name" with its
// size and digest; everything checked.
inline RestoreItemDataSPtr makeTree(const QString& tag, const QList<QPair<QString, QByteArray>>& files)
{
    registerRestoreItemMetaTypes();
    auto root = RestoreItemDataSPtr::create();
    auto folder = [](RestoreItemData* parent, const QString& name) {
        if (RestoreItemData* found = parent->findChild(name))
            return found;
        auto* node = new RestoreItemData(name, true, 0, false, 1650000000, 1630000000, 1640000000, QString(), 0);
        node->setContentState(RestoreItemData::ContentLoaded);
        parent->appendChild(node);
        return node;
    };
    RestoreItemData* top = folder(root.data(), tag);
    for (const auto& file : files) {
        const QStringList parts = file.first.split(QLatin1Char('/'));
        RestoreItemData* parent = top;
        for (int i = 0; i + 1 < parts.size(); ++i)
            parent = folder(parent, parts.at(i));
        const quint64 size = quint64(file.second.size());
        auto* node = new RestoreItemData(parts.last(), false, size, false, 1650000000, 1630000000, 1640000000,
                                         sha256Hex(file.second), size);
        node->setContentState(RestoreItemData::ContentLoaded);
        parent->appendChild(node);
    }
    top->setCheckState(2);
    return root;
}

} // namespace restore_job_test
