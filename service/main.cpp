#include <QCoreApplication>
#include <QStandardPaths>
#include <QTextStream>

#include "eventlog/eventlogger.h"
#include "orvconstants.h"
#include "platform/unixsignalwatcher.h"
#include "utils/utils.h"
#include "version/orvversionmanager.h"

namespace {

const char* const kUsage =
    "Usage: orvservice [--version] [--help]\n"
    "Background service of Orvane Backup: runs until it receives SIGTERM or SIGINT.\n";

int parseArguments(int argc, char** argv, bool& exitNow)
{
    exitNow = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--version")) {
            QTextStream(stdout) << "orvservice " << ORV_APP_VERSION << "\n";
            exitNow = true;
            return 0;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            QTextStream(stdout) << kUsage;
            exitNow = true;
            return 0;
        }
        QTextStream(stderr) << "orvservice: unknown option '" << arg << "'\n" << kUsage;
        exitNow = true;
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bool exitNow = false;
    const int rc = parseArguments(argc, argv, exitNow);
    if (exitNow)
        return rc;

    // Asked before the application object exists, so no organisation or application folder is
    // appended; from here on every Qt message goes to the encrypted log.
    const QString logFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + ORVSERVICE_LOGS_LOCATION_PATH;
    EventLogger::initEventLogger(logFolder, Utils::retrieveLogsTitle(OrvVersionManager::s_appVersion));

    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("orvservice"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORV_APP_VERSION));

    UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &UnixSignalWatcher::terminationRequested, &app, &QCoreApplication::quit);

    return app.exec();
}
