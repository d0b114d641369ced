#include "servicelauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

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
    service.setProcessEnvironment(environment(home, ipcName, backendUrl));
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(program, QStringList());
    if (!service.waitForStarted(30000))
        return false;
    return QTest::qWaitFor([&] { return QFileInfo::exists(ipcName); }, 60000);
}
