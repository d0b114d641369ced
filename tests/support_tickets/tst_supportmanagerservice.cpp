/*
 * Drives ticket rounds, creates and replies end to end: a manager call goes over IPC to a child
 * orvservice, which talks HTTP to a local double. The checks compare manager signals, cached
 * database rows and the double's own ticket list. Ticket counts carry over between functions: 2
 * after initTestCase(), 4 after createsShareTheBudget(), so a new function that creates tickets
 * can shift later numbers. The first test picks m_ticketId, which the two reply tests then use.
 * Requests are rationed, so the functions that create or reply through the manager call refill()
 * first.
 */
#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

#include <sys/types.h>

#include "decisionstates/decisionstatemachine.h"
#include "doubleinstance.h"
#include "ipc/ipccommunicator.h"
#include "servicelauncher.h"
#include "supportmanagerrig.h"
#include "supportservicekit.h"

#ifndef ORVSERVICE_PATH
#error ORVSERVICE_PATH must name the orvservice binary
#endif

using namespace double_test;

namespace {

// Two minutes in milliseconds, the upper bound for anything that passes through the service. The
// waits return as soon as their condition holds, so a passing run does not pay for it. Plain
// database reads below use 30000 instead.
constexpr int kWait = 120000;

// Tells when a unit listens for its answer, that is, has sent its request.
class ProbeIpc : public IpcCommunicator
{
public:
    using IpcCommunicator::IpcCommunicator;
    // receivers() is protected in QObject, which is why a subclass is needed. SIGNAL() is a text
    // looked up at run time, so a changed parameter list of the signal must be changed here too.
    int createListeners() const { return receivers(SIGNAL(supportCreateTicketResult(uint, QString))); }
};

// Ticket ids of a get_tickets_after_date reply body.
QList<int> ticketIds(const QString& body)
{
    // A body that is not JSON, or has no ticket array, falls through to an empty list, the same
    // result as a valid reply without tickets.
    QList<int> ids;
    for (const QJsonValue& t : QJsonDocument::fromJson(body.toUtf8()).object().value(VALUE_DATA).toArray())
        ids << t.toObject().value(support::VALUE_ID).toInt();
    return ids;
}

} // namespace

// The support manager through the real orvservice against the back-end double's help desk,
// with the desktop core's database, settings and states in-process. The functions run in order
// and share the double's tickets.
class TestSupportManagerService : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order declared here, except that initTestCase() and
    // cleanupTestCase() run first and last by their names. Moving a line therefore changes the
    // ticket state that a test starts from.
    void initTestCase();
    void cleanupTestCase();
    void startupRoundFillsTheCache();
    void agentReplyRaisesTheConditionOnce();
    void createsShareTheBudget();
    void rejectedReplyIsKeptUntilSent();
    void serviceKilledDuringCreate();

private:
    bool startService();
    bool connectAndLogin();
    QJsonObject knob(const QString& pathAndQuery);
    QJsonArray doubleTickets();
    // One round; the raw tickets reply the service passed on.
    QString roundReply();
    TicketDataList dbTickets();
    bool refill();

    // Members are destroyed in reverse order, so the directory goes last, after the rig, the IPC
    // client, the service process and the double that may still have files or sockets in use.
    QTemporaryDir m_home;
    QString m_ipcName;
    DoubleInstance m_double;
    QProcess m_service;
    std::unique_ptr<ProbeIpc> m_ipc;
    SupportManagerRig m_rig;
    // 0 until startupRoundFillsTheCache() has picked a ticket; agentReplyRaisesTheConditionOnce()
    // checks this first.
    quint32 m_ticketId = 0;
};

bool TestSupportManagerService::startService()
{
    // Also called after the service was killed. Home directory and IPC name are the same each
    // time, so the existing client can connect again to the new process.
    return ServiceLauncher::start(m_service, QStringLiteral(ORVSERVICE_PATH), m_home.path(), m_ipcName,
                                  QStringLiteral("http://127.0.0.1:%1").arg(m_double.port()));
}

bool TestSupportManagerService::connectAndLogin()
{
    return support_test::connectAndLogin(m_ipc.get(), kWait);
}

QJsonObject TestSupportManagerService::knob(const QString& pathAndQuery)
{
    return support_test::knob(m_double.port(), pathAndQuery);
}

QJsonArray TestSupportManagerService::doubleTickets()
{
    // Asks the double directly, past service and manager, so the answer is the back end's own
    // view. Date 0 asks for all tickets. A status other than 200 gives an empty array, which shows
    // up as a wrong count in the callers.
    const Reply r = m_double.call(orv_http::API_SUPPORT_GET_TICKETS, form({{orv_http::POST_SUPPORT_DATE, QStringLiteral("0")}}));
    return r.status == 200 ? r.object().value(VALUE_DATA).toArray() : QJsonArray();
}

