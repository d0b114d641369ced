/*
 * Runs the log reader as a child process and checks its output, its error text and its exit code.
 * Most inputs are made here: record() encrypts and frames a text, and writeFile() puts it into a
 * temporary folder. One test instead starts the real service and polls its log until a title
 * record decrypts. The framing also fixes the byte offsets which the damage reports are expected
 * to name. Both programs get their environment from toolEnv(), so a key variable set in the
 * developer's shell cannot decide a result.
 */
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "crypto/encryption.h"
#include "crypto/encryptionkeystorage.h"
#include "eventlog/logrecordreader.h"
#include "orvconstants.h"
#include "processrun.h"

// orvlogread as a user or support engineer runs it: on the service's own log, on damaged files,
// with the wrong key, and following a folder as it grows.
class TstLogRead : public QObject
{
    Q_OBJECT

private:
    // 64 hexadecimal digits, thus 32 bytes. The service, the tool and the encryption in this
    // process must share it, or nothing written by one could be read by another.
    const QString m_keyHex = QStringLiteral("00112233445566778899aabbccddeeff0f1e2d3c4b5a69788796a5b4c3d2e1f0");

    static QProcessEnvironment toolEnv(const QString& logsKey = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing the inherited variable matters most when logsKey is empty: the wrong-key run
        // relies on the tool getting no key at all.
        env.remove(QStringLiteral("ORV_LOGS_KEY"));
        if (!logsKey.isEmpty())
            env.insert(QStringLiteral("ORV_LOGS_KEY"), logsKey);
        return env;
    }

    static ProcessRun runTool(const QStringList& args, const QProcessEnvironment& env = toolEnv())
    {
        return ProcessRun::run(QStringLiteral(ORVLOGREAD_PATH), args, env);
    }

    SecretBuffer key() const
    {
        SecretBuffer k;
        EncryptionKeyStorage::keyFromHex(m_keyHex, k);
        return k;
    }

    // One framed record as the event log writes it.
    QByteArray record(const QByteArray& text) const
    {
        QByteArray cipher;
        // QVERIFY returns without a value, so it cannot be used in a function that returns a
        // QByteArray; a failed encryption ends the whole run instead.
        if (!Encryption::encryptRijndael256(text, cipher, key()))
            qFatal("encryption failed");
        QByteArray framed;
        QDataStream stream(&framed, QIODevice::WriteOnly);
        // QDataStream writes a byte array as a 32-bit length and then the bytes, big-endian by
        // default. In little-endian order a length of 32 is stored as 20 00 00 00 (hexadecimal),
        // which is why the length test need only overwrite byte 0.
        stream.setByteOrder(QDataStream::LittleEndian);
        stream << cipher;
        return framed;
    }

    // True only if all bytes were accepted. The file closes when f goes out of scope, so the data
    // is flushed before the caller starts or polls the tool.
    static bool writeFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
    {
        QFile f(path);
        return f.open(mode) && f.write(bytes) == bytes.size();
    }

    // Decrypts the whole folder again on each call and counts the texts that open with 80 equals
    // signs. A folder that cannot be read yet counts as 0, which lets the caller poll from before
    // the first write.
    int titleRecords(const QString& logDir) const
    {
        LogRecordReader reader(key());
        QList<QByteArray> texts;
        if (!reader.readFolder(logDir, texts))
            return 0;
        int n = 0;
        for (const QByteArray& t : texts)
            n += t.startsWith(QByteArray(80, '=')) ? 1 : 0;
        return n;
    }

private slots:
    void serviceLogReadsBackWithItsKey()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = toolEnv(m_keyHex);
        // Home, runtime, configuration and data paths all point into the temporary folder, which
        // keeps the service away from the user's own files and puts its log where logDir expects
        // it.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
        const QString logDir = home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH;

        QProcess service;
        service.setProcessEnvironment(env);
        service.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
        QVERIFY(service.waitForStarted(20000));
        // The service writes its log in its own time, hence the polling. The count must be exactly
        // 1: a second title record would make this time out.
        QTRY_VERIFY_WITH_TIMEOUT(titleRecords(logDir) == 1, 60000);
        service.terminate();
        QVERIFY(service.waitForFinished(30000));
        QCOMPARE(service.exitCode(), 0);

        // MultilineOption lets ^ match at the start of any line, as the title block comes before
        // the located messages. The pattern [1-9]\d* refuses a line number of 0.
        const QRegularExpression located(QStringLiteral("^(DEBUG|INFO|WARN|ERR) \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "
                                                        "\\S+\\.(cpp|h) .+ line [1-9]\\d* - "),
                                         QRegularExpression::MultilineOption);
        // The same key goes in once as an option, with the variable removed, and once through the
        // variable alone, so each way is proved without the other.
        for (const bool byOption : {true, false}) {
            const ProcessRun run = byOption ? runTool({QStringLiteral("--key"), m_keyHex, logDir})
                                     : runTool({logDir}, toolEnv(m_keyHex));
            QVERIFY2(run.exitCode == 0, run.err.constData());
            QVERIFY(run.err.isEmpty());
            QVERIFY(run.out.startsWith(QByteArray(80, '=') + "\nOS: "));
            QVERIFY(run.out.contains("\nVersion: " ORV_APP_VERSION "\n"));
            QVERIFY2(located.match(QString::fromLocal8Bit(run.out)).hasMatch(), run.out.constData());
        }

