// Reads the global store as a fresh start of the application would and prints the answers.
#include <QCoreApplication>
#include <QTextStream>

#include "settings/settingsmanager.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(SettingsManager::ORGANIZATION_NAME);
    QCoreApplication::setApplicationName(SettingsManager::APPLICATION_NAME);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    const QString command = args.value(1);
    if (command == QLatin1String("device-id")) {
        const int times = qMax(1, args.value(2).toInt());
        for (int i = 0; i < times; ++i)
            out << SettingsManager::getDeviceId() << '\n';
    } else if (command == QLatin1String("token")) {
        out << SettingsManager::getAuthToken() << '\n';
    } else if (command == QLatin1String("username")) {
        out << SettingsManager::getUsername() << '\n';
    } else {
        QTextStream(stderr) << "usage: settings_probe device-id [times] | token | username\n";
        return 2;
    }
    return 0;
}
