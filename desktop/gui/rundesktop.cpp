#include "gui/rundesktop.h"

#include <QDebug>
#include <QDir>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

#include "coresettings.h"
#include "eventlog/eventlogger.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "orvconstants.h"
#include "orvguiconstants.h"
#include "platform/linux/orvsingleapplication.h"
#include "platform/linux/utils.h"
#include "utils/utils.h"
#include "version/orvversionmanager.h"

namespace {

// Instances that use the same id find each other; an installation may set its own.
const QString SINGLE_INSTANCE_ID_KEY = QStringLiteral("desktop/single_instance_id");
const QString DEFAULT_SINGLE_INSTANCE_ID = QStringLiteral("com.orvane.backup.desktop");
// A running instance that is still building its windows can take seconds to answer; a start
// that gave up early would report it had not reached it.
constexpr int MESSAGE_TIMEOUT_MS = 20000;

const char* const kUsage =
    "Usage: orvdesktop [--version] [--help] [-minimized] [-raise] [-terminate]\n"
    "Desktop application of Orvane Backup.\n";

// Options Qt itself takes; the ones in the second set are followed by a value.
const QSet<QString> kQtFlags = {
    QStringLiteral("-reverse"), QStringLiteral("-nograb"), QStringLiteral("-dograb"),
    QStringLiteral("-sync"), QStringLiteral("-widgetcount")};
const QSet<QString> kQtValueFlags = {
    QStringLiteral("-platform"), QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
    QStringLiteral("-plugin"), QStringLiteral("-qwindowgeometry"), QStringLiteral("-qwindowicon"),
    QStringLiteral("-qwindowtitle"), QStringLiteral("-display"), QStringLiteral("-style"),
    QStringLiteral("-stylesheet"), QStringLiteral("-session")};
// Accepted in any letter case; only the exact "-terminate" makes the running instance quit.
const QSet<QString> kOwnFlags = {cmd_args::MINIMIZED, cmd_args::RAISE, cmd_args::TERMINATE};

// Returns -1 to go on, otherwise the exit status.
int checkArguments(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--version")) {
            QTextStream(stdout) << "orvdesktop " << ORV_APP_VERSION << "\n";
            return 0;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            QTextStream(stdout) << kUsage;
            return 0;
        }
        if (kOwnFlags.contains(arg.toLower()))
            continue;
        if (arg.startsWith(QLatin1String("--")))
            arg.remove(0, 1);
        if (kQtFlags.contains(arg))
            continue;
        if (kQtValueFlags.contains(arg) && i + 1 < argc) {
            ++i;
            continue;
        }
        QTextStream(stderr) << "orvdesktop: unknown option '" << QString::fromLocal8Bit(argv[i]) << "'\n" << kUsage;
        return 2;
    }
    return -1;
}

} // namespace

int runDesktop(int argc, char** argv, const std::function<bool()>& beforeCore)
{
    const int rc = checkArguments(argc, argv);
    if (rc >= 0)
        return rc;

    // Asked before any organisation or application name is set, so no product folder is
    // appended; from here on every Qt message goes to the encrypted log.
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EventLogger::initEventLogger(appData + ORVDESKTOP_LOGS_LOCATION_PATH,
                                 Utils::retrieveLogsTitle(OrvVersionManager::s_appVersion));

    // Closing windows never ends the application; only the core's close does.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Backup"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORV_APP_VERSION));

    const QString instanceId = CoreSettings::value(SINGLE_INSTANCE_ID_KEY, DEFAULT_SINGLE_INSTANCE_ID).toString();
    OrvSingleApplication app(instanceId, argc, argv);
    platform_linux::Utils::lockLightMode();
    QApplication::setStyle(APP_STYLE);

    if (QCoreApplication::arguments().contains(cmd_args::TERMINATE)) {
        const bool delivered = app.sendMessage(cmd_args::TERMINATE, MESSAGE_TIMEOUT_MS);
        qInfo() << (delivered ? "Asked the running instance to close" : "No running instance to close");
        return 0;
    }
    if (app.sendMessage(cmd_args::RAISE, MESSAGE_TIMEOUT_MS)) {
        qInfo() << "Asked the running instance to show its window";
        return 0;
    }
    if (app.isRunning()) {
        qInfo() << "Another instance holds the application id; not starting";
        return 0;
    }

    if (!QDir::setCurrent(appData))
        qWarning() << "Could not enter the application data folder" << appData;
    if (beforeCore && !beforeCore())
        return 1;

    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    // The guard only knows the window; showing it on a message is the core's business.
    app.setActivationWindow(core->getMainWindow(), false);
    QObject::connect(&app, &OrvSingleApplication::messageReceived, core, &OrvDeskCore::onMessageReceived);

    const int exitCode = app.exec();
    // The managers were deleted by the core's close; the core itself is all that is left.
    delete core;
    return exitCode;
}