        // The built-in key cannot read it, and the tool says so.
        const ProcessRun wrong = runTool({logDir});
        QCOMPARE(wrong.exitCode, 1);
        QVERIFY(!wrong.out.contains("Version: "));
        QVERIFY2(wrong.err.contains("does not decrypt; skipped"), wrong.err.constData());
        QVERIFY2(wrong.err.contains("the key is probably wrong"), wrong.err.constData());
    }

    void damagedRecordsAreSkipped_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QByteArray>("expectedOut");
        QTest::addColumn<QString>("expectedReport");
        // Each record is 4 + 32 bytes, so the second starts at 36 and the third at 72.
        QTest::newRow("cipher text") << "cipher" << QByteArray("first\nthird\n")
                                     << "record at offset 36 does not decrypt; skipped";
        // A length of 7 cannot tell where the next record starts, yet "third" must still be
        // printed. The 36 bytes reported are the whole second record, from offset 36 to 72.
        QTest::newRow("length field") << "length" << QByteArray("first\nthird\n")
                                       << "bad record length 7 at offset 36 (36 bytes); skipped";
        // The third record is cut from 36 to 14 bytes: 4 of length and 10 of the 32 announced.
        QTest::newRow("cut short") << "cut" << QByteArray("first\nsecond\n")
                                   << "record at offset 72 cut short: 32 bytes announced, 10 left; skipped";
    }
    void damagedRecordsAreSkipped()
    {
        QFETCH(QString, damage);
        QFETCH(QByteArray, expectedOut);
        QFETCH(QString, expectedReport);
        const QByteArray first = record("first\n");
        QByteArray second = record("second\n");
        QByteArray third = record("third\n");
        // XOR with a nonzero value is sure to change the byte, whereas a fixed value might happen
        // to equal the one already there.
        if (damage == QLatin1String("cipher"))
            second[second.size() - 1] = char(second.at(second.size() - 1) ^ 0x5a);
        else if (damage == QLatin1String("length"))
            second[0] = 7;
        else
            third.chop(third.size() - 14);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("1700000000000"));
        // The offsets in the expected reports hold only for 36-byte records, so a change in cipher
        // text size fails here first.
        QCOMPARE(first.size(), 36);
        QVERIFY(writeFile(path, first + second + third));

        const ProcessRun run = runTool({QStringLiteral("--key=") + m_keyHex, path});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, expectedOut);
        const QString report = QStringLiteral("orvlogread: %1: ").arg(path)
            + expectedReport;
        QVERIFY2(run.err.contains(report.toLocal8Bit()), run.err.constData());
        QVERIFY2(run.err.contains("1 of 3 records could not be read"), run.err.constData());
        // Two of the three records decrypt, so the key must not be blamed as it is in the
        // wrong-key run.
        QVERIFY(!run.err.contains("key is probably wrong"));
    }

    void followPrintsWhatIsAppended()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath(QStringLiteral("1700000000000")), record("one\n")));
        QProcess tool;
        tool.setProcessEnvironment(toolEnv(m_keyHex));
        tool.start(QStringLiteral(ORVLOGREAD_PATH), {QStringLiteral("-f"), dir.path()});
        QVERIFY(tool.waitForStarted(20000));
        QByteArray out;
        // readAllStandardOutput() hands out only what arrived since the last call, so the text is
        // collected in out and the whole of it compared at each poll.
        auto outNow = [&]() {
            out += tool.readAllStandardOutput();
            return out;
        };
        QTRY_COMPARE_WITH_TIMEOUT(outNow(), QByteArray("one\n"), 30000);

        // A record written in two steps is printed once whole.
        const QByteArray two = record("two\n");
        // The first 10 bytes are the length and 6 bytes of cipher text. A poll between the two
        // writes must wait for the rest and not report a record cut short; the empty error output
        // checked at the end covers this.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("1700000000000")), two.left(10), QIODevice::Append));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("1700000000000")), two.mid(10), QIODevice::Append));
        QTRY_COMPARE_WITH_TIMEOUT(outNow(), QByteArray("one\ntwo\n"), 30000);

        // A newer file takes over, as when the log starts a new one.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("1700000000001")), record("three\n")));
        QTRY_COMPARE_WITH_TIMEOUT(outNow(), QByteArray("one\ntwo\nthree\n"), 30000);

        tool.terminate();
        QVERIFY(tool.waitForFinished(30000));
        // A process killed by an unhandled signal is reported as CrashExit, so this shows that the
        // tool handles the request to stop.
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(tool.readAllStandardError().isEmpty());
    }

    void badCommandLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("short key") << QStringList{QStringLiteral("--key"), QStringLiteral("abcd"), QStringLiteral(".")}
                                   << "--key needs 64 hexadecimal digits";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--tail"), QStringLiteral(".")}
                                        << "unknown option --tail";
        QTest::newRow("no path") << QStringList{QStringLiteral("-f")} << "no log file or folder given";
    }
    void badCommandLines()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const ProcessRun run = runTool(args);
        // Exit code 2 stands for a wrong command line, apart from the 1 expected for unreadable
        // records.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(message.toLocal8Bit()), run.err.constData());
        QVERIFY(run.err.contains("usage: orvlogread"));
    }
};

QTEST_GUILESS_MAIN(TstLogRead)
#include "tst_logread.moc"
