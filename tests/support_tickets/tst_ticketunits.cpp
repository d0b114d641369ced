#include <QtTest>

#include <QPointer>
#include <QTemporaryDir>

#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "processingunits/processingmanager.h"
#include "scriptedipcservice.h"
#include "support/createticketpu.h"
#include "support/getticketproblemtypespu.h"
#include "support/getticketspu.h"
#include "support/markasreadpu.h"
#include "support/replytoticketpu.h"

using S = IpcDataSerializator;

// The five support units on the real pool and IPC client, against a scripted service end: what
// each sends, and that every way of ending gives exactly one done with the right values.
class TestTicketUnits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void lifecycle_data();
    void lifecycle();
    void stoppedWhilePending();

private:
    QTemporaryDir m_dir;
};

namespace {

enum Kind { Create, Types, Tickets, MarkAsRead, Reply };
enum Mode { StoppedBeforeRun, StoppedWhileWaiting, GiveUp, TimeOut, ErrorStatus, Success };

constexpr uint kMappedError = 0x03000001;
const QByteArray kEnvelope = QByteArrayLiteral("{\"Error\":{\"Code\":100001,\"Message\":\"bad\"},\"data\":[{\"id\":1}]}");
const QSet<qint32> kMessageIds = {5, 6};

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(ORV_FIXTURES "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

IpcMessageType typeOf(Kind kind)
{
    switch (kind) {
    case Create: return IpcMessageType::SupportCreateTicket;
    case Types: return IpcMessageType::SupportGetTicketProblemTypes;
    case Tickets: return IpcMessageType::SupportGetTickets;
    case MarkAsRead: return IpcMessageType::SupportMarkAsRead;
    case Reply: break;
    }
    return IpcMessageType::SupportReplyToTicket;
}

// A scripted service end and the real IPC client connected to it (quick reconnects, so that a
// dropped link is given up soon).
struct Link
{
    explicit Link(const QString& name) : service(name), ipc(nullptr, 100) {}
    bool up()
    {
        if (!service.start())
            return false;
        QSignalSpy connected(&ipc, &IpcCommunicator::connected);
        ipc.connect();
        return connected.wait(20000);
    }
    ScriptedIpcService service;
    IpcCommunicator ipc;
};

// The done arguments of one unit, collected on the test's thread.
class Results : public QObject
{
public:
    QList<QVariantList> list;
    void add(const QVariantList& args) { list.append(args); }
};

IProcessingUnit* makeUnit(Kind kind, IpcCommunicator* ipc, Results* r)
{
    switch (kind) {
    case Create: {
        auto* u = new CreateTicketPU(3, QStringLiteral("Subj"), QStringLiteral("Body"), QStringLiteral("open"), ipc);
        QObject::connect(u, &CreateTicketPU::done, r, [r](uint e) { r->add({e}); });
        return u;
    }
    case Types: {
        auto* u = new GetTicketProblemTypesPU(ipc);
        QObject::connect(u, &GetTicketProblemTypesPU::done, r,
                         [r](uint e, TicketTypeDataList t) { r->add({e, QVariant::fromValue(t)}); });
        return u;
    }
    case Tickets: {
        auto* u = new GetTicketsPU(1700000000, ipc);
        QObject::connect(u, &GetTicketsPU::done, r,
                         [r](uint e, uint last, TicketDataList t, QSet<quint32> dt, QSet<qint32> dm) {
                             r->add({e, last, QVariant::fromValue(t), QVariant::fromValue(dt), QVariant::fromValue(dm)});
                         });
        return u;
    }
    case MarkAsRead: {
        auto* u = new MarkAsReadPU(kMessageIds, ipc);
        QObject::connect(u, &MarkAsReadPU::done, r,
                         [r](uint e, QSet<qint32> ids) { r->add({e, QVariant::fromValue(ids)}); });
        return u;
    }
    case Reply: break;
    }
    auto* u = new ReplyToTicketPU(UnsentTicketMessage(77, TicketMessageData(QStringLiteral("Thanks"))), ipc);
    QObject::connect(u, &ReplyToTicketPU::done, r,
                     [r](uint e, UnsentTicketMessage m) { r->add({e, QVariant::fromValue(m)}); });
    return u;
}

// The request as the service would read it.
bool requestIsRight(Kind kind, const IpcMessage& m)
{
    if (m.getType() != toCode(typeOf(kind)))
        return false;
    switch (kind) {
    case Create: {
        quint32 type = 0;
        QString subject, message, status;
        return S::parseSupportCreateTicket(m.getPayload(), type, subject, message, status) && type == 3
            && subject == QLatin1String("Subj") && message == QLatin1String("Body") && status == QLatin1String("open");
    }
    case Types: return m.getPayload().isEmpty();
    case Tickets: {
        bool ok = false;
        return S::parseUint32(m.getPayload(), &ok) == 1700000000u && ok;
    }
    case MarkAsRead: {
        QSet<qint32> ids;
        return S::parseSupportMarkAsRead(m.getPayload(), ids) && ids == kMessageIds;
    }
    case Reply: break;
    }
    quint32 ticket = 0;
    QString subject, message;
    return S::parseSupportReplyToTicket(m.getPayload(), ticket, subject, message) && ticket == 77
        && subject.isEmpty() && message == QLatin1String("Thanks");
}

// Every done carries the unit's own ids or message; the reading units' values are empty unless
// the code is 0, when they come from the fixture the scripted service answered with.
void checkResult(Kind kind, const QVariantList& args, uint code)
{
    QCOMPARE(args.value(0).toUInt(), code);
    switch (kind) {
    case Create: QCOMPARE(args.size(), 1); break;
    case Types: {
        const TicketTypeDataList types = args.value(1).value<TicketTypeDataList>();
        QCOMPARE(types.size(), code == 0 ? 1 : 0);
        if (code == 0)
            QCOMPARE(types.first().getName(), QStringLiteral("Backup"));
        break;
    }
    case Tickets: {
        const TicketDataList tickets = args.value(2).value<TicketDataList>();
        const QSet<quint32> deleted = args.value(3).value<QSet<quint32>>();
        QCOMPARE(args.value(1).toUInt(), code == 0 ? uint(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC).toSecsSinceEpoch()) : 0u);
        QCOMPARE(tickets.size(), code == 0 ? 1 : 0);
        QCOMPARE(deleted, code == 0 ? QSet<quint32>{2} : QSet<quint32>());
        QVERIFY(args.value(4).value<QSet<qint32>>().isEmpty());
        break;
    }
    case MarkAsRead: QCOMPARE(args.value(1).value<QSet<qint32>>(), kMessageIds); break;
    case Reply: {
        const UnsentTicketMessage m = args.value(1).value<UnsentTicketMessage>();
        QCOMPARE(m.first, 77u);
        QCOMPARE(m.second.getText(), QStringLiteral("Thanks"));
        break;
    }
    }
}

} // namespace

