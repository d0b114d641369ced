#include <QtTest>

#include <QTemporaryDir>

#include <memory>

#include "decisionstates/decisionstate.h"
#include "decisionstates/decisionstatemachine.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "processingunits/iprocessingunit.h"
#include "logcapture.h"
#include "scriptedanswers.h"
#include "scriptedipcservice.h"
#include "supportmanagerrig.h"
#include "states/notificationstatescontroller.h"

namespace {

constexpr uint kMappedError = 0x03000001;
const QByteArray kEnvelope = QByteArrayLiteral("{\"Error\":{\"Code\":100001,\"Message\":\"bad\"}}");

// One message of a ticket in the back end's form: support messages carry "is_read".
struct Msg
{
    int id;
    bool fromSupport;
    bool read;
};

QJsonObject ticketJson(int id, const QString& updated, const QList<Msg>& messages, bool deleted = false)
{
    QJsonArray list;
    for (const Msg& m : messages) {
        QJsonObject o{{"id", m.id}, {"message", QStringLiteral("m%1").arg(m.id)}, {"created_at", "2026-01-01 00:00:00"}};
        if (m.fromSupport)
            o.insert("is_read", m.read);
        list.append(o);
    }
    return QJsonObject{{"id", id}, {"last_updated_at", updated}, {"created_at", "2026-01-01 00:00:00"},
                       {"deleted", deleted}, {"ticket_problem_type_id", 1}, {"status", "open"},
                       {"username", "ann@example.org"}, {"messages", list}};
}

QByteArray reply(const QList<QJsonObject>& tickets)
{
    QJsonArray data;
    for (const QJsonObject& t : tickets)
        data.append(t);
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

uint utcSecs(const char* utc)
{
    QDateTime t = QDateTime::fromString(QLatin1String(utc), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    return uint(t.toSecsSinceEpoch());
}

// Reads the notification controller's mute flag each time the new-message condition turns on
// or off, as a notification state would: "notify", "silent" or "off".
class NotificationProbe : public DecisionState
{
public:
    explicit NotificationProbe(NotificationStatesController* controller) : m_controller(controller)
    {
        setRequiredCondition(quint8(StateCondition::NewMessage), true);
    }
    void activate() override
    {
        if (!m_active)
            events << (m_controller->m_suppressNotifications ? QStringLiteral("silent") : QStringLiteral("notify"));
        m_active = true;
    }
    void deactivate() override
    {
        if (m_active)
            events << QStringLiteral("off");
        m_active = false;
    }
    QStringList events;

private:
    NotificationStatesController* m_controller;
    bool m_active = false;
};

// The machine's state list, reached the way a subclass would.
struct StatesAccess : DecisionStateMachine
{
    static QList<DecisionState*>& states(DecisionStateMachine* m)
    {
        QList<DecisionState*> DecisionStateMachine::*list = &StatesAccess::m_states;
        return m->*list;
    }
};

} // namespace

// The support manager on the real pool, IPC client, database and settings, against a scripted
// service end. Timer slots are invoked by name.
class TestSupportManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void budget_data();
    void budget();
    void failedCreateKeepsItsPermit();
    void queuedKindsRunInCallOrder();
    void latestWinsDropsOvertakenResults();
    void ticketsRoundStoresDateAfterTheWrite();
    void allDeletedAndEmptyReplies();
    void failedWriteLeavesDate();
    void unsentRepliesMerged();
    void unreadCountAndCondition();
    void startupGate();
    void resetDropsWaitingUnits();

private:
    // Answers the oldest request of this type that has not been answered yet.
    bool answer(IpcMessageType type, const QByteArray& body, uint status = 0)
    {
        return m_answers.answer(type, body, status);
    }
    int requests(IpcMessageType type) const { return m_answers.requests(type); }
    bool waitRequests(IpcMessageType type, int count) { return m_answers.waitRequests(type, count); }
    QTimer* timer(const char* name) const { return m_rig.manager->findChild<QTimer*>(QLatin1String(name)); }
    uint storedDate() const
    {
        return m_rig.settings->value(SettingsGroup::Support, SettingsKey::TicketsLastUpdate).toUInt();
    }
    TicketDataList dbTickets();
    // One round answered with this tickets reply; waits for its last database answer.
    bool round(const QByteArray& body);
    quint32 lastTicketsRequestDate() const;

    QTemporaryDir m_dir;
    LogCapture m_log;
    std::unique_ptr<ScriptedIpcService> m_service;
    std::unique_ptr<IpcCommunicator> m_ipc;
    support_test::ScriptedAnswers m_answers{m_service};
    SupportManagerRig m_rig;
    std::unique_ptr<SupportManager> m_oldManager;
    NotificationProbe* m_probe = nullptr;
    int m_user = 0;
};

void TestSupportManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_log.install();
    qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
    qputenv("HOME", m_dir.path().toUtf8());
    QVERIFY(support_test::startScripted(m_dir.filePath(QStringLiteral("ipc")), m_service, m_ipc));
}

