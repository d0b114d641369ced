// Selecting and deselecting files by type in the backup browser with header, over a generated
// tree with mixed-case extensions below the fixture home, with the real searcher and
// deselector threads.

#include <QListView>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "../backup_browser/headerfixture.h"
#include "filesystem/excludeitemsmanager.h"
#include "gui/models/filetypesmodel.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/orvwidgets/filetypes/filetypescontent.h"
#include "gui/orvwidgets/filetypes/orvfiletypeswidget.h"
#include "gui/orvwidgets/searchfield/orvsearchfield.h"
#include "guitestapp.h"
#include "orvjobs/backupgroupsmanager.h"
#include "searchfilters/searchfiltercondition.h"

using namespace header_fixture;

// Each test gets a new categories manager and header, while the fixture and the files on disk are
// shared, so a test may change the selection but must leave files and exclusions as it found them.
// A change runs from toggle() through fileTypesOperationStarted to fileTypesOperationFinished,
// with the search for newly checked extensions ahead of the deselection of dropped ones. The work
// is done on other threads, so a test waits for the finished signal before it reads the selection.
class TestSelectByType : public QObject
{
    Q_OBJECT
    HeaderFixture m_fx;
    QString m_tree;
    std::unique_ptr<BackupGroupsManager> m_groups;
    std::unique_ptr<BackupSplitterWithHeader> m_header;
    std::unique_ptr<QSignalSpy> m_started;
    // Counts add up within a test, so the second change waits for a count of 2. Comparing a count,
    // rather than waiting for the next signal, also covers a finish that came before the wait
    // began.
    std::unique_ptr<QSignalSpy> m_finished;

    QString at(const char* relative) const { return m_tree + QLatin1Char('/') + QLatin1String(relative); }
    OrvFileTypesWidget* dropDown() const { return m_header->fileTypesWidget(); }

    // One round of the drop-down: open, click the rows, close.
    void toggle(const QStringList& names)
    {
        // The clicks only set checks; the change is reported when the popup closes, once for all
        // names. A name given twice is clicked twice and so ends as it began.
        QTest::mouseClick(dropDown(), Qt::LeftButton);
        QListView* list = dropDown()->content()->findChild<QListView*>(QStringLiteral("m_lvExtsList"));
        FileTypesModel* model = dropDown()->model();
        for (const QString& name : names) {
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->index(row).data(FileTypesModel::TextRole).toString() == name)
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model->index(row)).center());
            }
        }
        QTest::keyClick(dropDown()->popup(), Qt::Key_Escape);
    }

    // Waits for the finished signal of the n-th change.
    bool waitForFinished(int n) { return QTest::qWaitFor([&] { return m_finished->count() >= n; }, 20000); }

private slots:
    void initTestCase();
    void cleanupTestCase() { m_fx.tearDown(); }
    void init();
    void cleanup();

    void filterChain_data();
    void filterChain();
    void selectThenDeselectSplitsFolder();
    void selectAndDeselectInOneChange();
    void checkedAndUncheckedAgainChangesNothing();
    void changeWithoutExtensionsEndsAtOnce();
    void refusedSearchGoesOnToDeselection();
    void refusedDeselectionStillFinishes();
    void stopFlagEndsTheRemovals();
    void textSearchEndsFirst();
    void listingsWaitWhileHeld();
};

void TestSelectByType::initTestCase()
{
    QVERIFY(m_fx.setUpHeader());
    m_tree = m_fx.home + QStringLiteral("/T");
    // Four pictures in three spellings of the extension, one document, and two text files that no
    // category covers. sel holds a picture next to a text file, which lets a test drop part of a
    // selected folder.
    for (const char* file : {"a.jpg", "b.JPG", "c.txt", "sub/d.Jpg", "sub/e.doc", "sel/f.jpg", "sel/g.txt"})
        QVERIFY(source_fixture::writeFile(at(file), 10));
}

void TestSelectByType::init()
{
    m_groups = std::make_unique<BackupGroupsManager>(nullptr);
    // The JSON maps each category to its extensions. Its two categories give the two rows checked
    // below; there are no custom types.
    m_groups->onFileGroupsExtensionsResult(0, QStringLiteral(R"({"pictures":["jpg"],"documents":["doc"]})"));
    m_header = m_fx.makeHeader();
    QVERIFY(m_header);
    m_header->setRootSearchPath(m_tree);
    m_groups->registerModel(dropDown()->model());
    // Hidden on the pages; the harness shows it.
    dropDown()->show();
    QCOMPARE(dropDown()->model()->rowCount(), 2);
    m_started = std::make_unique<QSignalSpy>(m_header.get(), &BackupSplitterWithHeader::fileTypesOperationStarted);
    m_finished = std::make_unique<QSignalSpy>(m_header.get(), &BackupSplitterWithHeader::fileTypesOperationFinished);
}

