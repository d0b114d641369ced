#pragma once

#include <QList>
#include <QString>

// One file or folder of the drive state tree. Children are kept folders first, then files.
// Paths given to the walks are relative to this item, split at "/", empty parts skipped.
struct OrvDriveItem
{
    enum : quint8 { StatusMask = 0x0f, FolderFlag = 0x10 };
    enum Status : quint8 { Synced = 0, Syncing = 1 };

    OrvDriveItem() = default;
    ~OrvDriveItem();
    OrvDriveItem(const OrvDriveItem&) = delete;
    OrvDriveItem& operator=(const OrvDriveItem&) = delete;

    bool isFolder() const { return flags & FolderFlag; }
    quint8 getStatus() const { return flags & StatusMask; }
    void setStatus(quint8 status) { flags = quint8((flags & ~StatusMask) | (status & StatusMask)); }

    int getSortedIndex(OrvDriveItem* item) const;
    OrvDriveItem* getChildByName(const QString& childName) const;
    OrvDriveItem* getChildRelative(const QString& relativePath);
    OrvDriveItem* createChildRelative(const QString& relativePath, bool folder);
    void removeChildRelative(const QString& relativePath);
    QString getRelativeToRootPath() const;

    OrvDriveItem* parent = nullptr;
    QString name;
    QList<OrvDriveItem*> children;
    quint8 flags = 0;
};
