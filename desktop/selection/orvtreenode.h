#pragma once

#include <QList>
#include <QtGlobal>

// Parent link and owned children of a node of the selection trees: T derives from
// OrvTreeNode<T>. The children are deleted after T's own destructor has run.
template <typename T>
class OrvTreeNode
{
public:
    OrvTreeNode(const OrvTreeNode&) = delete;
    OrvTreeNode& operator=(const OrvTreeNode&) = delete;

    T* getParent() const { return m_parent; }
    // Does not add the node to the parent's children (appendChild/insertChild do both).
    void setParent(T* parent) { m_parent = parent; }

    const QList<T*>& getChildren() const { return m_children; }
    int childCount() const { return m_children.size(); }
    T* child(int index) const { return m_children.value(index, nullptr); }
    int indexOf(const T* child) const { return m_children.indexOf(const_cast<T*>(child)); }
    int row() const { return m_parent ? m_parent->indexOf(static_cast<const T*>(this)) : -1; }

    // Both take ownership and make this node the child's parent.
    void appendChild(T* child) { insertChild(m_children.size(), child); }
    void insertChild(int index, T* child)
    {
        if (!child)
            return;
        static_cast<OrvTreeNode*>(child)->m_parent = static_cast<T*>(this);
        m_children.insert(qBound(0, index, m_children.size()), child);
    }
    // Gives up ownership; the child keeps its parent pointer.
    T* takeChild(int index)
    {
        if (index < 0 || index >= m_children.size())
            return nullptr;
        return m_children.takeAt(index);
    }

protected:
    OrvTreeNode() = default;
    ~OrvTreeNode() { qDeleteAll(m_children); }

    T* m_parent = nullptr;
    QList<T*> m_children;
};
