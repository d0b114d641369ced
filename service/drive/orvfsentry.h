#pragma once

#include <QByteArray>
#include <QVector>

// One node of a folder snapshot: a name and, for a file, the MD5 of its content.
// Owned through its parent; destroying an entry destroys its subtree.
struct OrvFsEntry
{
    OrvFsEntry() = default;
    ~OrvFsEntry();
    OrvFsEntry(const OrvFsEntry&) = delete;
    OrvFsEntry& operator=(const OrvFsEntry&) = delete;

    // The root's name and every name down to this entry, joined with "/"; rebuilt on every call.
    QByteArray getFullName() const;

    // Deep copy of the subtree under source, owned by the caller; null for null.
    static OrvFsEntry* copy(OrvFsEntry* source);

    QByteArray name;
    QByteArray checksum;
    OrvFsEntry* parent = nullptr;
    QVector<OrvFsEntry*> children;
};
