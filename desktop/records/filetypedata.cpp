/*
 * Keeps a file type's fields in a shared private object that copies of the record point to.
 * Getters read through the const pointer without copying; a setter's non-const access first clones
 * the object if it is shared.
 */
#include "records/filetypedata.h"

class FileTypeDataPrivate : public QSharedData
{
public:
    FileTypeDataPrivate() = default;
    // Used when a setter detaches; the clone starts with its own reference count.
    FileTypeDataPrivate(const FileTypeDataPrivate& other) = default;
    virtual ~FileTypeDataPrivate() = default;

    int id = -1;
    QString name;
    QIcon icon;
    bool custom = false;
    bool group = false;
    QStringList extensions;
};

FileTypeData::FileTypeData()
    : d(new FileTypeDataPrivate)
{
}

FileTypeData::FileTypeData(int id, const QString& name, const QIcon& icon, const QStringList& extensions)
    : d(new FileTypeDataPrivate)
{
    d->id = id;
    d->name = name;
    d->icon = icon;
    // Only this constructor derives the group flag from the list. setExtensions() leaves it alone,
    // so a caller that changes the list later sets the flag itself.
    if (!extensions.isEmpty()) {
        d->extensions = extensions;
        d->group = true;
    }
}

FileTypeData::FileTypeData(const FileTypeData& other) = default;
FileTypeData& FileTypeData::operator=(const FileTypeData& other) = default;
FileTypeData::~FileTypeData() = default;

int FileTypeData::getId() const { return d->id; }
const QString& FileTypeData::getName() const { return d->name; }
const QIcon& FileTypeData::getIcon() const { return d->icon; }
bool FileTypeData::isCustom() const { return d->custom; }
bool FileTypeData::isGroup() const { return d->group; }
const QStringList& FileTypeData::getExtensions() const { return d->extensions; }

void FileTypeData::setId(int id) { d->id = id; }
void FileTypeData::setName(const QString& name) { d->name = name; }
void FileTypeData::setIcon(const QIcon& icon) { d->icon = icon; }
void FileTypeData::setCustom(bool custom) { d->custom = custom; }
void FileTypeData::setGroup(bool group) { d->group = group; }
void FileTypeData::setExtensions(const QStringList& extensions) { d->extensions = extensions; }

// Id, icon and extensions do not count: "JPG" with id 1 equals "jpg" with id 2, which also decides
// what list searches such as contains() find.
bool FileTypeData::operator==(const FileTypeData& other) const
{
    return QString::compare(d->name, other.d->name, Qt::CaseInsensitive) == 0;
}
