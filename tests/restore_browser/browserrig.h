/*
 * Lets a test play the service's side of the restore browser: it reads back what the client asked
 * for and sends scripted answers as IPC messages through the rig. Replies carry the error code and
 * JSON exactly as given, so failures can be scripted as well as successes. A small flat model
 * supplies indexes that carry restore nodes without a real tree.
 */
#pragma once

// The restore browser's tests: the scripted service end with folder-structure and shortcut
// replies besides the rig of the restore file-list tests.

#include <QAbstractItemModel>

#include "preprig.h"

namespace browser_test {

using namespace prep_test;

struct StructRequest
{
    QString device;
    quint32 date = 0;
    quint32 pageSize = 0;
    QString token;
};

// The index counts from zero among the folder-structure requests only.
inline StructRequest structRequest(const Rig& rig, int index)
{
    StructRequest r;
    S::parseBackupDirStruct(rig.requests(T::BackupDirStruct).value(index).getPayload(), r.device, r.date, r.pageSize,
                            r.token);
    return r;
}

inline void replyStruct(Rig& rig, quint32 error, const QByteArray& json)
{
    rig.service->send(IpcMessage(toCode(T::BackupDirStruct), json, error));
}

inline void replyShortcuts(Rig& rig, quint32 error, const QByteArray& json)
{
    rig.service->send(IpcMessage(toCode(T::BackupGetShortcuts), json, error));
}

inline QJsonArray dirRow(const QString& path, qint64 files = 0)
{
    // The third value is ten times the file count: 3 files give 30.
    return QJsonArray{path, files, files * 10};
}

// One row per node, its item as internal pointer: indexes like the restore tree's.
class NodeModel : public QAbstractItemModel
{
public:
    explicit NodeModel(const QList<RestoreItemData*>& nodes) : m_nodes(nodes) {}
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() || row < 0 || row >= m_nodes.size() ? QModelIndex() : createIndex(row, column, m_nodes.at(row));
    }
    QModelIndex parent(const QModelIndex&) const override { return QModelIndex(); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_nodes.size(); }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    // Needs at least one row. The begin and end calls let views and persistent indexes follow the
    // removal; the node itself is not deleted, as the model only borrows it.
    void removeFirst()
    {
        beginRemoveRows(QModelIndex(), 0, 0);
        m_nodes.removeFirst();
        endRemoveRows();
    }

private:
    QList<RestoreItemData*> m_nodes;
};

// Direct children only, in their stored order.
inline QStringList childNames(const RestoreItemData* node)
{
    QStringList out;
    for (const RestoreItemData* c : node->getChildren())
        out << c->getName();
    return out;
}

} // namespace browser_test
