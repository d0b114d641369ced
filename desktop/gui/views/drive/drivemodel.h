#pragma once

#include "gui/models/orvbasemodel.h"
#include "ipc/ipcmessagetypes.h"

class DatedPathNode;
class IpcCommunicator;

// The drive page's tree of the synced drive folder, six columns (check box, name, size, status,
// last modified, sharing). Filled only from the service's whole drive state and its change
// notices; sizes, dates and the folder kind are read from the disk below the drive root, which
// is the desktop folder fixed at each connection. Painted entirely by the drive delegate from
// the roles below. Rows keep the order in which they arrived: no sorting. GUI thread only.
class DriveModel : public OrvBaseModel
{
    Q_OBJECT
public:
    enum DriveModelRole : int {
        ColumnIdRole = Qt::UserRole + 2,
        NameRole = Qt::UserRole + 3,
        // 0 ticked, 1 partly ticked, 2 empty: the check-box picture kinds.
        CheckStateRole = Qt::UserRole + 4,
        IconRole = Qt::UserRole + 5,
        IsFolderRole = Qt::UserRole + 6,
        SizeRole = Qt::UserRole + 7,
        // One value for the whole model: 0 normal, 1 pressed, 2 hovered.
        MouseStateRole = Qt::UserRole + 12,
        HasLinkRole = Qt::UserRole + 13,
        HasVersionsRole = Qt::UserRole + 14,
        DateTextRole = Qt::UserRole + 15,
        HoveredRowRole = Qt::UserRole + 16,
        // 0 synced, 1 syncing, 2 failed.
        StatusRole = Qt::UserRole + 21,
        HasCollaboratorsRole = Qt::UserRole + 22,
    };

    enum ColumnId : uint {
        SizeColumn = 0,
        CheckColumn = 1,
        DateColumn = 3,
        NameColumn = 7,
        StatusColumn = 8,
        SharingColumn = 9,
    };

    explicit DriveModel(QObject* parent = nullptr);
    ~DriveModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Only the header's check box; sort requests are not applied.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Accepted and ignored: dropped files reach the tree through the service's notices once
    // they are in the drive folder.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    const DatedPathNode* rootNode() const { return m_root; }
    const DatedPathNode* nodeOf(const QModelIndex& index) const;

private slots:
    void onIpcConnected();
    void onIpcDisconnected();
    void onDriveCurrentState(DriveNotificationList list);
    void onDriveNotifications(DriveNotificationList list);

private:
    DatedPathNode* node(const QModelIndex& index) const;
    // The path's parts; false (with a warning) for a path that would leave the drive root.
    static bool splitPath(const DriveNotification& notice, QStringList& parts);
    void applyChange(const DriveNotification& notice);
    void announceCell(DatedPathNode* target, const QModelIndex& rowIndex, uint columnId);
    static void readFromDisk(DatedPathNode* target, const QString& path);
    // The first child of that exact name, or null.
    static DatedPathNode* childNamed(const DatedPathNode* parent, const QString& name);
    static bool containsNode(const DatedPathNode* subtree, const DatedPathNode* node);

    DatedPathNode* m_root = nullptr;
    // Compared only, never dereferenced; cleared when its node goes.
    const DatedPathNode* m_hoveredNode = nullptr;
    int m_mouseState = 0;
    IpcCommunicator* m_ipc = nullptr;
};
