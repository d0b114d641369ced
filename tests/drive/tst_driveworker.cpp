// The drive worker with the real client communicator and a test client on a local socket.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "communication/clientcommunicator.h"
#include "drive/orvdrive.h"
#include "drivetestfixture.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcrecordkeys.h"
#include "ipcmessagewait.h"
#include "orvservcore.h"

using namespace drive_test;

namespace {

// Threads that Qt started (named after their class); other libraries' helpers come and go.
int qtThreadCount()
{
    // Linux keeps one directory per thread of the process here, and its comm file holds the
    // thread's name. The kernel cuts that name to 15 characters, so a longer class name loses its
    // "Thread" ending and is not counted.
    int n = 0;
    for (const QString& task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm("/proc/self/task/" + task + "/comm");
        // A thread may end between the listing and the read; its file then fails to open and it is
        // left out. comm ends with a newline, which has to be trimmed before endsWith() can match.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed().endsWith("Thread"))
            ++n;
    }
    return n;
}

// Runs f on the worker's thread, after everything queued to it before.
template <typename F>
void onWorker(OrvDrive& drive, F f)
{
    // Blocks until f has returned, so f may capture the caller's locals by reference. Calling this
    // from the worker's own thread would deadlock. With an empty f it is a pure barrier, used
    // after a drive is built and after a client has gone.
    QMetaObject::invokeMethod(drive.worker(), f, Qt::BlockingQueuedConnection);
}

// Makes change records for paths root/prefix0, root/prefix1 and so on; root "/d" and count 2 give
// /d/f0 and /d/f1. No file is written, so the records reach a worker only when a test hands them
// over.
OrvFsChangeList createdRecords(const QString& root, int count, const QString& prefix = "f")
{
    OrvFsChangeList list;
    for (int i = 0; i < count; ++i)
        list << OrvFsChange(OrvFsChange::Created, QStringLiteral("%1/%2%3").arg(root, prefix).arg(i));
    return list;
}

} // namespace

