/*
 * Sends each support unit down the full path: a ProcessingManager runs the unit, the unit talks
 * over IPC to a real service process, and that process calls an HTTP double running in a process
 * of its own. initTestCase builds this chain from the far end, first the double, then the service
 * pointed at its port, then the IPC login. Ticket id, agent message id and last update date found
 * by one function feed the later ones, so a function in the middle relies on those before it. Knob
 * requests to the double play the agent's side and provoke errors.
 */
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <sys/types.h>

#include "doubleinstance.h"
#include "ipc/ipccommunicator.h"
#include "processingunits/processingmanager.h"
#include "servicelauncher.h"
#include "support/createticketpu.h"
#include "support/getticketproblemtypespu.h"
#include "support/getticketspu.h"
#include "support/markasreadpu.h"
#include "support/replytoticketpu.h"
#include "support/supportreplyreader.h"
#include "supportservicekit.h"

#ifndef ORVSERVICE_PATH
#error ORVSERVICE_PATH must name the orvservice binary
#endif

using namespace double_test;

namespace {

// Tells when a tickets unit listens for its answer, that is, has sent its request.
class ProbeIpc : public IpcCommunicator
{
public:
    using IpcCommunicator::IpcCommunicator;
    // QObject::receivers is protected, hence the subclass. The signal is looked up by its text
    // signature; if that no longer matched the declaration in IpcCommunicator the count would stay
    // 0 and the wait in waitingUnitEndsWhenServiceDies would run out.
    int ticketListeners() const { return receivers(SIGNAL(supportGetTicketsResult(uint, QString))); }
};

// The done values of a tickets unit.
using TicketsResult = SupportReplyReader::Tickets;

// Upper limit of one wait in milliseconds, two minutes. The waits end as soon as their condition
// holds, so a passing run does not spend it.
constexpr int kWait = 120000;

} // namespace

// The five support units through the real orvservice against the back-end double's help desk.
// The functions run in order and share the double's tickets.
class TestTicketUnitsService : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the private slots in the order of declaration, so this list is the scenario;
    // moving a line changes what later functions find at the double.
    void initTestCase();
    void cleanupTestCase();
    void problemTypes();
    void createdTicketComesBack();
    void agentReplyIsUnreadSupportMessage();
    void markAsRead();
    void replyToTicket();
    void failNext_data();
    void failNext();
    void deletions();
    // Has to stay last: it kills the service that the other functions need.
    void waitingUnitEndsWhenServiceDies();

private:
    template <typename Unit, typename Receiver>
    bool run(Unit* unit, Receiver receiver);
    TicketsResult tickets(quint32 lastUpdate);
    QJsonObject rawTicket(quint32 id);
    QJsonObject knob(const QString& pathAndQuery, int expectedStatus = 200);

    // Declared first and so destroyed last: the directory holds the service's home and the IPC
    // name, and outlives the process and the link.
    QTemporaryDir m_home;
    DoubleInstance m_double;
    QProcess m_service;
    std::unique_ptr<ProbeIpc> m_ipc;
    std::unique_ptr<ProcessingManager> m_pool;
    // 0 until createdTicketComesBack has stored the id of its ticket.
    quint32 m_ticketId = 0;
    qint32 m_agentMessageId = 0;
    // Date of the last answer that brought changes, sent as the starting point of the next fetch.
    // An answer without changes reports 0 and must not be stored here, or the next fetch would
    // start from the beginning again.
    uint m_lastUpdate = 0;
};

// Queues the unit and turns the event loop until done has reached the receiver. Returns false on a
// timeout, and also when done came more than once by then.
template <typename Unit, typename Receiver>
bool TestTicketUnitsService::run(Unit* unit, Receiver receiver)
{
    bool finished = false;
    int calls = 0;
    // Ties the connection to this call: when run returns, context dies and the connection with it,
    // so a late done cannot write to locals that are gone. It also brings the lambda to the test's
    // thread if a unit emits from another one.
    QObject context;
    // Connected before the unit is queued, so a unit that ends at once is still seen. The generic
    // lambda passes on whatever arguments done has, which lets one helper serve all five units.
    connect(unit, &Unit::done, &context, [&](auto... args) {
        receiver(args...);
        finished = true;
        ++calls;
    });
    m_pool->addUnit(unit);
    const bool ok = QTest::qWaitFor([&] { return finished; }, kWait);
    // The wait ends with the first done; the counter catches a second one delivered in the same
    // turn of the event loop.
    return ok && calls == 1;
}

