/*
 * Copies a folder item's path and its children's names, sizes and times into plain values; a null
 * folder gives an empty snapshot.
 */
#include "filesystem/fsfoldersnapshot.h"

#include "filesystem/orvfsitem.h"

FsFolderSnapshot FsFolderSnapshot::fromItem(const OrvFsItem* folder)
{
    FsFolderSnapshot snapshot;
    if (!folder)
        return snapshot;
    snapshot.path = folder->getPath();
    snapshot.children.reserve(folder->childCount());
    for (const OrvFsItem* child : folder->getChildren()) {
        snapshot.children.append(
            {child->getName(), child->getSize(), child->getCreationTime(), child->getModificationTime()});
    }
    return snapshot;
}