// One communicator serves the whole run, while each test builds its own drive on a fresh folder.
// Message type 16 is both the request for the current state and its answer; type 17 carries
// notices of changes.
class TestDriveWorker : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;
    QString m_drive;
    // Incremented before use, so the first folder is drive1. init() also runs for each data row,
    // which keeps files of one row out of the next.
    int m_run = 0;
    ClientCommunicator* m_comm = nullptr;
    // Null while no client is connected. cleanup() relies on that to return early, and a test may
    // call cleanup() itself and then connect a second client.
    IpcClientQt* m_client = nullptr;
    // Filled by the handler that connectClient() attaches and emptied by init(), not by a
    // disconnection: messages of an earlier client of the same test stay in it.
    QList<IpcMessage> m_received;

    void connectClient()
    {
        m_client = new IpcClientQt;
        connect(m_client, &IIpcClient::messageReceived, this, [this](IpcMessage m) { m_received << m; });
        QSignalSpy connected(m_client, &IIpcClient::connected);
        // Both spies exist before connect() is called, so neither signal can slip by unseen.
        QSignalSpy served(m_comm, &ClientCommunicator::clientConnected);
        m_client->connect();
        QVERIFY(connected.wait(10000));
        // The communicator may report the client while the first wait is still running.
        // QSignalSpy::wait() looks only for emissions after its own call, so a signal already
        // caught has to be accepted first or the wait would time out.
        QVERIFY(!served.isEmpty() || served.wait(10000));
    }

    // The next message of a type, parsed; false when none comes within 10 s.
    bool nextList(quint16 type, DriveNotificationList& list)
    {
        // Successive calls yield successive messages of the type, which the batch tests rely on to
        // collect their three lists. The type is compared before the payload is parsed, and list
        // is emptied first so that a failed call leaves no entries of an earlier batch.
        const IpcMessage found = takeReceivedMessage(m_received, type);
        list.clear();
        return found.getType() == type && IpcDataSerializator::parseDriveNotificationList(found.getPayload(), list);
    }

    int countOf(quint16 type) const
    {
        // Looks at what has arrived so far and does not wait. A count of 0 therefore proves
        // something only after a later message has been awaited.
        int n = 0;
        for (const IpcMessage& m : m_received)
            n += m.getType() == type;
        return n;
    }

    static void inject(OrvDrive& drive, const OrvFsChangeList& changes)
    {
        // The slot is found by name and argument types, so the type name in Q_ARG has to match the
        // slot's signature. The call returns after the slot has run on the worker's thread.
        QMetaObject::invokeMethod(drive.worker(), "onNewChanges", Qt::BlockingQueuedConnection,
                                  Q_ARG(OrvFsChangeList, changes));
    }

    static QList<quint8> keys(const DriveNotification& n) { return n.keys(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The environment is set before the communicator is created, so that home, runtime folder,
        // configuration and socket all lie in the temporary folder and not in the user's own
        // places.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_home.path().toUtf8());
        qputenv("ORV_CORE_CONFIG", m_home.filePath("none.ini").toUtf8());
        qputenv("ORV_IPC_NAME", m_home.filePath("drive-ipc").toUtf8());
        registerIpcMetaTypes();
        qRegisterMetaType<OrvFsChangeList>("OrvFsChangeList");
        m_comm = new ClientCommunicator;
        // The singleton gets a borrowed pointer: this class deletes the communicator itself in
        // cleanupTestCase().
        OrvServCore::getInstance()->m_clientCommunicator = m_comm;
        m_comm->startListening();
        // The socket file is the sign that listening has begun; the first client must not try
        // before it is there.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_home.filePath("drive-ipc")), 10000);
    }

    void cleanupTestCase()
    {
        // Reset before the delete, so the singleton never holds a pointer to a destroyed
        // communicator.
        OrvServCore::getInstance()->m_clientCommunicator = nullptr;
        delete m_comm;
    }

    void init()
    {
        m_drive = m_home.filePath(QStringLiteral("drive%1").arg(++m_run));
        // Each drive starts with the one folder docs. Tests count on it: it appears in the
        // expected state lists, and the empty-drive test has to remove it.
        QVERIFY(QDir().mkpath(m_drive + "/docs"));
        m_received.clear();
    }

    void cleanup()
    {
        if (!m_client)
            return;
        // The communicator must have seen the client go before the next test connects.
        QSignalSpy gone(m_comm, &ClientCommunicator::clientDisconnected);
        // The loss of a client may be reported as a disconnection or as an error, and either one
        // ends the wait. Both spies are set up before the delete that triggers the signal.
        QSignalSpy failed(m_comm, &ClientCommunicator::clientError);
        delete m_client;
        m_client = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return !gone.isEmpty() || !failed.isEmpty(); }, 10000));
    }

    // Real events, drive path given with trailing separators.
    void noticesPerKind()
    {
        OrvDrive drive(m_drive + "//");
        onWorker(drive, [] {});
        connectClient();

        DriveNotificationList list;
        QVERIFY(writeFile(m_drive + "/docs/b.txt", "one"));
        QVERIFY(nextList(17, list));
        QCOMPARE(list.size(), 1);
        // The numbers follow from the cases in this file: a removal has flags and path {0, 1}, an
        // entry of the current state has path and status {1, 2}. So 0 is the flags, 1 the path and
        // 2 the status.
        QCOMPARE(keys(list.at(0)), QList<quint8>({0, 1, 2}));
        // The flags tell the kinds apart: 9 for the new file, 12 for its changed content and 2 for
        // its removal, which has no status.
        QCOMPARE(list.at(0).value(DriveNotificationKey::Flags), QVariant(9));
        // Notices are expected to give the path as a byte array relative to the drive, while
        // answers of type 16 give a QString.
        QCOMPARE(list.at(0).value(DriveNotificationKey::Path), QVariant(QByteArray("docs/b.txt")));
        QCOMPARE(list.at(0).value(DriveNotificationKey::Status), QVariant(1));

        QVERIFY(writeFile(m_drive + "/docs/b.txt", "two"));
        QVERIFY(nextList(17, list));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).value(DriveNotificationKey::Flags), QVariant(12));
        QCOMPARE(list.at(0).value(DriveNotificationKey::Status), QVariant(1));

        QVERIFY(QFile::remove(m_drive + "/docs/b.txt"));
        QVERIFY(nextList(17, list));
        QCOMPARE(list.size(), 1);
        QCOMPARE(keys(list.at(0)), QList<quint8>({0, 1}));
        QCOMPARE(list.at(0).value(DriveNotificationKey::Flags), QVariant(2));
        QCOMPARE(list.at(0).value(DriveNotificationKey::Path), QVariant(QByteArray("docs/b.txt")));

        // The same content again reports nothing: the next notice is the marker's alone.
        QVERIFY(writeFile(m_drive + "/same.txt", "s"));
        QVERIFY(nextList(17, list));
        QVERIFY(writeFile(m_drive + "/same.txt", "s"));
        // The absence of a message cannot be awaited, so a second file is written after the
        // rewrite. A notice for same.txt would come in front of the marker or in the same list,
        // and the size or path check would fail.
        QVERIFY(writeFile(m_drive + "/docs/marker", "m"));
        QVERIFY(nextList(17, list));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).value(DriveNotificationKey::Path), QVariant(QByteArray("docs/marker")));
    }

    void burstsGoOutInMessagesOf500()
    {
        OrvDrive drive(m_drive);
        onWorker(drive, [] {});
        connectClient();
        OrvFsChangeList burst = createdRecords(m_drive, 1200);
        // An empty record and one outside the drive must both be dropped. They stand last, so if
        // either were counted the last list would hold more than 200 entries or not end with
        // f1199.
        burst << OrvFsChange() << OrvFsChange(OrvFsChange::Created, m_home.filePath("outside/x"));
        inject(drive, burst);
        QList<int> sizes;
        DriveNotificationList list;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(nextList(17, list));
            sizes << list.size();
            if (i == 2)
                QCOMPARE(list.last().value(DriveNotificationKey::Path), QVariant(QByteArray("f1199")));
        }
        // 1202 records went in and 500 + 500 + 200 = 1200 came out.
        QCOMPARE(sizes, QList<int>({500, 500, 200}));
    }

    void pendingDroppedOnClientLoss_data()
    {
        QTest::addColumn<QByteArray>("slot");
        QTest::newRow("client error") << QByteArray("onClientError");
        QTest::newRow("server error") << QByteArray("onServerError");
        QTest::newRow("disconnection") << QByteArray("onClientDisconnected");
    }
    void pendingDroppedOnClientLoss()
    {
        QFETCH(QByteArray, slot);
        OrvDrive drive(m_drive);
        onWorker(drive, [] {});
        connectClient();
        OrvDriveWorker* worker = drive.worker();
        // Everything in this block runs as one piece on the worker's thread. Its event loop cannot
        // turn in between, so work the worker has queued for itself does not run before the loss
        // is reported.
        onWorker(drive, [&] {
            QMetaObject::invokeMethod(worker, "onNewChanges", Qt::DirectConnection,
                                      Q_ARG(OrvFsChangeList, createdRecords(m_drive, 1200)));
            if (slot == "onClientDisconnected")
                QMetaObject::invokeMethod(worker, slot.constData(), Qt::DirectConnection);
            else
                QMetaObject::invokeMethod(worker, slot.constData(), Qt::DirectConnection, Q_ARG(quint8, 3));
            // The real client never left the communicator; only the worker was told so. Telling it
            // that a client is back lets the marker reach m_client.
            QMetaObject::invokeMethod(worker, "onClientConnected", Qt::DirectConnection);
            QMetaObject::invokeMethod(worker, "onNewChanges", Qt::DirectConnection,
                                      Q_ARG(OrvFsChangeList, createdRecords(m_drive, 1, "marker")));
        });
        DriveNotificationList list;
        QVERIFY(nextList(17, list));
        // Any of the 1200 records still pending would come before the marker and make this list
        // longer.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).value(DriveNotificationKey::Path), QVariant(QByteArray("marker0")));
    }

    // Through the communicator: after the client goes nothing is queued until one connects again.
    void realDisconnectionDropsPending()
    {
        OrvDrive drive(m_drive);
        onWorker(drive, [] {});
        connectClient();
        // Deletes the client and returns once the communicator has noticed. The run after the test
        // then deals with the second client.
        cleanup();
        // Lets the worker handle what the client's going has queued to it before new records come
        // in.
        onWorker(drive, [] {});
        inject(drive, createdRecords(m_drive, 3));
        connectClient();
        inject(drive, createdRecords(m_drive, 1, "marker"));
        DriveNotificationList list;
        QVERIFY(nextList(17, list));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).value(DriveNotificationKey::Path), QVariant(QByteArray("marker0")));
    }

    void currentStateInBatches()
    {
        // 12 folders of 99 files: 1 200 items below the drive (docs is one of the folders).
        for (int d = 1; d < 12; ++d)
            QVERIFY(QDir().mkdir(QStringLiteral("%1/d%2").arg(m_drive).arg(d, 2, 10, QChar('0'))));
        // Two-digit numbers keep name order equal to number order, and docs sorts after d11
        // because letters follow digits. The first folder is therefore d01. The sum is 12 folders
        // + 12 * 99 files = 1200.
        const QStringList folders = QDir(m_drive).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(folders.size(), 12);
        for (const QString& folder : folders) {
            for (int f = 0; f < 99; ++f)
                QVERIFY(writeFile(QStringLiteral("%1/%2/f%3").arg(m_drive, folder).arg(f, 2, 10, QChar('0')), ""));
        }
        // Built after the files exist, so they belong to the state found at the start and are
        // expected with status 0, not 1 as for a later change.
        OrvDrive drive(m_drive);
        onWorker(drive, [] {});
        connectClient();
        m_client->sendMessage(IpcMessage(16, QByteArray(), 0));
        QList<int> sizes;
        DriveNotificationList all;
        for (int i = 0; i < 3; ++i) {
            DriveNotificationList list;
            QVERIFY(nextList(16, list));
            sizes << list.size();
            all += list;
        }
        // 501 + 500 + 199 = 1200. The first answer has one entry more than 500, so a reader of
        // type 16 must not take 500 as the upper limit.
        QCOMPARE(sizes, QList<int>({501, 500, 199}));
        for (const DriveNotification& n : qAsConst(all)) {
            QCOMPARE(keys(n), QList<quint8>({1, 2}));
            QCOMPARE(n.value(DriveNotificationKey::Path).userType(), int(QMetaType::QString));
            QCOMPARE(n.value(DriveNotificationKey::Status), QVariant(0));
        }
        // Breadth first: every folder of the root, then the first folder's files.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(all.at(i).value(DriveNotificationKey::Path).toString(), folders.at(i));
        QCOMPARE(all.at(12).value(DriveNotificationKey::Path).toString(), folders.at(0) + "/f00");
    }

    // A change while no client is there updates the tree only.
    void noClientThenState()
    {
        OrvDrive drive(m_drive);
        onWorker(drive, [] {});
        // late.txt is never written to disk; the record alone puts it into the tree.
        inject(drive, {OrvFsChange(OrvFsChange::Created, m_drive + "/late.txt")});
        connectClient();
        m_client->sendMessage(IpcMessage(16, QByteArray(), 0));
        DriveNotificationList list;
        QVERIFY(nextList(16, list));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).value(DriveNotificationKey::Path), QVariant(QString("docs")));
        QCOMPARE(list.at(0).value(DriveNotificationKey::Status), QVariant(0));
        QCOMPARE(list.at(1).value(DriveNotificationKey::Path), QVariant(QString("late.txt")));
        QCOMPARE(list.at(1).value(DriveNotificationKey::Status), QVariant(1));
        // The answer to the request has arrived by now, so a notice kept back for this client
        // would have been received before it.
        QCOMPARE(countOf(17), 0);
    }

    void emptyDriveAnswersNothing()
    {
        QVERIFY(QDir(m_drive + "/docs").removeRecursively());
        OrvDrive drive(m_drive);
        onWorker(drive, [] {});
        connectClient();
        m_client->sendMessage(IpcMessage(16, QByteArray(), 0));
        // Replies keep their order: one to a later change comes after any answer to the request.
        QVERIFY(writeFile(m_drive + "/after.txt", "a"));
        DriveNotificationList list;
        QVERIFY(nextList(17, list));
        // Checked after the notice for after.txt has come; earlier, a count of 0 could just mean
        // that an answer was still under way.
        QCOMPARE(countOf(16), 0);
    }

    void destructionLeavesNoThread()
    {
        const int before = qtThreadCount();
        {
            OrvDrive drive(m_drive);
            onWorker(drive, [] {});
            // Makes sure the drive really started threads, at least two, as otherwise the check
            // after the block would prove nothing.
            QVERIFY(qtThreadCount() >= before + 2);
        }
        // A thread's task may outlive its wait() by a moment.
        QTRY_VERIFY_WITH_TIMEOUT(qtThreadCount() <= before, 5000);
    }

    void testHostAnswersCurrentState()
    {
        QVERIFY(writeFile(m_drive + "/docs/a.txt", "a"));
        QTemporaryDir hostHome;
        // This copy includes the values that initTestCase() put into the environment. All four are
        // replaced, as the host needs a socket of its own beside the one this process listens on.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", hostHome.path());
        env.insert("XDG_RUNTIME_DIR", hostHome.path());
        env.insert("ORV_CORE_CONFIG", hostHome.filePath("none.ini"));
        env.insert("ORV_IPC_NAME", hostHome.filePath("host-ipc"));
        QProcess host;
        host.setProcessEnvironment(env);
        host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        host.start(QStringLiteral(ORV_DRIVE_HOST), {m_drive});
        QVERIFY(host.waitForStarted(10000));
        QByteArray out;
        // The output may arrive in pieces, so each try appends what is new and searches the whole.
        QTRY_VERIFY_WITH_TIMEOUT((out += host.readAllStandardOutput()).contains("ready"), 20000);

        // A local client, not m_client: it talks to the host process, and cleanup() with its wait
        // for this process's communicator must not apply to it.
        IpcClientQt client;
        QList<IpcMessage> got;
        connect(&client, &IIpcClient::messageReceived, this, [&](IpcMessage m) { got << m; });
        QSignalSpy connected(&client, &IIpcClient::connected);
        client.connect(hostHome.filePath("host-ipc"));
        QVERIFY(connected.wait(10000));
        client.sendMessage(IpcMessage(16, QByteArray(), 0));
        QTRY_VERIFY_WITH_TIMEOUT(!got.isEmpty(), 10000);
        QCOMPARE(got.first().getType(), quint16(16));
        DriveNotificationList list;
        QVERIFY(IpcDataSerializator::parseDriveNotificationList(got.first().getPayload(), list));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).value(DriveNotificationKey::Path), QVariant(QString("docs")));
        QCOMPARE(list.at(1).value(DriveNotificationKey::Path), QVariant(QString("docs/a.txt")));

        client.close();
        // End of input is what tells the host to finish. It is expected to leave by itself with
        // code 0, not to be killed.
        host.closeWriteChannel();
        QVERIFY(host.waitForFinished(20000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDriveWorker)
#include "tst_driveworker.moc"