void TestTicketUnits::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("ORV_IPC_NAME", m_dir.filePath(QStringLiteral("ipc")).toUtf8());
    registerSupportMetaTypes();
}

void TestTicketUnits::lifecycle_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    const char* kinds[] = {"create", "types", "tickets", "mark as read", "reply"};
    const char* modes[] = {"stopped before run", "stopped while waiting", "IPC gave up", "answer time-out",
                           "error status", "success"};
    for (int k = Create; k <= Reply; ++k)
        for (int m = StoppedBeforeRun; m <= Success; ++m)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(kinds[k], modes[m]))) << k << m;
}

void TestTicketUnits::lifecycle()
{
    QFETCH(int, kind);
    QFETCH(int, mode);
    const Kind k = Kind(kind);
    if (mode == TimeOut)
        qputenv("ORV_SUPPORT_ANSWER_TIMEOUT_MS", "300");
    else
        qunsetenv("ORV_SUPPORT_ANSWER_TIMEOUT_MS"); // 120 s: only the event under test ends the wait

    Link link(m_dir.filePath(QStringLiteral("ipc")));
    QVERIFY(link.up());
    ScriptedIpcService& service = link.service;
    IpcCommunicator& ipc = link.ipc;
    ProcessingManager pool;
    Results results;

    IProcessingUnit* unit = makeUnit(k, &ipc, &results);
    if (mode == StoppedBeforeRun)
        unit->stop();
    const QPointer<IProcessingUnit> guard = pool.addUnit(unit);

    if (mode == StoppedBeforeRun) {
        QTRY_COMPARE_WITH_TIMEOUT(results.list.size(), 1, 20000);
        checkResult(k, results.list.first(), IProcessingUnit::ERROR_UNIT_STOPPED);
        // Requests keep their order: the first to arrive is this later one.
        ipc.getUserSpace();
        QVERIFY(service.waitForMessages(1));
        QCOMPARE(service.received().first().getType(), toCode(IpcMessageType::UserSpace));
    } else {
        QVERIFY(service.waitForMessages(1));
        QVERIFY(requestIsRight(k, service.received().first()));
        uint expected = IpcReplyWaitUnit::LINK_LOST_ERROR;
        switch (mode) {
        case StoppedWhileWaiting:
            QVERIFY(guard);
            guard->stop();
            expected = IProcessingUnit::ERROR_UNIT_STOPPED;
            break;
        case GiveUp: service.stop(); break;
        case ErrorStatus:
            service.send(IpcMessage(toCode(typeOf(k)), kEnvelope, kMappedError));
            expected = kMappedError;
            break;
        case Success:
            service.send(IpcMessage(toCode(typeOf(k)), k == Types ? fixture("types_three.json") : fixture("deleted_newest.json"), 0));
            expected = 0;
            break;
        default: break;
        }
        QTRY_COMPARE_WITH_TIMEOUT(results.list.size(), 1, 30000);
        checkResult(k, results.list.first(), expected);
    }
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 20000); // the thread ended and the pool deleted the unit
    QCOMPARE(results.list.size(), 1);
    QCOMPARE(service.received().size(), 1);
    qunsetenv("ORV_SUPPORT_ANSWER_TIMEOUT_MS");
}

