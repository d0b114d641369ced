#pragma once

#include <QIcon>
#include <QString>

// What the file dialogs ask the desktop about a file by its name: the icon of its type, its
// kind, and the application that opens it. The system's answers by default; a test installs
// its own set so the dialogs' texts do not depend on the machine's databases. GUI thread only.
class FileLookups
{
public:
    virtual ~FileLookups() = default;

    virtual QIcon fileTypeIcon(const QString& extension) const;
    virtual QIcon itemIcon(const QString& path) const;
    virtual QString fileKind(const QString& fileName) const;
    virtual QString defaultAppPath(const QString& fileName) const;
    virtual QString defaultAppName(const QString& fileName) const;

    // The installed set, else the system's.
    static const FileLookups& current();
    // Not owned; null goes back to the system's.
    static void install(const FileLookups* lookups);
};
