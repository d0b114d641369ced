// Searches of the backup browser with header over a generated tree below the fixture home: the
// filter chain, the roots, stopping, quick restarts, opening and checking results.

#include <QListView>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "filesystem/excludeitemsmanager.h"
#include "gui/filebrowser/backupsplitterview.h"
#include "gui/models/backupsearchmodel.h"
#include "gui/models/fileitemrole.h"
#include "gui/orvwidgets/searchfield/orvsearchfield.h"
#include "guitestapp.h"
#include "headerfixture.h"
#include "searchfilters/searchfiltercondition.h"

using namespace header_fixture;

namespace {

// Runs searches over a small real directory tree and checks the filter built from the criteria,
// the roots chosen, the results and the ways a search ends. The header is rebuilt for each test
// and destroyed after it, while the files and the fixture stay for the whole run. A typical test
// picks a root by opening a folder or with setRootSearchPath, types a query through search, lets
// waitForCompletion run the event loop and compares resultPaths. Tests that leave out the wait
// check what must already hold when the call returns.
QVariantMap range(quint64 start, quint64 end)
{
    return {{QStringLiteral("range_start"), start}, {QStringLiteral("range_end"), end}};
}

// The map accepts any string as a key, so a misspelled one would still compile and show up only as
// a wrong chain in filterChain.
QVariantMap criteria(const QString& text, const QVariantMap& size, const QVariantMap& date)
{
    return {{QStringLiteral("usertext"), text}, {QStringLiteral("filesize"), size},
            {QStringLiteral("datemodified"), date}};
}

// "field:value1:op:value2" per node from the head on, with the link before each next node.
QStringList describe(const SearchFilterCondition* node)
{
    // A null head gives an empty list, which is how the row without criteria is compared.
    QStringList out;
    for (; node; node = node->getNext()) {
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(node->getField())
                   .arg(node->getValue1().toString())
                   .arg(node->getOperator())
                   .arg(node->getValue2().toString());
        // A link joins a node to the one after it, so the link of the last node is left out.
        if (node->getNext())
            out << (node->getLink() == SearchFilterCondition::And ? QStringLiteral("AND") : QStringLiteral("OR"));
    }
    return out;
}

// Its model and root index tell what the user sees: the source model while browsing, the search
// model during a search.
QListView* contentList(BackupSplitterWithHeader& header)
{
    return header.findChild<QListView*>(QStringLiteral("m_lvFolderContent"));
}

// Types the query into the search field and presses Return.
void search(BackupSplitterWithHeader& header, const QString& text)
{
    header.searchField()->setFocus();
    // Typing must replace the old query. Without this, the second search of
    // quickRestartDropsTheFirstResults would look for "reportnotes".
    header.searchField()->selectAll();
    QTest::keyClicks(header.searchField(), text);
    QTest::keyClick(header.searchField(), Qt::Key_Return);
}

QStringList resultPaths(BackupSplitterWithHeader& header)
{
    QStringList paths;
    BackupSearchModel* model = header.searchModel();
    // Without a search model the loop does not start and the result is an empty list.
    for (int row = 0; model && row < model->rowCount(); ++row)
        paths << model->data(model->index(row), FileItemRole::ParentPathRole).toString();
    // The walk promises no order, so the paths are sorted before they are compared.
    paths.sort();
    return paths;
}

} // namespace

// m_header is declared after m_fx and is therefore destroyed first. In a normal run cleanup has
// released it long before the fixture is torn down.
class TestBackupSearch : public QObject
{
    Q_OBJECT
    HeaderFixture m_fx;
    QString m_tree;
    std::unique_ptr<BackupSplitterWithHeader> m_header;

