#pragma once

#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QStringList>

class FileTypeDataPrivate;

// One row of the file-type lists: a backup category with its extensions, or a single
// extension. Implicitly shared; every setter detaches first, so a copy never sees another
// copy's changes. Records are equal when their names are, ignoring case.
class FileTypeData
{
public:
    FileTypeData();
    // A non-empty extension list makes the record a category (group).
    FileTypeData(int id, const QString& name, const QIcon& icon, const QStringList& extensions);
    FileTypeData(const FileTypeData& other);
    FileTypeData& operator=(const FileTypeData& other);
    ~FileTypeData();

    int getId() const;
    const QString& getName() const;
    const QIcon& getIcon() const;
    // An extension the user added.
    bool isCustom() const;
    bool isGroup() const;
    const QStringList& getExtensions() const;

    void setId(int id);
    void setName(const QString& name);
    void setIcon(const QIcon& icon);
    void setCustom(bool custom);
    void setGroup(bool group);
    void setExtensions(const QStringList& extensions);

    bool operator==(const FileTypeData& other) const;
    bool operator!=(const FileTypeData& other) const { return !(*this == other); }

private:
    QSharedDataPointer<FileTypeDataPrivate> d;
};

using FileTypeDataList = QList<FileTypeData>;

Q_DECLARE_METATYPE(FileTypeData)
Q_DECLARE_METATYPE(FileTypeDataList)