// Each test function has its own account: database file, settings, states and manager.
void TestSupportManager::init()
{
    QVERIFY(m_rig.open(QStringLiteral("user%1@example.org").arg(++m_user), m_ipc.get()));
    m_probe = new NotificationProbe(m_rig.states->notificationController());
    StatesAccess::states(m_rig.states->manager(StatesManagersHolder::Notification)).append(m_probe);
    m_answers.clear();
}

void TestSupportManager::cleanup()
{
    m_rig.close();
    m_oldManager.reset();
}

bool TestSupportManager::round(const QByteArray& body)
{
    bool answered = false;
    const bool checked = !dbtest::answer(m_rig.db.get(), &DatabaseManager::checkForUnansweredMessagesDone, [&] {
        m_rig.manager->updateStatus();
        answered = answer(IpcMessageType::SupportGetTickets, body);
    }).isEmpty();
    return answered && checked;
}

quint32 TestSupportManager::lastTicketsRequestDate() const
{
    IpcMessage last;
    for (const IpcMessage& m : m_service->received())
        if (m.getType() == toCode(IpcMessageType::SupportGetTickets))
            last = m;
    bool ok = false;
    const quint32 date = IpcDataSerializator::parseUint32(last.getPayload(), &ok);
    return ok ? date : 0xFFFFFFFF;
}

TicketDataList TestSupportManager::dbTickets()
{
    return dbtest::answer(m_rig.db.get(), &DatabaseManager::getTicketsDataDone, [&] { m_rig.db->getTicketsData(); })
        .value(1)
        .value<TicketDataList>();
}

// Operations: c create, r reply, + one refill tick. Results of c and r as T/F.
void TestSupportManager::budget_data()
{
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QString>("results");
    QTest::addColumn<bool>("refilling");
    QTest::newRow("three creates") << "ccc" << "TTF" << true;
    QTest::newRow("creates and replies share it") << "rcr" << "TTF" << true;
    QTest::newRow("one tick, one more") << "cc+cc" << "TTTF" << true;
    QTest::newRow("two ticks fill it and stop") << "cc++" << "TT" << false;
    QTest::newRow("never above two") << "c+++ccc" << "TTTF" << true;
    QTest::newRow("one spent, one tick") << "c+" << "T" << false;
    QTest::newRow("untouched") << "" << "" << false;
}

