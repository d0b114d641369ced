#pragma once

// Small category maps and file trees shared by the backup-category tests.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include "filesystem/orvfsitem.h"
#include "selection/backupgroupdata.h"

namespace category_fixture {

inline BackupGroupData group(quint8 id, const QString& name, const QStringList& extensions)
{
    BackupGroupData g;
    g.setId(id);
    g.setName(name);
    g.setExtensions(extensions);
    return g;
}

// Documents doc, Pictures jpg/png, Videos mkv, and Others listing mkv as well.
inline QMap<quint8, BackupGroupData> sampleGroups()
{
    QMap<quint8, BackupGroupData> groups;
    groups.insert(1, group(1, QStringLiteral("Documents"), {QStringLiteral("doc")}));
    groups.insert(3, group(3, QStringLiteral("Pictures"), {QStringLiteral("jpg"), QStringLiteral("png")}));
    groups.insert(5, group(5, QStringLiteral("Videos"), {QStringLiteral("mkv")}));
    groups.insert(7, group(7, QStringLiteral("Others"), {QStringLiteral("mkv")}));
    return groups;
}

inline OrvFsItem* addFile(OrvFsItem* parent, const QString& name, quint64 size)
{
    auto* file = new OrvFsItem(name, OrvFsItem::File);
    file->setSize(size);
    parent->appendChild(file);
    return file;
}

inline OrvFsItem* addFolder(OrvFsItem* parent, const QString& name)
{
    auto* folder = new OrvFsItem(name, OrvFsItem::Folder);
    folder->setPopulationState(OrvFsItem::Populated);
    parent->appendChild(folder);
    return folder;
}

// Creates the files (relative paths, folders made on the way) with a few bytes each.
inline bool writeFiles(const QString& root, const QStringList& files)
{
    for (const QString& relative : files) {
        const QString path = root + QLatin1Char('/') + relative;
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("data") != 4)
            return false;
    }
    return true;
}

} // namespace category_fixture