QString TestSupportManagerService::roundReply()
{
    // The spy must exist before updateStatus() is called, or the raw reply could go by unrecorded.
    QSignalSpy raw(m_ipc.get(), &IpcCommunicator::supportGetTicketsResult);
    // The database's answer about unanswered messages serves as the end of the round; by then the
    // tickets reply must have been recorded.
    const bool checked = !dbtest::answer(m_rig.db.get(), &DatabaseManager::checkForUnansweredMessagesDone,
                                         [&] { m_rig.manager->updateStatus(); }, kWait).isEmpty();
    if (!checked || raw.isEmpty())
        return QString();
    // Argument 0 is the status and argument 1 the body; a status other than 0 yields an empty
    // string, as does a round that timed out.
    return raw.last().at(0).toUInt() == 0 ? raw.last().at(1).toString() : QString();
}

TicketDataList TestSupportManagerService::dbTickets()
{
    QSignalSpy got(m_rig.manager.get(), &SupportManager::getTicketsDataFromDbDone);
    m_rig.manager->getTicketsDataFromDb();
    // Argument 1 carries the tickets. A timeout gives an empty list, so a caller that polls simply
    // tries again.
    return got.wait(30000) ? got.first().at(1).value<TicketDataList>() : TicketDataList();
}

bool TestSupportManagerService::refill()
{
    // The slot is found by name at run time, so renaming it compiles but makes refill() return
    // false. Two steps match the budget of two requests that createsShareTheBudget() measures.
    return QMetaObject::invokeMethod(m_rig.manager.get(), "incrementPermittedRequestsCount")
        && QMetaObject::invokeMethod(m_rig.manager.get(), "incrementPermittedRequestsCount");
}

void TestSupportManagerService::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Set before the rig opens its database and settings, so that paths Qt derives from the XDG
    // variables fall inside the temporary directory and not in the user's own profile.
    qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("desk-data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("desk-config")).toUtf8());
    QVERIFY2(m_double.start(), "the back-end double did not start");
    QVERIFY(m_double.login());
    // Two tickets the account already has on the back end.
    for (const char* text : {"Backup is slow", "Restore asks for a password"}) {
        // Created on the double directly: the manager's request budget stays untouched, and its
        // first round has something to fetch.
        const Reply r = m_double.call(orv_http::API_SUPPORT_CREATE_TICKET,
                                      form({{orv_http::POST_SUPPORT_PROBLEM_TYPE_ID, QStringLiteral("1")},
                                            {orv_http::POST_SUPPORT_SUBJECT, QString()},
                                            {orv_http::POST_SUPPORT_MESSAGE, QLatin1String(text)},
                                            {orv_http::POST_SUPPORT_STATUS, support::STATUS_OPEN}}));
        QCOMPARE(r.status, 200);
    }
    QCOMPARE(doubleTickets().size(), 2);

    // startService() hands this name to the service, and the environment of this process gets the
    // same one before the client is constructed.
    m_ipcName = m_home.filePath(QStringLiteral("orv-ipc"));
    qputenv("ORV_IPC_NAME", m_ipcName.toUtf8());
    QVERIFY(startService());
    m_ipc = std::make_unique<ProbeIpc>(nullptr, 200);
    QVERIFY(connectAndLogin());

    QVERIFY(m_rig.open(kEmail, m_ipc.get()));
}

void TestSupportManagerService::cleanupTestCase()
{
    // The rig was opened with a raw pointer to the client, so it has to close before the client is
    // destroyed; the service, which the client talks to, stops last.
    m_rig.close();
    m_ipc.reset();
    support_test::stopService(m_service);
}