    // Waits until the walk has reported its end and its last batch is in.
    bool waitForCompletion()
    {
        // Runs the event loop while waiting and gives false after 20 seconds, so callers wrap it
        // in QVERIFY to stop there.
        return QTest::qWaitFor([&] { return m_header->isSearchComplete(); }, 20000);
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { m_fx.tearDown(); }
    void init();
    // Qt Test calls this after a failed test too, so a search that is still running does not reach
    // into the next one.
    void cleanup() { m_header.reset(); }

    void filterChain_data();
    void filterChain();
    void roots();
    void enterSearchesTheShownFolder();
    void emptyCriteriaStopAtOnce();
    void excludedRootStopsAtOnce();
    void quickRestartDropsTheFirstResults();
    void openingAFolderResultEndsTheSearch();
    void checkedResultNotInTreeIsListed();
    void contentChecksIgnoredWhileSearching();
    void nonSpontaneousHideStops();
};

void TestBackupSearch::initTestCase()
{
    QVERIFY(m_fx.setUpHeader());
    // S/report1.txt, S/deep/report2.txt, S/deep/notes.txt, S/reports (a folder), S/other/x.bin
    m_tree = m_fx.home + QStringLiteral("/S");
    // "reports/keep" is there to create the folder: a search for "report" finds the folder by its
    // name, but not the file in it.
    for (const char* file : {"report1.txt", "deep/report2.txt", "deep/notes.txt", "other/x.bin", "reports/keep"})
        QVERIFY(source_fixture::writeFile(m_tree + QLatin1Char('/') + QLatin1String(file), 100));
}

void TestBackupSearch::init()
{
    m_header = m_fx.makeHeader();
    // makeHeader gives null when the window is not exposed in time. The failure here keeps the
    // test function from using it.
    QVERIFY(m_header);
}

void TestBackupSearch::filterChain_data()
{
    QTest::addColumn<QVariantMap>("input");
    QTest::addColumn<QStringList>("chain");
    const QVariantMap none = range(0, 0);
    QTest::newRow("text only") << criteria("rep", none, none) << QStringList{"0:rep:0:"};
    // Two letters still make a node; the filter itself sets no minimum length.
    QTest::newRow("short text") << criteria("re", none, none) << QStringList{"0:re:0:"};
    QTest::newRow("size only") << criteria("", range(10, 2000), none) << QStringList{"2:10:1:2000"};
    // A start of 0 is a real limit as long as the end is set: 0 to 5 gives "2:0:1:5".
    QTest::newRow("size from 0") << criteria("", range(0, 5), none) << QStringList{"2:0:1:5"};
    QTest::newRow("date only") << criteria("", none, range(1600000000, 1700000000))
                               << QStringList{"5:1600000000:1:1700000000"};
    QTest::newRow("all: date heads, then size, then name")
        << criteria("rep", range(10, 2000), range(1600000000, 1700000000))
        << QStringList{"5:1600000000:1:1700000000", "AND", "2:10:1:2000", "AND", "0:rep:0:"};
    // The end decides whether a range counts. With 10 to 0 the start is set, yet neither size nor
    // date adds a node.
    QTest::newRow("end 0 adds no node") << criteria("rep", range(10, 0), range(5, 0)) << QStringList{"0:rep:0:"};
    QTest::newRow("none") << criteria("", none, none) << QStringList{};
}

void TestBackupSearch::filterChain()
{
    QFETCH(QVariantMap, input);
    QFETCH(QStringList, chain);
    // The function returns a raw pointer that the caller has to delete. It is static, so the
    // header from init plays no part here.
    std::unique_ptr<SearchFilterCondition> head(BackupSplitterWithHeader::buildSearchFilter(input));
    QCOMPARE(describe(head.get()), chain);
}

void TestBackupSearch::roots()
{
    const QStringList volumes{m_fx.home, m_fx.usb};
    // With no folder opened and no path set, the search covers the volumes.
    QCOMPARE(m_header->searchRoots(), volumes);
    QVERIFY(HeaderFixture::openFolder(*m_header, m_tree));
    QCOMPARE(m_header->searchRoots(), QStringList{m_tree});
    // A path set by hand wins over the folder that is still open, and clearing it again gives up
    // that priority.
    m_header->setRootSearchPath(m_fx.usb);
    QCOMPARE(m_header->searchRoots(), QStringList{m_fx.usb});
    m_header->setRootSearchPath(QString());

    // "Search everywhere..." leaves the shown folder out.
    m_header->searchField()->setText(QStringLiteral("x.txt"));
    // setText alone starts nothing. This signal does, and unlike Return it does not limit the
    // search to the opened folder.
    emit m_header->browser()->searchOptionChanged();
    QVERIFY(m_header->isSearching());
    QVERIFY(waitForCompletion());
    // Both volumes are walked: the removable one's file is found beside the home folder's.
    QVERIFY(resultPaths(*m_header).contains(m_fx.usb + QStringLiteral("/x.txt")));
}

void TestBackupSearch::enterSearchesTheShownFolder()
{
    QVERIFY(HeaderFixture::openFolder(*m_header, m_tree));
    // Kept from before the search, to compare with the root index after Escape.
    const QModelIndex shown = contentList(*m_header)->rootIndex();
    search(*m_header, QStringLiteral("report"));
    QVERIFY(m_header->isSearching());
    QVERIFY(waitForCompletion());
    // In sorted order "deep" comes before "report1.txt", which comes before "reports", because the
    // digit 1 sorts before the letter s.
    QCOMPARE(resultPaths(*m_header), (QStringList{m_tree + "/deep/report2.txt", m_tree + "/report1.txt",
                                                   m_tree + "/reports"}));
    // QCOMPARE needs the same type on both sides, hence the cast to the base class.
    QCOMPARE(contentList(*m_header)->model(), static_cast<QAbstractItemModel*>(m_header->searchModel()));

    // Escape stops it: the folder current at the start is shown again.
    QTest::keyClick(m_header->searchField(), Qt::Key_Escape);
    QVERIFY(!m_header->isSearching());
    QCOMPARE(contentList(*m_header)->model(), static_cast<QAbstractItemModel*>(m_header->sourceModel()));
    QCOMPARE(contentList(*m_header)->rootIndex(), shown);
    // The search model outlives the search and is only emptied.
    QCOMPARE(m_header->searchModel()->rowCount(), 0);
}

void TestBackupSearch::emptyCriteriaStopAtOnce()
{
    QVERIFY(HeaderFixture::openFolder(*m_header, m_tree));
    const QModelIndex shown = contentList(*m_header)->rootIndex();
    m_header->searchField()->clear();
    // No wait follows: a search without text, size or date has to be over when the emit returns,
    // with the list still on the same folder.
    emit m_header->browser()->searchOptionChanged();
    QVERIFY(!m_header->isSearching());
    QCOMPARE(contentList(*m_header)->model(), static_cast<QAbstractItemModel*>(m_header->sourceModel()));
    QCOMPARE(contentList(*m_header)->rootIndex(), shown);
}

void TestBackupSearch::excludedRootStopsAtOnce()
{
    m_fx.excludes->addExcludedPath(m_tree);
    m_header->setRootSearchPath(m_tree);
    search(*m_header, QStringLiteral("report"));
    // The exclusion is lifted before the check. A failing QVERIFY leaves the function at once, and
    // the shared manager would then exclude the tree in later tests as well.
    m_fx.excludes->removeExcludedPath(m_tree);
    QVERIFY(!m_header->isSearching());
}

void TestBackupSearch::quickRestartDropsTheFirstResults()
{
    m_header->setRootSearchPath(m_tree);
    search(*m_header, QStringLiteral("report"));
    // The first walk gets no time to finish. Any of its hits that arrived late would add a
    // "report" path to the single one expected.
    search(*m_header, QStringLiteral("notes"));
    QVERIFY(waitForCompletion());
    QCOMPARE(resultPaths(*m_header), QStringList{m_tree + "/deep/notes.txt"});
}

void TestBackupSearch::openingAFolderResultEndsTheSearch()
{
    m_header->setRootSearchPath(m_tree);
    search(*m_header, QStringLiteral("deep"));
    QVERIFY(waitForCompletion());
    // Names are matched, not whole paths: the files inside "deep" are not results.
    QCOMPARE(resultPaths(*m_header), QStringList{m_tree + "/deep"});
    QSignalSpy loading(m_header.get(), &BackupSplitterWithHeader::loadingScreenNeeded);
    // During a search the same signal carries an index of the search model, where browsing passes
    // one of the source model. The header has to handle both.
    emit m_header->browser()->folderDoubleClicked(m_header->searchModel()->index(0));
    QCOMPARE(loading.count(), 1);
    QVERIFY(!m_header->isSearching());
    QCOMPARE(m_header->watchedDir(), m_tree + "/deep/");
    // The cast holds only because the list is back on the source model, whose indexes point to
    // OrvFsItem. An invalid root index gives null, which the next check catches.
    OrvFsItem* shown = static_cast<OrvFsItem*>(contentList(*m_header)->rootIndex().internalPointer());
    QVERIFY(shown);
    QCOMPARE(shown->getPath(), m_tree + "/deep");
}

void TestBackupSearch::checkedResultNotInTreeIsListed()
{
    // Nothing below the home folder is listed yet.
    m_header->setRootSearchPath(m_tree);
    search(*m_header, QStringLiteral("notes"));
    QVERIFY(waitForCompletion());
    QCOMPARE(m_header->searchModel()->rowCount(), 1);
    QSignalSpy loaded(m_header.get(), &BackupSplitterWithHeader::loadingScreenNotNeeded);
    // Writing 0 to this role checks the row: the path is then listed as selected and the role
    // reads back as 0.
    QVERIFY(m_header->searchModel()->setData(m_header->searchModel()->index(0), 0, FileItemRole::CheckKindRole));
    // Read without waiting, so the missing folders must have been loaded before setData returned.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(selectedPaths(*m_header), QStringList{m_tree + "/deep/notes.txt"});
    QCOMPARE(m_header->searchModel()->data(m_header->searchModel()->index(0), FileItemRole::CheckKindRole).toInt(), 0);
    m_header->clearSelectedItems();
}

// The search model handles the checks of its rows; the source model's check role is not ours then.
void TestBackupSearch::contentChecksIgnoredWhileSearching()
{
    // Taken before the search starts, so the same source index can be used both during the search
    // and after it.
    const QModelIndex report = m_header->sourceModel()->indexForPath(m_tree + "/report1.txt");
    QVERIFY(report.isValid());
    m_header->setRootSearchPath(m_tree);
    search(*m_header, QStringLiteral("report"));
    // The item in the tree really is checked here. What must not happen is that the signal after
    // it puts the item on the list.
    QVERIFY(m_header->sourceModel()->setData(report, 0, FileItemRole::CheckKindRole));
    emit m_header->browser()->folderCheckStateChanged(report);
    QVERIFY(!m_header->hasSelectedItems());
    QVERIFY(m_header->isSearching());

    QTest::keyClick(m_header->searchField(), Qt::Key_Escape);
    // The same signal with the same index now counts, because the search has ended. The check made
    // earlier is still in place and is picked up.
    emit m_header->browser()->folderCheckStateChanged(report);
    QCOMPARE(selectedPaths(*m_header), QStringList{m_tree + "/report1.txt"});
    m_header->clearSelectedItems();
}

void TestBackupSearch::nonSpontaneousHideStops()
{
    m_header->setRootSearchPath(m_tree);
    search(*m_header, QStringLiteral("report"));
    QVERIFY(m_header->isSearching());
    // Minimising hides by the system's doing: the search goes on.
    m_header->showMinimized();
    // The window system carries out the minimising, so the state is polled and not read at once.
    QTRY_VERIFY(m_header->isMinimized());
    QVERIFY(m_header->isSearching());
    m_header->showNormal();
    // Called by the program, this hide is not spontaneous in Qt's sense and has to end the search
    // before it returns.
    m_header->hide();
    QVERIFY(!m_header->isSearching());
}

ORV_GUI_TEST_MAIN(TestBackupSearch)
#include "tst_backupsearch.moc"
