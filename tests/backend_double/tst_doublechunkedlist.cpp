#include "orvdoublechunkedlist.h"

#include <QtTest>

#include <memory>
#include <vector>

// The double's version list: a copy (the saver's) must keep what it saw while the list goes on
// changing, in every chunk, and the list must read as a plain one.
class TestDoubleChunkedList : public QObject
{
    Q_OBJECT

    using List = OrvDoubleChunkedList<std::shared_ptr<int>>;
    static constexpr int kChunk = List::CHUNK;

    static std::vector<int> values(const List& list)
    {
        std::vector<int> out;
        for (const auto& v : list)
            out.push_back(*v);
        return out;
    }

private slots:
    void readsAsAppended()
    {
        List list;
        QVERIFY(list.isEmpty());
        QVERIFY(list.begin() == list.end());
        std::vector<int> expected;
        for (int i = 0; i < 2 * kChunk + 3; ++i) {
            list.append(std::make_shared<int>(i));
            expected.push_back(i);
        }
        QCOMPARE(list.size(), 2 * kChunk + 3);
        QCOMPARE(*list.at(kChunk), kChunk);
        QCOMPARE(values(list), expected);
    }

    void copyKeepsWhatItSaw_data()
    {
        QTest::addColumn<int>("changed");
        QTest::newRow("first chunk") << 0;
        QTest::newRow("end of a chunk") << kChunk - 1;
        QTest::newRow("start of the next") << kChunk;
        QTest::newRow("last, partly filled chunk") << 2 * kChunk + 1;
    }
    void copyKeepsWhatItSaw()
    {
        QFETCH(int, changed);
        List list;
        for (int i = 0; i < 2 * kChunk + 2; ++i)
            list.append(std::make_shared<int>(i));
        const List saved = list;
        const std::vector<int> before = values(saved);
        const int* const seen = list.at(changed).get();

        list.modify(changed) = std::make_shared<int>(-1);
        list.append(std::make_shared<int>(-2));
        for (int i = 0; i < kChunk; ++i)
            list.append(std::make_shared<int>(-3));

        QCOMPARE(values(saved), before);
        QCOMPARE(saved.size(), 2 * kChunk + 2);
        QCOMPARE(saved.at(changed).get(), seen);
        QCOMPARE(*list.at(changed), -1);
        QCOMPARE(*list.at(2 * kChunk + 2), -2);
        QCOMPARE(list.size(), 3 * kChunk + 3);
        // The chunks the change did not touch are still the copy's.
        const int other = changed < kChunk ? kChunk + 5 : 5;
        QCOMPARE(list.at(other).get(), saved.at(other).get());
    }

    // Without a copy the change is made in place.
    void changeWithoutCopyInPlace()
    {
        List list;
        list.append(std::make_shared<int>(1));
        const std::shared_ptr<int>* slot = &list.at(0);
        list.modify(0) = std::make_shared<int>(2);
        QCOMPARE(&list.at(0), slot);
        QCOMPARE(*list.at(0), 2);
    }
};

QTEST_APPLESS_MAIN(TestDoubleChunkedList)
#include "tst_doublechunkedlist.moc"
