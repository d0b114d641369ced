/*
 * Exercises the restore state machine, first with states that write a journal, then through a
 * RestoreManagerWorker and a RestoreManager fed by a fake client. Requests go in as signals of
 * that client, and results are read from its recorded messages, the worker's snapshot data and the
 * captured log lines. The worker tests call onThreadStarted() and onThreadFinished() themselves,
 * so the worker stays on the test's thread and handles requests while the QTRY macros run the
 * event loop. The manager test has a real second thread, hence the mutex around the shared log,
 * which init() empties between test functions.
 */
#include <QMutex>
#include <QtTest>

#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "restore/restoremanager.h"
#include "restore/restoremanagerworker.h"
#include "restore/restoreresultcode.h"
#include "restore/states/restorestateidle.h"
#include "restore/states/restorestateworking.h"
#include "restorefakes.h"

namespace {

RestoreFileDataList oneFile(const QString& path = QStringLiteral(":home:/a.txt"))
{
    RestoreFileData f;
    f.insert(0, 1);
    f.insert(1, path);
    return {f};
}

// States that write what happens to them into one shared journal.
struct JournalState : IState
{
    // The journal is borrowed and must outlive the state, whose destructor still writes to it.
    JournalState(QStringList* journal, QString name) : journal(journal), name(std::move(name)) {}
    ~JournalState() override { journal->append(name + ":delete"); }
    void update() override { journal->append(name + ":update"); }
    void onEnter() override { journal->append(name + ":enter"); }
    void onExit() override { journal->append(name + ":exit"); }
    QStringList* journal;
    QString name;
};

struct Machine : IStateMachine
{
};

QMutex g_logMutex;
QStringList g_log;
QtMessageHandler g_previous = nullptr;

// The lock ends before the message is passed on, so a slow previous handler does not hold up
// logCount() or a log line from another thread.
void captureLog(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&g_logMutex);
        g_log.append(message);
    }
    g_previous(type, context, message);
}

// Counts lines, not occurrences: a line that holds the needle twice adds 1. The lock is needed
// because the manager's thread may log while the test polls.
int logCount(const QString& needle)
{
    QMutexLocker lock(&g_logMutex);
    int n = 0;
    for (const QString& line : qAsConst(g_log))
        n += line.contains(needle) ? 1 : 0;
    return n;
}

} // namespace

class TestRestoreManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void stateMachineRules();
    void idleTakesRequests();
    void requestsQueuedTogether();
    void managerRunsOnItsThread();
};

void TestRestoreManager::initTestCase()
{
    // The handler that is replaced comes back as the result, and captureLog() needs it to keep
    // messages in the test output.
    g_previous = qInstallMessageHandler(captureLog);
}

void TestRestoreManager::init()
{
    QMutexLocker lock(&g_logMutex);
    g_log.clear();
}

void TestRestoreManager::stateMachineRules()
{
    // Declared outside the block so that it still exists when the machine and the spare state
    // write their last entries.
    QStringList journal;
    {
        Machine m;
        auto* a = new JournalState(&journal, QStringLiteral("a"));
        auto* b = new JournalState(&journal, QStringLiteral("b"));
        // On the stack, because a refused state stays with its caller, while the machine deletes a
        // and b, which it accepted.
        JournalState spare(&journal, QStringLiteral("spare"));
        QVERIFY(m.addState(0, a));
        QVERIFY(m.addState(1, b));
        QVERIFY(!m.addState(1, &spare)); // first registration stays
        m.switchToState(7);              // unknown: nothing
        QVERIFY(!m.currentState());
        m.switchToState(0);
        m.switchToState(1);
        m.switchToState(1); // the current one runs exit and entry again
        QCOMPARE(m.currentState(), static_cast<IState*>(b));
        // Switching to 0 gives a:enter, to 1 gives a:exit and b:enter, and to 1 again gives b:exit
        // and b:enter. The refused duplicate and the unknown 7 leave no entry.
        QCOMPARE(journal, QStringList({"a:enter", "a:exit", "b:enter", "b:exit", "b:enter"}));
        journal.clear();
    }
    // Destruction deletes the states without their exit step.
    journal.sort();
    // Sorted, so the order in which the machine deletes its states does not matter; one entry
    // apiece shows that nothing is deleted twice.
    QCOMPARE(journal, QStringList({"a:delete", "b:delete", "spare:delete"}));
}