void TestSelectByType::cleanup()
{
    // The spies watch the header, and the header's model is registered with the manager, so they
    // are released in the reverse order of their creation.
    m_started.reset();
    m_finished.reset();
    m_header.reset();
    m_groups.reset();
}

void TestSelectByType::filterChain_data()
{
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("one") << QStringList{"jpg"} << QStringList{"1:jpg:0:invalid"};
    // The chain runs back to front: jpg, PNG, gif starts at gif and ends at jpg, with the spelling
    // kept. Each entry reads field, value, operator and whether a second value is set.
    QTest::newRow("last is the head") << QStringList{"jpg", "PNG", "gif"}
                                      << QStringList{"1:gif:0:invalid", "OR", "1:PNG:0:invalid", "OR", "1:jpg:0:invalid"};
}

void TestSelectByType::filterChain()
{
    QFETCH(QStringList, extensions);
    QFETCH(QStringList, chain);
    // The test takes over the head, which is null for an empty list: the loop then does not run
    // and the result stays empty.
    std::unique_ptr<SearchFilterCondition> head(BackupSplitterWithHeader::buildFileTypesFilter(extensions));
    QStringList seen;
    for (const SearchFilterCondition* node = head.get(); node; node = node->getNext()) {
        seen << QStringLiteral("%1:%2:%3:%4")
                    .arg(node->getField())
                    .arg(node->getValue1().toString())
                    .arg(node->getOperator())
                    .arg(node->getValue2().isValid() ? QStringLiteral("valid") : QStringLiteral("invalid"));
        if (node->getNext())
            seen << (node->getLink() == SearchFilterCondition::Or ? QStringLiteral("OR") : QStringLiteral("AND"));
    }
    QCOMPARE(seen, chain);
}

void TestSelectByType::selectThenDeselectSplitsFolder()
{
    m_header->sourceModel()->checkPaths({at("sel")});
    QCOMPARE(selectedPaths(*m_header), QStringList{at("sel")});

    toggle({QStringLiteral("Pictures")});
    QCOMPARE(m_started->count(), 1);
    QVERIFY(waitForFinished(1));
    // The selected folder was left out of the walk: its picture is not listed apart.
    QCOMPARE(selectedPaths(*m_header), (QStringList{at("a.jpg"), at("b.JPG"), at("sel"), at("sub/d.Jpg")}));
    QCOMPARE(dropDown()->displayedText(), dropDown()->model()->getSelectedNames());
    QCOMPARE(dropDown()->displayedText(), QStringLiteral("Pictures"));

    QSignalSpy batches(m_header.get(), &BackupSplitterWithHeader::itemsSelectionChanged);
    toggle({QStringLiteral("Pictures")});
    QVERIFY(waitForFinished(2));
    QCOMPARE(m_started->count(), 2);
    // The folder stays selected for its other file.
    QCOMPARE(selectedPaths(*m_header), QStringList{at("sel/g.txt")});
    // The tree has four pictures, f.jpg inside the selected folder among them, and the removals
    // are reported as one batch of four, not one by one.
    QCOMPARE(batches.count(), 1);
    QCOMPARE(batches.first().first().value<OrvFsItemList>().size(), 4);
    QVERIFY(!m_header->sourceModel()->listingsHeld());
    QVERIFY(!m_header->isFileTypesOperationRunning());
}

void TestSelectByType::selectAndDeselectInOneChange()
{
    toggle({QStringLiteral("Pictures")});
    QVERIFY(waitForFinished(1));
    toggle({QStringLiteral("Pictures"), QStringLiteral("Documents")});
    QVERIFY(waitForFinished(2));
    QCOMPARE(selectedPaths(*m_header), QStringList{at("sub/e.doc")});
    QCOMPARE(m_started->count(), 2);
    QCOMPARE(m_finished->count(), 2);
}

void TestSelectByType::checkedAndUncheckedAgainChangesNothing()
{
    QSignalSpy changes(dropDown(), &OrvFileTypesWidget::selectionChanged);
    toggle({QStringLiteral("Pictures"), QStringLiteral("Pictures")});
    QCOMPARE(changes.count(), 0);
    QCOMPARE(m_started->count(), 0);
    QVERIFY(selectedPaths(*m_header).isEmpty());
}

void TestSelectByType::changeWithoutExtensionsEndsAtOnce()
{
    // Emitted by hand with nothing checked, so there are no extensions to select or deselect.
    // Started and finished have to come before emit returns, since nothing here waits for a
    // thread.
    emit dropDown()->selectionChanged();
    QCOMPARE(m_started->count(), 1);
    QCOMPARE(m_finished->count(), 1);
    QVERIFY(!m_header->isFileTypesOperationRunning());
}