// A unit stopped while it waits in the pool's queue (on the caller's thread) reports nothing
// there and leaves that thread's loop alone; it ends with the stopped code once it runs, and its
// pool thread ends too.
void TestTicketUnits::stoppedWhilePending()
{
    qunsetenv("ORV_SUPPORT_ANSWER_TIMEOUT_MS");
    Link link(m_dir.filePath(QStringLiteral("ipc")));
    QVERIFY(link.up());
    ScriptedIpcService& service = link.service;
    IpcCommunicator& ipc = link.ipc;
    ProcessingManager pool;

    Results busy;
    QList<QPointer<IProcessingUnit>> running;
    for (int i = 0; i < ProcessingManager::THREAD_COUNT; ++i)
        running << pool.addUnit(makeUnit(Types, &ipc, &busy));
    QVERIFY(service.waitForMessages(ProcessingManager::THREAD_COUNT));

    Results pending;
    const QPointer<IProcessingUnit> queued = pool.addUnit(makeUnit(Reply, &ipc, &pending));
    QVERIFY(queued);
    queued->stop();
    // Deliver the queued stop here, on the thread where the unit still lives.
    QCoreApplication::sendPostedEvents(queued.data(), QEvent::MetaCall);
    QVERIFY(pending.list.isEmpty());

    running.first()->stop(); // frees a thread for the queued unit
    QTRY_COMPARE_WITH_TIMEOUT(pending.list.size(), 1, 20000);
    checkResult(Reply, pending.list.first(), IProcessingUnit::ERROR_UNIT_STOPPED);
    QTRY_VERIFY_WITH_TIMEOUT(queued.isNull(), 20000);
    QCOMPARE(service.received().size(), ProcessingManager::THREAD_COUNT); // the stopped one sent nothing
    QCOMPARE(busy.list.size(), 1);
}

QTEST_GUILESS_MAIN(TestTicketUnits)
#include "tst_ticketunits.moc"
