/*
 * Runs the built service and desktop programs as child processes and judges them by exit code,
 * output and reaction to signals. The children get an environment whose home, runtime,
 * configuration and data folders lie in one temporary directory, so they do not work on the user's
 * own. The service's IPC path is in there too, and its appearance tells the signal test that the
 * service is ready.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Both programs start, answer --version, refuse unknown options, and the service stops on a signal.
class TstPrograms : public QObject
{
    Q_OBJECT

private:
    // Shared by all rows and deleted with its contents when the test object goes away.
    QTemporaryDir m_home;

    // The service listens here once it is up, its signal handling included.
    QString ipcPath() const { return m_home.filePath(QStringLiteral("orv-ipc")); }

    QProcessEnvironment isolatedEnv() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ORV_IPC_NAME"), ipcPath());
        return env;
    }

    // Returns the exit code, -1 if the program did not start or finish within 20 s, or -2 if it
    // crashed. The negative values cannot be mistaken for a real exit code, and out is left
    // untouched on -1.
    static int runToEnd(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                        QByteArray* out = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(20000)) {
            p.kill();
            // Waits for the killed process to be gone before its QProcess is destroyed.
            p.waitForFinished();
            return -1;
        }
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }

private slots:
    // If this fails, QtTest skips the remaining tests, which all need the directory.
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
        // A leftover file would satisfy the wait below at once, before the new service is
        // listening.
        QFile::remove(ipcPath()); // left by the previous row
        p.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
        QVERIFY(p.waitForStarted(30000));
        // A signal that comes before the handler is in place would kill the service outright.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ipcPath()) || p.state() != QProcess::Running, 30000);
        // The wait also ends when the service dies early; this check tells that case from
        // readiness, before a signal is sent to its process id.
        QCOMPARE(p.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(p.processId()), signalNumber);
        QVERIFY2(p.waitForFinished(30000), "service did not stop within 30 s");
        // A process killed by the signal itself would report CrashExit, so a normal exit with code
        // 0 shows that the service handled the signal.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TstPrograms)
#include "tst_programs.moc"