void TestSupportManagerService::startupRoundFillsTheCache()
{
    QSignalSpy raw(m_ipc.get(), &IpcCommunicator::supportGetTicketsResult);
    QSignalSpy typesUpdated(m_rig.manager.get(), &SupportManager::ticketTypesUpdated);
    QSignalSpy finished(m_rig.manager.get(), &SupportManager::ticketsUpdateFinished);
    // Emitting the start-up signal by hand sets off the first round. The three spies are in place
    // before it, so none of its results can be missed.
    emit m_rig.startUp->finished(0);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toBool(), true);
    // Polls the count because the types may arrive before or after the tickets; waiting on the spy
    // would time out if the signal had already come.
    QTRY_COMPARE_WITH_TIMEOUT(typesUpdated.count(), 1, kWait);
    // Asked from 0: every ticket of the account came.
    QCOMPARE(raw.count(), 1);
    QCOMPARE(ticketIds(raw.first().at(1).toString()).size(), 2);

    const QJsonArray tickets = doubleTickets();
    QDateTime newest;
    for (const QJsonValue& t : tickets) {
        QDateTime at = QDateTime::fromString(t.toObject().value(support::VALUE_LAST_UPDATED_AT).toString(), support::DATE_STRING_FORMAT);
        // fromString() yields local time, and setTimeSpec() relabels it without converting.
        // Without this, 12:00:00 read in a zone two hours ahead of UTC would count as 10:00:00
        // UTC, 7200 seconds too early for the comparison below.
        at.setTimeSpec(Qt::UTC);
        newest = qMax(newest, at);
    }
    QCOMPARE(m_rig.settings->value(SettingsGroup::Support, SettingsKey::TicketsLastUpdate).toUInt(), uint(newest.toSecsSinceEpoch()));

    const TicketDataList cached = dbTickets();
    QCOMPARE(cached.size(), 2);
    QStringList texts;
    for (const TicketData& t : cached)
        texts << t.getMessages().value(0).getText();
    // Sorted so that the check does not depend on the order in which the database returns the
    // tickets.
    texts.sort();
    QCOMPARE(texts, (QStringList{"Backup is slow", "Restore asks for a password"}));
    m_ticketId = cached.first().getTicketId();

    QSignalSpy types(m_rig.manager.get(), &SupportManager::getTicketTypesFromDbDone);
    m_rig.manager->getTicketTypesFromDb();
    QVERIFY(types.wait(30000));
    QCOMPARE(types.first().at(0).value<TicketTypeDataList>().size(), 4);
}

void TestSupportManagerService::agentReplyRaisesTheConditionOnce()
{
    QVERIFY(m_ticketId != 0);
    // Read before the round, since the round itself moves the stored date forward.
    const quint32 before = m_rig.settings->value(SettingsGroup::Support, SettingsKey::TicketsLastUpdate).toUInt();
    QVERIFY(!knob(QStringLiteral("/_double/support/agent_reply?ticket_id=%1&message=Try%20again").arg(m_ticketId)).contains(QStringLiteral("status")));
    QSignalSpy counts(m_rig.manager.get(), &SupportManager::newMessages);
    // The round asks from the stored date: only the answered ticket comes.
    const QString body = roundReply();
    QCOMPARE(ticketIds(body), QList<int>{int(m_ticketId)});
    QVERIFY(m_rig.settings->value(SettingsGroup::Support, SettingsKey::TicketsLastUpdate).toUInt() > before);
    QTRY_COMPARE_WITH_TIMEOUT(counts.count(), 1, kWait);
    QCOMPARE(counts.first().at(0).toInt(), 1);
    const auto condition = [this] {
        return m_rig.states->manager(StatesManagersHolder::Notification)->getConditions().value(quint8(StateCondition::NewMessage), false);
    };
    QVERIFY(condition());
    // Nothing new: the count and the condition stay.
    QVERIFY(ticketIds(roundReply()).isEmpty());
    QCOMPARE(counts.count(), 1);
    QVERIFY(condition());
    // The other open ticket still waits for support.
    QCOMPARE(m_rig.manager->findChild<QTimer*>(QStringLiteral("statusTimer"))->interval(), 300000);
}

void TestSupportManagerService::createsShareTheBudget()
{
    QVERIFY(refill());
    QSignalSpy created(m_rig.manager.get(), &SupportManager::createTicketDone);
    QVERIFY(m_rig.manager->createTicket(2, QString(), QStringLiteral("first"), support::STATUS_OPEN));
    QVERIFY(m_rig.manager->createTicket(4, QString(), QStringLiteral("second"), support::STATUS_OPEN));
    // The return value tells at once whether a request was accepted. A refused one sends no
    // createTicketDone, so the spy ends at 2 and not 3.
    QVERIFY(!m_rig.manager->createTicket(6, QString(), QStringLiteral("third"), support::STATUS_OPEN));
    QTRY_COMPARE_WITH_TIMEOUT(created.count(), 2, kWait);
    QCOMPARE(created.at(0).at(0).toUInt(), 0u);
    QCOMPARE(created.at(1).at(0).toUInt(), 0u);
    // Two creates reached the back end, in call order; the third never did.
    QStringList sent;
    for (const QJsonValue& t : doubleTickets())
        sent << t.toObject().value(support::VALUE_MESSAGES).toArray().first().toObject().value(support::VALUE_MESSAGE).toString();
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent.mid(2), (QStringList{"first", "second"}));

    // The timer runs while the budget is not full. The two steps of refill() fill it, which must
    // stop the timer.
    QTimer* refillTimer = m_rig.manager->findChild<QTimer*>(QStringLiteral("permittedRequestsTimer"));
    QVERIFY(refillTimer->isActive());
    QVERIFY(refill());
    QVERIFY(!refillTimer->isActive());
    // Each create brought a round; the new tickets land in the cache.
    QTRY_COMPARE_WITH_TIMEOUT(dbTickets().size(), 4, kWait);
}