TicketsResult TestTicketUnitsService::tickets(quint32 lastUpdate)
{
    TicketsResult r;
    r.error = 0xFFFFFFFF;
    const bool ok = run(new GetTicketsPU(lastUpdate, m_ipc.get()),
                        [&](uint e, uint last, TicketDataList t, QSet<quint32> dt, QSet<qint32> dm) {
                            r.error = e;
                            r.lastUpdate = last;
                            r.tickets = t;
                            r.deletedTicketIds = dt;
                            r.deletedMessageIds = dm;
                        });
    // Overrides even an error of 0 that a repeated done may have stored, so callers that compare
    // with 0 fail on a timeout or a double answer.
    if (!ok)
        r.error = 0xFFFFFFFE;
    return r;
}

// The ticket as the double serves it, read past the desktop's reader.
QJsonObject TestTicketUnitsService::rawTicket(quint32 id)
{
    // Date 0 asks for the whole list. An unknown id gives an empty object, whose lookups yield
    // undefined values, so the caller's comparisons fail rather than crash.
    const Reply r = m_double.call(orv_http::API_SUPPORT_GET_TICKETS, form({{orv_http::POST_SUPPORT_DATE, QStringLiteral("0")}}));
    for (const QJsonValue& t : r.object().value(VALUE_DATA).toArray())
        if (t.toObject().value(support::VALUE_ID).toInt() == int(id))
            return t.toObject();
    return QJsonObject();
}

// A test knob of the double (a GET with a query, which DoubleInstance::get leaves out).
QJsonObject TestTicketUnitsService::knob(const QString& pathAndQuery, int expectedStatus)
{
    return support_test::knob(m_double.port(), pathAndQuery, expectedStatus);
}

void TestTicketUnitsService::initTestCase()
{
    QVERIFY(m_home.isValid());
    QVERIFY2(m_double.start(), "the back-end double did not start");
    QVERIFY(m_double.login());

    // The name is put into the environment before the communicator is created and is also given to
    // the service. A path inside the temporary directory keeps parallel runs apart.
    const QString ipcName = m_home.filePath(QStringLiteral("orv-ipc"));
    qputenv("ORV_IPC_NAME", ipcName.toUtf8());
    QVERIFY(ServiceLauncher::start(m_service, QStringLiteral(ORVSERVICE_PATH), m_home.path(), ipcName,
                                   QStringLiteral("http://127.0.0.1:%1").arg(m_double.port())));

    m_ipc = std::make_unique<ProbeIpc>(nullptr, 200);
    m_pool = std::make_unique<ProcessingManager>();
    QVERIFY(support_test::connectAndLogin(m_ipc.get(), kWait));
}

void TestTicketUnitsService::cleanupTestCase()
{
    // Units hold a plain pointer to the communicator, so the pool goes first, then the link, then
    // the process at its other end.
    m_pool.reset();
    m_ipc.reset();
    support_test::stopService(m_service);
}

void TestTicketUnitsService::problemTypes()
{
    // Starts as a failure, so the check for 0 below can only pass if the receiver has stored a
    // result.
    uint error = 1;
    QStringList got;
    QVERIFY(run(new GetTicketProblemTypesPU(m_ipc.get()), [&](uint e, TicketTypeDataList types) {
        error = e;
        for (const TicketTypeData& t : types)
            got << QStringLiteral("%1:%2").arg(t.getId()).arg(t.getName());
    }));
    QCOMPARE(error, 0u);
    // The double also lists a retired and an internal type.
    QCOMPARE(got.join(QLatin1Char(' ')), QStringLiteral("1:Backup 2:Restore 4:Account 6:Other"));
}

