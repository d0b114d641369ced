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
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        const QByteArray usage("usage: orvbackend-double --data-dir DIR");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << usage << QByteArray();
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << usage << QByteArray();
        QTest::newRow("unknown, last") << QStringList{QStringLiteral("--data-dir"), QStringLiteral("/tmp"), QStringLiteral("--frob")}
                                       << 2 << QByteArray() << QByteArray("unknown option --frob\n");
        QTest::newRow("unknown with value") << QStringList{QStringLiteral("--frob"), QStringLiteral("3")}
                                            << 2 << QByteArray() << QByteArray("unknown option --frob\n");
        QTest::newRow("unknown with =value") << QStringList{QStringLiteral("--frob=3")}
                                             << 2 << QByteArray() << QByteArray("unknown option --frob\n");
        QTest::newRow("known, no value") << QStringList{QStringLiteral("--data-dir"), QStringLiteral("/tmp"), QStringLiteral("--port")}
                                         << 2 << QByteArray() << QByteArray("--port needs a value\n");
        QTest::newRow("storage port out of range") << QStringList{QStringLiteral("--data-dir=/tmp"), QStringLiteral("--storage-port=70000")}
                                                   << 2 << QByteArray() << QByteArray("bad value for --storage-port: 70000\n");
        QTest::newRow("bind, no value") << QStringList{QStringLiteral("--bind")}
                                        << 2 << QByteArray() << QByteArray("--bind needs a value\n");
        QTest::newRow("fail-download, bad pattern") << QStringList{QStringLiteral("--data-dir=/tmp"), QStringLiteral("--fail-download=(")}
                                                    << 2 << QByteArray() << QByteArray("bad value for --fail-download: (\n");
        QTest::newRow("data folder, no value") << QStringList{QStringLiteral("--data-dir")}
                                               << 2 << QByteArray() << QByteArray("--data-dir needs a value\n");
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
            QVERIFY2(stdErr.startsWith("orvbackend-double: " + err), stdErr.constData());
            QVERIFY(stdErr.contains("usage: orvbackend-double"));
        }
    }
};

QTEST_GUILESS_MAIN(TstDoubleFlags)
#include "tst_doubleflags.moc"
