/*
 * Tests how DatabaseManager stores, reads and deletes tickets, messages and ticket types. Its
 * calls reply through signals, so the helpers pass a signal and a call to dbtest::answer and get
 * the signal's arguments back as a list of variants. A success flag comes first in the replies to
 * ticket calls, with the data, if there is any, after it. All slots share one manager:
 * notConnectedAnswersFalse has to run first, and it ends by making the connection the others need.
 * Slots that count or compare stored tickets begin with wipe to get an empty store.
 */
#include <QtTest>

#include "databasemodule/databasemanager.h"
#include "dbtestsupport.h"
#include "support/unsentticketmessage.h"

using dbtest::answer;

namespace {

const QString USER = QStringLiteral("tickets@b.c");

QDateTime at(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs);
}

// Builds a message in its stored form, with no local id and not pending. The time comes before the
// text here, unlike in the constructor, so that the text can be left out.
TicketMessageData msg(qint32 id, qint64 time, quint8 sender, bool read, const QString& text = QStringLiteral("text"))
{
    return TicketMessageData(id, text, at(time), sender, read);
}

// Type, user and creation time are fixed, so tests vary only what they check. The apostrophe in
// the user name also has to survive storage.
TicketData ticket(quint32 id, bool closed, qint64 modified, const TicketMessageDataList& messages,
                  const QString& subject = QStringLiteral("subject"))
{
    return TicketData(id, 4, closed, QStringLiteral("O'Brien"), subject, at(1000), at(modified), messages);
}

// Every stored field of the tickets read back, in the order read, to compare two stores.
QStringList dump(const TicketDataList& tickets)
{
    QStringList lines;
    for (const TicketData& t : tickets) {
        lines << QStringLiteral("ticket %1 type %2 closed %3 %4 / %5 %6 %7")
                     .arg(t.getTicketId())
                     .arg(t.getTypeId())
                     .arg(t.isClosed())
                     .arg(t.getUser(), t.getSubject())
                     .arg(t.getCreated().toSecsSinceEpoch())
                     .arg(t.getModified().toSecsSinceEpoch());
        QStringList messages;
        for (const TicketMessageData& m : t.getMessages()) {
            messages << QStringLiteral("  message %1 %2 at %3 from %4 read %5")
                            .arg(m.getMessageId())
                            .arg(m.getText())
                            .arg(m.getTimestamp().toSecsSinceEpoch())
                            .arg(m.getSenderType())
                            .arg(m.isRead());
        }
        // The messages of a ticket are sorted as text, so their read order does not affect the
        // comparison. The tickets keep theirs, so a difference in ticket order would show.
        messages.sort();
        lines << messages;
    }
    return lines;
}

} // namespace

