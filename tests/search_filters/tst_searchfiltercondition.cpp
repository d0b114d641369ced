/*
 * Checks how a search condition judges one file item, alone and when linked to further conditions
 * by AND or OR. Table rows drive single conditions through one test function, while the later
 * tests build chains from the tail forwards and hold just the head in a smart pointer. A match is
 * asked of the head and comes back as one bool. The last test runs a very long chain on a thread
 * with a small stack to bound the stack depth.
 */
#include <QtTest>

#include <memory>

#include "filesystem/orvfsitem.h"
#include "searchfilters/searchfiltercondition.h"

using C = SearchFilterCondition;

namespace {

std::unique_ptr<OrvFsItem> makeItem(const QString& name, bool isFolder, quint64 size = 0, quint64 mtime = 0)
{
    auto item = std::make_unique<OrvFsItem>(name, isFolder ? OrvFsItem::Folder : OrvFsItem::File);
    item->setSize(size);
    item->setModificationTime(mtime);
    return item;
}

// A condition that is true exactly when `value` is, on a file.
C* constant(bool value, C* next = nullptr, int link = C::And)
{
    // A file has is-folder false, so comparing it with the negated value gives the wanted result:
    // for value true the test is false == false, which matches. On a folder the outcome would be
    // reversed, so the chain tests use a file item.
    return new C(C::IsFolder, !value, C::Equals, QVariant(), next, link);
}

} // namespace

class TstSearchFilterCondition : public QObject
{
    Q_OBJECT
private slots:
    // Fields and operators are given as plain numbers, so the rows also pin the numeric values. As
    // the row names show, operators 0 to 3 are equals, between, less than and greater than, and
    // value2 matters just for between.
    void single_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QVariant>("value1");
        QTest::addColumn<QVariant>("value2");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<quint64>("size");
        QTest::addColumn<quint64>("mtime");
        QTest::addColumn<bool>("expected");

        const QVariant none;
        const QVariant doc("doc");
        QTest::newRow("name contains, ignoring case") << 0 << 0 << doc << none << "Document.txt" << false << quint64(0) << quint64(0) << true;
        QTest::newRow("name contains, upper case") << 0 << 0 << doc << none << "MYDOC.PDF" << false << quint64(0) << quint64(0) << true;
        QTest::newRow("name without it") << 0 << 0 << doc << none << "notes.txt" << false << quint64(0) << quint64(0) << false;
        // The item's name is a whole path here. The text "home" occurs in a folder part but not in
        // "a.txt", so there is no match.
        QTest::newRow("only the file name, not its folders") << 0 << 0 << QVariant("home") << none << "/home/u/a.txt" << false << quint64(0) << quint64(0) << false;
        QTest::newRow("empty text is in every name") << 0 << 0 << QVariant("") << none << "a.txt" << false << quint64(0) << quint64(0) << true;
        // The name "x" does not contain "doc", yet a match is expected: with the between operator
        // the name text does not decide the result. The extension row with less than below expects
        // the same.
        QTest::newRow("name with a range operator") << 0 << 1 << doc << none << "x" << false << quint64(0) << quint64(0) << true;

        const QVariant jpg("jpg");
        QTest::newRow("extension, ignoring case") << 1 << 0 << jpg << none << "photo.JPG" << false << quint64(0) << quint64(0) << true;
        // The name ends in ".jpg" but the item is a folder, and folders do not match by extension.
        QTest::newRow("extension of a folder") << 1 << 0 << jpg << none << "pics.jpg" << true << quint64(0) << quint64(0) << false;
        QTest::newRow("longer extension") << 1 << 0 << jpg << none << "photo.jpeg" << false << quint64(0) << quint64(0) << false;
        QTest::newRow("extension with less than") << 1 << 2 << jpg << none << "a.txt" << false << quint64(0) << quint64(0) << true;