void TestSupportManagerService::rejectedReplyIsKeptUntilSent()
{
    QVERIFY(refill());
    QVERIFY(!knob(QStringLiteral("/_double/fail_next?path=%1&code=100005").arg(orv_http::API_SUPPORT_REPLY_TO_TICKET)).contains(QStringLiteral("status")));
    QSignalSpy replied(m_rig.manager.get(), &SupportManager::replyToTicketDone);
    const UnsentTicketMessage reply(m_ticketId, TicketMessageData(QStringLiteral("Still failing")));
    QVERIFY(m_rig.manager->replyToTicket(reply));
    QVERIFY(replied.wait(kWait));
    // The double's code 100005 reaches the manager's caller as 0x03000005.
    QCOMPARE(replied.first().at(0).toUInt(), 0x03000005u);
    QCOMPARE(replied.first().at(1).value<UnsentTicketMessage>().second.getSendState(), quint8(2));

    QSignalSpy one(m_rig.manager.get(), &SupportManager::getTicketDataFromDbDone);
    m_rig.manager->getTicketDataFromDb(m_ticketId);
    QVERIFY(one.wait(30000));
    TicketMessageDataList messages = one.first().at(1).value<TicketData>().getMessages();
    QCOMPARE(messages.last().getText(), QStringLiteral("Still failing"));
    QCOMPARE(messages.last().getSendState(), quint8(2));
    // The number of messages without the unsent copy. If 3 were read, this is 2, and storedOnce()
    // wants 3 again: 4 would mean that the copy and the delivered reply are both there.
    const int stored = messages.size() - 1;

    QVERIFY(m_rig.manager->replyToTicket(reply));
    QTRY_COMPARE_WITH_TIMEOUT(replied.count(), 2, kWait);
    QCOMPARE(replied.last().at(0).toUInt(), 0u);
    // The round after the success brings the reply back from the back end, in place of the
    // unsent copy.
    const auto storedOnce = [&] {
        // Cleared so that first() is this read's answer. The text is the same in both copies, so
        // the positive message id tells the delivered one. messages is captured by reference, and
        // the checks after the poll look at the last read.
        one.clear();
        m_rig.manager->getTicketDataFromDb(m_ticketId);
        if (!one.wait(30000))
            return false;
        messages = one.first().at(1).value<TicketData>().getMessages();
        return messages.size() == stored + 1 && messages.last().getMessageId() > 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(storedOnce(), kWait);
    QCOMPARE(messages.last().getText(), QStringLiteral("Still failing"));
    QCOMPARE(messages.last().getSendState(), quint8(0));
}

void TestSupportManagerService::serviceKilledDuringCreate()
{
    QVERIFY(refill());
    // A frozen double keeps the service's call open, so the create surely waits.
    QVERIFY(::kill(pid_t(m_double.pid()), SIGSTOP) == 0);
    QSignalSpy created(m_rig.manager.get(), &SupportManager::createTicketDone);
    QSignalSpy gaveUp(m_ipc.get(), &IpcCommunicator::disconnected);
    QSignalSpy sent(m_ipc.get(), &IpcCommunicator::supportCreateTicketResult);
    const bool accepted = m_rig.manager->createTicket(1, QString(), QStringLiteral("during a crash"), support::STATUS_OPEN);
    // The unit has sent its request once it listens for the answer.
    const bool listening = QTest::qWaitFor([&] { return m_ipc->createListeners() > 0; }, kWait);
    m_service.kill();
    m_service.waitForFinished(60000);
    const bool ended = created.wait(kWait);
    ::kill(pid_t(m_double.pid()), SIGCONT);
    // The results are only checked now because a failing QVERIFY returns at once, which would have
    // left the double frozen for the cleanup.
    QVERIFY(accepted);
    QVERIFY(listening);
    QVERIFY(ended);
    QVERIFY(created.first().at(0).toUInt() != 0);
    QCOMPARE(gaveUp.count(), 1);

    // The service is back: the next create goes out.
    QVERIFY(startService());
    QVERIFY(connectAndLogin());
    // Counted afresh: once the double runs again it may or may not have taken the interrupted
    // create, so no fixed number can be expected.
    const int before = doubleTickets().size();
    // Takes the second of the two permits from the refill() at the start.
    QVERIFY(m_rig.manager->createTicket(1, QString(), QStringLiteral("after the crash"), support::STATUS_OPEN));
    QTRY_COMPARE_WITH_TIMEOUT(created.count(), 2, kWait);
    QCOMPARE(created.last().at(0).toUInt(), 0u);
    QCOMPARE(doubleTickets().size(), before + 1);
}

// Creates a QCoreApplication only, so the test needs no display. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSupportManagerService)
#include "tst_supportmanagerservice.moc"
