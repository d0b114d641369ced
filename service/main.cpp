#include <QCoreApplication>
#include <QStandardPaths>
#include <QTextStream>

#include "berequestcreator.h"
#include "communication/orvrestoperations.h"
#include "eventlog/eventlogger.h"
#include "orvconstants.h"
#include "orvservcore.h"
#include "platform/impersonator.h"
#include "platform/unixsignalwatcher.h"
#include "servicetempdir.h"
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
    UnixSignalWatcher::holdTerminationSignals();
    bool exitNow = false;
    const int rc = parseArguments(argc, argv, exitNow);
    if (exitNow)
        return rc;

    // Asked before the application object exists, so no organisation or application folder is
    // appended; from here on every Qt message goes to the encrypted log.
    Impersonator::impersonate();
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    Impersonator::revert();
    EventLogger::initEventLogger(appData + ORVSERVICE_LOGS_LOCATION_PATH,
                                 Utils::retrieveLogsTitle(OrvVersionManager::s_appVersion));

    QCoreApplication::addLibraryPath(QStringLiteral("./"));
    // Qt's own event loop on every thread, not GLib's: GLib's writes its wake-up descriptor for
    // every event posted to a thread, Qt's once until that thread's loop runs again, and the
    // service's threads post each other events for every request and every part uploaded.
    qputenv("QT_NO_GLIB", "1");
    int exitCode = 0;
    {
        QCoreApplication app(argc, argv);
        // Nothing a client sends ends the service; only a signal to the process does.
        UnixSignalWatcher signalWatcher;
        QObject::connect(&signalWatcher, &UnixSignalWatcher::terminationRequested, &app, &QCoreApplication::quit);

        // Written without a lock, so before any manager thread exists.
        service_refactor::BERequestCreator::setUserAgent(OrvRestOperations::userAgent());
        // Before any manager writes there: what a killed run left behind goes now.
        ServiceTempDir::clearLeftovers();
        OrvServCore::getInstance()->initialize();
        exitCode = app.exec();
        OrvServCore::getInstance()->cleanUp();
    }
    return exitCode;
}
