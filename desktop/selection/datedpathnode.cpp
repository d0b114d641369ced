/*
 * Maintains check states, paths and sort order in a tree of named nodes. A change of state goes
 * down through setCheckState() and up through updateParentsCheckState(); the first leaves the
 * ancestors alone, so the second has to follow it on the changed node.
 */
#include "selection/datedpathnode.h"

#include <QDir>
#include <QVector>

#include "utils/utils.h"

void DatedPathNode::setCheckState(quint8 state)
{
    m_checkState = state;
    // A partial state stays on this node, since it does not say which children are checked.
    if (state == Qt::Unchecked || state == Qt::Checked) {
        for (DatedPathNode* child : qAsConst(m_children))
            child->setCheckState(state);
    }
}

void DatedPathNode::updateParentsCheckState()
{
    for (DatedPathNode* p = m_parent; p; p = p->m_parent) {
        bool unchecked = false;
        bool partial = false;
        bool checked = false;
        for (const DatedPathNode* child : qAsConst(p->m_children)) {
            switch (child->m_checkState) {
            case Qt::Unchecked:
                unchecked = true;
                break;
            case Qt::Checked:
                checked = true;
                break;
            default:
                partial = true;
                break;
            }
        }
        // Two checked children make the parent checked, one checked and one unchecked make it
        // partial, and a single partial child is enough for partial.
        if (!unchecked && !partial)
            p->m_checkState = Qt::Checked;
        else if (partial || checked)
            p->m_checkState = Qt::PartiallyChecked;
        else
            p->m_checkState = Qt::Unchecked;
    }
}

QString DatedPathNode::getPath() const
{
    // Names are gathered from the leaf up and joined in reverse: "a.txt", "docs", "/" become
    // "/docs/a.txt" where the separator is a slash. Nameless nodes add nothing.
    QVector<const QString*> names;
    for (const DatedPathNode* node = this; node; node = node->m_parent) {
        if (!node->m_name.isEmpty())
            names.append(&node->m_name);
    }
    QString path;
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        // A root named "/" must not give "//name".
        if (!path.isEmpty() && !path.endsWith(QDir::separator()))
            path += QDir::separator();
        path += **it;
    }
    return path;
}

QString DatedPathNode::getExtension() const
{
    return m_isFolder ? QString() : Utils::getExtension(m_name);
}

int DatedPathNode::getInsertPosition(const DatedPathNode* node) const
{
    // Expects children sorted with folders first, each kind by name. Among folders A and C and
    // file b, folder B goes to 1, folder D to 2 and file c to 3; an equal name goes after the
    // existing one.
    const bool folder = node->m_isFolder;
    for (int i = 0; i < m_children.size(); ++i) {
        const DatedPathNode* child = m_children.at(i);
        if (folder) {
            if (!child->m_isFolder || child->m_name.localeAwareCompare(node->m_name) > 0)
                return i;
        } else if (!child->m_isFolder && child->m_name.localeAwareCompare(node->m_name) > 0) {
            return i;
        }
    }
    return m_children.size();
}
