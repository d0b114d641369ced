#include <QCoreApplication>
#include <QTextStream>

#include "platform/unixsignalwatcher.h"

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

    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("orvservice"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORV_APP_VERSION));

    UnixSignalWatcher signalWatcher;
    QObject::connect(&signalWatcher, &UnixSignalWatcher::terminationRequested, &app, &QCoreApplication::quit);

    return app.exec();
}
