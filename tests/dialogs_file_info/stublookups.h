/*
 * Replaces the system's file look-ups with fixed answers while a dialog is tested. A test sets
 * kind, appPath and appName before it builds the dialog, then reads the counters and lists that
 * the overrides filled.
 */
#pragma once

// Answers of the file look-ups chosen by the test, with a count of the icon fetches; installed
// for as long as it lives.

#include <QPixmap>
#include <QStringList>

#include "gui/dialogs/filelookups.h"

class StubLookups : public FileLookups
{
public:
    StubLookups() { FileLookups::install(this); }
    // Leaves no look-ups installed, even if another stub was put in since, so two must not be
    // alive together.
    ~StubLookups() override { FileLookups::install(nullptr); }
    StubLookups(const StubLookups&) = delete;
    StubLookups& operator=(const StubLookups&) = delete;

    QIcon fileTypeIcon(const QString& extension) const override
    {
        ++typeIconCalls;
        askedExtensions << extension;
        return icon(Qt::darkCyan);
    }
    QIcon itemIcon(const QString& path) const override
    {
        ++itemIconCalls;
        // An empty path gives a null icon; other paths give a filled square.
        return path.isEmpty() ? QIcon() : icon(Qt::darkMagenta);
    }
    QString fileKind(const QString& fileName) const override
    {
        askedNames << fileName;
        return kind;
    }
    QString defaultAppPath(const QString& fileName) const override
    {
        askedNames << fileName;
        return appPath;
    }
    QString defaultAppName(const QString& fileName) const override
    {
        askedNames << fileName;
        return appName;
    }

    QString kind;
    QString appPath;
    QString appName;
    // Mutable because the const overrides record into them.
    mutable int typeIconCalls = 0;
    mutable int itemIconCalls = 0;
    mutable QStringList askedExtensions;
    mutable QStringList askedNames;

private:
    static QIcon icon(Qt::GlobalColor color)
    {
        QPixmap pixmap(48, 48);
        pixmap.fill(color);
        return QIcon(pixmap);
    }
};
