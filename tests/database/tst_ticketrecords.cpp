/*
 * Checks the ticket value classes in memory, with no database involved. Each slot builds its own
 * objects and depends on no other slot. Between them they cover copying, default values, the
 * status worked out from the messages, the message constructors and the trip through QVariant.
 */
#include <QtTest>

#include "databasemodule/ticketdata.h"
#include "databasemodule/tickettypedata.h"

class TstTicketRecords : public QObject
{
    Q_OBJECT
private slots:
    // Copies must act as independent values: changes to the fields or the message list of a copy
    // may not reach the original.
    void copyThenWriteLeavesOriginal()
    {
        const TicketMessageData m1(1, QStringLiteral("hello"), QDateTime::fromSecsSinceEpoch(10), 1, true);
        TicketData original(7, 2, false, QStringLiteral("me"), QStringLiteral("subject"),
                            QDateTime::fromSecsSinceEpoch(1), QDateTime::fromSecsSinceEpoch(2), {m1});
        TicketData copy = original;
        copy.setSubject(QStringLiteral("changed"));
        copy.setClosed(true);
        copy.appendMessage(TicketMessageData(QStringLiteral("reply")));
        QCOMPARE(original.getSubject(), QStringLiteral("subject"));
        QVERIFY(!original.isClosed());
        QCOMPARE(original.getMessages().size(), 1);
        QCOMPARE(copy.getMessages().size(), 2);

        TicketData other = original;
        // m1 has message id 1 and local id -1, the pair passed here. The result is the number of
        // messages removed, so the same call gives 0 once the message is gone.
        QCOMPARE(other.removeMessage(1, -1), 1);
        QCOMPARE(other.getMessages().size(), 0);
        QCOMPARE(original.getMessages().size(), 1);
        QCOMPARE(other.removeMessage(1, -1), 0);
    }

    void defaultTicket()
    {
        const TicketData t;
        QCOMPARE(t.getTicketId(), 0u);
        QCOMPARE(t.getTypeId(), 0u);
        QVERIFY(!t.isClosed());
        QVERIFY(t.getUser().isEmpty());
        QVERIFY(t.getCreated().isNull());
        QVERIFY(t.getMessages().isEmpty());
        // A ticket without messages has nothing unread, so an open one gets the open status.
        QCOMPARE(t.getStatus(), int(TicketData::Open));
    }

    // An unread message outranks the closed flag: both unread rows expect 1. The flag only decides
    // between 0 and 2 when everything is read.
    void status_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("allRead");
        QTest::addColumn<int>("status");
        QTest::newRow("closed, read") << true << true << 0;
        QTest::newRow("closed, unread") << true << false << 1;
        QTest::newRow("open, read") << false << true << 2;
        QTest::newRow("open, unread") << false << false << 1;
    }

    void status()
    {
        QFETCH(bool, closed);
        QFETCH(bool, allRead);
        QFETCH(int, status);
        // The first message is always read, so the second alone decides. With allRead false, one
        // unread message among two is enough for status 1.
        const TicketMessageDataList messages = {
            TicketMessageData(1, QStringLiteral("a"), QDateTime::fromSecsSinceEpoch(1), 1, true),
            TicketMessageData(2, QStringLiteral("b"), QDateTime::fromSecsSinceEpoch(2), 2, allRead)};
        const TicketData t(1, 1, closed, {}, {}, {}, {}, messages);
        QCOMPARE(t.getStatus(), status);
    }

    void messageConstructors()
    {
        const TicketMessageData none;
        // -1 stands for an absent id, both here and for the local id.
        QCOMPARE(none.getMessageId(), -1);
        QCOMPARE(none.getLocalId(), qint64(-1));
        QVERIFY(none.getText().isEmpty());
        QVERIFY(none.getTimestamp().isNull());
        QCOMPARE(none.getSenderType(), quint8(2));
        QVERIFY(!none.isPending());
        QVERIFY(none.isCollapsed());
        QVERIFY(!none.isRead());

        const QDateTime when = QDateTime::fromSecsSinceEpoch(1000);
        // Sets pending to true and read to false. This unread message is not collapsed, whereas
        // the default one above is unread and still collapsed.
        const TicketMessageData full(5, 123, QStringLiteral("t"), when, 1, true, false);
        QCOMPARE(full.getMessageId(), 5);
        QCOMPARE(full.getLocalId(), qint64(123));
        QCOMPARE(full.getTimestamp(), when);
        QCOMPARE(full.getSenderType(), quint8(1));
        QVERIFY(full.isPending());
        QVERIFY(!full.isCollapsed());
        QVERIFY(!full.isRead());

        // This form takes neither a local id nor a pending flag, so they stay at -1 and false.
        const TicketMessageData stored(6, QStringLiteral("t"), when, 2, true);
        QCOMPARE(stored.getLocalId(), qint64(-1));
        QVERIFY(!stored.isPending());
        QVERIFY(stored.isCollapsed());
        QVERIFY(stored.isRead());

        // The local id of a reply comes from the clock in milliseconds. Its exact value cannot be
        // known, so it is checked against readings taken just before and after.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const TicketMessageData reply(QStringLiteral("my reply"));
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(reply.getMessageId(), -1);
        QVERIFY(reply.getLocalId() >= before && reply.getLocalId() <= after);
        QCOMPARE(reply.getText(), QStringLiteral("my reply"));
        QVERIFY(reply.getTimestamp().isValid());
        QCOMPARE(reply.getSenderType(), quint8(2));
        QVERIFY(reply.isPending());
        QVERIFY(reply.isCollapsed());
        QVERIFY(reply.isRead());
    }

    void travelsThroughVariants()
    {
        registerTicketMetaTypes();
        // The second call checks that registering again does no harm.
        registerTicketMetaTypes();
        const TicketData t(3, 1, true, {}, QStringLiteral("s"), {}, {}, {});
        const QVariant v = QVariant::fromValue(TicketDataList{t});
        // value(0) yields a default ticket if the list is empty, so a failed conversion shows up
        // as a wrong subject and not as a crash.
        QCOMPARE(v.value<TicketDataList>().value(0).getSubject(), QStringLiteral("s"));
        // Queued signals look up their argument types by name, which works only for registered
        // types.
        QVERIFY(QMetaType::type("TicketData") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("TicketTypeDataList") != QMetaType::UnknownType);
    }
};

QTEST_GUILESS_MAIN(TstTicketRecords)
#include "tst_ticketrecords.moc"
