/*
 * Runs the double's executable, named by the environment variable ORV_BACKEND_DOUBLE, with one
 * argument list per row and checks how it ends and what it prints. Exit code 0 goes with the help,
 * 2 with a command line it refuses, and 1 with a gateway file it can't use. Every row starts a
 * process of its own and shares nothing with the others.
 */
#include <QtTest>

#include "processrun.h"

// The double's command line: help on standard output, every unknown or incomplete flag refused.
class TstDoubleFlags : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // out and err are the beginnings of what is expected, and an empty one means that nothing
        // at all may be printed there. The program name that leads each error is left out here and
        // added in the check.
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        // Only the start of the help, so options can be added to the text below it without
        // touching this test.
        const QByteArray usage("usage: orvbackend-double --data-dir DIR");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << usage << QByteArray();
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << usage << QByteArray();
        // Being last, the flag has no value either, but it must be reported as unknown and not as
        // incomplete.
        QTest::newRow("unknown, last") << QStringList{QStringLiteral("--data-dir"), QStringLiteral("/tmp"), QStringLiteral("--frob")}
                                       << 2 << QByteArray() << QByteArray("unknown option --frob\n");
        QTest::newRow("unknown with value") << QStringList{QStringLiteral("--frob"), QStringLiteral("3")}
                                            << 2 << QByteArray() << QByteArray("unknown option --frob\n");
        // The message names only what stands before the equals sign.
        QTest::newRow("unknown with =value") << QStringList{QStringLiteral("--frob=3")}
                                             << 2 << QByteArray() << QByteArray("unknown option --frob\n");
        QTest::newRow("known, no value") << QStringList{QStringLiteral("--data-dir"), QStringLiteral("/tmp"), QStringLiteral("--port")}
                                         << 2 << QByteArray() << QByteArray("--port needs a value\n");
        // TCP ports end at 65535.
        QTest::newRow("storage port out of range") << QStringList{QStringLiteral("--data-dir=/tmp"), QStringLiteral("--storage-port=70000")}
                                                   << 2 << QByteArray() << QByteArray("bad value for --storage-port: 70000\n");
        // The data folder is missing here as well; the incomplete flag is what gets reported.
        QTest::newRow("bind, no value") << QStringList{QStringLiteral("--bind")}
                                        << 2 << QByteArray() << QByteArray("--bind needs a value\n");
        // A lone opening parenthesis is not a valid regular expression.
        QTest::newRow("fail-download, bad pattern") << QStringList{QStringLiteral("--data-dir=/tmp"), QStringLiteral("--fail-download=(")}
                                                    << 2 << QByteArray() << QByteArray("bad value for --fail-download: (\n");
        QTest::newRow("data folder, no value") << QStringList{QStringLiteral("--data-dir")}
                                               << 2 << QByteArray() << QByteArray("--data-dir needs a value\n");
        // What only the double's own storage host does, and parts below the S3 minimum.
        const QStringList s3 = {QStringLiteral("--data-dir=/tmp"), QStringLiteral("--s3-env=/tmp/s3.env")};
        // The gateway file doesn't have to exist for these rows. The code expected is 2, for the
        // flags, and not the 1 that an unreadable file gives in s3EnvRefused.
        QTest::newRow("s3, own host's fault") << s3 + QStringList{QStringLiteral("--fail-parts=10")} << 2 << QByteArray()
                                              << QByteArray("--fail-parts applies to the double's own storage host, not with --s3-env\n");
        QTest::newRow("s3, address form") << s3 + QStringList{QStringLiteral("--url-form=object")} << 2 << QByteArray()
                                          << QByteArray("--url-form applies to the double's own storage host, not with --s3-env\n");
        // The limit is 5 * 1024 * 1024 bytes, the smallest size S3 takes for any part but the
        // last; 65536 is fine only for the double's own storage host.
        QTest::newRow("s3, small parts") << s3 + QStringList{QStringLiteral("--part-size=65536")} << 2 << QByteArray()
                                         << QByteArray("with --s3-env, --part-size and --sign-part-size must be at least 5242880 bytes\n");
        QTest::newRow("expired addresses without s3") << QStringList{QStringLiteral("--data-dir=/tmp"), QStringLiteral("--s3-expired=1")}
                                                      << 2 << QByteArray() << QByteArray("--s3-expired needs --s3-env\n");
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const ProcessRun run = ProcessRun::run(qEnvironmentVariable("ORV_BACKEND_DOUBLE"), args);
        QCOMPARE(run.exitCode, exitCode);
        const QByteArray& stdOut = run.out;
        const QByteArray& stdErr = run.err;
        if (out.isEmpty())
            QVERIFY(stdOut.isEmpty());
        else
            QVERIFY2(stdOut.startsWith(out), stdOut.constData());
        if (err.isEmpty()) {
            QVERIFY(stdErr.isEmpty());
        } else {
            // On failure the message shows all that was printed, not just that the start differs.
            QVERIFY2(stdErr.startsWith("orvbackend-double: " + err), stdErr.constData());
            // A refusal prints the usage as well, on standard error after the reason, while
            // standard output stays empty.
            QVERIFY(stdErr.contains("usage: orvbackend-double"));
        }
    }

    // A gateway file it cannot use stops the double before it listens, and the reason names no key.
    void s3EnvRefused_data()
    {
        // The text of the gateway file; empty means that no file is written.
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QByteArray>("reason");
        // Made-up values with a distinct look, so that the last check of s3EnvRefused can search
        // the output for them.
        const QByteArray keys = "S3_ACCESS_KEY=AKEYOFTEST\nS3_SECRET_KEY=secret-of-the-test\nS3_BUCKET=b\n";
        QTest::newRow("endpoint off loopback") << "S3_ENDPOINT=http://10.1.2.3:8080\n" + keys << QByteArray("must be http://127.0.0.1:PORT");
        QTest::newRow("endpoint over https") << "S3_ENDPOINT=https://127.0.0.1:8443\n" + keys << QByteArray("must be http://127.0.0.1:PORT");
        // Written out in full because the shared keys would bring the secret key with them.
        QTest::newRow("no secret key") << QByteArray("S3_ENDPOINT=http://127.0.0.1:8080\nS3_ACCESS_KEY=AKEYOFTEST\nS3_BUCKET=b\n")
                                       << QByteArray("has no S3_SECRET_KEY");
        QTest::newRow("no file") << QByteArray() << QByteArray("cannot read");
    }
    void s3EnvRefused()
    {
        QFETCH(QByteArray, env);
        QFETCH(QByteArray, reason);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("s3.env"));
        if (!env.isEmpty()) {
            // Closed at the end of this block, which gets the text onto the disk before the double
            // is started and reads it.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(env) == env.size());
        }
        const ProcessRun run = ProcessRun::run(qEnvironmentVariable("ORV_BACKEND_DOUBLE"),
                                               {QStringLiteral("--data-dir"), dir.filePath(QStringLiteral("data")), QStringLiteral("--s3-env"), file});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.startsWith("orvbackend-double: ") && run.err.contains(reason), run.err.constData());
        // Checked for each reason, since an error about one line of the file could easily quote
        // the others. Standard output is known to be empty by now.
        QVERIFY(!run.err.contains("secret-of-the-test") && !run.err.contains("AKEYOFTEST"));
    }
};

QTEST_GUILESS_MAIN(TstDoubleFlags)
#include "tst_doubleflags.moc"