        const QVariant ten(quint64(10));
        const QVariant twenty(quint64(20));
        // Both bounds belong to the range: 10 and 20 match, 9 and 21 do not.
        QTest::newRow("size at the lower bound") << 2 << 1 << ten << twenty << "f" << false << quint64(10) << quint64(0) << true;
        QTest::newRow("size at the upper bound") << 2 << 1 << ten << twenty << "f" << false << quint64(20) << quint64(0) << true;
        QTest::newRow("size below") << 2 << 1 << ten << twenty << "f" << false << quint64(9) << quint64(0) << false;
        QTest::newRow("size above") << 2 << 1 << ten << twenty << "f" << false << quint64(21) << quint64(0) << false;
        // Size conditions reject folders whatever the number says: 15 lies within 10 to 20, and in
        // the next row 0 is less than 10, yet both expect false.
        QTest::newRow("folder size in range") << 2 << 1 << ten << twenty << "d" << true << quint64(15) << quint64(0) << false;
        QTest::newRow("folder size less than") << 2 << 2 << ten << none << "d" << true << quint64(0) << quint64(0) << false;
        QTest::newRow("size less than") << 2 << 2 << ten << none << "f" << false << quint64(9) << quint64(0) << true;
        QTest::newRow("size greater than") << 2 << 3 << ten << none << "f" << false << quint64(10) << quint64(0) << false;
        QTest::newRow("size equals") << 2 << 0 << ten << none << "f" << false << quint64(10) << quint64(0) << true;
        // The limit is 2^40 and the size is one more. If the item's size were cut to 32 bits it
        // would read as 1 and the row would fail.
        QTest::newRow("size beyond 32 bits") << 2 << 3 << QVariant(quint64(1) << 40) << none << "f" << false << ((quint64(1) << 40) + 1) << quint64(0) << true;

        const QVariant t100(quint64(100));
        const QVariant t200(quint64(200));
        QTest::newRow("file time in range") << 5 << 1 << t100 << t200 << "f" << false << quint64(0) << quint64(150) << true;
        // Folders are refused for a time range although 150 lies within 100 to 200, while less
        // than, greater than and equals in the following rows do accept them. A change to the
        // folder handling must keep this difference.
        QTest::newRow("folder time in range") << 5 << 1 << t100 << t200 << "d" << true << quint64(0) << quint64(150) << false;
        QTest::newRow("folder time less than") << 5 << 2 << t200 << none << "d" << true << quint64(0) << quint64(150) << true;
        QTest::newRow("folder time greater than") << 5 << 3 << t100 << none << "d" << true << quint64(0) << quint64(150) << true;
        QTest::newRow("time equals") << 5 << 0 << t100 << none << "d" << true << quint64(0) << quint64(100) << true;

        QTest::newRow("is not a folder: file") << 6 << 0 << QVariant(false) << none << "f" << false << quint64(0) << quint64(0) << true;
        QTest::newRow("is not a folder: folder") << 6 << 0 << QVariant(false) << none << "d" << true << quint64(0) << quint64(0) << false;
        // Both bounds equal the item's own value, so it is the operator that makes this fail:
        // is-folder does not match with a range.
        QTest::newRow("is-folder with a range") << 6 << 1 << QVariant(true) << QVariant(true) << "d" << true << quint64(0) << quint64(0) << false;