void TestSupportManager::budget()
{
    QFETCH(QString, ops);
    QFETCH(QString, results);
    QFETCH(bool, refilling);
    QSignalSpy created(m_rig.manager.get(), &SupportManager::createTicketDone);
    QSignalSpy replied(m_rig.manager.get(), &SupportManager::replyToTicketDone);
    QString got;
    for (const QChar op : ops) {
        if (op == QLatin1Char('c'))
            got += m_rig.manager->createTicket(1, QString(), QStringLiteral("body"), QStringLiteral("open")) ? 'T' : 'F';
        else if (op == QLatin1Char('r'))
            got += m_rig.manager->replyToTicket(UnsentTicketMessage(7, TicketMessageData(QStringLiteral("x")))) ? 'T' : 'F';
        else if (op == QLatin1Char('+'))
            QVERIFY(QMetaObject::invokeMethod(m_rig.manager.get(), "incrementPermittedRequestsCount"));
    }
    QCOMPARE(got, results);
    QCOMPARE(timer("permittedRequestsTimer")->isActive(), refilling);
    QCOMPARE(timer("permittedRequestsTimer")->interval(), 30000);
    // The first create or reply of each kind goes out; the rest wait behind it; a false return
    // sends nothing and reports nothing.
    const int creates = int(std::count(ops.begin(), ops.end(), QLatin1Char('c')));
    if (creates)
        QVERIFY(waitRequests(IpcMessageType::SupportCreateTicket, 1));
    QCOMPARE(requests(IpcMessageType::SupportCreateTicket), creates ? 1 : 0);
    QCOMPARE(created.count() + replied.count(), 0);
}

void TestSupportManager::failedCreateKeepsItsPermit()
{
    QSignalSpy created(m_rig.manager.get(), &SupportManager::createTicketDone);
    QVERIFY(m_rig.manager->createTicket(1, QString(), QStringLiteral("a"), QStringLiteral("open")));
    QVERIFY(answer(IpcMessageType::SupportCreateTicket, kEnvelope, kMappedError));
    QVERIFY(created.wait(20000));
    QCOMPARE(created.first().at(0).toUInt(), kMappedError);
    QCOMPARE(requests(IpcMessageType::SupportGetTickets), 0); // no round after a failure
    QVERIFY(m_rig.manager->createTicket(1, QString(), QStringLiteral("b"), QStringLiteral("open")));
    QVERIFY(!m_rig.manager->createTicket(1, QString(), QStringLiteral("c"), QStringLiteral("open")));
}

void TestSupportManager::queuedKindsRunInCallOrder()
{
    QSignalSpy marked(m_rig.manager.get(), &SupportManager::markAsReadDone);
    m_rig.manager->markAsRead({1});
    m_rig.manager->markAsRead({2});
    m_rig.manager->markAsRead({3});
    for (int i = 1; i <= 3; ++i) {
        // The next one goes out only once this one has answered.
        QVERIFY(waitRequests(IpcMessageType::SupportMarkAsRead, i));
        QCOMPARE(requests(IpcMessageType::SupportMarkAsRead), i);
        QVERIFY(answer(IpcMessageType::SupportMarkAsRead, QByteArray(), i == 2 ? kMappedError : 0));
        QTRY_COMPARE_WITH_TIMEOUT(marked.count(), i, 20000);
    }
    QCOMPARE(requests(IpcMessageType::SupportMarkAsRead), 3);
    QCOMPARE(marked.at(0).at(1).value<QSet<qint32>>(), QSet<qint32>{1});
    QCOMPARE(marked.at(1).at(0).toUInt(), kMappedError);
    QCOMPARE(marked.at(1).at(1).value<QSet<qint32>>(), QSet<qint32>{2});
    QCOMPARE(marked.at(2).at(1).value<QSet<qint32>>(), QSet<qint32>{3});
}