void TestTicketUnitsService::createdTicketComesBack()
{
    uint error = 1;
    QVERIFY(run(new CreateTicketPU(2, QString(), QStringLiteral("My restore stops at 40 %"), support::STATUS_OPEN, m_ipc.get()),
                [&](uint e) { error = e; }));
    QCOMPARE(error, 0u);

    const TicketsResult r = tickets(0);
    QCOMPARE(r.error, 0u);
    QCOMPARE(r.tickets.size(), 1);
    const TicketData& t = r.tickets.first();
    m_ticketId = t.getTicketId();
    QCOMPARE(t.getUser(), QStringLiteral("demo")); // demo@orvane.test
    QCOMPARE(t.getSubject(), QString());
    QCOMPARE(t.getTypeId(), 2u);
    QVERIFY(!t.isClosed());
    QCOMPARE(t.getMessages().size(), 1);
    QCOMPARE(t.getMessages().first().getText(), QStringLiteral("My restore stops at 40 %"));
    QCOMPARE(t.getMessages().first().getSenderType(), quint8(2));
    QVERIFY(t.getMessages().first().isRead());
    QVERIFY(r.deletedTicketIds.isEmpty() && r.deletedMessageIds.isEmpty());

    // The back end holds what was sent: an empty subject on the first message.
    const QJsonObject raw = rawTicket(m_ticketId);
    const QJsonObject first = raw.value(support::VALUE_MESSAGES).toArray().first().toObject();
    QVERIFY(first.contains(support::VALUE_SUBJECT));
    QCOMPARE(first.value(support::VALUE_SUBJECT).toString(), QString());
    // The raw message has no read flag, so the true from isRead() above is filled in on the way
    // and not taken from the back end.
    QVERIFY(!first.contains(support::VALUE_IS_READ));
    const QDateTime updated = QDateTime::fromString(raw.value(support::VALUE_LAST_UPDATED_AT).toString(), support::DATE_STRING_FORMAT);
    // fromString gives a local time, so its date and time are relabelled as UTC, not converted. On
    // a machine two hours ahead of UTC, 12:00 taken as local would become 10:00 UTC, 7200 seconds
    // short of the expected value.
    QCOMPARE(qint64(r.lastUpdate), QDateTime(updated.date(), updated.time(), Qt::UTC).toSecsSinceEpoch());
    m_lastUpdate = r.lastUpdate;
}

void TestTicketUnitsService::agentReplyIsUnreadSupportMessage()
{
    QVERIFY(m_ticketId != 0);
    const QJsonObject reply = knob(QStringLiteral("/_double/support/agent_reply?ticket_id=%1&message=Please%20retry").arg(m_ticketId));
    m_agentMessageId = reply.value(support::VALUE_ID).toInt();
    QVERIFY(m_agentMessageId > 0);

    // Only changed tickets are asked for, yet a changed ticket comes back whole: both messages are
    // listed although just the second is new.
    const TicketsResult r = tickets(m_lastUpdate);
    QCOMPARE(r.error, 0u);
    QCOMPARE(r.tickets.size(), 1);
    const TicketMessageDataList messages = r.tickets.first().getMessages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.last().getMessageId(), m_agentMessageId);
    QCOMPARE(messages.last().getText(), QStringLiteral("Please retry"));
    QCOMPARE(messages.last().getSenderType(), quint8(1));
    QVERIFY(!messages.last().isRead());
    QVERIFY(r.lastUpdate > m_lastUpdate); // a change within the same second still moves the date
    m_lastUpdate = r.lastUpdate;

    // Nothing changed since: an empty answer that leaves the date alone.
    const TicketsResult none = tickets(m_lastUpdate);
    QCOMPARE(none.error, 0u);
    QVERIFY(none.tickets.isEmpty());
    QCOMPARE(none.lastUpdate, 0u);
}

void TestTicketUnitsService::markAsRead()
{
    uint error = 1;
    QSet<qint32> ids;
    // done returns the ids next to the error, so a receiver knows which messages the answer is
    // about. failNext checks that they also come back on a failure.
    QVERIFY(run(new MarkAsReadPU({m_agentMessageId}, m_ipc.get()), [&](uint e, QSet<qint32> back) {
        error = e;
        ids = back;
    }));
    QCOMPARE(error, 0u);
    QCOMPARE(ids, QSet<qint32>{m_agentMessageId});

    // Marking as read counts as a change: the ticket is in the answer though it got no new
    // message.
    const TicketsResult r = tickets(m_lastUpdate);
    QCOMPARE(r.error, 0u);
    QCOMPARE(r.tickets.size(), 1);
    QVERIFY(r.tickets.first().getMessages().last().isRead());
    m_lastUpdate = r.lastUpdate;
}