        // A field number without a meaning must give no match, not an error or a match. Numbers
        // between the known ones, above them and below zero are tried, with two operators.
        for (int field : {3, 4, 7, -1}) {
            QTest::addRow("unknown field %d", field) << field << 0 << QVariant("") << none << "f" << false << quint64(0) << quint64(0) << false;
            QTest::addRow("unknown field %d, less than", field) << field << 2 << QVariant(quint64(100)) << none << "f" << false << quint64(0) << quint64(0) << false;
        }
        // Empty text matches every name under equals, so the false result here can come from
        // nothing but the unknown operator. The next row does the same with a size of 15, which
        // lies inside its bounds.
        QTest::newRow("unknown operator") << 0 << 4 << QVariant("") << none << "f" << false << quint64(0) << quint64(0) << false;
        QTest::newRow("unknown operator on size") << 2 << 9 << ten << twenty << "f" << false << quint64(15) << quint64(0) << false;
    }

    void single()
    {
        QFETCH(int, field);
        QFETCH(int, op);
        QFETCH(QVariant, value1);
        QFETCH(QVariant, value2);
        QFETCH(QString, name);
        QFETCH(bool, isFolder);
        QFETCH(quint64, size);
        QFETCH(quint64, mtime);
        QFETCH(bool, expected);
        const auto item = makeItem(name, isFolder, size, mtime);
        // No next condition is passed, so the result is that of this condition alone.
        const C condition(field, value1, op, value2);
        QCOMPARE(condition.matches(item.get()), expected);
    }

    void chain_data()
    {
        QTest::addColumn<bool>("a");
        QTest::addColumn<bool>("b");
        QTest::addColumn<bool>("c");
        // A AND B OR C reads as A AND (B OR C).
        for (int bits = 0; bits < 8; ++bits) {
            // The three low bits of the counter become A, B and C, which covers all eight
            // combinations. For example 5 is binary 101 and gives A true, B false, C true.
            const bool a = bits & 4, b = bits & 2, c = bits & 1;
            QTest::addRow("A=%d B=%d C=%d", a, b, c) << a << b << c;
        }
    }

    void chain()
    {
        QFETCH(bool, a);
        QFETCH(bool, b);
        QFETCH(bool, c);
        const auto file = makeItem("f", false);
        // Each condition carries the link to the one after it, so And sits on A and Or sits on B.
        // The chain is nested inside out because the next condition is a constructor argument.
        const std::unique_ptr<C> head(constant(a, constant(b, constant(c), C::Or), C::And));
        // The rows with A false and C true tell the two readings apart: evaluation from left to
        // right, (A and B) or C, would give true, but false is expected.
        QCOMPARE(head->matches(file.get()), a && (b || c));
    }

    // A link has meaning only when a condition follows. A lone false with Or stays false and a
    // lone true with And stays true. The last line adds that a null item gives no match and is not
    // dereferenced.
    void lastLinkIsIgnored()
    {
        const auto file = makeItem("f", false);
        QVERIFY(!std::unique_ptr<C>(constant(false, nullptr, C::Or))->matches(file.get()));
        QVERIFY(std::unique_ptr<C>(constant(true, nullptr, C::And))->matches(file.get()));
        QVERIFY(!C(C::FileName, "x").matches(nullptr));
    }

    void backupPageSearch()
    {
        // Modification time between AND size between AND name contains.
        const std::unique_ptr<C> head(
            new C(C::ModificationTime, quint64(100), C::Between, quint64(200),
                  new C(C::Size, quint64(1), C::Between, quint64(50), new C(C::FileName, "report"), C::And),
                  C::And));
        // Time 150, size 10 and a name containing "report" in another case satisfy all three
        // conditions. The next three items each break one of them: time 250 is above 200, size 60
        // is above 50, and "notes.pdf" lacks the text.
        QVERIFY(head->matches(makeItem("Report-2024.pdf", false, 10, 150).get()));
        QVERIFY(!head->matches(makeItem("Report-2024.pdf", false, 10, 250).get()));
        QVERIFY(!head->matches(makeItem("Report-2024.pdf", false, 60, 150).get()));
        QVERIFY(!head->matches(makeItem("notes.pdf", false, 10, 150).get()));
        // All the values fit, but the item is a folder, and folders fail the range conditions.
        QVERIFY(!head->matches(makeItem("report", true, 10, 150).get()));
    }

    void longExtensionChain()
    {
        // One extension per condition joined by OR, as the file-type search builds it. Run on a
        // small stack: neither evaluation nor destruction may recurse per condition.
        const int count = 100000;
        // The flags start with the opposite of the expected results, so a worker that never ran
        // the lambda would make the checks fail.
        bool last = false, first = false, none = true;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            C* head = nullptr;
            // Counting down puts e0 at the head and e99999 at the tail, since every new condition
            // takes the chain built so far as its next one.
            for (int i = count - 1; i >= 0; --i)
                head = new C(C::Extension, QString("e%1").arg(i), C::Equals, QVariant(), head, C::Or);
            // The chain is owned inside the lambda so that its destruction also happens on the
            // worker's small stack.
            const std::unique_ptr<C> chain(head);
            // Matching the last extension passes 99999 failing conditions first. The next item
            // matches at the head, in upper case, and "png" has to run through the whole chain
            // without a match.
            last = chain->matches(makeItem(QString("x.e%1").arg(count - 1), false).get());
            first = chain->matches(makeItem("x.E0", false).get());
            none = chain->matches(makeItem("x.png", false).get());
        }));
        // The stack size takes effect only if set before start(). 512 KiB shared by 100000
        // conditions is about 5 bytes each, so one call frame per condition would overflow it.
        worker->setStackSize(512 * 1024);
        worker->start();
        // The lambda writes to locals of this function by reference, so the flags may be read only
        // after the thread has finished.
        QVERIFY(worker->wait(120000));
        QVERIFY(last);
        QVERIFY(first);
        QVERIFY(!none);
    }
};

QTEST_MAIN(TstSearchFilterCondition)
#include "tst_searchfiltercondition.moc"