void TestSupportManager::latestWinsDropsOvertakenResults()
{
    QSignalSpy finished(m_rig.manager.get(), &SupportManager::ticketsUpdateFinished);
    QSignalSpy typesUpdated(m_rig.manager.get(), &SupportManager::ticketTypesUpdated);
    QSignalSpy initiated(m_rig.manager.get(), &SupportManager::updateStatusInitiated);
    m_rig.manager->updateStatus();
    QVERIFY(waitRequests(IpcMessageType::SupportGetTickets, 1));
    m_rig.manager->updateStatus();
    m_rig.manager->updateStatus();
    m_rig.manager->updateStatus();
    QCOMPARE(initiated.count(), 4);
    QVERIFY(timer("statusTimer")->isActive());
    QCOMPARE(timer("statusTimer")->interval(), 21600000);

    // The running request's answer is dropped; the one waiting request goes out.
    QVERIFY(answer(IpcMessageType::SupportGetTickets, reply({ticketJson(1, "2026-01-01 10:00:00", {{11, false, true}})})));
    QVERIFY(answer(IpcMessageType::SupportGetTicketProblemTypes,
                   QByteArrayLiteral("{\"data\":[{\"id\":1,\"name\":\"Old\"}]}")));
    QVERIFY(waitRequests(IpcMessageType::SupportGetTickets, 2));
    QVERIFY(waitRequests(IpcMessageType::SupportGetTicketProblemTypes, 2));
    QVERIFY(answer(IpcMessageType::SupportGetTickets, reply({ticketJson(2, "2026-01-02 10:00:00", {{21, false, true}})})));
    QVERIFY(answer(IpcMessageType::SupportGetTicketProblemTypes,
                   QByteArrayLiteral("{\"data\":[{\"id\":5,\"name\":\"New\"}]}")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(typesUpdated.count(), 1, 20000);
    QCOMPARE(requests(IpcMessageType::SupportGetTickets), 2);
    const TicketDataList tickets = dbTickets();
    QCOMPARE(tickets.size(), 1);
    QCOMPARE(tickets.first().getTicketId(), 2u);
    QCOMPARE(storedDate(), utcSecs("2026-01-02 10:00:00"));

    QSignalSpy types(m_rig.manager.get(), &SupportManager::getTicketTypesFromDbDone);
    m_rig.manager->getTicketTypesFromDb();
    QVERIFY(types.wait(20000));
    const TicketTypeDataList list = types.first().at(0).value<TicketTypeDataList>();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().getName(), QStringLiteral("New"));
    // The first results came before the second ones and the database has answered since: a
    // wrongly written first result would have shown by now.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(typesUpdated.count(), 1);
}

void TestSupportManager::ticketsRoundStoresDateAfterTheWrite()
{
    // The next round asks from the stored date.
    QSignalSpy finished(m_rig.manager.get(), &SupportManager::ticketsUpdateFinished);
    QVERIFY(round(reply({ticketJson(1, "2026-01-01 10:00:00", {{11, false, true}}),
                         ticketJson(9, "2026-02-01 10:00:00", {}, true)})));
    QCOMPARE(lastTicketsRequestDate(), 0u);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), true);
    QCOMPARE(storedDate(), utcSecs("2026-02-01 10:00:00")); // deleted tickets count too

    m_answers.clear();
    m_rig.manager->updateStatus();
    QVERIFY(waitRequests(IpcMessageType::SupportGetTickets, 1));
    QCOMPARE(lastTicketsRequestDate(), utcSecs("2026-02-01 10:00:00"));
}

void TestSupportManager::allDeletedAndEmptyReplies()
{
    // Two tickets in the cache, then a reply in which both are deleted.
    QSignalSpy finished(m_rig.manager.get(), &SupportManager::ticketsUpdateFinished);
    QVERIFY(round(reply({ticketJson(1, "2026-01-01 10:00:00", {{11, false, true}}),
                         ticketJson(2, "2026-01-01 11:00:00", {{21, true, false}})})));
    QCOMPARE(dbTickets().size(), 2);

    QSignalSpy deleted(m_rig.manager.get(), &SupportManager::ticketsDeleted);
    QSignalSpy counts(m_rig.manager.get(), &SupportManager::newMessages);
    finished.clear();
    QVERIFY(round(reply({ticketJson(1, "2026-03-01 10:00:00", {}, true), ticketJson(2, "2026-03-01 09:00:00", {}, true)})));
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first().at(0).value<QSet<quint32>>(), (QSet<quint32>{1, 2}));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(storedDate(), utcSecs("2026-03-01 10:00:00"));
    QVERIFY(dbTickets().isEmpty());
    QCOMPARE(counts.count(), 1); // the unread message went with its ticket
    QCOMPARE(counts.first().at(0).toInt(), 0);

    // Nothing changed: the date stays, the counts still run (a new unread message is found).
    QVERIFY(QMetaObject::invokeMethod(m_rig.manager.get(), "onCheckForUnansweredMessagesDone", Q_ARG(bool, true),
                                      Q_ARG(bool, true)));
    QCOMPARE(timer("statusTimer")->interval(), 300000);
    finished.clear();
    counts.clear();
    QVERIFY(round(QByteArrayLiteral("{\"data\":[]}")));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(timer("statusTimer")->interval(), 21600000); // nothing awaited any more
    QCOMPARE(counts.count(), 0);
    QCOMPARE(storedDate(), utcSecs("2026-03-01 10:00:00"));

    // A failed check leaves the interval.
    QVERIFY(QMetaObject::invokeMethod(m_rig.manager.get(), "onCheckForUnansweredMessagesDone", Q_ARG(bool, false),
                                      Q_ARG(bool, true)));
    QCOMPARE(timer("statusTimer")->interval(), 21600000);
}

