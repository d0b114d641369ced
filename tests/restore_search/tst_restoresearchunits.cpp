// The search unit against the real IPC client and a scripted service end.

#include <QtTest>

#include "processingunits/restoresearch.h"
#include "searchrig.h"

using namespace search_test;

namespace {

// One scripted answer: the error code and the body sent with it.
struct Reply
{
    quint32 error;
    QByteArray json;
};

// Codes the tests expect from the search's own side and not from a reply. The first stands for a
// reply with error 0 whose body gives no way to go on, the second for a search stopped before it
// ran.
constexpr quint32 kBadPage = ListingPager::BAD_PAGE_ERROR;
constexpr quint32 kStopped = IProcessingUnit::ERROR_UNIT_STOPPED;

// Pages as "error last count", joined with "|".
struct Pages
{
    // Holds one text and one set of items for each page received, at the same index in both lists.
    QStringList seen;
    QList<RestoreSearchPage> items;
    QString text() const { return seen.join(QLatin1Char('|')); }
};

// A search with every name, size and date limit set to a different value, so that swapped
// arguments would show in requestFields(). The caller passes the unit to run() and does not delete
// it.
RestoreSearch* nameSearch(Rig& rig)
{
    return new RestoreSearch(QStringLiteral("dev"), QStringLiteral("report"), 5, 500, 1600000000, 1700000000,
                             rig.ipc.get());
}

} // namespace

Q_DECLARE_METATYPE(QList<Reply>)

class TestRestoreSearchUnits : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_rig = std::make_unique<Rig>();
        QVERIFY(m_rig->start());
    }
    // The pool is stopped while the rig's link still exists, because the units in it work on that
    // link.
    void cleanup()
    {
        m_rig->pool.stopAll();
        m_rig.reset();
    }

    void paging_data();
    void paging();
    void requestFields_data();
    void requestFields();
    void repliesOfOtherSearchesIgnored();
    void rowsReadByPosition();
    void stops_data();
    void stops();
    void idsOfSearchesStartedTogetherDiffer();

private:
    // Connects before the unit is handed to the pool, or the first page could be missed. The
    // queued connection brings each page to the test's thread, so pages needs no lock but has to
    // outlive the unit. The returned pointer turns null once the unit is deleted, which the tests
    // take as the sign that it has ended.
    QPointer<IProcessingUnit> run(RestoreSearch* unit, Pages& pages)
    {
        connect(unit, &RestoreSearch::pageProcessed, this, [&pages](uint error, bool last, RestoreSearchPage items) {
            pages.seen << QStringLiteral("%1 %2 %3").arg(error).arg(int(last)).arg(items.size());
            pages.items << items;
        }, Qt::QueuedConnection);
        return m_rig->pool.addUnit(unit);
    }
    int requestCount() const { return m_rig->requests(T::SearchInBackupAndDrive).size(); }

    std::unique_ptr<Rig> m_rig;
};

// "0 0 100" is error 0, not the last page, 100 rows. The tokens are those the requests must carry:
// an empty one first, then the one from the reply before. Whatever goes wrong, the search has to
// end with one page that is marked last and has no rows.
void TestRestoreSearchUnits::paging_data()
{
    QTest::addColumn<QList<Reply>>("replies");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QStringList>("tokens");
    const QString folder = QStringLiteral(":home:/Docs");
    QTest::newRow("100, 100 and 7 rows")
        << QList<Reply>{{0, page(hits(folder, 100), false, QStringLiteral("t1"))},
                        {0, page(hits(folder, 100, 100), false, QStringLiteral("t2"))},
                        {0, page(hits(folder, 7, 200), true)}}
        << QStringLiteral("0 0 100|0 0 100|0 1 7") << QStringList{QString(), QStringLiteral("t1"), QStringLiteral("t2")};
    QTest::newRow("nothing found") << QList<Reply>{{0, page(QJsonArray(), true)}} << QStringLiteral("0 1 0")
                                   << QStringList{QString()};
    QTest::newRow("error on page 2")
        << QList<Reply>{{0, page(hits(folder, 100), false, QStringLiteral("t1"))}, {0x7000006, QByteArray()}}
        << QStringLiteral("0 0 100|%1 1 0").arg(0x7000006) << QStringList{QString(), QStringLiteral("t1")};
    // Asking again would start over from page one, for ever.
    QTest::newRow("not an object") << QList<Reply>{{0, QByteArray("[1,2]")}} << QStringLiteral("%1 1 0").arg(kBadPage)
                                   << QStringList{QString()};
    // The page says more will follow but gives no token to ask with. Its three rows are readable,
    // yet they are not passed on.
    QTest::newRow("not the last, no token") << QList<Reply>{{0, page(hits(folder, 3), false)}}
                                            << QStringLiteral("%1 1 0").arg(kBadPage) << QStringList{QString()};
    // A repeated token would fetch the same page again without end. The first page has gone out
    // already; the second is reported as an error without its row.
    QTest::newRow("the same token again")
        << QList<Reply>{{0, page(hits(folder, 1), false, QStringLiteral("t1"))},
                        {0, page(hits(folder, 1, 1), false, QStringLiteral("t1"))}}
        << QStringLiteral("0 0 1|%1 1 0").arg(kBadPage) << QStringList{QString(), QStringLiteral("t1")};
}

