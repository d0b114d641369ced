#pragma once

#include <QString>
#include <QVector>

class OrvFsItem;

// A folder item's path and the facts of its children, copied on the thread that owns the tree
// so that another thread can compare the disk against them without touching the items.
struct FsFolderSnapshot
{
    struct Entry
    {
        QString name;
        quint64 size = 0;
        quint64 creationTime = 0;
        quint64 modificationTime = 0;
    };

    QString path;
    QVector<Entry> children;

    static FsFolderSnapshot fromItem(const OrvFsItem* folder);
};
