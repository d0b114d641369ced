#include "servicelauncher.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QPair>
#include <QTest>

namespace {

// Which socket file stands at the path (inode and change time, so that a reused inode still
// tells a new file from the old), or 0 when there is none.
QPair<quint64, qint64> socketFile(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    return {quint64(st.st_ino), qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

} // namespace

QProcessEnvironment ServiceLauncher::environment(const QString& home, const QString& ipcName, const QString& backendUrl)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("ORV_CORE_CONFIG"), QDir(home).filePath(QStringLiteral("no-such.ini")));
    env.insert(QStringLiteral("ORV_IPC_NAME"), ipcName);
    env.insert(QStringLiteral("ORV_BACKEND_URL"), backendUrl);
    env.insert(QStringLiteral("ORV_SUPPORT_URL"), backendUrl);
    env.insert(QStringLiteral("ORV_TRACKING_URL"), QString());
    env.remove(QStringLiteral("ORV_LOGS_KEY"));
    return env;
}

bool ServiceLauncher::start(QProcess& service, const QString& program, const QString& home, const QString& ipcName,
                            const QString& backendUrl)
{
    // A killed service leaves its socket file behind: only the one the new service makes counts.
    const QPair<quint64, qint64> stale = socketFile(ipcName);
    service.setProcessEnvironment(environment(home, ipcName, backendUrl));
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(program, QStringList());
    if (!service.waitForStarted(30000))
        return false;
    return QTest::qWaitFor(
        [&] {
            const QPair<quint64, qint64> now = socketFile(ipcName);
            return now.first != 0 && now != stale;
        },
        60000);
}