void TestSupportManager::failedWriteLeavesDate()
{
    m_rig.settings->setValue(SettingsGroup::Support, SettingsKey::TicketsLastUpdate, 1000u);
    QVERIFY(!dbtest::answer(m_rig.db.get(), &DatabaseManager::disconnected, [&] { m_rig.db->disconnect(); }).isEmpty());
    QSignalSpy finished(m_rig.manager.get(), &SupportManager::ticketsUpdateFinished);
    m_rig.manager->updateStatus();
    QVERIFY(answer(IpcMessageType::SupportGetTickets,
                   reply({ticketJson(1, "2026-01-01 10:00:00", {{11, false, true}}), ticketJson(2, "2026-01-05 00:00:00", {}, true)})));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(0).toBool(), false);
    QCOMPARE(storedDate(), 1000u);
}

void TestSupportManager::unsentRepliesMerged()
{
    QVERIFY(round(reply({ticketJson(1, "2026-01-01 10:00:00", {{11, false, true}}),
                         ticketJson(2, "2026-01-02 10:00:00", {{21, false, true}})})));

    QSignalSpy replied(m_rig.manager.get(), &SupportManager::replyToTicketDone);
    TicketMessageData first(QStringLiteral("unsent-one"));
    TicketMessageData second(101, 1111, QStringLiteral("unsent-two"), QDateTime::currentDateTime(), 2, true, true);
    const UnsentTicketMessage a(1, first), b(1, second);
    auto send = [&](const UnsentTicketMessage& m, uint status) {
        QVERIFY(QMetaObject::invokeMethod(m_rig.manager.get(), "incrementPermittedRequestsCount"));
        QVERIFY(m_rig.manager->replyToTicket(m));
        QVERIFY(answer(IpcMessageType::SupportReplyToTicket, status ? kEnvelope : QByteArray(), status));
        QVERIFY(replied.wait(20000));
    };
    send(a, kMappedError);
    send(b, kMappedError);
    send(a, kMappedError); // again: no second entry
    QCOMPARE(replied.count(), 3);
    for (const QList<QVariant>& r : qAsConst(replied)) {
        QCOMPARE(r.at(0).toUInt(), kMappedError);
        QCOMPARE(r.at(1).value<UnsentTicketMessage>().second.getSendState(), quint8(2));
    }

    QSignalSpy one(m_rig.manager.get(), &SupportManager::getTicketDataFromDbDone);
    m_rig.manager->getTicketDataFromDb(1);
    QVERIFY(one.wait(20000));
    TicketMessageDataList messages = one.first().at(1).value<TicketData>().getMessages();
    QCOMPARE(messages.size(), 3);
    QCOMPARE(messages.at(0).getMessageId(), 11);
    QCOMPARE(messages.at(1).getText(), QStringLiteral("unsent-one"));
    QCOMPARE(messages.at(1).getSendState(), quint8(2));
    QCOMPARE(messages.at(2).getText(), QStringLiteral("unsent-two"));

    QSignalSpy all(m_rig.manager.get(), &SupportManager::getTicketsDataFromDbDone);
    m_rig.manager->getTicketsDataFromDb();
    QVERIFY(all.wait(20000));
    QVERIFY(all.first().at(0).toBool());
    const TicketDataList tickets = all.first().at(1).value<TicketDataList>();
    QCOMPARE(tickets.size(), 2);
    for (const TicketData& t : tickets) {
        QStringList texts;
        for (const TicketMessageData& m : t.getMessages())
            texts << m.getText();
        QCOMPARE(texts.join(QLatin1Char(',')), t.getTicketId() == 1 ? QStringLiteral("m11,unsent-one,unsent-two") : QStringLiteral("m21"));
    }

    // The retry goes out: its entry goes, and a round follows.
    m_answers.clear();
    send(a, 0);
    QCOMPARE(replied.last().at(0).toUInt(), 0u);
    QCOMPARE(replied.last().at(1).value<UnsentTicketMessage>().second.getSendState(), quint8(0));
    QVERIFY(waitRequests(IpcMessageType::SupportGetTickets, 1));
    one.clear();
    m_rig.manager->getTicketDataFromDb(1);
    QVERIFY(one.wait(20000));
    messages = one.first().at(1).value<TicketData>().getMessages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(1).getText(), QStringLiteral("unsent-two"));

    // A failed read still answers, with the unsent replies of that ticket.
    QVERIFY(QMetaObject::invokeMethod(m_rig.manager.get(), "onGetTicketDataFromDb", Q_ARG(bool, false),
                                      Q_ARG(TicketData, TicketData(1, 1, false, QString(), QString(), QDateTime(), QDateTime(), {}))));
    QCOMPARE(one.last().at(0).toBool(), false);
    QCOMPARE(one.last().at(1).value<TicketData>().getMessages().size(), 1);

    // No ticket text reaches the log.
    for (const char* text : {"unsent-one", "unsent-two", "m11", "m21"})
        QVERIFY2(!m_log.contains(QLatin1String(text)), text);

    m_rig.manager->reset();
    one.clear();
    m_rig.manager->getTicketDataFromDb(1);
    QVERIFY(one.wait(20000));
    QCOMPARE(one.first().at(1).value<TicketData>().getMessages().size(), 1);
}

