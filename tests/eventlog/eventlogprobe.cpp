// A small program that starts the event log in the folder given as argument 1 and writes
// argument 2 lines, so tests can look at what a whole process leaves behind.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "eventlog/eventlogger.h"

namespace {

// Constructed before the log and therefore destroyed after it: its message comes too late.
struct LateLogger {
    ~LateLogger() { qWarning("late message after the log is gone"); }
} g_lateLogger;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    EventLogger::initEventLogger(QString::fromLocal8Bit(argv[1]), QByteArrayLiteral("probe title\n"));
    const int lines = QByteArray(argv[2]).toInt();
    for (int i = 0; i < lines; ++i)
        qInfo("probe line %d", i);
    return 0;
}
