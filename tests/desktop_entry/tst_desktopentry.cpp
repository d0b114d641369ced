#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

#include "doubleinstance.h"
#include "eventlog/logrecordreader.h"
#include "ipc/ipcmessagetypes.h"
#include "orvconstants.h"
#include "platform/linux/orvsingleapplication.h"
#include "scriptedhttpserver.h"
#include "scriptedipcservice.h"

// orvdesktop started twice, with the service and the back-end double running: a second start
// hands its wish to the first and ends.
class TstDesktopEntry : public QObject
{
    Q_OBJECT

private:
    static constexpr const char* kCoreStarting = "Orvane Backup is starting up...";
    const QString m_id = QStringLiteral("entrytest");
    QTemporaryDir m_serviceHome;
    double_test::DoubleInstance m_double;
    ScriptedHttpServer m_collector;
    QProcess m_service;
    QString m_ipcName;
    // The service the desktop connects to when not the real one.
    QString m_desktopIpcName;
    std::unique_ptr<QTemporaryDir> m_home;
    std::vector<std::unique_ptr<QProcess>> m_running;

    QString dataHome() const { return m_home->path() + QStringLiteral("/.local/share"); }
    QString logDir() const { return dataHome() + ORVDESKTOP_LOGS_LOCATION_PATH; }
    QString guardSocket() const { return OrvSingleApplication::serverPath(m_id); }