void TestRestoreManager::idleTakesRequests()
{
    FakeClientCommunicator client;
    RestoreServices services;
    services.clientCommunicator = &client;
    RestoreManagerWorker worker(services);
    worker.onThreadStarted();
    // The concrete type tells the state. With no current state the cast yields null, so both
    // checks are false.
    auto isIdle = [&] { return dynamic_cast<RestoreStateIdle*>(worker.currentState()) != nullptr; };
    auto isWorking = [&] { return dynamic_cast<RestoreStateWorking*>(worker.currentState()) != nullptr; };
    QVERIFY(isIdle());

    // An empty list is answered as a restore of nothing that failed: the caller must not wait for ever.
    emit client.restoreStart(QStringLiteral("/R"), QStringLiteral("d0"), QStringLiteral("n0"), 1, {}, false);
    QTRY_COMPARE(client.messages.size(), 2);
    QCOMPARE(client.messages.at(0).getType(), toCode(IpcMessageType::RestoreInProgress));
    QCOMPARE(IpcDataSerializator::parseUint32(client.messages.at(0).getPayload()), 0u);
    QCOMPARE(client.messages.at(1).getType(), toCode(IpcMessageType::RestoreCompleted));
    // completed starts at 1, so the expected 0 can come only from the parsed payload.
    quint32 completed = 1, error = 0;
    QDateTime finished;
    IpcDataSerializator::parseRestoreCompleted(client.messages.at(1).getPayload(), completed, finished, error);
    QCOMPARE(completed, 0u);
    QVERIFY(finished.isValid());
    QCOMPARE(error, RestoreResultCode::NothingToRestore);
    QCOMPARE(logCount(QStringLiteral("Restore request names no file")), 1);
    QTRY_VERIFY(isIdle());
    QCOMPARE(worker.snapshotData().jobId, qint64(0));
    QCOMPARE(worker.snapshotData().errorCode, 0u);
    client.messages.clear();

    emit client.restoreStart(QStringLiteral("/R"), QStringLiteral("d1"), QStringLiteral("n1"), 11, oneFile(), false);
    QTRY_VERIFY(isWorking());
    // A reference, so the checks below read the worker's live record and not a copy.
    const RestoreSnapshotData& data = worker.snapshotData();
    QCOMPARE(data.location, QStringLiteral("/R"));
    QCOMPARE(data.deviceId, QStringLiteral("d1"));
    QCOMPARE(data.deviceName, QStringLiteral("n1"));
    QCOMPARE(data.jobId, qint64(11));
    QVERIFY(data.files.isEmpty()); // taken into jobs
    QCOMPARE(logCount(QStringLiteral("Restore started: job 11 files 1 device \"d1\" location \"/R\" structure false")), 1);
    QCOMPARE(data.preserveFileStruct, false);
    QCOMPARE(data.errorCode, 0u);

    // While working the request is lost, with one warning.
    worker.snapshotData().errorCode = 9;
    emit client.restoreStart(QString(), QStringLiteral("d2"), QStringLiteral("n2"), 22, oneFile(QStringLiteral("/x")), true);
    QTRY_COMPARE(logCount(QStringLiteral("Restore request ignored while a restore is running")), 1);
    QVERIFY(isWorking());
    QCOMPARE(worker.snapshotData().jobId, qint64(11));
    QCOMPARE(worker.snapshotData().errorCode, 9u);

    // Back in idle the record is cleared and the next request starts from it.
    worker.switchToState(RestoreStateId::Idle);
    QVERIFY(isIdle());
    QCOMPARE(worker.snapshotData().jobId, qint64(0));
    QCOMPARE(worker.snapshotData().errorCode, 0u);
    QVERIFY(worker.snapshotData().files.isEmpty());
    emit client.restoreStart(QString(), QStringLiteral("d3"), QStringLiteral("n3"), 33, oneFile(), true);
    QTRY_VERIFY(isWorking());
    QCOMPARE(worker.snapshotData().jobId, qint64(33));
    QCOMPARE(worker.snapshotData().preserveFileStruct, true);
    QCOMPARE(worker.snapshotData().errorCode, 0u);
    worker.onThreadFinished();
    QVERIFY(!worker.currentState());
}

void TestRestoreManager::requestsQueuedTogether()
{
    // Both arrive before the first is handled: the second must not restart the first.
    FakeClientCommunicator client;
    RestoreServices services;
    services.clientCommunicator = &client;
    RestoreManagerWorker worker(services);
    worker.onThreadStarted();
    emit client.restoreStart(QStringLiteral("/R"), QStringLiteral("d1"), QString(), 1, oneFile(), true);
    emit client.restoreStart(QStringLiteral("/S"), QStringLiteral("d2"), QString(), 2, oneFile(), true);
    // The warning comes from the second request, so once it is logged both have been handled and
    // the checks below need no waiting.
    QTRY_COMPARE(logCount(QStringLiteral("Restore request ignored while a restore is running")), 1);
    QCOMPARE(worker.snapshotData().jobId, qint64(1));
    QCOMPARE(logCount(QStringLiteral("Restore started")), 1);
    worker.onThreadFinished();
}

void TestRestoreManager::managerRunsOnItsThread()
{
    FakeClientCommunicator client;
    RestoreServices services;
    services.clientCommunicator = &client;
    auto* manager = new RestoreManager(services);
    // The idle state connects when the thread has started; until then a request is lost.
    QTRY_VERIFY(client.listeners() > 0);
    emit client.restoreStart(QStringLiteral("/R"), QStringLiteral("dev"), QStringLiteral("Mac"), 5, oneFile(), false);
    QTRY_COMPARE(logCount(QStringLiteral("Restore started: job 5 files 1 device \"dev\"")), 1);
    // Destroyed while a restore runs: the thread ends, the states go without their exit step.
    delete manager;
    // Checked without waiting: the connection must be gone by the time the destructor returns.
    QCOMPARE(client.listeners(), 0);
}

// Supplies a QCoreApplication, whose event loop the QTRY macros need. The moc include is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestRestoreManager)
#include "tst_restoremanager.moc"
