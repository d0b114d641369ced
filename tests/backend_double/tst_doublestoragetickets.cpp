#include "orvdoublestoragetickets.h"

#include <QtTest>

// The storage addresses the double hands out: an upload address lives as long as its job, a
// download address as long as a presigned one, and then leads nowhere and is let go.
class TestDoubleStorageTickets : public QObject
{
    Q_OBJECT

    static OrvStorageTicket put(const QString& job, quint32 part)
    {
        OrvStorageTicket t;
        t.isPut = true;
        t.jobId = job;
        t.part = part;
        return t;
    }
    static OrvStorageTicket get(const QString& blob)
    {
        OrvStorageTicket t;
        t.blobId = blob;
        return t;
    }
    static constexpr qint64 kLife = OrvDoubleStorageTickets::DOWNLOAD_LIFETIME_MS;

private slots:
    void uploadsGoWithTheirJob()
    {
        OrvDoubleStorageTickets tickets;
        tickets.add("a1", put("job-a", 1), 0);
        tickets.add("a2", put("job-a", 2), 0);
        tickets.add("b1", put("job-b", 1), 0);
        OrvStorageTicket found;
        // However old: an upload address is its job's.
        QVERIFY(tickets.find("a2", found, 10 * kLife));
        QCOMPARE(found.jobId, QStringLiteral("job-a"));
        QCOMPARE(found.part, 2u);
        tickets.dropJob("job-a");
        QVERIFY(!tickets.find("a1", found, 0));
        QVERIFY(!tickets.find("a2", found, 0));
        QVERIFY(tickets.find("b1", found, 0));
        // Some of a job's addresses dropped: the others still go with the job.
        tickets.add("b2", put("job-b", 2), 0);
        tickets.drop({"b1", "never-issued"});
        QVERIFY(!tickets.find("b1", found, 0));
        QVERIFY(tickets.find("b2", found, 0));
        tickets.dropJob("job-b");
        QVERIFY(!tickets.find("b2", found, 0));
        QCOMPARE(tickets.size(), 0);
    }

    // The addresses of one call, of several jobs and a download among them, handed out at once:
    // each found as if added alone, each upload address still going with its own job.
    void handedOutTogether()
    {
        OrvDoubleStorageTickets tickets;
        tickets.add("old", get("blob"), 0);
        std::vector<std::pair<QString, OrvStorageTicket>> issued{
            {"a1", put("job-a", 1)}, {"a2", put("job-a", 2)}, {"d", get("blob2")}, {"b1", put("job-b", 1)}, {"a3", put("job-a", 3)}};
        tickets.add(issued, kLife); // the download handed out before has expired
        QCOMPARE(tickets.size(), 5);
        OrvStorageTicket found;
        QVERIFY(!tickets.find("old", found, kLife));
        for (const auto& id : {"a1", "a2", "a3"}) {
            QVERIFY(tickets.find(id, found, kLife));
            QCOMPARE(found.jobId, QStringLiteral("job-a"));
        }
        QVERIFY(tickets.find("a3", found, kLife));
        QCOMPARE(found.part, 3u);
        QVERIFY(tickets.find("d", found, kLife));
        QCOMPARE(found.blobId, QStringLiteral("blob2"));
        tickets.dropJob("job-a");
        QVERIFY(!tickets.find("a1", found, kLife));
        QVERIFY(!tickets.find("a3", found, kLife));
        QVERIFY(tickets.find("b1", found, kLife));
        tickets.dropJob("job-b");
        QCOMPARE(tickets.size(), 1);
        QVERIFY(!tickets.find("d", found, 2 * kLife));
    }

    void downloadsExpire_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("found");
        QTest::newRow("new") << qint64(0) << true;
        QTest::newRow("a moment before its end") << kLife - 1 << true;
        QTest::newRow("at its end") << kLife << false;
        QTest::newRow("long after") << 5 * kLife << false;
    }
    void downloadsExpire()
    {
        QFETCH(qint64, age);
        QFETCH(bool, found);
        OrvDoubleStorageTickets tickets;
        const qint64 issued = 1000;
        tickets.add("d", get("blob"), issued);
        OrvStorageTicket out;
        QCOMPARE(tickets.find("d", out, issued + age), found);
        if (found)
            QCOMPARE(out.blobId, QStringLiteral("blob"));
    }

    // The expired ones are let go as new ones are handed out: a restore after restore does not
    // make the store grow, and upload addresses stay.
    void expiredDownloadsAreDropped()
    {
        OrvDoubleStorageTickets tickets;
        tickets.add("up", put("job", 1), 0);
        for (int i = 0; i < 100; ++i)
            tickets.add(QStringLiteral("old-%1").arg(i), get("blob"), i);
        QCOMPARE(tickets.size(), 101);
        // Half of them have expired by the time the next one is handed out.
        tickets.add("new", get("blob"), kLife + 49);
        QCOMPARE(tickets.size(), 1 + 50 + 1);
        OrvStorageTicket out;
        QVERIFY(!tickets.find("old-49", out, kLife + 49));
        QVERIFY(tickets.find("old-50", out, kLife + 49));
        QVERIFY(tickets.find("up", out, kLife + 49));
        tickets.add("newer", get("blob"), 3 * kLife);
        QCOMPARE(tickets.size(), 2); // the upload address and the newest
        QVERIFY(tickets.find("newer", out, 3 * kLife));
    }
};

QTEST_APPLESS_MAIN(TestDoubleStorageTickets)
#include "tst_doublestoragetickets.moc"
