#pragma once

#include <QString>
#include <QVariant>

// Installation-wide values of both programs (back-end addresses, IPC name, keys, analytics ids).
// They come from one INI file; each key can be overridden by an environment variable, which is
// how tests and the local run point the programs at the back-end double.
class CoreSettings
{
public:
    // The INI file: $ORV_CORE_CONFIG when set, else "<config>/Orvane Limited/orvcore.ini".
    static QString iniPath();

    // Environment variable first, then the INI file, then defaultValue.
    static QVariant value(const QString& key, const QVariant& defaultValue = QVariant());

    // "backend/primary_url" -> ORV_BACKEND_URL etc.; other keys -> "ORV_" + upper-case key, '/' -> '_'.
    static QString envNameFor(const QString& key);

    // Full address of the local socket: the name ("ipc/name", default "vurodurovera") inside
    // $XDG_RUNTIME_DIR when that is set (a folder only this user can enter); an absolute name
    // is used as it stands.
    static QString ipcServerPath();
};