void TestTicketUnitsService::replyToTicket()
{
    uint error = 1;
    UnsentTicketMessage back;
    // The local id is compared after the round trip, since it is what links an answer to the
    // message sent. The & tests escaping: in a form body a bare one would cut the text off after
    // "it works ".
    const UnsentTicketMessage sent(m_ticketId, TicketMessageData(QStringLiteral("Retried: it works & thanks")));
    QVERIFY(run(new ReplyToTicketPU(sent, m_ipc.get()), [&](uint e, UnsentTicketMessage m) {
        error = e;
        back = m;
    }));
    QCOMPARE(error, 0u);
    QCOMPARE(back.first, m_ticketId);
    QCOMPARE(back.second.getLocalId(), sent.second.getLocalId());

    const QJsonArray messages = rawTicket(m_ticketId).value(support::VALUE_MESSAGES).toArray();
    // The user's first message, the agent's reply and this one.
    QCOMPARE(messages.size(), 3);
    QCOMPARE(messages.last().toObject().value(support::VALUE_MESSAGE).toString(), QStringLiteral("Retried: it works & thanks"));
    QCOMPARE(messages.last().toObject().value(support::VALUE_SUBJECT).toString(), QString());

    // An unknown ticket: the double's error envelope, mapped by the service, comes through.
    const UnsentTicketMessage stray(999, TicketMessageData(QStringLiteral("hello?")));
    QVERIFY(run(new ReplyToTicketPU(stray, m_ipc.get()), [&](uint e, UnsentTicketMessage m) {
        error = e;
        back = m;
    }));
    QCOMPARE(error, 0x03000004u);
    // The message comes back on failure as well, so the caller still has its text.
    QCOMPARE(back.first, 999u);
    QCOMPARE(back.second.getText(), QStringLiteral("hello?"));
}

void TestTicketUnitsService::failNext_data()
{
    // kind picks the case in failNext, where 4 falls to the default branch.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("backendCode");
    QTest::addColumn<uint>("appCode");
    // In these rows the last three digits of the back-end code become the low part of the
    // application code, and the leading group selects the top byte: 104002 splits into 104 and 2
    // and gives 0x06000002.
    QTest::newRow("create") << 0 << orv_http::API_SUPPORT_CREATE_TICKET << 100002 << 0x03000002u;
    QTest::newRow("types") << 1 << orv_http::API_SUPPORT_GET_TICKET_TYPES << 104002 << 0x06000002u;
    QTest::newRow("tickets") << 2 << orv_http::API_SUPPORT_GET_TICKETS << 102003 << 0x07000003u;
    QTest::newRow("mark as read") << 3 << orv_http::API_SUPPORT_MARK_AS_READ << 100001 << 0x03000001u;
    QTest::newRow("reply") << 4 << orv_http::API_SUPPORT_REPLY_TO_TICKET << 100005 << 0x03000005u;
}

void TestTicketUnitsService::failNext()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(int, backendCode);
    QFETCH(uint, appCode);
    // Arms one failure for the next call on this path. An answer holding "status" ends the row
    // here, before any unit runs.
    QVERIFY(!knob(QStringLiteral("/_double/fail_next?path=%1&code=%2").arg(path).arg(backendCode)).contains(QStringLiteral("status")));

    // Starts as success, the reverse of the functions above, because here an error is expected.
    uint error = 0;
    switch (kind) {
    case 0:
        QVERIFY(run(new CreateTicketPU(1, QString(), QStringLiteral("x"), support::STATUS_OPEN, m_ipc.get()), [&](uint e) { error = e; }));
        break;
    case 1:
        QVERIFY(run(new GetTicketProblemTypesPU(m_ipc.get()), [&](uint e, TicketTypeDataList types) {
            error = e;
            // A failed check inside a lambda returns from the lambda only; the failure is
            // recorded, and run still sees the unit finish.
            QVERIFY(types.isEmpty());
        }));
        break;
    case 2: {
        const TicketsResult r = tickets(0);
        error = r.error;
        // No tickets and date 0 is also what an answer without changes looks like; only the error
        // tells the two apart.
        QVERIFY(r.tickets.isEmpty() && r.lastUpdate == 0);
        break;
    }
    case 3:
        QVERIFY(run(new MarkAsReadPU({m_agentMessageId}, m_ipc.get()), [&](uint e, QSet<qint32> ids) {
            error = e;
            QCOMPARE(ids, QSet<qint32>{m_agentMessageId});
        }));
        break;
    default:
        QVERIFY(run(new ReplyToTicketPU(UnsentTicketMessage(m_ticketId, TicketMessageData(QStringLiteral("y"))), m_ipc.get()),
                    [&](uint e, UnsentTicketMessage m) {
                        error = e;
                        QCOMPARE(m.first, m_ticketId);
                    }));
        break;
    }
    QCOMPARE(error, appCode);
    // Used once: the same call goes through now.
    if (kind == 2)
        QCOMPARE(tickets(0).error, 0u);
}

