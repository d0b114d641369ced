#include <QApplication>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

#include "eventlog/eventlogger.h"
#include "gui/mainwindow.h"
#include "orvconstants.h"
#include "utils/utils.h"
#include "version/orvversionmanager.h"

namespace {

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
const QSet<QString> kOwnFlags = {
    QStringLiteral("-minimized"), QStringLiteral("-raise"), QStringLiteral("-terminate")};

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
        if (kOwnFlags.contains(arg))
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

int main(int argc, char** argv)
{
    const int rc = checkArguments(argc, argv);
    if (rc >= 0)
        return rc;

    // Asked before the application object exists, so no organisation or application folder is
    // appended; from here on every Qt message goes to the encrypted log.
    const QString logFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + ORVDESKTOP_LOGS_LOCATION_PATH;
    EventLogger::initEventLogger(logFolder, Utils::retrieveLogsTitle(OrvVersionManager::s_appVersion));

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QApplication::setApplicationName(QStringLiteral("Orvane Backup"));
    QApplication::setApplicationVersion(QStringLiteral(ORV_APP_VERSION));

    MainWindow window;
    window.show();
    return app.exec();
}
