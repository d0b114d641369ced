#include "coresettings.h"

#include <QDir>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

#include "orvconstants.h"

namespace {

const QHash<QString, QString>& envNames()
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("backend/primary_url"), QStringLiteral("ORV_BACKEND_URL")},
        {QStringLiteral("backend/secondary_url"), QStringLiteral("ORV_SUPPORT_URL")},
        {QStringLiteral("ipc/name"), QStringLiteral("ORV_IPC_NAME")},
        {QStringLiteral("tracking/collect_url"), QStringLiteral("ORV_TRACKING_URL")},
    };
    return names;
}

} // namespace

QString CoreSettings::iniPath()
{
    const QString overridden = qEnvironmentVariable("ORV_CORE_CONFIG");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Orvane Limited/orvcore.ini");
}

QString CoreSettings::envNameFor(const QString& key)
{
    const auto it = envNames().constFind(key);
    if (it != envNames().constEnd())
        return it.value();
    QString name = QStringLiteral("ORV_") + key.toUpper();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

QVariant CoreSettings::value(const QString& key, const QVariant& defaultValue)
{
    const QByteArray envName = envNameFor(key).toLatin1();
    if (qEnvironmentVariableIsSet(envName.constData()))
        return qEnvironmentVariable(envName.constData());
    QSettings ini(iniPath(), QSettings::IniFormat);
    return ini.value(key, defaultValue);
}

QString CoreSettings::ipcServerPath()
{
    const QString name = value(QStringLiteral("ipc/name"), DEFAULT_ADDRESS).toString();
    if (QDir::isAbsolutePath(name))
        return name;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtimeDir.isEmpty())
        return name;
    return QDir(runtimeDir).filePath(name);
}
