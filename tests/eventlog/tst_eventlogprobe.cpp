#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "crypto/secretbuffer.h"
#include "eventlog/logrecordreader.h"
#include "processrun.h"

// Whole processes: the logs key setting, the log's own complaints, messages at exit.
class TstEventLogProbe : public QObject
{
    Q_OBJECT

private:
    static ProcessRun runProbe(const QString& logDir, const QString& logsKey, bool setKey)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORV_CORE_CONFIG"), QStringLiteral("/nonexistent/orvcore.ini"));
        // Removed even when a key follows, so that setKey == false means truly absent and not
        // inherited from the caller's shell.
        env.remove(QStringLiteral("ORV_LOGS_KEY"));
        if (setKey)
            env.insert(QStringLiteral("ORV_LOGS_KEY"), logsKey);
        return ProcessRun::run(QStringLiteral(EVENTLOG_PROBE_PATH), {logDir, QStringLiteral("3")}, env);
    }

    static SecretBuffer keyFromHex(const QByteArray& hex)
    {
        // Two digits make one byte, so the 64 digits of the "valid" row give a 32-byte key.
        // fromHex skips characters that are not hex instead of failing, so pass only well-formed
        // keys.
        const QByteArray bytes = QByteArray::fromHex(hex);
        SecretBuffer key(bytes.size());
        for (int i = 0; i < bytes.size(); ++i)
            key[i] = static_cast<unsigned char>(bytes.at(i));
        return key;
    }

private slots:
    void logsKeySetting_data()
    {
        QTest::addColumn<bool>("setKey");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("configuredKeyUsed");
        QTest::addColumn<bool>("warned");
        QTest::newRow("absent") << false << QString() << false << false;
        QTest::newRow("valid") << true << QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90")
                               << true << false;
        QTest::newRow("too short") << true << QStringLiteral("a1b2c3") << false << true;
        // Gives 64 characters, the right length, so only the digit check can refuse it.
        QTest::newRow("not hex") << true << QStringLiteral("zz").repeated(32) << false << true;
    }
    void logsKeySetting()
    {
        QFETCH(bool, setKey);
        QFETCH(QString, value);
        QFETCH(bool, configuredKeyUsed);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        const ProcessRun run = runProbe(dir.path(), value, setKey);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err.count("is not 64 hexadecimal digits"), warned ? 1 : 0);
        // A refused key must not be echoed in the complaint. The isEmpty() part is for the
        // "absent" row, since contains() is true for an empty array.
        QVERIFY(!run.err.contains(value.toLatin1()) || value.isEmpty());

        // A refused key counts as no key: the records must then open with the reader's default
        // key.
        LogRecordReader reader = configuredKeyUsed ? LogRecordReader(keyFromHex(value.toLatin1())) : LogRecordReader();
        QList<QByteArray> texts;
        QVERIFY2(reader.readFolder(dir.path(), texts), qPrintable(reader.error()));
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts.first(), QByteArray("probe title\n"));
        QVERIFY(texts.last().endsWith("- probe line 2\n"));
        if (configuredKeyUsed) {
            // Shows that the configured key was really used, because the default one must fail on
            // the same folder.
            LogRecordReader withDefault;
            QVERIFY(!withDefault.readFolder(dir.path(), texts));
        }
    }

    void lateMessagesAreDroppedQuietly()
    {
        QTemporaryDir dir;
        const ProcessRun run = runProbe(dir.path(), QString(), false);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.err.contains("late message"));
        QVERIFY(!run.out.contains("late message"));
        QVERIFY(!run.out.contains("Log file is not opened"));
        QList<QByteArray> texts;
        LogRecordReader reader;
        QVERIFY(reader.readFolder(dir.path(), texts));
        for (const QByteArray& t : texts)
            QVERIFY(!t.contains("late message"));
    }

    void unusableFolderIsReportedOnTheStandardStreams()
    {
        QTemporaryDir dir;
        // A regular file stands where a parent folder is needed, so "file/logs" cannot be created
        // even by root, whom permissions would not stop.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const ProcessRun run = runProbe(dir.filePath(QStringLiteral("file/logs")), QString(), false);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains("Cannot open file: " + dir.filePath(QStringLiteral("file/logs/")).toLocal8Bit()),
                 run.err.constData());
        QVERIFY(run.err.contains(" Error: "));
        // One notice for each of the three requested lines.
        QCOMPARE(run.out.count("Log file is not opened\n"), 3);
        QVERIFY(!run.out.contains("probe line"));
    }
};

QTEST_GUILESS_MAIN(TstEventLogProbe)
#include "tst_eventlogprobe.moc"
