#pragma once

#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QSet>
#include <QString>

#include "utils/handedlist.h"

class OrvFsItem;
using OrvFsItemList = QList<OrvFsItem*>;
using OrvFsItemSet = QSet<OrvFsItem*>;
// Items sent to another thread (handOver(), takeHanded()).
using OrvFsItemBatch = HandedList<OrvFsItem>;

// Node of a local file-system tree: a file or folder with its size, dates, population state
// and three-state check mark (0 unchecked, 1 partially checked, 2 checked).
//
// A node owns its children. It may be linked to a mirror node in another tree: this node's
// linked copy follows its check state, and the copy's source points back. Links do not own;
// deleting either node clears the other's pointer to it. No lock: a tree is used by one
// thread at a time.
class OrvFsItem
{
public:
    enum Type : quint8 { File = 0, Folder = 1 };
    enum PopulationState : quint32 { NotPopulated = 0, PopulationRequested = 1, Populated = 2 };

    // A root's name is its full path; below the root, the file or folder name.
    OrvFsItem(const QString& name, int type);
    ~OrvFsItem();

    OrvFsItem(const OrvFsItem&) = delete;
    OrvFsItem& operator=(const OrvFsItem&) = delete;

    quint8 getType() const { return m_type; }
    bool isFolder() const { return m_type != File; }
    void setType(quint8 type) { m_type = type; }

    quint64 getSize() const { return m_size; }
    void setSize(quint64 size) { m_size = size; }

    quint32 getPopulationState() const { return m_populationState; }
    void setPopulationState(quint32 state) { m_populationState = state; }

    quint32 getCheckState() const { return m_checkState; }
    quint32 getPrevCheckState() const { return m_prevCheckState; }

    quint8 getCategory() const { return m_category; }
    void setCategory(quint8 category) { m_category = category; }

    const QString& getName() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& getDisplayName() const { return m_displayName; }
    void setDisplayName(const QString& name) { m_displayName = name; }

    OrvFsItem* getParent() const { return m_parent; }
    // Does not add the item to the parent's children (appendChild does both).
    void setParent(OrvFsItem* parent) { m_parent = parent; }

    OrvFsItem* getLinkedCopy() const { return m_linkedCopy; }
    OrvFsItem* getSource() const { return m_source; }
    // Links this node and its mirror both ways (null unlinks), dropping earlier links of both.
    void setLinkedCopy(OrvFsItem* copy);

    const OrvFsItemList& getChildren() const { return m_children; }
    int childCount() const { return m_children.size(); }
    OrvFsItem* child(int index) const { return m_children.value(index, nullptr); }

    int getStandardLocation() const { return m_standardLocation; }
    void setStandardLocation(int location) { m_standardLocation = location; }

    quint64 getCreationTime() const { return m_creationTime; }
    void setCreationTime(quint64 secs) { m_creationTime = secs; }
    quint64 getModificationTime() const { return m_modificationTime; }
    void setModificationTime(quint64 secs) { m_modificationTime = secs; }

    QString getFileName() const;
    QString getPath() const;
    QString getParentPath() const;
    QString getExtension() const;

    OrvFsItem* findChild(const QString& name) const;
    int indexOf(const OrvFsItem* child) const;
    int indexOf(const QString& name) const;
    int row() const;
    // Where a new child belongs among sorted children (folders first, locale-aware names).
    int getInsertPosition(const OrvFsItem* item) const;
    // The same place for an item known to sort at or after the children before `from`: looked
    // for from there, so that items coming in order cost a comparison or two each.
    int getInsertPositionFrom(const OrvFsItem* item, int from) const;
    // The order of sorted children: folders before files, each in locale-aware name order.
    static bool sortsBefore(bool folder, const QString& name, bool otherFolder, const QString& otherName);
    static bool sortsBefore(const OrvFsItem* item, const OrvFsItem* other);

    void appendChild(OrvFsItem* child);
    // At that position (clamped to the children); a null child is ignored.
    void insertChild(int index, OrvFsItem* child);
    // All of them at that position (clamped), in their order, the list moved once.
    void insertChildren(int index, const OrvFsItemList& children);
    void removeChild(OrvFsItem* child);
    OrvFsItem* takeChild(int index);
    // Case-insensitive by name, then folders moved to the front in that order.
    void sortChildren();

    // 0 and 2 go down the whole subtree; the linked copy follows, and its ancestors re-derive.
    void setCheckState(int state);
    void updateCheckState();
    // Re-derives the ancestors up to the first one whose state did not change.
    void updateParentsCheckState();

    // Parentless, unlinked, childless copy named with this item's full path; owned by the caller.
    OrvFsItem* clone() const;

    // GUI thread only.
    QIcon getIcon() const;

private:
    void copyStateToSource();

    quint8 m_type = File;
    quint64 m_size = 0;
    quint32 m_populationState = Populated;
    quint32 m_checkState = 0;
    quint32 m_prevCheckState = 0;
    quint8 m_category = 0;
    QString m_name;
    QString m_displayName;
    OrvFsItem* m_parent = nullptr;
    OrvFsItem* m_linkedCopy = nullptr;
    OrvFsItem* m_source = nullptr;
    OrvFsItemList m_children;
    int m_standardLocation = -1;
    quint64 m_creationTime = 0;
    quint64 m_modificationTime = 0;
};

Q_DECLARE_METATYPE(OrvFsItemList)
Q_DECLARE_METATYPE(OrvFsItemSet)
Q_DECLARE_METATYPE(OrvFsItemBatch)
