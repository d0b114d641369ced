#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "selection/orvtreenode.h"

// Node of the drive view's folder tree. Check states as the delegates' check-box pictures:
// 0 ticked, 1 partly ticked, 2 empty. A node owns its children. No lock: used on the GUI thread.
class DatedPathNode : public OrvTreeNode<DatedPathNode>
{
public:
    DatedPathNode() = default;

    quint8 getCheckState() const { return m_checkState; }
    bool isFolder() const { return m_isFolder; }
    void setFolder(bool folder) { m_isFolder = folder; }
    const QString& getName() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    quint64 getSize() const { return m_size; }
    void setSize(quint64 size) { m_size = size; }
    quint8 getStatus() const { return m_status; }
    void setStatus(quint8 status) { m_status = status; }
    const QDateTime& getDate() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }
    bool hasVersions() const { return m_hasVersions; }
    void setHasVersions(bool value) { m_hasVersions = value; }
    bool hasCollaborators() const { return m_hasCollaborators; }
    void setHasCollaborators(bool value) { m_hasCollaborators = value; }
    bool hasLink() const { return m_hasLink; }
    void setHasLink(bool value) { m_hasLink = value; }

    // 0 and 2 go down the whole subtree; 1 stays on this node.
    void setCheckState(quint8 state);
    // Every ancestor up to the root re-derives from its children; one without children is 2.
    void updateParentsCheckState();

    // Non-empty names from the root down joined with the native separator.
    QString getPath() const;
    QString getExtension() const;
    // Folders before files, each group in locale-aware name order.
    int getInsertPosition(const DatedPathNode* node) const;

private:
    quint8 m_checkState = 0;
    bool m_isFolder = false;
    QString m_name;
    quint64 m_size = 0;
    quint8 m_status = 0;
    QDateTime m_date;
    bool m_hasVersions = false;
    bool m_hasCollaborators = false;
    bool m_hasLink = false;
};
