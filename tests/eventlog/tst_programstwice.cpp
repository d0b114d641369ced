/*
 * Starts the real service and desktop programs twice each in a throwaway home folder and checks
 * the log they leave behind. Each start is awaited by polling the log until the number of title
 * records equals the start number, and only then is the program stopped. The final checks cover
 * the single shared file, its access modes and the exact text of the title. The title is computed
 * in the test process too and compared byte for byte.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "eventlog/logrecordreader.h"
#include "orvconstants.h"
#include "utils/utils.h"

// Each program, started twice on an empty log folder, continues one encrypted file that holds
// a title record per start.
class TstProgramsTwice : public QObject
{
    Q_OBJECT

private:
    static QProcessEnvironment isolatedEnv(const QString& home)
    {
        // HOME and the XDG folders all lead into the temporary home, so the user's own settings
        // and logs stay out of the run. The offscreen platform lets the desktop program start
        // without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("ORV_LOGS_KEY"));
        env.remove(QStringLiteral("ORV_CORE_CONFIG"));
        return env;
    }

    static int modeOf(const QString& path)
    {
        struct stat st;
        // lstat does not follow a symbolic link, so a link in place of the log would show its own
        // mode. A failure gives -1, which equals no expected mode.
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    }

    static int titleRecords(const QString& logDir, const QByteArray& title)
    {
        QList<QByteArray> texts;
        LogRecordReader reader;
        // While the folder is absent or unreadable the result is -1, which matches neither 1 nor
        // 2, so the polling in startTwice simply goes on.
        if (!reader.readFolder(logDir, texts))
            return -1;
        return int(texts.count(title));
    }

private slots:
    void startTwice_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("logPath");
        QTest::newRow("service") << QStringLiteral(ORVSERVICE_PATH) << ORVSERVICE_LOGS_LOCATION_PATH;
        QTest::newRow("desktop") << QStringLiteral(ORVDESKTOP_PATH) << ORVDESKTOP_LOGS_LOCATION_PATH;
    }
    void startTwice()
    {
        QFETCH(QString, program);
        QFETCH(QString, logPath);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        ::umask(022); // the usual one, which alone would leave the log readable to all
        // Must agree with XDG_DATA_HOME in isolatedEnv. logPath is appended as it is and has to
        // bring its own leading slash.
        const QString logDir = home.path() + QStringLiteral("/.local/share") + logPath;
        const QByteArray title = Utils::retrieveLogsTitle(QStringLiteral(ORV_APP_VERSION));

        for (int start = 1; start <= 2; ++start) {
            QProcess p;
            p.setProcessEnvironment(isolatedEnv(home.path()));
            p.start(program, QStringList());
            QVERIFY(p.waitForStarted(20000));
            QTRY_COMPARE_WITH_TIMEOUT(titleRecords(logDir, title), start, 60000);
            p.terminate();
            // The first process must be gone before the second start, so one that ignores
            // terminate() is killed.
            if (!p.waitForFinished(20000)) {
                p.kill();
                p.waitForFinished();
            }
        }

        const QStringList files = LogRecordReader::logFiles(logDir);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().size(), 13);
        // The lines name the user's files: nobody else may read them, whatever the umask.
        QCOMPARE(modeOf(logDir), 0700);
        // Under umask 022 a file created with 0666 would come out as 0644, so 0600 has to be asked
        // for by the program.
        QCOMPARE(modeOf(QDir(logDir).filePath(files.first())), 0600);
        QList<QByteArray> texts;
        LogRecordReader reader;
        QVERIFY2(reader.readFolder(logDir, texts), qPrintable(reader.error()));
        QCOMPARE(texts.first(), title);
        QCOMPARE(texts.count(title), 2);

        const QList<QByteArray> lines = title.split('\n');
        // Four lines, each ended by a newline, split into five parts with the last one empty.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), QByteArray(80, '='));
        QVERIFY(lines.at(1).startsWith("OS: "));
        // Written out here, so it has to change together with ORV_APP_VERSION.
        QCOMPARE(lines.at(2), QByteArray("Version: 1.0.1.31"));
        QCOMPARE(lines.at(3), QByteArray(80, '='));
        QVERIFY(lines.at(4).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstProgramsTwice)
#include "tst_programstwice.moc"
