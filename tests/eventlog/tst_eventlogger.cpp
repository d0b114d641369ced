/*
 * Checks the event log from the message handler down to the bytes on disk. Messages enter through
 * shMessageHandler or the installed Qt handler, are stored as encrypted records, and are read back
 * in plain text by LogRecordReader. The tests share the static title and, in many cases, the one
 * logger from getInstance(), which init() points at a new temporary folder; tests that depend on
 * the record counter or use several folders build their own. The title has to be set before
 * init(), because opening a file writes it. initEventLogger also installs the handler, which must
 * be removed before the results are checked.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <vector>

#include <sys/stat.h>

#include "crypto/encryption.h"
#include "eventlog/eventlogger.h"
#include "eventlog/logrecordreader.h"
#include "logsecretscanner.h"

// The event log in a temporary folder: line format, titles, rotation and concurrent writers.
class TstEventLogger : public QObject
{
    Q_OBJECT

private:
    // Returns a value, so the QtTest check macros, which return nothing, cannot be used, and a
    // failure ends the program through qFatal. Call it only after the log's handler has been
    // removed, or the fatal text would go into the log under test.
    static QList<LogRecordReader::Record> readOnlyFile(const QString& dir)
    {
        const QStringList files = LogRecordReader::logFiles(dir);
        if (files.size() != 1) {
            qFatal("expected one log file, found %d", int(files.size()));
        }
        LogRecordReader reader;
        QList<LogRecordReader::Record> records;
        if (!reader.readFile(QDir(dir).filePath(files.first()), records))
            qFatal("%s", qPrintable(reader.error()));
        return records;
    }

    // Calls the handler directly with a fixed source position, so that lineFormat() can expect an
    // exact prefix. Since qFatal is not involved, a message of type QtFatalMsg is logged like the
    // others and does not abort the test.
    static void logThroughHandler(QtMsgType type, const QString& msg)
    {
        const QMessageLogContext context("src/widget.cpp", 42, "void Widget::show(int)", "default");
        EventLogger::shMessageHandler(type, context, msg);
    }

private slots:
    // The title is static and outlives each logger, so one left by an earlier test would add an
    // extra record to the files of the next.
    void init() { EventLogger::s_logsTitle.clear(); }
    void cleanupTestCase() { EventLogger::s_logsTitle.clear(); }

    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("text");
        QTest::newRow("debug") << int(QtDebugMsg) << "DEBUG" << "plain";
        QTest::newRow("info") << int(QtInfoMsg) << "INFO" << "plain";
        QTest::newRow("warning") << int(QtWarningMsg) << "WARN" << "x";
        QTest::newRow("critical") << int(QtCriticalMsg) << "ERR" << "plain";
        QTest::newRow("fatal") << int(QtFatalMsg) << "ERR" << "plain";
        // The text must come through unchanged. If the line were built by chained QString::arg
        // calls with the message put in too early, a "%1" inside the message would be taken for a
        // placeholder.
        QTest::newRow("placeholders kept") << int(QtWarningMsg) << "WARN" << "50%1 done %2 of %6 %%";
    }
    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QString, level);
        QFETCH(QString, text);
        QTemporaryDir dir;
        EventLogger::getInstance().init(dir.path());
        logThroughHandler(QtMsgType(type), text);

        const auto records = readOnlyFile(dir.path());
        QCOMPARE(records.size(), 1);
        const QRegularExpression line(QStringLiteral(
            "^(\\S+) (\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d) src/widget\\.cpp void Widget::show\\(int\\) line 42 - (.*)\\n$"),
            QRegularExpression::DotMatchesEverythingOption);
        const auto m = line.match(QString::fromLocal8Bit(records.first().plain));
        QVERIFY2(m.hasMatch(), records.first().plain.constData());
        QCOMPARE(m.captured(1), level);
        // The expression accepts impossible values such as month 99; parsing the time rules them
        // out.
        QVERIFY(QDateTime::fromString(m.captured(2), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
        QCOMPARE(m.captured(3), text);
        // A number that is no message type must give an empty name.
        QCOMPARE(EventLogger::msgTypeAsString(QtMsgType(77)), QString());
    }

    void installedHandlerTakesQtMessages()
    {
        QTemporaryDir dir;
        // The title is passed here as plain text, whereas a test that sets s_logsTitle itself has
        // to store the result of encryptLogData().
        EventLogger::initEventLogger(dir.path(), QByteArrayLiteral("TITLE\n"));
        // Names the line of the qWarning call, which must stay directly below; anything inserted
        // between the two breaks the check of the line number.
        const int line = __LINE__ + 1;
        qWarning("hello %d", 5);
        qInfo() << "second";
        // Restores Qt's default handler before the checks, so that later messages do not end up in
        // the file being counted.
        qInstallMessageHandler(nullptr);

        const auto records = readOnlyFile(dir.path());
        QCOMPARE(records.size(), 3);
        QCOMPARE(records.at(0).plain, QByteArray("TITLE\n"));
        const QString first = QString::fromLocal8Bit(records.at(1).plain);
        QVERIFY2(first.startsWith(QLatin1String("WARN ")), qPrintable(first));
        // File and line reach the handler only in a build with QT_MESSAGELOGCONTEXT, which Qt
        // leaves out of release builds by default.
        QVERIFY2(first.contains(QLatin1String(__FILE__)), qPrintable(first));
        QVERIFY2(first.endsWith(QStringLiteral("line %1 - hello 5\n").arg(line)), qPrintable(first));
        QVERIFY(records.at(2).plain.startsWith("INFO "));
        QVERIFY(records.at(2).plain.endsWith("- second\n"));
    }

    void titleOnEveryOpening()
    {
        QTemporaryDir dir;
        EventLogger::s_logsTitle = EventLogger::encryptLogData("the title\n");
        EventLogger::getInstance().init(dir.path());
        logThroughHandler(QtInfoMsg, QStringLiteral("first run"));
        EventLogger::getInstance().init(dir.path()); // a second start continues the file
        logThroughHandler(QtInfoMsg, QStringLiteral("second run"));

        const auto records = readOnlyFile(dir.path());
        // Both openings write to the same file, so the order is title, first line, title, second
        // line.
        QCOMPARE(records.size(), 4);
        QCOMPARE(records.at(0).plain, QByteArray("the title\n"));
        QVERIFY(records.at(1).plain.contains("first run"));
        QCOMPARE(records.at(2).plain, QByteArray("the title\n"));
        QVERIFY(records.at(3).plain.contains("second run"));
        // Encrypted data is stored in multiples of 32 bytes, so even the 10-byte title takes up at
        // least 32.
        for (const auto& r : records)
            QVERIFY(r.length > 0 && r.length % 32 == 0);
    }

    void emptyTitleGivesLinesOnly()
    {
        QTemporaryDir dir;
        // Opening twice without a title must leave no empty records behind, so the single message
        // stays the only one.
        EventLogger::getInstance().init(dir.path());
        EventLogger::getInstance().init(dir.path());
        logThroughHandler(QtDebugMsg, QStringLiteral("only line"));
        const auto records = readOnlyFile(dir.path());
        QCOMPARE(records.size(), 1);
        QVERIFY(records.first().plain.contains("only line"));
    }

    // A fresh logger, so the record counter starts at 0.
    void rotationLooksEveryHundredRecordsAndDeletesOldest()
    {
        QTemporaryDir dir;
        // The names have equal length, so sorting them as text also sorts them as numbers, with
        // the oldest first.
        const QStringList old = {"1000000000001", "1000000000002", "1000000000003", "1000000000004", "1000000000005"};
        for (const QString& name : old) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFile newest(dir.filePath(old.last()));
        QVERIFY(newest.resize(EventLogger::MAX_FILE_SIZE + 10)); // continued although over size
        EventLogger::s_logsTitle = EventLogger::encryptLogData("T");

        EventLogger logger;
        logger.init(dir.path());
        const QByteArray record = EventLogger::encryptLogData("line");
        // These 99 records reach no size check, so the oversized file stays in use. The title that
        // init() wrote does not count towards the 100.
        for (int i = 0; i < EventLogger::SIZE_CHECK_INTERVAL - 1; ++i)
            logger.logEvent(record);
        QCOMPARE(logger.retrieveLogFilesList(), old);

        logger.logEvent(record); // the 100th record: size check, rotation
        QStringList files = logger.retrieveLogFilesList();
        QCOMPARE(files.size(), 5);
        // The oldest name is gone, the other four have moved up, and the new file is fifth.
        QCOMPARE(files.mid(0, 4), old.mid(1));
        QCOMPARE(files.last().size(), 13);
        logger.logEvent(EventLogger::encryptLogData("after rotation"));

        LogRecordReader reader;
        QList<LogRecordReader::Record> records;
        QVERIFY2(reader.readFile(dir.filePath(files.last()), records), qPrintable(reader.error()));
        // The new file holds its title and the later record only. The 100th record, which set off
        // the rotation, was still written to the old file.
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).plain, QByteArray("T"));
        QCOMPARE(records.at(1).plain, QByteArray("after rotation"));
    }

    void tenMebibytesLeaveFiveFiles()
    {
        QTemporaryDir dir;
        EventLogger::getInstance().init(dir.path());
        // A line is 174 bytes long, which takes at least 192 encrypted, and 196 with its 4-byte
        // length. 60000 of them come to at least 11,760,000 bytes, over 11 MiB, so more than five
        // files are opened and the oldest are deleted.
        const int lines = 60000;
        for (int i = 0; i < lines; ++i)
            logThroughHandler(QtInfoMsg, QStringLiteral("%1 ").arg(i, 6, 10, QLatin1Char('0')).leftJustified(100, 'y'));

        const QStringList files = LogRecordReader::logFiles(dir.path());
        QCOMPARE(files.size(), 5);
        LogRecordReader reader;
        // The first lines were deleted with their files, so the number to start from is unknown.
        // The first one read is accepted, and from there on no number may be missing, not even
        // between two files.
        int expectedNext = -1;
        for (int f = 0; f < files.size(); ++f) {
            QCOMPARE(files.at(f).size(), 13);
            if (f > 0)
                QVERIFY(files.at(f) > files.at(f - 1));
            QList<LogRecordReader::Record> records;
            QVERIFY2(reader.readFile(dir.filePath(files.at(f)), records), qPrintable(reader.error()));
            qint64 size = 0;
            int recordsPast = -1; // records written after the one that reached 1 MiB
            for (const auto& r : records) {
                // Takes the six digits after the first " - ", so "000123 yyy" gives 123.
                const int seq = QString::fromLocal8Bit(r.plain).section(QLatin1String(" - "), 1).left(6).toInt();
                if (expectedNext >= 0)
                    QCOMPARE(seq, expectedNext);
                expectedNext = seq + 1;
                // Adds the 4-byte length in front of each record to its body, which rebuilds the
                // file size the logger saw at that point.
                size += 4 + r.length;
                // Counts the records after the one that reached the limit. If the limit is crossed
                // 40 records after a size check, 60 more follow until the next check, so a rotated
                // file can have at most 99.
                if (recordsPast >= 0)
                    ++recordsPast;
                else if (size >= EventLogger::MAX_FILE_SIZE)
                    recordsPast = 0;
            }
            // The last file is still being filled, so neither limit applies to it.
            if (f < files.size() - 1) {
                QVERIFY2(recordsPast >= 0, "a rotated file below 1 MiB");
                QVERIFY2(recordsPast < EventLogger::SIZE_CHECK_INTERVAL, qPrintable(QString::number(recordsPast)));
            }
        }
        QCOMPARE(expectedNext, lines);
    }

    // 0700 folder, 0600 files whatever the umask; an older folder and file are closed to others,
    // and a folder that is a link is not written through.
    void filesArePrivate()
    {
        // lstat describes a link itself and not its target. A failed call gives -1, which equals
        // no mode, so a missing file cannot pass.
        const auto modeOf = [](const QString& path) {
            struct stat st;
            return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        ::umask(022);
        QTemporaryDir base;
        // Neither "a" nor "logs" exists yet, so init() has to create the whole path.
        const QString fresh = base.filePath(QStringLiteral("a/logs"));
        EventLogger::getInstance().init(fresh);
        logThroughHandler(QtInfoMsg, QStringLiteral("line"));
        QCOMPARE(modeOf(fresh), 0700);
        QCOMPARE(LogRecordReader::logFiles(fresh).size(), 1);
        QCOMPARE(modeOf(QDir(fresh).filePath(LogRecordReader::logFiles(fresh).first())), 0600);

        const QString old = base.filePath(QStringLiteral("old"));
        QVERIFY(QDir().mkdir(old));
        // The mode is set explicitly, since what mkdir leaves depends on the umask. The folder and
        // the file start out readable by others, so the checks below show that init() tightens
        // both.
        QVERIFY(::chmod(QFile::encodeName(old).constData(), 0755) == 0);
        QFile earlier(old + QStringLiteral("/1000000000001"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.close();
        QVERIFY(::chmod(QFile::encodeName(earlier.fileName()).constData(), 0644) == 0);
        EventLogger logger;
        logger.init(old);
        QCOMPARE(modeOf(old), 0700);
        QCOMPARE(modeOf(earlier.fileName()), 0600);
        QVERIFY(logger.openLogFile(QString())); // the next file, as a rotation makes it
        const QStringList files = logger.retrieveLogFilesList();
        QCOMPARE(files.size(), 2);
        QCOMPARE(modeOf(QDir(old).filePath(files.last())), 0600);

        const QString elsewhere = base.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkdir(elsewhere));
        QVERIFY(QFile::link(elsewhere, base.filePath(QStringLiteral("link"))));
        EventLogger linked;
        linked.init(base.filePath(QStringLiteral("link")));
        // With the folder refused, logEvent() must cope with having no file to write to, and the
        // link's target must stay empty.
        linked.logEvent(EventLogger::encryptLogData("through the link"));
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files), QStringList());
    }

    void concurrentWritersGiveWholeRecords()
    {
        QTemporaryDir dir;
        EventLogger::initEventLogger(dir.path(), QByteArray());
        const int perThread = 1500;
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back(QThread::create([t] {
                // The tail grows from 0 to 69 characters and starts over, so records differ in
                // length, and two writes running into each other would upset the reader or the
                // pattern below.
                for (int i = 0; i < perThread; ++i)
                    qWarning("thread %d message %d %s", t, i, QByteArray(i % 70, 'm').constData());
            }));
            threads.back()->start();
        }
        // The writers have to finish before the handler is removed, or their last messages would
        // go to Qt's default handler and be missing from the count.
        for (auto& th : threads)
            QVERIFY(th->wait(120000));
        qInstallMessageHandler(nullptr);

        QList<QByteArray> texts;
        LogRecordReader reader;
        // Reads the whole folder, since 6000 records may fill more than one file.
        QVERIFY2(reader.readFolder(dir.path(), texts), qPrintable(reader.error()));
        QCOMPARE(texts.size(), 4 * perThread);
        // Holds the next number expected from each thread. Threads may interleave freely, but the
        // messages of one thread must keep their order, with none lost or doubled.
        int next[4] = {0, 0, 0, 0};
        const QRegularExpression re(QStringLiteral(" - thread (\\d) message (\\d+) m*\\n$"));
        for (const QByteArray& text : texts) {
            const auto m = re.match(QString::fromLocal8Bit(text));
            QVERIFY2(m.hasMatch(), text.constData());
            const int t = m.captured(1).toInt();
            QCOMPARE(m.captured(2).toInt(), next[t]);
            ++next[t];
        }
    }

    void scannerFindsSecretsInDecryptedRecords()
    {
        QTemporaryDir dir;
        EventLogger::getInstance().init(dir.path());
        logThroughHandler(QtDebugMsg, QStringLiteral("login with password=hunter2"));
        logThroughHandler(QtDebugMsg, QStringLiteral("nothing here"));
        const QStringList hits = LogSecretScanner::scan(dir.path(), {QStringLiteral("hunter2"), QStringLiteral("tok-123")});
        // Two secrets against two records give one hit, in the first record, as records are
        // counted from 0. The second secret occurs nowhere and must not be reported.
        QCOMPARE(hits.size(), 1);
        QVERIFY(hits.first().contains(QLatin1String("record 0")));
        QVERIFY(LogSecretScanner::scan(dir.path(), {QStringLiteral("tok-123")}).isEmpty());
        // Plain text never reaches the file.
        QFile f(dir.filePath(LogRecordReader::logFiles(dir.path()).first()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("hunter2"));
    }
};

QTEST_GUILESS_MAIN(TstEventLogger)
#include "tst_eventlogger.moc"