void TestTicketUnitsService::deletions()
{
    // replyToTicket changed the ticket without storing a new date, so the date is brought up to
    // the present before the steps below look at single changes.
    const TicketsResult before = tickets(0);
    QCOMPARE(before.error, 0u);
    m_lastUpdate = before.lastUpdate;

    knob(QStringLiteral("/_double/support/agent_reply?ticket_id=%1&message=note&internal=1").arg(m_ticketId));
    knob(QStringLiteral("/_double/support/delete?message_id=%1").arg(m_agentMessageId));
    TicketsResult r = tickets(m_lastUpdate);
    QCOMPARE(r.error, 0u);
    QCOMPARE(r.tickets.size(), 1);
    QVERIFY(r.deletedMessageIds.contains(m_agentMessageId));
    QCOMPARE(r.deletedMessageIds.size(), 2); // the deleted and the internal one
    // An id must not be reported as deleted and listed as a message in the same answer.
    for (const TicketMessageData& m : r.tickets.first().getMessages())
        QVERIFY(!r.deletedMessageIds.contains(m.getMessageId()));
    m_lastUpdate = r.lastUpdate;

    // A closed ticket is still listed, with its flag set; the deleted one below leaves the list
    // and is reported by id alone.
    knob(QStringLiteral("/_double/support/close?ticket_id=%1").arg(m_ticketId));
    r = tickets(m_lastUpdate);
    QCOMPARE(r.error, 0u);
    QCOMPARE(r.tickets.size(), 1);
    QVERIFY(r.tickets.first().isClosed());
    m_lastUpdate = r.lastUpdate;

    knob(QStringLiteral("/_double/support/delete?ticket_id=%1").arg(m_ticketId));
    r = tickets(m_lastUpdate);
    QCOMPARE(r.error, 0u);
    QVERIFY(r.tickets.isEmpty());
    QCOMPARE(r.deletedTicketIds, QSet<quint32>{m_ticketId});
    // A deletion moves the date although no ticket is left to show for it.
    QVERIFY(r.lastUpdate > m_lastUpdate);

    // Unknown ids at the knobs.
    QCOMPARE(knob(QStringLiteral("/_double/support/close?ticket_id=4242"), 404).isEmpty(), false);
}

void TestTicketUnitsService::waitingUnitEndsWhenServiceDies()
{
    // A frozen double keeps the service's call open, so the unit surely waits.
    QVERIFY(::kill(pid_t(m_double.pid()), SIGSTOP) == 0);
    uint error = 0;
    bool finished = false;
    // run() would block until done, but the service has to be killed while the unit waits, so its
    // connection is written out here.
    QObject context;
    auto* unit = new GetTicketsPU(0, m_ipc.get());
    connect(unit, &GetTicketsPU::done, &context, [&](uint e, uint, TicketDataList, QSet<quint32>, QSet<qint32>) {
        error = e;
        finished = true;
    });
    QSignalSpy gaveUp(m_ipc.get(), &IpcCommunicator::disconnected);
    m_pool->addUnit(unit);
    // The outcomes are kept in listening and ended and checked only after SIGCONT: a failing
    // QVERIFY returns at once and would leave the double frozen.
    const bool listening = QTest::qWaitFor([&] { return m_ipc->ticketListeners() > 0; }, kWait);
    m_service.kill();
    m_service.waitForFinished(60000);
    const bool ended = QTest::qWaitFor([&] { return finished; }, kWait);
    ::kill(pid_t(m_double.pid()), SIGCONT);
    QVERIFY(listening);
    QVERIFY(ended);
    QVERIFY(error != 0);
    // The exact code shows that the unit ended because of the lost link, not through some other
    // error.
    QCOMPARE(error, IpcReplyWaitUnit::LINK_LOST_ERROR);
    QCOMPARE(gaveUp.count(), 1);
}

QTEST_GUILESS_MAIN(TestTicketUnitsService)
#include "tst_ticketunitsservice.moc"