void TestSupportManager::unreadCountAndCondition()
{
    QSignalSpy counts(m_rig.manager.get(), &SupportManager::newMessages);
    QVERIFY(round(reply({ticketJson(1, "2026-01-01 10:00:00", {{11, false, true}, {12, true, false}, {13, true, false}})})));
    QVERIFY(round(reply({ticketJson(2, "2026-01-02 10:00:00", {{21, false, true}, {22, true, false}})})));
    QVERIFY(round(QByteArrayLiteral("{\"data\":[]}"))); // 3 again: no signal
    QSignalSpy marked(m_rig.manager.get(), &SupportManager::markAsReadDone);
    m_rig.manager->markAsRead({12, 13, 22});
    QVERIFY(answer(IpcMessageType::SupportMarkAsRead, QByteArray()));
    QVERIFY(marked.wait(20000));
    QTRY_COMPARE_WITH_TIMEOUT(counts.count(), 3, 20000);
    QCOMPARE(counts.at(0).at(0).toInt(), 2);
    QCOMPARE(counts.at(1).at(0).toInt(), 3);
    QCOMPARE(counts.at(2).at(0).toInt(), 0);
    QCOMPARE(m_probe->events, (QStringList{"notify", "off"}));
    QVERIFY(!m_rig.states->notificationController()->m_suppressNotifications);
    const QMap<quint8, bool> info = m_rig.states->manager(StatesManagersHolder::Info)->getConditions();
    QCOMPARE(info.value(quint8(StateCondition::NewMessage), true), false);

    // A fresh start with unread messages already cached: the condition comes on silently.
    const TicketData cached(3, 1, false, QStringLiteral("ann"), QStringLiteral("s"), QDateTime::currentDateTime(),
                            QDateTime::currentDateTime(),
                            {TicketMessageData(31, QStringLiteral("x"), QDateTime::currentDateTime(), 1, false)});
    QVERIFY(dbtest::answer(m_rig.db.get(), &DatabaseManager::insertTicketsDataDone, [&] {
        m_rig.db->insertTicketsData({cached});
    }).value(0).toBool());
    m_rig.manager->reset();
    m_oldManager = std::move(m_rig.manager); // kept until its units are gone, deaf from now on
    QObject::disconnect(m_rig.startUp.get(), nullptr, m_oldManager.get(), nullptr);
    QObject::disconnect(m_rig.db.get(), nullptr, m_oldManager.get(), nullptr);
    m_rig.manager = m_rig.makeManager(m_ipc.get());
    QSignalSpy fresh(m_rig.manager.get(), &SupportManager::newMessages);
    emit m_rig.startUp->finished(0);
    QVERIFY(fresh.wait(20000));
    QCOMPARE(fresh.first().at(0).toInt(), 1);
    QCOMPARE(m_probe->events, (QStringList{"notify", "off", "silent"}));
}

