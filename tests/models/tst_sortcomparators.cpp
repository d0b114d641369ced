/*
 * Checks the ordering given by FileListSortComparator for restore items and by
 * FsItemSortComparator for file system items. Both are built from a direction and a column id,
 * where 0 is size, 9 date, 10 path and 11 versions, and an id a comparator has no key for falls
 * back to the name. Small tables sort three items by each id and compare the joined names. The
 * other tests guard what std::sort relies on: equal items are not ordered either way, and 10000
 * random items full of equal keys end up sorted in both directions.
 */
#include <QtTest>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "filesystem/orvfsitem.h"
#include "selection/restoreitemdata.h"
#include "sorting/filelistsortcomparator.h"
#include "sorting/fsitemsortcomparator.h"

namespace {

// Has the top bit set, so a comparison that went through a signed type would see a negative number
// and put the item first instead of last.
constexpr quint64 kAbove63 = (quint64(1) << 63) + 5;

// The constructor's flag and the version count are kept in step: one version gives false, three
// give true.
std::unique_ptr<RestoreItemData> restoreItem(const QString& name, quint64 size, quint32 versions)
{
    auto item = std::make_unique<RestoreItemData>(name, false, size, versions > 1, 0, 0, 0, QString(), 0);
    item->setVersionCount(versions);
    return item;
}

// The three items' names sorted by a comparator, joined with blanks.
template <typename Item, typename Comparator>
QString order(std::vector<Item*> items, Comparator comparator)
{
    // The list is a copy of pointers, so sorting it leaves the caller's order and the items
    // themselves untouched.
    std::sort(items.begin(), items.end(), comparator);
    QStringList names;
    for (const Item* item : items)
        names << item->getName();
    return names.join(QLatin1Char(' '));
}

} // namespace

// The tests are split by item type for the fixed orders and cover both comparators together for
// equal keys and random data.
class TestSortComparators : public QObject
{
    Q_OBJECT
private slots:
    void restoreOrders_data();
    void restoreOrders();
    void fsItemOrders_data();
    void fsItemOrders();
    void equalKeysAreNotOrdered();
    void randomItemsSortBothWays_data();
    void randomItemsSortBothWays();
};

// apple: size above 2^63, 1 version; Banana: size 7, 3 versions; cherry: size 6, 2 versions.
void TestSortComparators::restoreOrders_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("expected");
    // Names compare without regard to case; a case-sensitive order would put "Banana" before
    // "apple".
    QTest::newRow("name ascending (-1)") << -1 << true << "apple Banana cherry";
    QTest::newRow("name descending (-1)") << -1 << false << "cherry Banana apple";
    QTest::newRow("type sorts by name") << 5 << true << "apple Banana cherry";
    QTest::newRow("path column sorts by name") << 10 << true << "apple Banana cherry";
    QTest::newRow("unknown id sorts by name") << 77 << false << "cherry Banana apple";
    // The sizes are 6, 7 and 2^63 + 5, giving cherry, Banana, apple.
    QTest::newRow("size above 2^63 is largest") << 0 << true << "cherry Banana apple";
    QTest::newRow("size descending") << 0 << false << "apple Banana cherry";
    QTest::newRow("versions ascending") << 11 << true << "apple cherry Banana";
    QTest::newRow("versions descending") << 11 << false << "Banana cherry apple";
}

void TestSortComparators::restoreOrders()
{
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QString, expected);
    const auto apple = restoreItem(QStringLiteral("apple"), kAbove63, 1);
    const auto banana = restoreItem(QStringLiteral("Banana"), 7, 3);
    const auto cherry = restoreItem(QStringLiteral("cherry"), 6, 2);
    // The items go in as cherry, apple, Banana, which is none of the expected results, so a
    // comparator that orders nothing cannot pass. The item type is spelled out because it cannot
    // be deduced from a braced list.
    QCOMPARE(order<RestoreItemData>({cherry.get(), apple.get(), banana.get()},
                                    FileListSortComparator(ascending, column)),
             expected);
}

void TestSortComparators::fsItemOrders_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name ascending") << 4 << true << "apple Banana cherry";
    QTest::newRow("type sorts by name") << 5 << true << "apple Banana cherry";
    QTest::newRow("no sort column (-1)") << -1 << false << "cherry Banana apple";
    QTest::newRow("size above 2^63 is largest") << 0 << true << "cherry Banana apple";
    // The times are 10, 20 and 2^63 + 5, so apple is the latest only if they compare as unsigned.
    QTest::newRow("date unsigned") << 9 << true << "Banana cherry apple";
    QTest::newRow("date descending") << 9 << false << "apple cherry Banana";
    // apple has no parent (empty path), Banana sits in /b, cherry in /B: case-sensitive.
    QTest::newRow("empty parent path first") << 10 << true << "apple cherry Banana";
    QTest::newRow("parent path descending") << 10 << false << "Banana cherry apple";
    // This comparator has no version key, so id 11 gives the name order, unlike in the restore
    // table.
    QTest::newRow("versions unknown here: name") << 11 << true << "apple Banana cherry";
}

