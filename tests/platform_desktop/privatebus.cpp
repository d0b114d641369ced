/*
 * Moves the test process onto a session bus of its own by replacing it with a runner that starts
 * the same program again. A marker in the environment survives the exec and tells the second pass
 * that it has arrived. If the runner is absent or can't be started, control falls through to a bus
 * address that leads nowhere.
 */
#include "privatebus.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {
const char* const kMarker = "ORV_TEST_PRIVATE_BUS";
bool s_available = false;

// Gives the first executable file of that name in PATH order, or an empty string.
QString findInPath(const char* program)
{
    for (const QString& dir : QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QFileInfo candidate(QDir(dir).filePath(QString::fromLatin1(program)));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return QString();
}
} // namespace

void PrivateBus::enter(char** argv)
{
    // The marker stops the program from starting itself over and over; it counts only together
    // with a bus address.
    if (qgetenv(kMarker) == "1" && qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
        s_available = true;
        return;
    }
    const QString runner = findInPath("dbus-run-session");
    if (!runner.isEmpty()) {
        ::setenv(kMarker, "1", 1);
        const QByteArray runnerPath = runner.toLocal8Bit();
        // Resolved now: in the runner's child /proc/self/exe would be the runner.
        const QByteArray self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().toLocal8Bit();
        const QByteArray config = QByteArray("--config-file=") + PRIVATE_BUS_CONFIG;
        // The pointers refer to the byte arrays above, which must live until execv. A call "./tst
        // -v" becomes the runner, its config option, "--", the program's full path and "-v".
        std::vector<char*> args{const_cast<char*>(runnerPath.constData()), const_cast<char*>(config.constData()),
                                const_cast<char*>("--"), const_cast<char*>(self.constData())};
        for (char** a = argv + 1; *a; ++a)
            args.push_back(*a);
        // execv needs the closing null. It returns only on failure, and then the lines below take
        // over.
        args.push_back(nullptr);
        ::execv(runnerPath.constData(), args.data());
    }
    // No private bus: make sure the user's bus is not used either.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/orv-test-no-bus", 1);
    s_available = false;
}

bool PrivateBus::available()
{
    return s_available;
}
