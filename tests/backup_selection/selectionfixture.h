#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/settingsmanager.h"

namespace selection_fixture {

inline bool writeFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Large limits are tested with sparse files: only the length matters.
    if (size > (1 << 20))
        return f.resize(size);
    return f.write(QByteArray(int(size), 'x')) == size;
}

// A temporary home with the application's names, so user stores land inside it.
inline void useTemporaryHome(const QTemporaryDir& home)
{
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toUtf8());
    QCoreApplication::setOrganizationName(SettingsManager::ORGANIZATION_NAME);
    QCoreApplication::setApplicationName(SettingsManager::APPLICATION_NAME);
}

inline QStringList defaultPaths(const QString& home)
{
    return {home + QStringLiteral("/Library"), home + QStringLiteral("/.Trash"),
            home + QStringLiteral("/.config"), home + QStringLiteral("/.bash_sessions")};
}

} // namespace selection_fixture