void TestSortComparators::fsItemOrders()
{
    QFETCH(int, column);
    QFETCH(bool, ascending);
    QFETCH(QString, expected);
    // Has no parent, so the test holds it itself; the other two are handed to a folder with
    // appendChild().
    auto apple = std::make_unique<OrvFsItem>(QStringLiteral("apple"), OrvFsItem::File);
    apple->setSize(kAbove63);
    apple->setModificationTime(kAbove63);
    OrvFsItem lower(QStringLiteral("/b"), OrvFsItem::Folder);
    // Differs from the other folder by case alone. Upper case comes first in a case-sensitive
    // comparison, so cherry in /B precedes Banana in /b.
    OrvFsItem upper(QStringLiteral("/B"), OrvFsItem::Folder);
    auto* banana = new OrvFsItem(QStringLiteral("Banana"), OrvFsItem::File);
    banana->setSize(7);
    banana->setModificationTime(10);
    lower.appendChild(banana);
    auto* cherry = new OrvFsItem(QStringLiteral("cherry"), OrvFsItem::Folder);
    cherry->setSize(6);
    cherry->setModificationTime(20);
    upper.appendChild(cherry);
    QCOMPARE(order<OrvFsItem>({cherry, apple.get(), banana}, FsItemSortComparator(ascending, column)), expected);
}

// A strict ordering must say "not before" both ways for equal items. A descending order made by
// simply negating the ascending result would say "before" both ways, and std::sort has undefined
// behaviour with such a comparator.
void TestSortComparators::equalKeysAreNotOrdered()
{
    const auto a = restoreItem(QStringLiteral("same"), 42, 2);
    // The name differs from the first by case alone, so the items are equal by name as well as by
    // size and versions.
    const auto b = restoreItem(QStringLiteral("SAME"), 42, 2);
    for (const int column : {0, 11, -1}) {
        for (const bool ascending : {true, false}) {
            const FileListSortComparator less(ascending, column);
            QVERIFY2(!less(a.get(), b.get()) && !less(b.get(), a.get()), qPrintable(QString::number(column)));
        }
    }
    // Neither item gets a size, time or parent, so they agree on those keys, and their names
    // differ only by case.
    OrvFsItem x(QStringLiteral("x"), OrvFsItem::File);
    OrvFsItem y(QStringLiteral("X"), OrvFsItem::File);
    for (const int column : {0, 9, 10, 4}) {
        for (const bool ascending : {true, false}) {
            const FsItemSortComparator less(ascending, column);
            QVERIFY2(!less(&x, &y) && !less(&y, &x), qPrintable(QString::number(column)));
        }
    }
}

void TestSortComparators::randomItemsSortBothWays_data()
{
    QTest::addColumn<int>("column");
    for (const int column : {-1, 0, 4, 9, 10, 11})
        QTest::newRow(qPrintable(QString::number(column))) << column;
}

void TestSortComparators::randomItemsSortBothWays()
{
    QFETCH(int, column);
    // The seed is fixed for each column, 99 for column -1 for example, so a failing run can be
    // repeated with the same data.
    std::mt19937_64 random(column + 100);
    // The first two are equal when case is ignored, which adds ties to the name order.
    const QStringList names = {QStringLiteral("alpha"), QStringLiteral("Alpha"), QStringLiteral("beta"),
                               QStringLiteral("Gamma"), QStringLiteral("gamma2"), QStringLiteral("zeta")};
    std::vector<std::unique_ptr<OrvFsItem>> parents;
    for (const QString& name : {QStringLiteral("/a"), QStringLiteral("/A"), QStringLiteral("/b")})
        parents.push_back(std::make_unique<OrvFsItem>(name, OrvFsItem::Folder));
    std::vector<std::unique_ptr<RestoreItemData>> restoreItems;
    std::vector<std::unique_ptr<OrvFsItem>> loose;
    std::vector<OrvFsItem*> fsItems;
    std::vector<RestoreItemData*> restoreList;
    for (int i = 0; i < 10000; ++i) {
        const QString name = names.at(int(random() % names.size()));
        // Few distinct keys, so equal keys are common; the top bit set on some.
        const quint64 key = (random() % 50) | ((random() % 4 == 0) ? (quint64(1) << 63) : 0);
        // Version counts run from 0 to 4, so items with no version at all are covered too.
        restoreItems.push_back(restoreItem(name, key, quint32(random() % 5)));
        restoreList.push_back(restoreItems.back().get());
        auto* item = new OrvFsItem(name, random() % 2 ? OrvFsItem::File : OrvFsItem::Folder);
        item->setSize(key);
        // Flipping the two lowest bits makes the date order differ from the size order: key 0 gets
        // time 3 and key 3 gets time 0.
        item->setModificationTime(key ^ 3);
        // Values 0 to 2 pick a folder; 3 leaves the item without a parent, so about a quarter have
        // an empty parent path.
        const size_t parent = random() % 4;
        if (parent < parents.size()) {
            parents[parent]->appendChild(item);
        } else {
            // Items without a folder need an owner, and this list frees them at the end of the
            // test.
            loose.emplace_back(item);
        }
        fsItems.push_back(item);
    }
    // The second pass starts from the result of the first, so the descending sort gets its input
    // in the opposite order.
    for (const bool ascending : {true, false}) {
        std::sort(fsItems.begin(), fsItems.end(), FsItemSortComparator(ascending, column));
        // Fails if an item would go before its predecessor; equal neighbours are fine.
        QVERIFY(std::is_sorted(fsItems.begin(), fsItems.end(), FsItemSortComparator(ascending, column)));
        std::sort(restoreList.begin(), restoreList.end(), FileListSortComparator(ascending, column));
        QVERIFY(std::is_sorted(restoreList.begin(), restoreList.end(), FileListSortComparator(ascending, column)));
    }
    // Descending is the reverse of ascending: the last ascending item never goes before the first.
    std::sort(fsItems.begin(), fsItems.end(), FsItemSortComparator(true, column));
    // In descending order the smallest item may not go before the largest. This also holds if the
    // two are equal, as neither then goes first.
    QVERIFY(!FsItemSortComparator(false, column)(fsItems.front(), fsItems.back()));
}

// Runs without creating an application object, since the tests only compare data in memory.
QTEST_APPLESS_MAIN(TestSortComparators)
#include "tst_sortcomparators.moc"