void TestRestoreSearchUnits::paging()
{
    QFETCH(QList<Reply>, replies);
    QFETCH(QString, pages);
    QFETCH(QStringList, tokens);
    Pages seen;
    const QPointer<IProcessingUnit> unit = run(nameSearch(*m_rig), seen);
    qint64 id = 0;
    for (int i = 0; i < replies.size(); ++i) {
        QVERIFY2(m_rig->waitRequests(T::SearchInBackupAndDrive, i + 1), qPrintable(QStringLiteral("request %1").arg(i)));
        const SearchRequest r = searchRequest(*m_rig, i);
        if (i == 0)
            id = r.id;
        // All pages of one search carry the id of its first request.
        QCOMPARE(r.id, id);
        QCOMPARE(r.token(), tokens.at(i));
        replySearch(*m_rig, replies.at(i).error, replies.at(i).json, r.id);
    }
    // The unit is gone before the pages are compared, but its queued signals may still be on their
    // way, so the text needs a wait of its own. The request count is final by then, as nothing is
    // left to ask for more.
    QTRY_VERIFY_WITH_TIMEOUT(unit.isNull(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(seen.text(), pages, kWait);
    QCOMPARE(requestCount(), replies.size());
    QVERIFY(id > 0);
}

void TestRestoreSearchUnits::requestFields_data()
{
    QTest::addColumn<bool>("byExtension");
    QTest::newRow("name, size and date") << false;
    QTest::newRow("extensions") << true;
}

// Both constructors must send the same ten keys, with an empty value or zero where a limit is not
// used. A search by extension therefore has an empty name and zero sizes and dates.
void TestRestoreSearchUnits::requestFields()
{
    QFETCH(bool, byExtension);
    const QStringList exts{QStringLiteral("jpg"), QStringLiteral("png")};
    RestoreSearch* unit = byExtension ? new RestoreSearch(QStringLiteral("dev"), exts, QStringList(), m_rig->ipc.get())
                                      : nameSearch(*m_rig);
    Pages seen;
    run(unit, seen);
    QVERIFY(m_rig->waitRequests(T::SearchInBackupAndDrive, 1));
    const SearchRequest r = searchRequest(*m_rig, 0);
    QCOMPARE(r.data.size(), 10);
    // Presence is checked apart from the values, because value() gives a default for a missing key
    // and would hide its absence behind a zero or an empty text.
    for (quint16 key = 0; key < 10; ++key)
        QVERIFY2(r.data.contains(key), qPrintable(QString::number(key)));
    QCOMPARE(r.data.value(SearchFileDataKey::DeviceId).toString(), QStringLiteral("dev"));
    QCOMPARE(r.data.value(SearchFileDataKey::PageSize).toInt(), 100);
    QCOMPARE(r.data.value(SearchFileDataKey::BaseItemName).toString(), byExtension ? QString() : QStringLiteral("report"));
    QCOMPARE(r.data.value(SearchFileDataKey::FileMinSize).toULongLong(), byExtension ? 0u : 5u);
    QCOMPARE(r.data.value(SearchFileDataKey::FileMaxSize).toULongLong(), byExtension ? 0u : 500u);
    QCOMPARE(r.data.value(SearchFileDataKey::ItemDateFrom).toUInt(), byExtension ? 0u : 1600000000u);
    QCOMPARE(r.data.value(SearchFileDataKey::ItemDateTo).toUInt(), byExtension ? 0u : 1700000000u);
    QCOMPARE(r.data.value(SearchFileDataKey::FileExtensions).toStringList(), byExtension ? exts : QStringList());
    QCOMPARE(r.data.value(SearchFileDataKey::FileTypes).toStringList(), QStringList());
    QCOMPARE(r.token(), QString());
    replySearch(*m_rig, 0, page(QJsonArray(), true), r.id);
    QTRY_COMPARE_WITH_TIMEOUT(seen.text(), QStringLiteral("0 1 0"), kWait);
}

// Replies for other ids reach this unit too. Neither a complete page for id + 1 nor an error for
// id - 1 may end it. The differing row counts, 5 and 2, show whose page was taken.
void TestRestoreSearchUnits::repliesOfOtherSearchesIgnored()
{
    Pages seen;
    const QPointer<IProcessingUnit> unit = run(nameSearch(*m_rig), seen);
    QVERIFY(m_rig->waitRequests(T::SearchInBackupAndDrive, 1));
    const qint64 id = searchRequest(*m_rig, 0).id;
    // Replies arrive in the order sent: the foreign ones are read first.
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:"), 5), true), id + 1);
    replySearch(*m_rig, 0x7000006, QByteArray(), id - 1);
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:"), 2), true), id);
    QTRY_VERIFY_WITH_TIMEOUT(unit.isNull(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(seen.text(), QStringLiteral("0 1 2"), kWait);
}

// Eight entries go in and two items come out. Dropped are the row with eight columns, the one with
// a text in place of the boolean, the names ".." and "x/y", and the entry that is no array. Bad
// rows do not spoil the page, which still arrives with its good ones.
void TestRestoreSearchUnits::rowsReadByPosition()
{
    Pages seen;
    run(nameSearch(*m_rig), seen);
    QVERIFY(m_rig->waitRequests(T::SearchInBackupAndDrive, 1));
    const QString docs = QStringLiteral(":home:/Docs");
    QJsonArray eight = hit(docs, QStringLiteral("eight.txt"));
    eight.removeLast();
    QJsonArray stringBool = hit(docs, QStringLiteral("string.txt"));
    stringBool[2] = QStringLiteral("true");
    QJsonArray later{QStringLiteral("a.txt"), 1660000000, true, 7, QStringLiteral("cd"), true, 1610000000, 1620000000, docs};
    const QJsonArray rows{hit(docs, QStringLiteral("a.txt"), 5), eight, stringBool, hit(docs, QStringLiteral("..")),
                          hit(docs, QStringLiteral("x/y")), QStringLiteral("not a row"), later,
                          hit(docs + QLatin1Char('/'), QStringLiteral("Sub"), 0, false)};
    replySearch(*m_rig, 0, page(rows, true), searchRequest(*m_rig, 0).id);
    QTRY_COMPARE_WITH_TIMEOUT(seen.items.size(), 1, kWait);
    const RestoreSearchPage items = seen.items.at(0);
    // Keys are ordered by character code, so "Sub" comes before "a.txt". The folder was sent with
    // a trailing slash, and the key still has a single one.
    QCOMPARE(items.keys(), (QStringList{QStringLiteral(":home:/Docs/Sub"), QStringLiteral(":home:/Docs/a.txt")}));
    const RestoreItemData* a = items.value(QStringLiteral(":home:/Docs/a.txt")).get();
    // Of two rows with one key the later one counts.
    QCOMPARE(a->getName(), QStringLiteral("a.txt"));
    QVERIFY(!a->isFolder());
    QCOMPARE(a->getSize(), 7u);
    QCOMPARE(a->getDate(), 1660000000u);
    QCOMPARE(a->getShownDate(), 1660000000u);
    QCOMPARE(a->getSha256(), QStringLiteral("cd"));
    QVERIFY(a->hasSeveralVersions());
    QCOMPARE(a->getCreationTime(), 1610000000u);
    QCOMPARE(a->getModificationTime(), 1620000000u);
    // A search row has no column for this size, so it stays zero.
    QCOMPARE(a->getTotalVersionsSize(), 0u);
    QVERIFY(items.value(QStringLiteral(":home:/Docs/Sub"))->isFolder());
}

// Each row names the moment of the stop, the pages that may still arrive and the number of
// requests sent. Only a stop before the run gives the stop code. In "after a page went out" the
// page was not the last, and no closing page follows it.
void TestRestoreSearchUnits::stops_data()
{
    QTest::addColumn<QString>("when");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<int>("requests");
    QTest::newRow("before the run") << QStringLiteral("before") << QStringLiteral("%1 1 0").arg(kStopped) << 0;
    // The reply's own code, here 0.
    QTest::newRow("while a reply is out") << QStringLiteral("waiting") << QStringLiteral("0 1 0") << 1;
    // Nothing more is asked for and nothing is waited for.
    QTest::newRow("after a page went out") << QStringLiteral("after page") << QStringLiteral("0 0 3") << 1;
    QTest::newRow("link lost") << QStringLiteral("link") << QStringLiteral("%1 1 0").arg(IpcReplyWaitUnit::LINK_LOST_ERROR) << 1;
}

void TestRestoreSearchUnits::stops()
{
    QFETCH(QString, when);
    QFETCH(QString, pages);
    QFETCH(int, requests);
    RestoreSearch* unit = nameSearch(*m_rig);
    // The ticket is read before the unit is handed over. From then on the pool may delete the unit
    // at any time, so the raw pointer is not used after run().
    const quint64 ticket = unit->ticket();
    if (when == QLatin1String("before"))
        unit->stop();
    // The direct connection runs stop() inside the emission, on the unit's own thread. The unit is
    // thus stopped before it can ask for the page that token t1 would lead to.
    if (when == QLatin1String("after page"))
        connect(unit, &RestoreSearch::pageProcessed, unit, &IProcessingUnit::stop, Qt::DirectConnection);
    Pages seen;
    const QPointer<IProcessingUnit> guard = run(unit, seen);
    if (requests > 0) {
        QVERIFY(m_rig->waitRequests(T::SearchInBackupAndDrive, 1));
        const qint64 id = searchRequest(*m_rig, 0).id;
        if (when == QLatin1String("waiting")) {
            // The stop comes while the unit waits, and the reply is still sent for it to end on.
            // Its three rows are thrown away: the page reported is "0 1 0".
            QVERIFY(m_rig->pool.stopUnit(ticket));
            replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:"), 3), false, QStringLiteral("t1")), id);
        } else if (when == QLatin1String("after page")) {
            replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:"), 3), false, QStringLiteral("t1")), id);
        } else {
            m_rig->service->dropClient();
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), kWait);
    QTRY_COMPARE_WITH_TIMEOUT(seen.text(), pages, kWait);
    QCOMPARE(requestCount(), requests);
}

// Two searches started back to back must not share an id, or each would take the other's reply as
// its own.
void TestRestoreSearchUnits::idsOfSearchesStartedTogetherDiffer()
{
    Pages first;
    Pages second;
    run(nameSearch(*m_rig), first);
    run(nameSearch(*m_rig), second);
    QVERIFY(m_rig->waitRequests(T::SearchInBackupAndDrive, 2));
    const qint64 a = searchRequest(*m_rig, 0).id;
    const qint64 b = searchRequest(*m_rig, 1).id;
    QVERIFY(a != b);
    // The two run on two pool threads, either may ask first; each takes only its own reply.
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:"), 1), true), a);
    replySearch(*m_rig, 0, page(hits(QStringLiteral(":home:"), 2), true), b);
    // It is not known which of the two received one row and which two, so the waiting is on the
    // sum and the texts are sorted before they are compared.
    QTRY_COMPARE_WITH_TIMEOUT(first.seen.size() + second.seen.size(), 2, kWait);
    QStringList both{first.text(), second.text()};
    both.sort();
    QCOMPARE(both, (QStringList{QStringLiteral("0 1 1"), QStringLiteral("0 1 2")}));
}

QTEST_MAIN(TestRestoreSearchUnits)
#include "tst_restoresearchunits.moc"
