/*
 * Reads one item's shared roles straight from it, except that the name comes from its source item
 * if it has one.
 */
#include "gui/models/fsitemroledata.h"

#include <QIcon>

#include "filesystem/orvfsitem.h"
#include "gui/models/fileitemrole.h"

QVariant fs_item_role_data::commonData(const OrvFsItem* item, int role)
{
    switch (role) {
    case FileItemRole::NameRole: {
        const OrvFsItem* named = item->getSource() ? item->getSource() : item;
        // A source without a display name gives its plain name, even if the item itself has a
        // display name.
        return named->getDisplayName().isEmpty() ? named->getName() : named->getDisplayName();
    }
    case FileItemRole::IconRole:
        return item->getIcon();
    case FileItemRole::IsFolderRole:
        return item->isFolder();
    case FileItemRole::SizeRole:
        return QVariant::fromValue<qulonglong>(item->getSize());
    default:
        return QVariant();
    }
}
