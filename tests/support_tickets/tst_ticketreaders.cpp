/*
 * Feeds stored JSON replies to the ticket reader and the ticket-type reader and checks what comes
 * out. The table-driven tests flatten each parsed reply into one line of text, so a row states its
 * whole expectation as a string and a mismatch shows up readably. Both readers take a callback
 * that says whether to continue; most tests pass one that agrees each time, while the stop test
 * counts the questions and refuses from a chosen one on. Malformed input is expected to give an
 * empty result with error 0, whereas a stop gives its own error code and no data.
 */
#include <QtTest>

#include <algorithm>

#include "processingunits/iprocessingunit.h"
#include "support/supportreplyreader.h"

// The readers of the two reading support replies, over one fixture file per case.
class TestTicketReaders : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs private slots as tests and calls the slot with the same name plus "_data" first
    // to fill the table. Rename both together, or the test loses its rows.
    void tickets_data();
    void tickets();
    void ticketDates();
    void stopFlag_data();
    void stopFlag();
    void ticketTypes_data();
    void ticketTypes();
};

namespace {

// A missing file aborts the whole program through qFatal, so it can't pass for an empty reply,
// which the readers accept without error. ORV_FIXTURES must be a string literal, since it is
// joined to "/" at compile time.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(ORV_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

const auto always = [] { return true; };

// "<id> <open|closed> user=<u> subject=<s> [<message id>/<sender>/<r|u> ...]", tickets in order.
QString summary(const TicketDataList& tickets)
{
    QStringList out;
    for (const TicketData& t : tickets) {
        QStringList messages;
        for (const TicketMessageData& m : t.getMessages())
            messages << QStringLiteral("%1/%2/%3").arg(m.getMessageId()).arg(m.getSenderType()).arg(m.isRead() ? 'r' : 'u');
        // The id goes in first, then the four texts in a single arg() call. That call replaces %2
        // to %5 in one pass, so a subject containing "%5" isn't expanded again.
        out << QStringLiteral("%1 %2 user=%3 subject=%4 [%5]")
                   .arg(t.getTicketId())
                   .arg(t.isClosed() ? QStringLiteral("closed") : QStringLiteral("open"), t.getUser(), t.getSubject(),
                        messages.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral("; "));
}

template <typename T>
QString ids(const QSet<T>& set)
{
    // QSet has no stable iteration order, so the values are sorted before joining. Sorting numbers
    // rather than text puts 9 before 10.
    QList<T> list = set.values();
    std::sort(list.begin(), list.end());
    QStringList out;
    for (T id : list)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

uint utc(int y, int mo, int d, int h, int mi, int s)
{
    // Built in UTC, so the expected seconds don't depend on the machine's time zone. The result is
    // uint because QTEST needs the column and the compared value to have the same type.
    return uint(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

} // namespace

void TestTicketReaders::tickets_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<uint>("lastUpdate");
    QTest::addColumn<QString>("tickets");
    QTest::addColumn<QString>("deletedTickets");
    QTest::addColumn<QString>("deletedMessages");

    // Ticket 2 appears just as a deleted id, yet its March date sets lastUpdate; ticket 1 was
    // modified on 1 January.
    QTest::newRow("deleted ticket has the newest date")
        << "deleted_newest.json" << utc(2026, 3, 1, 12, 0, 0) << "1 open user=ann subject=Backup [11/2/r]" << "2" << "";
    QTest::newRow("internal-only and deleted messages")
        << "internal_message.json" << utc(2026, 1, 2, 0, 0, 0) << "3 open user=bo subject=Question [31/2/r]" << ""
        << "32,33";
    // Message 42, the explicit false, is the one unread; an absent or null flag counts as read.
    QTest::newRow("is_read absent, false, null, true")
        << "is_read.json" << utc(2026, 1, 3, 0, 0, 0) << "4 open user=cy subject=Flags [41/2/r 42/1/u 43/2/r 44/1/r]"
        << "" << "";
    QTest::newRow("position-1 subject moves to the front")
        << "subject_position1.json" << utc(2026, 1, 4, 0, 0, 0)
        << "5 open user=di subject=Restore fails [52/2/r 51/1/r 53/2/r]" << "" << "";
    QTest::newRow("position-1 rule not met")
        << "subject_position1_negative.json" << utc(2026, 1, 5, 0, 0, 0)
        << "6 open user=ed subject=First [61/2/r 62/2/r]; 7 open user=ed subject=Auto [71/1/r 72/2/r]; "
           "8 open user=ed subject= [82/2/r]"
        << "" << "81";
    QTest::newRow("only exactly \"closed\" closes")
        << "status_case.json" << 0u
        << "9 open user=fay subject= []; 10 closed user=fay subject= []; 11 open user=fay subject= []; "
           "12 open user=fay subject= []"
        << "" << "";
    QTest::newRow("user name without and with at signs")
        << "username.json" << 0u
        << "13 open user=support-desk subject= []; 14 open user=a subject= []; 15 open user= subject= []" << ""
        << "";
    QTest::newRow("empty data") << "empty_data.json" << 0u << "" << "" << "";
    // Tickets with unusable dates are still listed; their dates just don't advance lastUpdate.
    QTest::newRow("bad and out-of-range dates move nothing")
        << "bad_dates.json" << utc(2020, 1, 1, 0, 0, 0)
        << "16 open user=gu subject= []; 17 open user=gu subject= []; 18 open user=gu subject= []; "
           "20 open user=gu subject= []; 21 open user=gu subject= []; 22 open user=gu subject= []"
        << "19" << "";
    QTest::newRow("not JSON") << "not_json.txt" << 0u << "" << "" << "";
    QTest::newRow("no data array") << "no_data_array.json" << 0u << "" << "" << "";
    // An empty object becomes ticket 0, open and without texts; an empty message becomes 0/2/r, so
    // sender type 2 and read are the defaults.
    QTest::newRow("non-object elements read as empty objects")
        << "non_object_elements.json" << 0u << "0 open user= subject= []; 23 open user= subject= [0/2/r 231/2/r]" << ""
        << "";
}

void TestTicketReaders::tickets()
{
    QFETCH(QString, file);
    const SupportReplyReader::Tickets reply = SupportReplyReader::readTickets(fixture(file), always);
    // Holds for the unparsable rows too: bad input isn't reported as an error.
    QCOMPARE(reply.error, 0u);
    QTEST(reply.lastUpdate, "lastUpdate");
    QTEST(summary(reply.tickets), "tickets");
    QTEST(ids(reply.deletedTicketIds), "deletedTickets");
    QTEST(ids(reply.deletedMessageIds), "deletedMessages");
}

void TestTicketReaders::ticketDates()
{
    const SupportReplyReader::Tickets reply = SupportReplyReader::readTickets(fixture(QStringLiteral("deleted_newest.json")), always);
    // QCOMPARE leaves the function on failure, so first() below isn't reached with an empty list.
    QCOMPARE(reply.tickets.size(), 1);
    const TicketData& t = reply.tickets.first();
    QCOMPARE(t.getTypeId(), 2u);
    QCOMPARE(t.getCreated(), QDateTime(QDate(2025, 12, 31), QTime(9, 0), Qt::UTC).toLocalTime());
    QCOMPARE(t.getModified(), QDateTime(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC).toLocalTime());
    // QDateTime equality compares moments, so the checks above would also pass for a UTC value.
    // This one pins the local time spec.
    QCOMPARE(t.getCreated().timeSpec(), Qt::LocalTime);
    const TicketMessageData& m = t.getMessages().first();
    QCOMPARE(m.getText(), QStringLiteral("Backup stopped"));
    QCOMPARE(m.getTimestamp(), QDateTime(QDate(2025, 12, 31), QTime(9, 0), Qt::UTC).toLocalTime());
    QCOMPARE(m.getLocalId(), qint64(-1));
    QVERIFY(!m.isPending());
    QVERIFY(m.isCollapsed());

    // A ticket whose date does not parse keeps an invalid modified time.
    const SupportReplyReader::Tickets bad = SupportReplyReader::readTickets(fixture(QStringLiteral("bad_dates.json")), always);
    QVERIFY(!bad.tickets.at(1).getModified().isValid());
}

void TestTicketReaders::stopFlag_data()
{
    QTest::addColumn<int>("stopAtCall");
    QTest::addColumn<int>("calls");
    // One ticket with three messages: asked before the ticket, before each message and after
    // the last ticket, five times in all. A stop met in the messages leaves the walk, and the
    // next ticket check ends the reading.
    QTest::newRow("before the ticket") << 1 << 1;
    // Call 1 passes, call 2 is refused at message 1 and call 3 is the next ticket check: three
    // calls, with messages 2 and 3 not asked about.
    QTest::newRow("before message 1") << 2 << 3;
    QTest::newRow("before message 2") << 3 << 4;
    QTest::newRow("before message 3") << 4 << 5;
    QTest::newRow("after the last ticket") << 5 << 5;
    QTest::newRow("never stopped") << 0 << 5;
}

void TestTicketReaders::stopFlag()
{
    QFETCH(int, stopAtCall);
    const QByteArray json = fixture(QStringLiteral("subject_position1.json"));
    // The increment stands first in the condition, so calls are counted even in the row that
    // doesn't stop. With stopAtCall 3, calls 1 and 2 return true, and 3 and 4 return false.
    int calls = 0;
    // Like the unit's flag: once cleared, it stays cleared.
    const auto keepGoing = [&] { return ++calls < stopAtCall || stopAtCall == 0; };
    const SupportReplyReader::Tickets reply = SupportReplyReader::readTickets(json, keepGoing);
    QTEST(calls, "calls");
    // The row with 0 must end here: the types callback below would compare against qMin(0, 4) and
    // refuse at once.
    if (stopAtCall == 0) {
        QCOMPARE(reply.error, 0u);
        QCOMPARE(reply.tickets.size(), 1);
        return;
    }
    // Even when the refusal comes after the last ticket (call 5), everything read so far is
    // dropped, lastUpdate included.
    QCOMPARE(reply.error, IProcessingUnit::ERROR_UNIT_STOPPED);
    QCOMPARE(reply.lastUpdate, 0u);
    QVERIFY(reply.tickets.isEmpty());
    QVERIFY(reply.deletedTicketIds.isEmpty() && reply.deletedMessageIds.isEmpty());

    int typeCalls = 0;
    // The cap of 4 makes the rows for 4 and 5 both refuse the fourth question, so this reader has
    // to ask at least four times for this fixture.
    const SupportReplyReader::TicketTypes types = SupportReplyReader::readTicketTypes(
        fixture(QStringLiteral("types_three.json")), [&] { return ++typeCalls < qMin(stopAtCall, 4); });
    QCOMPARE(types.error, IProcessingUnit::ERROR_UNIT_STOPPED);
    QVERIFY(types.types.isEmpty());
}

void TestTicketReaders::ticketTypes_data()
{
    // The column holds the bytes rather than a file name, so the empty body needs no fixture.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("types");
    QTest::newRow("plain, deleted, internal-only") << fixture(QStringLiteral("types_three.json")) << "1:Backup";
    // 7 before 5 shows the types aren't sorted; the non-object element gives id 0 and an empty
    // name.
    QTest::newRow("order kept, non-object element read as empty")
        << fixture(QStringLiteral("types_order.json")) << "7:Restore 5:Account 0:";
    QTest::newRow("empty body") << QByteArray() << "";
    QTest::newRow("not JSON") << fixture(QStringLiteral("not_json.txt")) << "";
    QTest::newRow("data not an array") << fixture(QStringLiteral("no_data_array.json")) << "";
}

void TestTicketReaders::ticketTypes()
{
    QFETCH(QByteArray, json);
    const SupportReplyReader::TicketTypes reply = SupportReplyReader::readTicketTypes(json, always);
    QCOMPARE(reply.error, 0u);
    QStringList got;
    for (const TicketTypeData& t : reply.types)
        got << QStringLiteral("%1:%2").arg(t.getId()).arg(t.getName());
    QTEST(got.join(QLatin1Char(' ')), "types");
}

QTEST_GUILESS_MAIN(TestTicketReaders)
#include "tst_ticketreaders.moc"
