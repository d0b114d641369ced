#pragma once

#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>

#include "selection/orvtreenode.h"
#include "utils/handedlist.h"

// Node of the tree of one device's backed-up files and folders for one snapshot, in which the
// user ticks what to restore or delete. Check states: 0 unchecked, 1 partially checked, 2 checked.
//
// A folder may arrive before its own files: it then carries only their count (own file count),
// and whether those unloaded files are selected (own selection). Once they are loaded as
// children (content state 2) only the children count.
//
// Names are path elements as the back end reports them. "." and ".." are ordinary names in this
// tree: getPath() is a back-end path, never a local one; map it through the restore location's
// checks before touching the disk.
//
// A node owns its children. It may be linked to a mirror node in another tree whose state follows
// it (linked copy); the mirror's source points back. Links do not own; deleting either node clears
// the other's pointer to it. No lock: a tree is used by one thread at a time.
class RestoreItemData : public OrvTreeNode<RestoreItemData>
{
public:
    enum ContentState : quint32 { ContentNotLoaded = 0, ContentLoading = 1, ContentLoaded = 2 };

    // An unnamed folder: the root of a restore tree.
    RestoreItemData();
    RestoreItemData(const QString& name, bool isFolder, quint64 size, bool severalVersions, uint date,
                    uint creationTime, uint modificationTime, const QString& sha256,
                    quint64 totalVersionsSize);
    ~RestoreItemData();

    RestoreItemData* getLinkedCopy() const { return m_linkedCopy; }
    RestoreItemData* getSource() const { return m_source; }
    // Links this node and its mirror both ways (null unlinks), dropping earlier links of both.
    void setLinkedCopy(RestoreItemData* copy);

    // The first child with exactly this name, or null.
    RestoreItemData* findChild(const QString& name) const;

    const QString& getName() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& getDisplayName() const { return m_displayName; }
    void setDisplayName(const QString& name) { m_displayName = name; }
    // What lists show: of the shortcut item when there is one, the display text, else the name.
    const QString& getShownName() const;
    quint64 getSize() const { return m_size; }
    void setSize(quint64 size) { m_size = size; }
    quint32 getCheckState() const { return m_checkState; }
    bool isFolder() const { return m_isFolder; }
    void setFolder(bool folder) { m_isFolder = folder; }
    bool hasSeveralVersions() const { return m_severalVersions; }
    void setSeveralVersions(bool several) { m_severalVersions = several; }
    quint32 getVersionCount() const { return m_versionCount; }
    void setVersionCount(quint32 count) { m_versionCount = count; }
    quint32 getDate() const { return m_date; }
    void setDate(quint32 secs) { m_date = secs; }
    // The date of the version chosen for restore.
    quint32 getShownDate() const { return m_shownDate; }
    void setShownDate(quint32 secs) { m_shownDate = secs; }
    quint32 getCreationTime() const { return m_creationTime; }
    void setCreationTime(quint32 secs) { m_creationTime = secs; }
    quint32 getModificationTime() const { return m_modificationTime; }
    void setModificationTime(quint32 secs) { m_modificationTime = secs; }
    quint32 getContentState() const { return m_contentState; }
    void setContentState(quint32 state) { m_contentState = state; }
    const QString& getSha256() const { return m_sha256; }
    void setSha256(const QString& sha256) { m_sha256 = sha256; }
    quint64 getOwnFileCount() const { return m_ownFileCount; }
    void setOwnFileCount(quint64 count) { m_ownFileCount = count; }
    bool isOwnSelected() const { return m_ownSelection; }
    void setOwnSelected(bool selected) { m_ownSelection = selected; }
    quint64 getTotalVersionsSize() const { return m_totalVersionsSize; }
    void setTotalVersionsSize(quint64 size) { m_totalVersionsSize = size; }
    // -1 none, else a QStandardPaths location (icon choice).
    int getStandardLocation() const { return m_standardLocation; }
    void setStandardLocation(int location) { m_standardLocation = static_cast<qint8>(location); }

    // 0 and 2 go down the whole subtree and set the own selection of a folder whose files are
    // not loaded; the linked copy follows and all its ancestors re-derive; the source is copied.
    void setCheckState(int state);
    // Derives the state from the children and, while not loaded, the folder's own files.
    void updateCheckState();
    // updateCheckState() on every ancestor up to the root, without stopping early.
    void updateParentsCheckState();

    // Splits at "/" (empty parts dropped) and walks down from this node, creating what is
    // missing: folders, and for the last part a node with the given kind, size and own file count.
    // An existing last node is left as it is.
    void insertPath(const QString& path, uint isFolder, qint64 size, int ownFileCount);
    // Folders before files, each group in locale-aware name order.
    int getInsertPosition(const RestoreItemData* item) const;
    QString getExtension() const;
    // Non-empty names from the root down joined with "/"; a folder's path ends with "/".
    QString getPath() const;
    // Parentless, unlinked, childless copy named with getPath(); owned by the caller.
    RestoreItemData* clone() const;

    // GUI thread only.
    QIcon getIcon() const;

private:
    RestoreItemData* m_linkedCopy = nullptr;
    RestoreItemData* m_source = nullptr;
    QString m_name;
    QString m_displayName;
    quint64 m_size = 0;
    quint32 m_checkState = 0;
    bool m_isFolder = true;
    bool m_severalVersions = false;
    quint32 m_versionCount = 0;
    quint32 m_date = 0;
    quint32 m_shownDate = 0;
    quint32 m_creationTime = 0;
    quint32 m_modificationTime = 0;
    quint32 m_contentState = ContentNotLoaded;
    QString m_sha256;
    quint64 m_ownFileCount = 0;
    bool m_ownSelection = false;
    quint64 m_totalVersionsSize = 0;
    qint8 m_standardLocation = -1;
};

using RestoreItemDataSPtr = QSharedPointer<RestoreItemData>;
using RestoreItemDataList = QList<RestoreItemData*>;
// Nodes sent to another thread (handOver(), takeHanded()).
using RestoreItemBatch = HandedList<RestoreItemData>;

// Registers "RestoreItemDataSPtr", "RestoreItemDataList" and "RestoreItemBatch" for queued
// signals. Safe to call more than once.
void registerRestoreItemMetaTypes();

Q_DECLARE_METATYPE(RestoreItemDataSPtr)
Q_DECLARE_METATYPE(RestoreItemDataList)
Q_DECLARE_METATYPE(RestoreItemBatch)
