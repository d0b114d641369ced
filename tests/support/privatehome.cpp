/*
 * Builds the folder tree and then points the process environment at it; programs started later
 * with the inherited environment see the same values. The variables are not restored, so the
 * object must live as long as anything uses these paths.
 */
#include "privatehome.h"

#include <QDir>
#include <QFile>

PrivateHome::PrivateHome()
{
    const QString home = m_dir.path();
    for (const char* folder : {".config", ".local/share", ".cache", "run"})
        QDir(home).mkpath(QString::fromLatin1(folder));
    // The XDG rules demand a runtime folder that only its owner can access.
    QFile::setPermissions(home + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/run")).toUtf8());
    // The socket name lies inside the temporary folder, so test processes running side by side do
    // not meet.
    qputenv("ORV_IPC_NAME", ipcName().toUtf8());
    qputenv("ORV_CORE_CONFIG", (home + QStringLiteral("/orvcore.ini")).toUtf8());
    qputenv("ORV_TRACKING_URL", "http://127.0.0.1:9/collect");
    qputenv("ORV_TRACKER_BASE_URL", "http://127.0.0.1:9");
    qputenv("ORV_UPDATE_BASE_URL", "http://127.0.0.1:9");
    qputenv("ORV_APPEARANCE", "light");
}

QString PrivateHome::ipcName() const
{
    return m_dir.path() + QStringLiteral("/run/orv-ipc");
}
