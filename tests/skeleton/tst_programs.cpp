#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Both programs start, answer --version, refuse unknown options, and the service stops on a signal.
class TstPrograms : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QProcessEnvironment isolatedEnv() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    static int runToEnd(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                        QByteArray* out = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void version_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("service") << QStringLiteral(ORVSERVICE_PATH);
        QTest::newRow("desktop") << QStringLiteral(ORVDESKTOP_PATH);
    }
    void version()
    {
        QFETCH(QString, program);
        QByteArray out;
        QCOMPARE(runToEnd(program, {QStringLiteral("--version")}, isolatedEnv(), &out), 0);
        QVERIFY2(out.contains(ORV_APP_VERSION), out.constData());
    }

    void unknownOption_data() { version_data(); }
    void unknownOption()
    {
        QFETCH(QString, program);
        QCOMPARE(runToEnd(program, {QStringLiteral("--no-such-flag")}, isolatedEnv()), 2);
    }

    void serviceStopsOnSignal_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void serviceStopsOnSignal()
    {
        QFETCH(int, signalNumber);
        QProcess p;
        p.setProcessEnvironment(isolatedEnv());
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
        QVERIFY(p.waitForStarted(5000));
        QTest::qWait(500); // let it reach its event loop
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(p.processId()), signalNumber);
        QVERIFY2(p.waitForFinished(5000), "service did not stop within 5 s");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstPrograms)
#include "tst_programs.moc"
