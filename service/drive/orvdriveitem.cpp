#include "drive/orvdriveitem.h"

#include <QStringList>

namespace {

QStringList pathParts(const QString& relativePath)
{
    return relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

OrvDriveItem::~OrvDriveItem()
{
    for (OrvDriveItem* child : qAsConst(children))
        delete child;
}

int OrvDriveItem::getSortedIndex(OrvDriveItem* item) const
{
    const bool folder = item->isFolder();
    for (int i = 0; i < children.size(); ++i) {
        const OrvDriveItem* child = children.at(i);
        if (folder) {
            if (!child->isFolder() || QString::localeAwareCompare(item->name, child->name) < 0)
                return i;
        } else if (!child->isFolder() && QString::localeAwareCompare(item->name, child->name) < 0) {
            return i;
        }
    }
    return children.size();
}

OrvDriveItem* OrvDriveItem::getChildByName(const QString& childName) const
{
    for (OrvDriveItem* child : children) {
        if (child->name == childName)
            return child;
    }
    return nullptr;
}

OrvDriveItem* OrvDriveItem::getChildRelative(const QString& relativePath)
{
    OrvDriveItem* item = this;
    for (const QString& part : pathParts(relativePath)) {
        item = item->getChildByName(part);
        if (!item)
            return nullptr;
    }
    return item;
}

OrvDriveItem* OrvDriveItem::createChildRelative(const QString& relativePath, bool folder)
{
    const QStringList parts = pathParts(relativePath);
    OrvDriveItem* item = this;
    for (int i = 0; i < parts.size(); ++i) {
        OrvDriveItem* child = item->getChildByName(parts.at(i));
        if (!child) {
            child = new OrvDriveItem;
            child->name = parts.at(i);
            if (i + 1 < parts.size() || folder)
                child->flags = FolderFlag;
            child->parent = item;
            item->children.insert(item->getSortedIndex(child), child);
        }
        item = child;
    }
    return item;
}

void OrvDriveItem::removeChildRelative(const QString& relativePath)
{
    if (pathParts(relativePath).isEmpty())
        return;
    OrvDriveItem* item = getChildRelative(relativePath);
    if (!item || !item->parent)
        return;
    item->parent->children.removeOne(item);
    item->parent = nullptr;
    delete item;
}

QString OrvDriveItem::getRelativeToRootPath() const
{
    if (!parent)
        return name;
    QStringList names;
    for (const OrvDriveItem* item = this; item && item->parent; item = item->parent) {
        if (!item->name.isEmpty())
            names.prepend(item->name);
    }
    return names.join(QLatin1Char('/'));
}