class TstTicketStorage : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    dbtest::LogCapture m_log;
    DatabaseManager* m_db = nullptr;

    // value(0) gives an invalid variant for an empty list, which converts to false.
    bool insert(const TicketDataList& tickets)
    {
        return answer(m_db, &DatabaseManager::insertTicketsDataDone, [&] { m_db->insertTicketsData(tickets); })
            .value(0)
            .toBool();
    }
    // Returns the whole reply, flag first and ticket second, because some tests expect the flag to
    // be false.
    QList<QVariant> one(quint32 id)
    {
        return answer(m_db, &DatabaseManager::getTicketDataDone, [&] { m_db->getTicketData(id); });
    }
    // Drops the success flag, so a failed read looks the same as an empty store.
    TicketDataList all()
    {
        return answer(m_db, &DatabaseManager::getTicketsDataDone, [&] { m_db->getTicketsData(); })
            .value(1)
            .value<TicketDataList>();
    }
    QList<QVariant> unanswered()
    {
        return answer(m_db, &DatabaseManager::checkForUnansweredMessagesDone,
                      [&] { m_db->checkForUnansweredMessages(); });
    }
    // Drops the success flag as well: a result of 0 may also mean that the count failed.
    int unread()
    {
        return answer(m_db, &DatabaseManager::getNewMessagesCountDone, [&] { m_db->getNewMessagesCount(); })
            .value(1)
            .toInt();
    }
    TicketTypeDataList types()
    {
        return answer(m_db, &DatabaseManager::getTicketTypesDone, [&] { m_db->getTicketTypes(); })
            .value(1)
            .value<TicketTypeDataList>();
    }
    // Deletes every ticket that can be read back, and their messages go with them. Ticket types
    // are left alone, and the result of the deletion is not checked.
    void wipe()
    {
        QSet<quint32> ids;
        const TicketDataList tickets = all();
        for (const TicketData& t : tickets)
            ids.insert(t.getTicketId());
        answer(m_db, &DatabaseManager::deleteTicketsDataDone, [&] { m_db->deleteTicketsData(ids); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        dbtest::isolate(m_dir);
        m_log.install();
        registerSupportMetaTypes(); // as the support manager does in the program
        // Created last, once the directory, the log capture and the meta types are in place.
        m_db = new DatabaseManager;
    }

    void cleanupTestCase()
    {
        delete m_db;
    }

    // Before connect, each call must still reply, with false and empty data, so that a caller
    // waiting for the signal is not left hanging.
    void notConnectedAnswersFalse()
    {
        QList<QVariant> a;
        // Even an empty list gets false: having nothing to write does not count as success without
        // a connection.
        QCOMPARE(answer(m_db, &DatabaseManager::insertTicketTypesDone, [&] { m_db->insertTicketTypes({}); }),
                 QList<QVariant>{false});
        QCOMPARE(answer(m_db, &DatabaseManager::insertTicketsDataDone, [&] { m_db->insertTicketsData({}); }),
                 QList<QVariant>{false});
        QCOMPARE(answer(m_db, &DatabaseManager::markAsReadDone, [&] { m_db->markAsRead({1}); }),
                 QList<QVariant>{false});
        a = answer(m_db, &DatabaseManager::deleteTicketsDataDone, [&] { m_db->deleteTicketsData({1}); });
        QCOMPARE(a.value(0), QVariant(false));
        QVERIFY(a.value(1).value<QSet<quint32>>().isEmpty());
        a = answer(m_db, &DatabaseManager::deleteMessagesDone, [&] { m_db->deleteMessages({1}); });
        QCOMPARE(a.value(0), QVariant(false));
        QVERIFY(a.value(1).value<QSet<qint32>>().isEmpty());
        a = answer(m_db, &DatabaseManager::getTicketTypesDone, [&] { m_db->getTicketTypes(); });
        QCOMPARE(a.value(0), QVariant(false));
        QVERIFY(a.value(1).value<TicketTypeDataList>().isEmpty());
        a = answer(m_db, &DatabaseManager::getTicketsDataDone, [&] { m_db->getTicketsData(); });
        QCOMPARE(a.value(0), QVariant(false));
        QVERIFY(a.value(1).value<TicketDataList>().isEmpty());
        a = one(1);
        QCOMPARE(a.value(0), QVariant(false));
        // The ticket that comes with a failure is a default one, recognisable by id 0.
        QCOMPARE(a.value(1).value<TicketData>().getTicketId(), 0u);
        // The first value says whether the check could run, the second is its outcome.
        QCOMPARE(unanswered(), (QList<QVariant>{false, false}));
        a = answer(m_db, &DatabaseManager::getNewMessagesCountDone, [&] { m_db->getNewMessagesCount(); });
        QCOMPARE(a, (QList<QVariant>{false, 0}));
        QCOMPARE(answer(m_db, &DatabaseManager::clearTicketTypesDone, [&] { m_db->clearTicketTypes(); }),
                 QList<QVariant>{false});

        // The slots below all rely on this connection.
        QVERIFY(answer(m_db, &DatabaseManager::connected, [&] { m_db->connect(USER); }).value(0).toBool());
    }

    void upsertKeepsFirstSubjectTakesNewState()
    {
        wipe();
        QVERIFY(insert({ticket(1, false, 2000, {msg(10, 100, 2, true)}, QStringLiteral("first"))}));
        // Same ticket id and same message id again. The closed flag and modification time are
        // taken over, the first subject stays, and the message is not stored twice.
        QVERIFY(insert({ticket(1, true, 3000, {msg(10, 100, 2, true)}, QStringLiteral("second"))}));
        const QList<QVariant> a = one(1);
        QCOMPARE(a.value(0), QVariant(true));
        const TicketData t = a.value(1).value<TicketData>();
        QCOMPARE(t.getTicketId(), 1u);
        QCOMPARE(t.getSubject(), QStringLiteral("first"));
        QCOMPARE(t.getUser(), QStringLiteral("O'Brien"));
        QVERIFY(t.isClosed());
        QCOMPARE(t.getModified(), at(3000));
        QCOMPARE(t.getCreated(), at(1000));
        QCOMPARE(t.getMessages().size(), 1);
    }

    // A list written in one go leaves the rows that writing its tickets one call at a time
    // leaves, upserts within the list included.
    void listInOneGoMatchesTicketByTicket()
    {
        TicketDataList tickets;
        // Writes 40 tickets with 6 messages each. Message ids are ten times the ticket id plus m,
        // so ticket 305 owns 3050 to 3055. Senders alternate between 1 and 2, and the messages
        // with m 0 and 3 are read.
        for (quint32 id = 300; id < 340; ++id) {
            TicketMessageDataList messages;
            for (int m = 0; m < 6; ++m)
                messages << msg(qint32(id * 10 + m), 100 + m, quint8(1 + m % 2), m % 3 == 0, QStringLiteral("t%1").arg(m));
            tickets << ticket(id, id % 2 == 0, 2000 + id, messages, QStringLiteral("subject %1").arg(id));
        }
        // The same ticket again later in the list: new state and text, one more message.
        tickets << ticket(305, true, 9000, {msg(3051, 101, 1, true, QStringLiteral("edited")), msg(3059, 200, 2, false)},
                          QStringLiteral("ignored subject"));

        wipe();
        QVERIFY(insert(tickets));
        const QStringList inOneGo = dump(all());
        wipe();
        // Each ticket goes in a call of its own, in list order, so the repeated 305 again meets
        // its stored row.
        for (const TicketData& t : qAsConst(tickets))
            QVERIFY(insert({t}));
        const QStringList oneByOne = dump(all());
        // 40 ticket lines, 240 message lines from the loop and one for 3059 make 281. The repeated
        // ticket and message add no lines.
        QCOMPARE(inOneGo.size(), 40 + 40 * 6 + 1);
        QCOMPARE(inOneGo, oneByOne);
        // The rewrite takes the new text and read flag but keeps sender 2 from the first write,
        // although the second one passed sender 1.
        QVERIFY(inOneGo.contains(QStringLiteral("  message 3051 edited at 101 from 2 read 1")));
        // 305 is odd and so was first written as open. The later entry closes it and sets the time
        // to 9000, while the subject stays.
        QVERIFY(inOneGo.contains(QStringLiteral("ticket 305 type 4 closed 1 O'Brien / subject 305 1000 9000")));
    }

    void messageDownloadedAgainBecomesUnread()
    {
        wipe();
        QVERIFY(insert({ticket(2, false, 2000, {msg(20, 100, 1, false, QStringLiteral("Grüße; DROP TABLE tickets;"))})}));
        QCOMPARE(answer(m_db, &DatabaseManager::markAsReadDone, [&] { m_db->markAsRead({20}); }),
                 QList<QVariant>{true});
        QCOMPARE(unread(), 0);
        // Same message id with the read flag false: the stored flag goes back to unread and the
        // text is replaced.
        QVERIFY(insert({ticket(2, false, 2000, {msg(20, 100, 1, false, QStringLiteral("edited"))})}));
        QCOMPARE(unread(), 1);
        const TicketMessageData m = one(2).value(1).value<TicketData>().getMessages().value(0);
        QCOMPARE(m.getMessageId(), 20);
        QCOMPARE(m.getText(), QStringLiteral("edited"));
        QCOMPARE(m.getTimestamp(), at(100));
        QCOMPARE(m.getSenderType(), quint8(1));
        QVERIFY(!m.isRead());
        // An unread message from sender 1 comes back expanded.
        QVERIFY(!m.isCollapsed());
    }

    void typesRenamedInPlaceAndReplacedAsAWhole()
    {
        QCOMPARE(answer(m_db, &DatabaseManager::insertTicketTypesDone,
                        [&] { m_db->insertTicketTypes({{1, "Billing"}, {2, "Backup"}}); }),
                 QList<QVariant>{true});
        // Only type 2 is sent. It is renamed in place, and type 1 must stay although it is not in
        // this list.
        QCOMPARE(answer(m_db, &DatabaseManager::insertTicketTypesDone,
                        [&] { m_db->insertTicketTypes({{2, "Backups"}}); }),
                 QList<QVariant>{true});
        QCOMPARE(types(), (TicketTypeDataList{{1, "Billing"}, {2, "Backups"}}));

        // Queued back to back, the clear runs before the insert.
        m_db->clearTicketTypes();
        // The reply to the clear is not awaited. Types 1 and 2 would still be listed below if the
        // clear did not run, and 7 would be missing if it ran after the insert.
        QCOMPARE(answer(m_db, &DatabaseManager::insertTicketTypesDone,
                        [&] { m_db->insertTicketTypes({{7, "Restore"}}); }),
                 QList<QVariant>{true});
        QCOMPARE(types(), (TicketTypeDataList{{7, "Restore"}}));
    }

    // Order follows the modification time: 32 at 9000, 33 at 7000, 31 at 5000. This matches
    // neither the ids nor the order of insertion.
    void readsNewestFirstWithMessages()
    {
        wipe();
        QVERIFY(insert({ticket(31, true, 5000, {msg(311, 1, 2, true)}), ticket(32, false, 9000, {msg(321, 1, 1, true), msg(322, 2, 2, true)}),
                        ticket(33, false, 7000, {})}));
        const TicketDataList list = all();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].getTicketId(), 32u);
        QCOMPARE(list[1].getTicketId(), 33u);
        QCOMPARE(list[2].getTicketId(), 31u);
        QCOMPARE(list[0].getMessages().size(), 2);
        // A ticket without messages must still be listed, which a plain inner join with the
        // messages would not do.
        QCOMPARE(list[1].getMessages().size(), 0);
        QCOMPARE(list[2].getMessages().value(0).getMessageId(), 311);
    }

    void unknownTicketIsFalseAndNotLogged()
    {
        // Earlier slots may have logged something, so the capture is emptied before the call under
        // test.
        m_log.clear();
        const QList<QVariant> a = one(424242);
        QCOMPARE(a.value(0), QVariant(false));
        QCOMPARE(a.value(1).value<TicketData>().getTicketId(), 0u);
        QVERIFY(m_log.messages().isEmpty());
    }

    void unreadCountIncludesClosedTickets()
    {
        wipe();
        QVERIFY(insert({ticket(41, true, 1, {msg(411, 1, 1, false), msg(412, 2, 1, false)}),
                        ticket(42, false, 1, {msg(421, 1, 1, false), msg(422, 2, 2, true)})}));
        // Two unread messages in the closed ticket 41 and one in the open 42 give 3. Message 422
        // is read and does not count.
        QCOMPARE(unread(), 3);
    }

    // The answer is true when the latest message of an open ticket comes from sender 2. Closed
    // tickets and tickets without messages do not count.
    void unansweredMessages_data()
    {
        QTest::addColumn<TicketDataList>("tickets");
        QTest::addColumn<bool>("result");
        QTest::newRow("only closed") << TicketDataList{ticket(51, true, 1, {msg(511, 5, 2, true)})} << false;
        // Ids and times run in opposite directions here. Message 522 has the higher id, but 521 is
        // later, at 9 against 5, and comes from sender 1. Going by id would wrongly give true.
        QTest::newRow("open, support answered last")
            << TicketDataList{ticket(52, false, 1, {msg(521, 9, 1, true), msg(522, 5, 2, true)})} << false;
        QTest::newRow("open, user wrote last")
            << TicketDataList{ticket(53, false, 1, {msg(531, 5, 1, true), msg(532, 9, 2, true)})} << true;
        QTest::newRow("open, no messages") << TicketDataList{ticket(54, false, 1, {})} << false;
    }

    void unansweredMessages()
    {
        QFETCH(TicketDataList, tickets);
        QFETCH(bool, result);
        wipe();
        QVERIFY(insert(tickets));
        QCOMPARE(unanswered(), (QList<QVariant>{true, result}));
    }

    void deletes()
    {
        wipe();
        QVERIFY(insert({ticket(61, false, 1, {msg(611, 1, 1, false), msg(612, 2, 1, false)}),
                        ticket(62, false, 1, {msg(621, 1, 1, false)})}));
        QList<QVariant> a = answer(m_db, &DatabaseManager::deleteTicketsDataDone,
                                   [&] { m_db->deleteTicketsData({61, 999}); });
        QCOMPARE(a.value(0), QVariant(true));
        // The reply repeats the ids that were asked for: 999 is in it although no such ticket was
        // stored.
        QCOMPARE(a.value(1).value<QSet<quint32>>(), (QSet<quint32>{61, 999}));
        QCOMPARE(unread(), 1); // the messages of 61 went with it
        QCOMPARE(one(61).value(0), QVariant(false));

        a = answer(m_db, &DatabaseManager::deleteMessagesDone, [&] { m_db->deleteMessages({621, -5}); });
        QCOMPARE(a.value(0), QVariant(true));
        // As with tickets, an id that matches no message is still returned and does not make the
        // call fail.
        QCOMPARE(a.value(1).value<QSet<qint32>>(), (QSet<qint32>{621, -5}));
        QCOMPARE(unread(), 0);
    }

    // Five calls are issued without waiting in between, and each has to see what the ones before
    // it did.
    void queuedCallsSeePrecedingOnes()
    {
        wipe();
        QVERIFY(insert({ticket(71, false, 1, {msg(711, 1, 1, false)}), ticket(72, false, 1, {msg(721, 1, 1, false)})}));

        QList<QList<QVariant>> counts;
        QList<QList<QVariant>> checks;
        // Declared after the lists, so it is destroyed first. That disconnects the lambdas before
        // the lists they write to are gone.
        QObject context;
        // A queued connection runs the lambda in the thread of context, which is the test's own,
        // so the lists are not written from another thread.
        connect(m_db, &DatabaseManager::getNewMessagesCountDone, &context,
                [&](bool ok, int n) { counts.append({ok, n}); }, Qt::QueuedConnection);
        connect(m_db, &DatabaseManager::checkForUnansweredMessagesDone, &context,
                [&](bool ok, bool r) { checks.append({ok, r}); }, Qt::QueuedConnection);

        m_db->deleteTicketsData({71});
        m_db->deleteMessages({721});
        // By now 71 is gone and 72 has lost its only message. The two unread messages of 73 give a
        // count of 2, and the later one, from sender 2, makes the check true.
        m_db->insertTicketsData({ticket(73, false, 2, {msg(731, 1, 1, false), msg(732, 2, 2, false)})});
        m_db->getNewMessagesCount();
        m_db->checkForUnansweredMessages();
        // The check was issued last, so its reply is the one to wait for. The macro keeps the
        // event loop running meanwhile, without which the queued lambdas would not be called.
        QTRY_COMPARE_WITH_TIMEOUT(checks.size(), 1, 60000);
        QCOMPARE(counts, (QList<QList<QVariant>>{{true, 2}}));
        QCOMPARE(checks, (QList<QList<QVariant>>{{true, true}}));
    }
};

QTEST_GUILESS_MAIN(TstTicketStorage)
#include "tst_ticketstorage.moc"
