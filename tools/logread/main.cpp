// orvlogread: decrypts the event log of orvservice or orvdesktop (a file, or a whole log folder
// oldest file first) and prints its lines; -f keeps printing as the newest file grows.

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <ctime>

#include "crypto/encryptionkeystorage.h"
#include "orvlogprinter.h"

namespace {

const char* const kUsage =
    "usage: orvlogread [--key HEX] [-f] PATH\n"
    "Prints the lines of an event-log file, or of every file of a log folder (oldest first), such as\n"
    "  \"$HOME/.local/share/Orvane Backup/logs/orvservice\".\n"
    "  --key HEX   the logs key, 64 hexadecimal digits; without it ORV_LOGS_KEY, then the\n"
    "              programs' setting \"logs/key\", then the built-in key\n"
    "  -f          keep printing as the newest file grows (Ctrl-C ends)\n"
    "Records that cannot be read are reported with their offset and skipped; the exit status is\n"
    "1 when any was, 2 for a bad command line.\n";

// A signal handler may portably write little more than a volatile sig_atomic_t, so the handler
// sets this flag and the follow loop in main does the rest.
volatile std::sig_atomic_t g_stop = 0;

void onStopSignal(int)
{
    g_stop = 1;
}

// Callers return its result from main, which gives a bad command line the exit status 2 and keeps
// it apart from the 1 used for unreadable input.
int usageError(const QString& message)
{
    std::fprintf(stderr, "orvlogread: %s\n%s", qPrintable(message), kUsage);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QString path;
    QString keyText;
    bool keyGiven = false;
    bool follow = false;
    bool optionsEnd = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // A lone "-" counts as a path, and after "--" so does every argument, which lets a file
        // whose name starts with a dash be named.
        if (optionsEnd || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            if (!path.isEmpty())
                return usageError(QStringLiteral("one path only (got %1 and %2)").arg(path, arg));
            path = arg;
        } else if (arg == QLatin1String("--")) {
            optionsEnd = true;
        } else if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == QLatin1String("-f") || arg == QLatin1String("--follow")) {
            follow = true;
        } else if (arg == QLatin1String("--key")) {
            if (i + 1 >= args.size())
                return usageError(QStringLiteral("--key needs a value"));
            keyText = args.at(++i);
            keyGiven = true;
        } else if (arg.startsWith(QLatin1String("--key="))) {
            // The text after the six characters of "--key=" is the value. keyGiven is kept apart
            // from keyText so that an empty value still goes to the hex check and does not fall
            // back silently to the stored key.
            keyText = arg.mid(6);
            keyGiven = true;
        } else {
            return usageError(QStringLiteral("unknown option %1").arg(arg));
        }
    }
    if (path.isEmpty())
        return usageError(QStringLiteral("no log file or folder given"));

    SecretBuffer key;
    if (keyGiven) {
        if (!EncryptionKeyStorage::keyFromHex(keyText, key))
            return usageError(QStringLiteral("--key needs 64 hexadecimal digits"));
    } else {
        // The same key the programs of this machine write with.
        key = EncryptionKeyStorage::getLogsKey();
    }

    const QFileInfo info(path);
    if (!info.exists()) {
        std::fprintf(stderr, "orvlogread: %s does not exist\n", qPrintable(path));
        return 1;
    }
    const bool folder = info.isDir();
    OrvLogPrinter printer(key, stdout, stderr);
    // The last argument says that the input will not grow. Without -f a record cut off at the end
    // is therefore damage, while with -f it may still be being written and is left for a later
    // pass.
    bool ok = folder ? printer.printFolder(path, !follow) : printer.printNew(path, !follow);
    // printFolder returns true for a folder with nothing to read, so that case needs its own test
    // to end with status 1.
    if (folder && !follow && LogRecordReader::logFiles(path).isEmpty()) {
        std::fprintf(stderr, "orvlogread: no log file in %s\n", qPrintable(path));
        ok = false;
    }

    if (follow) {
        // The default action of SIGINT and SIGTERM would end the program at once. With the handler
        // in place the loop ends normally, and the summary and exit status still come out.
        struct sigaction action = {};
        action.sa_handler = &onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        const timespec pause = {0, 250 * 1000 * 1000};
        while (!g_stop) {
            nanosleep(&pause, nullptr);
            // A signal cuts the sleep short, and testing the flag here skips one more pass over
            // the files.
            if (g_stop)
                break;
            if (!folder && !QFileInfo::exists(path)) {
                // Rotation removes the oldest file; following the folder keeps up with that.
                std::fprintf(stderr, "orvlogread: %s was removed\n", qPrintable(path));
                break;
            }
            // The print call stands left of && so that it runs on each pass even after ok has
            // become false; one failure stays in the exit status without stopping the output.
            ok = (folder ? printer.printFolder(path, false) : printer.printNew(path, false)) && ok;
        }
    }

    const QString summary = printer.summary();
    if (!summary.isEmpty())
        std::fputs(qPrintable(summary), stderr);
    return ok && printer.failed() == 0 ? 0 : 1;
}