void TestSelectByType::refusedSearchGoesOnToDeselection()
{
    toggle({QStringLiteral("Pictures")});
    QVERIFY(waitForFinished(1));
    // Every root excluded: the walk is refused, the deselection of the same change still runs.
    m_fx.excludes->addExcludedPath(m_tree);
    toggle({QStringLiteral("Pictures"), QStringLiteral("Documents")});
    QVERIFY(waitForFinished(2));
    // The exclusion list belongs to the shared fixture, so the path is taken out again before the
    // comparisons below, which return at once when they fail.
    m_fx.excludes->removeExcludedPath(m_tree);
    QVERIFY(selectedPaths(*m_header).isEmpty());
    QCOMPARE(m_started->count(), 2);
    QVERIFY(!m_header->isFileTypesOperationRunning());
}

void TestSelectByType::refusedDeselectionStillFinishes()
{
    toggle({QStringLiteral("Pictures")});
    QVERIFY(waitForFinished(1));
    // Without a tree the deselector refuses.
    m_header->sourceModel()->reset();
    // With the tree gone there is nothing to deselect from, but the change must still end;
    // otherwise the header would stay busy and the listings would stay held.
    toggle({QStringLiteral("Pictures")});
    QVERIFY(waitForFinished(2));
    QCOMPARE(m_started->count(), 2);
    QVERIFY(!m_header->sourceModel()->listingsHeld());
    QVERIFY(!m_header->isFileTypesOperationRunning());
}

void TestSelectByType::stopFlagEndsTheRemovals()
{
    toggle({QStringLiteral("Pictures")});
    QVERIFY(waitForFinished(1));
    const QStringList selected = selectedPaths(*m_header);
    QCOMPARE(selected.size(), 4);
    // The flag is raised from the started signal, so the change is already under way when it is
    // set. The connection ends with the header in cleanup and cannot reach another test.
    connect(m_header.get(), &BackupSplitterWithHeader::fileTypesOperationStarted, this,
            [this] { m_header->m_stopRequested = true; });
    QSignalSpy batches(m_header.get(), &BackupSplitterWithHeader::itemsSelectionChanged);
    toggle({QStringLiteral("Pictures")});
    QVERIFY(waitForFinished(2));
    // A stopped change still finishes, but no removal is applied: the four pictures stay selected
    // and no batch is sent.
    QCOMPARE(selectedPaths(*m_header), selected);
    QCOMPARE(batches.count(), 0);
    QVERIFY(!m_header->isFileTypesOperationRunning());
    m_header->m_stopRequested = false;
}

void TestSelectByType::textSearchEndsFirst()
{
    m_header->searchField()->setFocus();
    QTest::keyClicks(m_header->searchField(), QStringLiteral("c"));
    QTest::keyClick(m_header->searchField(), Qt::Key_Return);
    QVERIFY(m_header->isSearching());
    toggle({QStringLiteral("Documents")});
    // Checked without waiting: by the time the drop-down has closed, the text search must be over.
    // Afterwards the document alone is selected, and nothing from the search for c.
    QVERIFY(!m_header->isSearching());
    QVERIFY(waitForFinished(1));
    QCOMPARE(selectedPaths(*m_header), QStringList{at("sub/e.doc")});
}

void TestSelectByType::listingsWaitWhileHeld()
{
    BackupSourceModel* model = m_header->sourceModel();
    const QModelIndex tree = model->indexForPath(m_tree);
    QVERIFY(tree.isValid());
    QModelIndex sel;
    QModelIndex sub;
    for (int row = 0; row < model->rowCount(tree); ++row) {
        const QModelIndex child = model->index(row, 0, tree);
        const QString name = source_fixture::itemOf(child)->getName();
        if (name == QLatin1String("sel"))
            sel = child;
        else if (name == QLatin1String("sub"))
            sub = child;
    }
    QVERIFY(sel.isValid() && sub.isValid());
    // Asked before the hold: the walker of the tree may list it, the model does not wait on it.
    // A listed folder waiting for a refresh stays listed: the walker must not list it twice.
    model->rowCount(sel);
    model->refreshFolder(tree);
    model->setListingsHeld(true);
    QVERIFY(source_fixture::itemOf(sel)->getPopulationState() != OrvFsItem::PopulationRequested);
    QCOMPARE(source_fixture::itemOf(tree)->getPopulationState(), quint32(OrvFsItem::Populated));
    // Taken while the hold is on. Both rowCount on an unlisted folder and refreshFolder ask for a
    // listing, so an unchanged counter shows that the two requests for sub were put off, not sent.
    const int posted = model->requestsPosted();
    QCOMPARE(model->rowCount(sub), 0);
    model->refreshFolder(sub);
    QCOMPARE(model->requestsPosted(), posted);
    model->setListingsHeld(false);
    // Releasing the hold lets the postponed listings go ahead. They arrive later, so the counts
    // are polled: sub holds d.Jpg and e.doc, sel holds f.jpg and g.txt.
    QTRY_COMPARE(model->rowCount(sub), 2);
    QTRY_COMPARE(model->rowCount(sel), 2);
}

ORV_GUI_TEST_MAIN(TestSelectByType)
#include "tst_selectbytype.moc"