    QProcessEnvironment env(const QString& home) const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        const QString backend = QStringLiteral("http://127.0.0.1:%1").arg(m_double.port());
        e.insert(QStringLiteral("HOME"), home);
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        e.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("ORV_CORE_CONFIG"), home + QStringLiteral("/no-such.ini"));
        e.insert(QStringLiteral("ORV_IPC_NAME"), m_desktopIpcName.isEmpty() ? m_ipcName : m_desktopIpcName);
        e.insert(QStringLiteral("ORV_BACKEND_URL"), backend);
        e.insert(QStringLiteral("ORV_SUPPORT_URL"), backend);
        e.insert(QStringLiteral("ORV_TRACKING_URL"), m_collector.baseUrl() + QStringLiteral("/collect"));
        e.insert(QStringLiteral("ORV_DESKTOP_SINGLE_INSTANCE_ID"), m_id);
        return e;
    }

    int trackedActions(const QByteArray& action) const
    {
        int count = 0;
        for (const RecordedRequest& r : m_collector.requests()) {
            for (const QByteArray& hit : {r.query, r.body})
                count += QUrlQuery(QString::fromLatin1(hit)).queryItemValue(QStringLiteral("ea")) == action ? 1 : 0;
        }
        return count;
    }

    QProcess* startDesktop(const QStringList& args = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env(m_home->path()));
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QStringLiteral(ORVDESKTOP_PATH), args);
        QProcess* raw = p.get();
        m_running.push_back(std::move(p));
        return raw;
    }

    // Starts the first instance and waits until its guard listens and the application is built
    // (its launch hit, sent at the end of the build): a later start waits a limited time for the
    // answer, which the first instance gives only once its event loop runs.
    QProcess* startFirst()
    {
        QProcess* first = startDesktop();
        QDeadlineTimer deadline(120000);
        while ((!QFileInfo::exists(guardSocket()) || trackedActions("Application_Launched") < 1)
               && !deadline.hasExpired() && first->state() != QProcess::NotRunning)
            QTest::qWait(50);
        return QFileInfo::exists(guardSocket()) && trackedActions("Application_Launched") >= 1 ? first : nullptr;
    }

    // Exit code of a start that should end by itself; -1 when it hung or crashed.
    int runToEnd(const QStringList& args)
    {
        QProcess* p = startDesktop(args);
        if (!p->waitForFinished(60000))
            return -1;
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    }

    int logLinesWith(const QByteArray& text) const
    {
        QList<QByteArray> texts;
        LogRecordReader reader;
        if (!reader.readFolder(logDir(), texts))
            return -1;
        int count = 0;
        for (const QByteArray& t : texts)
            count += t.contains(text) ? 1 : 0;
        return count;
    }

    static QString currentFolderOf(const QProcess* p)
    {
        return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(p->processId())).symLinkTarget();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_serviceHome.isValid());
        QVERIFY(!qEnvironmentVariable("ORV_BACKEND_DOUBLE").isEmpty());
        QVERIFY(m_double.start());
        QVERIFY(m_collector.start());
        m_ipcName = m_serviceHome.filePath(QStringLiteral("orv-ipc"));
        m_service.setProcessEnvironment(env(m_serviceHome.path()));
        m_service.setProcessChannelMode(QProcess::ForwardedChannels);
        m_service.start(QStringLiteral(ORVSERVICE_PATH), QStringList());
        QVERIFY(m_service.waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_ipcName), 60000);
    }

    void cleanupTestCase()
    {
        if (m_service.state() != QProcess::NotRunning) {
            m_service.terminate();
            if (!m_service.waitForFinished(60000)) {
                m_service.kill();
                m_service.waitForFinished(10000);
            }
        }
        m_collector.stop();
        m_double.stop();
    }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        // serverPath() of this process must name the children's socket.
        qputenv("XDG_RUNTIME_DIR", m_home->path().toLocal8Bit());
    }

    void cleanup()
    {
        for (auto& p : m_running) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(30000);
            }
        }
        m_running.clear();
        m_desktopIpcName.clear();
        m_home.reset();
    }

    void terminateWithoutInstance()
    {
        QCOMPARE(runToEnd({QStringLiteral("-terminate")}), 0);
        QCOMPARE(logLinesWith("No running instance to close"), 1);
        QCOMPARE(logLinesWith("Single-instance message received"), 0);
        QCOMPARE(logLinesWith(kCoreStarting), 0);
        QVERIFY(!QFileInfo::exists(guardSocket()));
    }

    void laterStartsHandOver()
    {
        QProcess* first = startFirst();
        QVERIFY(first);

        // Plain starts, whatever else they carry; "-terminate" counts only in exactly this spelling.
        const QList<QStringList> plainStarts = {
            {}, {QStringLiteral("-TERMINATE")}, {QStringLiteral("-minimized")}};
        int raised = 0;
        for (const QStringList& args : plainStarts) {
            QCOMPARE(runToEnd(args), 0);
            ++raised;
            QTRY_COMPARE_WITH_TIMEOUT(logLinesWith("Single-instance message received: \"-raise\""), raised, 30000);
            QCOMPARE(first->state(), QProcess::Running);
        }
        QCOMPARE(logLinesWith("Asked the running instance to show its window"), raised);

        QCOMPARE(runToEnd({QStringLiteral("-minimized"), QStringLiteral("-terminate")}), 0);
        QVERIFY2(first->waitForFinished(60000), "the first instance did not close on -terminate");
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(logLinesWith("Single-instance message received: \"-terminate\""), 1);
        QCOMPARE(logLinesWith("Asked the running instance to close"), 1);
        // The full close ran: its usage hit went out before the process ended.
        QCOMPARE(trackedActions("Application_Closed"), 1);
        // Only the first start ever built the application.
        QCOMPARE(logLinesWith(kCoreStarting), 1);
    }

    // Told to quit while the start-up's error box waits for an answer: the box goes with the
    // start-up, and the program ends cleanly.
    void terminateWhileStartUpErrorIsOpen()
    {
        m_desktopIpcName = m_home->path() + QStringLiteral("/scripted-ipc");
        ScriptedIpcService service(m_desktopIpcName);
        QObject::connect(&service, &ScriptedIpcService::messageArrived, &service, [&service](IpcMessage message) {
            if (message.getType() == quint16(IpcMessageType::BackendSettings))
                service.send(IpcMessage(message.getType(), QByteArray(), 0x03000005));
        });
        QVERIFY(service.start());
        const int closedBefore = trackedActions("Application_Closed");
        QProcess* first = startFirst();
        QVERIFY(first);
        // Logged on the way into the box, in the same turn of the event loop.
        QTRY_COMPARE_WITH_TIMEOUT(logLinesWith("Handle backend settings error:"), 1, 60000);
        QCOMPARE(runToEnd({QStringLiteral("-terminate")}), 0);
        QVERIFY2(first->waitForFinished(60000), "the first instance did not close on -terminate");
        QCOMPARE(first->exitStatus(), QProcess::NormalExit);
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(logLinesWith("Single-instance message received: \"-terminate\""), 1);
        QCOMPARE(trackedActions("Application_Closed"), closedBefore + 1);
    }

    void currentFolderIsAppData_data()
    {
        QTest::addColumn<bool>("blockLogFolder");
        QTest::newRow("log folder made") << false;
        QTest::newRow("log folder impossible") << true;
    }
    void currentFolderIsAppData()
    {
        QFETCH(bool, blockLogFolder);
        QVERIFY(QDir().mkpath(dataHome()));
        if (blockLogFolder) {
            // A file where the product folder should be: the log folder cannot be created.
            QFile blocker(dataHome() + QStringLiteral("/Orvane Backup"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QProcess* first = startFirst();
        QVERIFY(first);
        QTRY_COMPARE_WITH_TIMEOUT(currentFolderOf(first), QFileInfo(dataHome()).canonicalFilePath(), 30000);
        QCOMPARE(QFileInfo(logDir()).isDir(), !blockLogFolder);
    }
};

QTEST_GUILESS_MAIN(TstDesktopEntry)
#include "tst_desktopentry.moc"
