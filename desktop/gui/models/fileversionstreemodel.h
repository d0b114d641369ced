#pragma once

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>

#include "gui/models/orvbasemodel.h"
#include "records/fileversionstreedata.h"

class IpcCommunicator;
class ResFileVersionsRunner;

// Files to delete as a two-level tree: a file row per record, opening to its stored versions,
// which are fetched through the service the first time the view asks for them. Check states
// 0 checked, 1 partly, 2 none; the totals of the checked versions follow every toggle. The file
// records stay the caller's; the versions that arrive are adopted by their file record.
class FileVersionsTreeModel : public OrvBaseModel
{
    Q_OBJECT
public:
    enum ColumnId : uint { SizeColumn = 0, CheckColumn = 1, FileColumn = 4 };
    // Name, icon and size as in the file tables.
    enum Role : int {
        NameRole = file_table_roles::NameRole,
        IconRole = file_table_roles::IconRole,
        SizeRole = file_table_roles::SizeRole,
        HoverRole = Qt::UserRole + 16,
        VersionDateRole = Qt::UserRole + 19,
    };

    explicit FileVersionsTreeModel(QObject* parent = nullptr);

    // A reset that takes the records (nulls and repeats left out) and sums their checked
    // versions; emits fileSelectionChanged once.
    void setFiles(const FileVersionsTreeDataList& files);
    const FileVersionsTreeDataList& files() const { return m_files; }
    void setupColumns(bool withCheckColumn);
    // Empties the list; the records and the totals stay as they are.
    void clear();
    void setDeviceId(const QString& deviceId) { m_deviceId = deviceId; }
    QString deviceId() const { return m_deviceId; }
    // Where version requests go; unset, the core's runner and IPC link.
    void setVersionsRunner(ResFileVersionsRunner* runner, IpcCommunicator* ipc);
    // The view opened the file: after a failed or empty answer it may ask again now.
    void requestVersions(const QModelIndex& file);
    bool isRequestInFlight(const FileVersionsTreeData* file) const { return m_inFlight.contains(file); }

    quint64 checkedSize() const { return m_checkedSize; }
    uint checkedVersionsCount() const { return m_checkedCount; }

    // A file row without loaded versions has one placeholder child; asking for it starts the
    // request.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void fileSelectionChanged(qulonglong totalSize, uint selVersionsCount);
    void processingStarted();
    void processingDone();

public slots:
    void onGetFileVersionsDone(uint error, QPersistentModelIndex selectedIndex, FileVersionsBatch answer,
                               qulonglong totalSize);

private:
    enum class Kind { None, File, Version, Placeholder };

    // Inside a reset: no rows, no requests remembered.
    void forgetFiles();
    Kind kindOf(const QModelIndex& index) const;
    // The file record of a file, version or placeholder row.
    FileVersionsTreeData* fileOf(const QModelIndex& index) const;
    QModelIndex fileIndex(FileVersionsTreeData* file, int column = 0) const;
    void startRequest(FileVersionsTreeData* file);
    bool toggle(const QModelIndex& index, bool check);
    void checkAll(bool check);
    // Adds the change of the file's checked figures since `count` and `size`; false when none.
    bool addDelta(const FileVersionsTreeData* file, int count, qint64 size);
    void emitFileChanged(FileVersionsTreeData* file);
    QVariant columnId(int column) const;

    FileVersionsTreeDataList m_files;
    QHash<const FileVersionsTreeData*, int> m_rows;
    QString m_deviceId;
    uint m_checkedCount = 0;
    quint64 m_checkedSize = 0;
    QPersistentModelIndex m_hovered;
    // One request per file at a time; after a failed or empty answer none until the file is
    // opened again.
    QSet<const FileVersionsTreeData*> m_inFlight;
    QSet<const FileVersionsTreeData*> m_waitForOpen;
    // Every request's row index until the rows are reset: the pool deletes a unit on its own
    // thread, which must never drop the last copy of an index still valid here.
    QList<QPersistentModelIndex> m_requestRows;
    // The file whose placeholder is taken out while its versions go in.
    const FileVersionsTreeData* m_settling = nullptr;
    QPointer<ResFileVersionsRunner> m_runner;
    QPointer<IpcCommunicator> m_ipc;
};