void TestSupportManager::startupGate()
{
    emit m_rig.startUp->finished(0x01000001);
    m_rig.account->setLoggedIn(false);
    emit m_rig.startUp->finished(0);
    QVERIFY(!timer("statusTimer")->isActive());

    // The requests of the start that is let through are the first to arrive.
    m_rig.account->setLoggedIn(true);
    emit m_rig.startUp->finished(0);
    QVERIFY(timer("statusTimer")->isActive());
    QCOMPARE(timer("statusTimer")->interval(), 21600000);
    QVERIFY(waitRequests(IpcMessageType::SupportGetTickets, 1));
    QVERIFY(waitRequests(IpcMessageType::SupportGetTicketProblemTypes, 1));
    QCOMPARE(m_service->received().size(), 2);
    m_rig.manager->reset();
    QVERIFY(!timer("statusTimer")->isActive());
}

void TestSupportManager::resetDropsWaitingUnits()
{
    QSignalSpy created(m_rig.manager.get(), &SupportManager::createTicketDone);
    QVERIFY(m_rig.manager->createTicket(1, QString(), QStringLiteral("a"), QStringLiteral("open")));
    QVERIFY(m_rig.manager->createTicket(1, QString(), QStringLiteral("b"), QStringLiteral("open")));
    QVERIFY(QMetaObject::invokeMethod(m_rig.manager.get(), "incrementPermittedRequestsCount"));
    QVERIFY(m_rig.manager->createTicket(1, QString(), QStringLiteral("c"), QStringLiteral("open")));
    QVERIFY(waitRequests(IpcMessageType::SupportCreateTicket, 1));
    m_rig.manager->updateStatus();
    QVERIFY(waitRequests(IpcMessageType::SupportGetTickets, 1));
    m_rig.manager->updateStatus(); // waits behind the running one
    m_rig.manager->reset();
    QVERIFY(created.wait(20000));
    QCOMPARE(created.first().at(0).toUInt(), uint(IProcessingUnit::ERROR_UNIT_STOPPED));
    QVERIFY(!timer("statusTimer")->isActive());
    // The budget survives the reset: spent, until a tick.
    QVERIFY(!m_rig.manager->createTicket(1, QString(), QStringLiteral("d"), QStringLiteral("open")));
    QVERIFY(QMetaObject::invokeMethod(m_rig.manager.get(), "incrementPermittedRequestsCount"));
    QVERIFY(m_rig.manager->createTicket(1, QString(), QStringLiteral("d"), QStringLiteral("open")));
    // The dropped units sent nothing: the next request to arrive is the one made after the reset.
    QVERIFY(waitRequests(IpcMessageType::SupportCreateTicket, 2));
    QCOMPARE(m_service->received().last().getPayload(),
             IpcDataSerializator::makeSupportCreateTicket(1, QString(), QStringLiteral("d"), QStringLiteral("open")));
    QCOMPARE(created.count(), 1);
    QCOMPARE(requests(IpcMessageType::SupportGetTickets), 1);
}

QTEST_GUILESS_MAIN(TestSupportManager)
#include "tst_supportmanager.moc"
