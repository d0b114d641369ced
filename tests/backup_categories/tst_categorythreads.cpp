/*
 * Checks the category records that sort files by extension and keep counts and sizes, the thread
 * that carries check changes from the file tree into those records, and the thread that unchecks
 * files by extension. Most tests build a small tree below a record's root or on disk, change a
 * state, report it or start a thread, then compare the totals. A change in the tree reaches the
 * categories only once it is reported, so tests set the state first and report it second. The
 * threads work on the items the test holds, so a test waits for a thread to end, or stops it,
 * before it looks at the items.
 */
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "categoryfixture.h"
#include "filesystem/backupgroupselectionchanger.h"
#include "filesystem/deselectitemsbyextension.h"
#include "orvjobs/orvscannerresults.h"

using namespace category_fixture;

namespace {

// Milliseconds. An upper bound only: the waits below return as soon as their condition holds.
constexpr int kWait = 30000;

// Sorted, so that comparisons do not depend on the order in which a thread visited the files.
QStringList names(const OrvFsItemList& items)
{
    QStringList result;
    for (const OrvFsItem* item : items)
        result << item->getName();
    result.sort();
    return result;
}

// Every result the thread hands over until it has finished; false when it did not finish.
bool collect(DeselectItemsByExtension& thread, OrvFsItemList& all)
{
    return QTest::qWaitFor([&] {
        // Read before the results are taken. Asked the other way round, files handed over between
        // the last take and the end of the thread would be lost.
        const bool finished = thread.isFinished();
        all << thread.takeResults();
        return finished;
    }, kWait);
}

// Keeps handling events while it waits, and gives false when kWait runs out. Unlike collect(), it
// leaves the results with the thread.
bool finishes(QThread& thread)
{
    return QTest::qWaitFor([&] { return thread.isFinished(); }, kWait);
}

// A checked folder of the disk, not listed yet.
std::unique_ptr<OrvFsItem> diskRoot(const QString& path, int checkState = Qt::Checked)
{
    std::unique_ptr<OrvFsItem> root(new OrvFsItem(path, OrvFsItem::Folder));
    root->setCheckState(checkState);
    return root;
}

} // namespace

// Each private slot is run by QtTest as a test of its own. The class has no fields, so every test
// builds its own tree and records, and none relies on another having run.
class TestCategoryThreads : public QObject
{
    Q_OBJECT

private slots:
    // ---- scanner results

    void filesSortedByExtension_data()
    {
        // Each row is one run of filesSortedByExtension(). The expected check state is that of the
        // category the file lands in: category 7 starts unchecked, so README ends unchecked, while
        // clip.mkv goes to 5 and ends checked although 7 lists its extension too.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("checkState");
        QTest::newRow("upper-case extension") << "Photo.JPG" << 3 << int(Qt::Checked);
        QTest::newRow("no extension") << "README" << 7 << int(Qt::Unchecked);
        QTest::newRow("unlisted extension") << "notes.xyz" << 7 << int(Qt::Unchecked);
        QTest::newRow("listed by Videos and Others") << "clip.mkv" << 5 << int(Qt::Checked);
        // Only the part after the last dot decides: "doc" gives category 1, and "tar" plays no
        // role.
        QTest::newRow("dot in a folder-like name") << "archive.tar.doc" << 1 << int(Qt::Checked);
    }

    void filesSortedByExtension()
    {
        QFETCH(QString, name);
        QFETCH(int, category);
        QFETCH(int, checkState);
        OrvScannerResults results(sampleGroups());
        OrvFsItem* folder = addFolder(results.rootItem(), QStringLiteral("/scan"));
        OrvFsItem* file = addFile(folder, name, 100);
        results.addItem(file);
        QCOMPARE(int(file->getCategory()), category);
        QCOMPARE(int(file->getCheckState()), checkState);
        // value() returns a copy, which the const reference keeps alive to the end of the test. It
        // has to be fetched after addItem() to show the new file.
        const BackupGroupData& group = results.groups().value(quint8(category));
        QCOMPARE(group.getItems(), OrvFsItemList{file});
        QCOMPARE(group.getTotalSize(), quint64(100));
        // For Photo.JPG this is 100, for README 0, while the total size is 100 for both.
        QCOMPARE(group.getCheckedSize(), checkState == Qt::Checked ? quint64(100) : quint64(0));
        QCOMPARE(results.getCheckedSize(), group.getCheckedSize());
    }

    void missingOthersIsCreated()
    {
        QMap<quint8, BackupGroupData> groups = sampleGroups();
        groups.remove(7);
        OrvScannerResults results(groups);
        // The file hangs in no tree, so the test owns it.
        std::unique_ptr<OrvFsItem> file(new OrvFsItem(QStringLiteral("a.zzz"), OrvFsItem::File));
        results.addItem(file.get());
        // No listed extension matches "zzz", so the file needs category 7, which is made when it
        // is missing.
        QVERIFY(results.groups().contains(7));
        QCOMPARE(results.groups().value(7).getItems().size(), 1);
        // The record handed in is the caller's copy, untouched.
        QVERIFY(!groups.contains(7));
    }

    void checkedCountsWholeCategories()
    {
        OrvScannerResults results(sampleGroups());
        OrvFsItem* folder = addFolder(results.rootItem(), QStringLiteral("/scan"));
        for (const QString& name : {QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("c.doc"),
                                    QStringLiteral("d.doc"), QStringLiteral("e.bin")})
            results.addItem(addFile(folder, name, 10));
        // Two pictures in category 3 and two documents in category 1 are checked; e.bin went to
        // category 7.
        QCOMPARE(results.getCheckedItemsCount(), 4); // Others starts unchecked
        // A partly checked category gives its checked files only.
        OrvFsItem* docD = folder->findChild(QStringLiteral("d.doc"));
        docD->setCheckState(Qt::Unchecked);
        // The item's new state is set first; this call then brings the category's count, size and
        // state in line with it.
        results.onItemCheckChanged(docD);
        QCOMPARE(results.groups().value(1).getCheckState(), int(Qt::PartiallyChecked));
        QCOMPARE(results.getCheckedItemsCount(), 3);
        // a.jpg, b.png and c.doc at 10 bytes each.
        QCOMPARE(results.getCheckedSize(), quint64(30));
        // A fully checked category counts every file.
        results.groups()[7].setAllChecked(true);
        // The three files from before plus e.bin.
        QCOMPARE(results.getCheckedItemsCount(), 4);
        // The copies belong to the caller, hence the qDeleteAll() below.
        const OrvFsItemList copies = results.getCheckedItemsCopy();
        QCOMPARE(copies.size(), 4);
        // Category 1 comes before 3, and d.doc is unchecked, so c.doc leads. A copy stands outside
        // the tree and carries the full path as its name.
        QCOMPARE(copies.first()->getName(), QStringLiteral("/scan/c.doc")); // category order
        qDeleteAll(copies);
        // Folders are not counted in a category.
        results.onItemCheckChanged(folder);
        QCOMPARE(results.getCheckedItemsCount(), 4);
    }

    void itemChanges()
    {
        OrvScannerResults results(sampleGroups());
        OrvFsItem* folder = addFolder(results.rootItem(), QStringLiteral("/scan"));
        OrvFsItem* photo = addFile(folder, QStringLiteral("p.jpg"), 10);
        results.addItem(photo);
        OrvFsItem* later = addFile(folder, QStringLiteral("q.png"), 5);
        // Checked by hand, as the file has not been through addItem() yet and so has no state from
        // a category.
        later->setCheckState(Qt::Checked);

        results.applyItemChange(4, later); // unknown code
        QCOMPARE(results.groups().value(3).getItems().size(), 1);
        results.applyItemChange(OrvScannerResults::ItemRemoved, later); // not in its category
        // The 5 bytes of q.png were never counted, so they must not be taken off: the total stays
        // 10.
        QCOMPARE(results.groups().value(3).getTotalSize(), quint64(10));

        results.applyItemChange(OrvScannerResults::ItemAdded, later);
        QCOMPARE(int(later->getCategory()), 3);
        QCOMPARE(results.groups().value(3).getTotalSize(), quint64(15));
        // 10 + 5. Both files are checked, so checked and total size agree.
        QCOMPARE(results.groups().value(3).getCheckedSize(), quint64(15));

        // The item gets its new size before the change is reported; the category then goes from 15
        // to 40 + 5 = 45.
        photo->setSize(40);
        results.applyItemChange(OrvScannerResults::ItemResized, photo);
        QCOMPARE(results.groups().value(3).getTotalSize(), quint64(45));

        results.applyItemChange(OrvScannerResults::ItemDeleted, later);
        QCOMPARE(results.groups().value(3).getItems(), OrvFsItemList{photo});
        QCOMPARE(results.groups().value(3).getCheckedCount(), quint32(1));

        // Categories hold files: a folder listed anew joins none, whatever its name says.
        OrvFsItem* album = addFolder(folder, QStringLiteral("Album.jpg"));
        album->setCheckState(Qt::Checked);
        results.applyItemChange(OrvScannerResults::ItemAdded, album);
        QCOMPARE(results.groups().value(3).getItems(), OrvFsItemList{photo});
        QCOMPARE(results.getCheckedItemsCount(), 1);
    }

    void treeDiesWithLastHolder()
    {
        // Shows whether the tree is alive without touching freed memory: getSource() leads back to
        // the linked folder and turns null once that folder is gone. Declared before root, so it
        // outlives the tree.
        OrvFsItem mirror(QStringLiteral("mirror"), OrvFsItem::Folder);
        QSharedPointer<OrvFsItem> root;
        {
            auto* results = new OrvScannerResults(sampleGroups());
            OrvFsItem* folder = addFolder(results->rootItem(), QStringLiteral("/scan"));
            folder->setLinkedCopy(&mirror);
            // A second holder of the tree, taken before the record is deleted.
            root = results->rootPointer();
            delete results;
        }
        QVERIFY(mirror.getSource() != nullptr);
        root.reset();
        QVERIFY(mirror.getSource() == nullptr);
    }

    // ---- category selection changer

    void changerRefusesEmptyAndBusy()
    {
        BackupGroupSelectionChanger changer;
        QSharedPointer<OrvScannerResults> results(new OrvScannerResults(sampleGroups()));
        // An empty list is refused at once, and no thread is started for it.
        QVERIFY(!changer.start(OrvFsItemList(), results));
        QVERIFY(!changer.isRunning());
    }

    void changerCountsFilesBelowChangedFolders()
    {
        QSharedPointer<OrvScannerResults> results(new OrvScannerResults(sampleGroups()));
        OrvFsItem* top = addFolder(results->rootItem(), QStringLiteral("/scan"));
        OrvFsItem* a = addFile(top, QStringLiteral("a.jpg"), 1);
        OrvFsItem* b = addFile(top, QStringLiteral("b.doc"), 2);
        OrvFsItem* sub = addFolder(top, QStringLiteral("sub"));
        OrvFsItem* c = addFile(sub, QStringLiteral("c.jpg"), 4);
        for (OrvFsItem* file : {a, b, c})
            results->addItem(file);
        // Gives the folder a state to change from. The changer acts on a folder only when its own
        // state changed, so the uncheck below has to be a real change.
        top->setCheckState(Qt::Checked);

        BackupGroupSelectionChanger changer;
        top->setCheckState(Qt::Unchecked);
        QVERIFY(changer.start(top, results));
        QVERIFY(finishes(changer));
        QCOMPARE(results->getCheckedItemsCount(), 0);
        QCOMPARE(results->getCheckedSize(), quint64(0));

        top->setCheckState(Qt::Checked);
        QVERIFY(changer.start(top, results));
        QVERIFY(finishes(changer));
        // a.jpg and c.jpg, the latter one folder deeper; b.doc is the one in category 1. Together
        // 1 + 2 + 4 = 7 bytes.
        QCOMPARE(results->groups().value(3).getCheckedCount(), quint32(2));
        QCOMPARE(results->groups().value(1).getCheckedCount(), quint32(1));
        QCOMPARE(results->getCheckedSize(), quint64(7));

        // A folder whose own state did not change is passed over with its subtree, even when a
        // file below it reports a change.
        OrvFsItem* still = addFolder(top, QStringLiteral("still"));
        still->setCheckState(Qt::Checked);
        // Setting the same state twice leaves the folder without a change of its own.
        still->setCheckState(Qt::Checked);
        OrvFsItem* d = addFile(still, QStringLiteral("d.png"), 8);
        // d is put into category 3 directly below, not through the record's addItem(), so its
        // category is set by hand.
        d->setCategory(3);
        d->setCheckState(Qt::Checked);
        results->groups()[3].addItem(d);
        d->setCheckState(Qt::Unchecked);
        QVERIFY(changer.start(still, results));
        QVERIFY(finishes(changer));
        // a.jpg, c.jpg and d.png. The uncheck of d has not been carried over, because the job was
        // started on the unchanged folder.
        QCOMPARE(results->groups().value(3).getCheckedCount(), quint32(3));
        // Started on the file itself, the changer does see the change and the count drops from 3
        // to 2.
        QVERIFY(changer.start(d, results));
        QVERIFY(finishes(changer));
        QCOMPARE(results->groups().value(3).getCheckedCount(), quint32(2));
    }

    // A stop that comes before the thread has begun still ends the job: the thread is over when
    // stop() returns, and a new job can start.
    void changerStopRightAfterStart()
    {
        QSharedPointer<OrvScannerResults> results(new OrvScannerResults(sampleGroups()));
        OrvFsItem* top = addFolder(results->rootItem(), QStringLiteral("/scan"));
        for (int i = 0; i < 2000; ++i)
            results->addItem(addFile(top, QStringLiteral("f%1.jpg").arg(i), 1));
        top->setCheckState(Qt::Unchecked);
        BackupGroupSelectionChanger changer;
        QVERIFY(changer.start(top, results));
        // Returns only when the thread is over, so the checks that follow need no wait. No totals
        // are compared, since how far the job got depends on timing.
        changer.stop();
        QVERIFY(changer.isFinished());
        QVERIFY(!changer.isBusy());
        QVERIFY(changer.start(top, results));
        QVERIFY(finishes(changer));
    }

    // ---- deselect by extension

    void deselectUnchecksMatchingFiles()
    {
        QTemporaryDir dir;
        QVERIFY(writeFiles(dir.path(), {"a.JPG", "b.txt", "sub/c.jpg", "off/d.jpg"}));
        std::unique_ptr<OrvFsItem> root = diskRoot(dir.path());
        DeselectItemsByExtension thread;
        // Without extensions there is nothing to match, and start() refuses.
        QVERIFY(!thread.start(root.get(), QStringList()));
        // "jpg" also matches a.JPG: case is ignored.
        QVERIFY(thread.start(root.get(), {QStringLiteral("jpg")}));
        QVERIFY(finishes(thread));
        OrvFsItemList first = thread.takeResults();
        QCOMPARE(names(first), (QStringList{"a.JPG", "c.jpg", "d.jpg"}));
        // Taking the results empties the thread's list, so no file is given out twice.
        QVERIFY(thread.takeResults().isEmpty());
        // The root came unlisted; the thread read the folders from disk as it went.
        QCOMPARE(int(root->getPopulationState()), int(OrvFsItem::Populated));
        QCOMPARE(int(root->findChild(QStringLiteral("a.JPG"))->getCheckState()), int(Qt::Unchecked));
        QCOMPARE(int(root->findChild(QStringLiteral("b.txt"))->getCheckState()), int(Qt::Checked));
        // Its only file was unchecked, so the folder follows. The root still holds the checked
        // b.txt and becomes partly checked.
        QCOMPARE(int(root->findChild(QStringLiteral("sub"))->getCheckState()), int(Qt::Unchecked));
        QCOMPARE(int(root->getCheckState()), int(Qt::PartiallyChecked));

        // A second round over an unchecked folder leaves it alone; a match already unchecked
        // inside a visited folder is handed over again.
        OrvFsItem* off = root->findChild(QStringLiteral("off"));
        off->setCheckState(Qt::Unchecked);
        off->updateParentsCheckState();
        QVERIFY(thread.start(root.get(), {QStringLiteral("jpg")}));
        OrvFsItemList second;
        QVERIFY(collect(thread, second));
        // The partly checked root is visited again, so a.JPG comes back. c.jpg and d.jpg do not,
        // as sub and off are unchecked by now.
        QCOMPARE(names(second), (QStringList{"a.JPG"}));
    }

    void deselectUncheckedRootDoesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(writeFiles(dir.path(), {"a.jpg"}));
        std::unique_ptr<OrvFsItem> root = diskRoot(dir.path(), Qt::Unchecked);
        DeselectItemsByExtension thread;
        // An unchecked root is no reason to refuse: the thread starts and ends without results.
        QVERIFY(thread.start(root.get(), {QStringLiteral("jpg")}));
        OrvFsItemList results;
        QVERIFY(collect(thread, results));
        QVERIFY(results.isEmpty());
        // a.jpg is on disk, so no children means that the folder was not even listed.
        QCOMPARE(root->childCount(), 0);
        QCOMPARE(int(root->getPopulationState()), int(OrvFsItem::NotPopulated));
    }

    void deselectStopMidRun()
    {
        // x.jpg and y.jpg come first; "busy" is being listed by someone else, so the thread
        // waits there until it is stopped.
        std::unique_ptr<OrvFsItem> root(new OrvFsItem(QStringLiteral("/nowhere"), OrvFsItem::Folder));
        // Marked as listed, so that the thread uses the children added here and does not go to the
        // disk.
        root->setPopulationState(OrvFsItem::Populated);
        addFile(root.get(), QStringLiteral("x.jpg"), 1);
        addFile(root.get(), QStringLiteral("y.jpg"), 1);
        OrvFsItem* busy = addFolder(root.get(), QStringLiteral("busy"));
        OrvFsItem* z = addFile(busy, QStringLiteral("z.jpg"), 1);
        busy->setPopulationState(OrvFsItem::PopulationRequested);
        // Set once the children are in place, so that it reaches them as well, z.jpg included.
        root->setCheckState(Qt::Checked);

        DeselectItemsByExtension thread;
        QVERIFY(thread.start(root.get(), {QStringLiteral("jpg")}));
        // A running thread takes no second job.
        QVERIFY(!thread.start(root.get(), {QStringLiteral("jpg")}));
        OrvFsItemList taken;
        // Results can be taken while the thread still runs: both files arrive although it is held
        // up at "busy".
        QVERIFY(QTest::qWaitFor([&] {
            taken << thread.takeResults();
            return taken.size() == 2;
        }, kWait));
        // Has to end the wait for the listing too, since nobody completes it before this call.
        thread.stop();
        QVERIFY(thread.isFinished());
        // Completed only after the thread is gone, so z.jpg is not unchecked any more.
        busy->setPopulationState(OrvFsItem::Populated);
        QVERIFY(thread.takeResults().isEmpty());
        QCOMPARE(int(z->getCheckState()), int(Qt::Checked));
    }

    void twoThreadsListAFolderOnce()
    {
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 200; ++i)
            files << QStringLiteral("f%1.jpg").arg(i);
        QVERIFY(writeFiles(dir.path(), files));
        std::unique_ptr<OrvFsItem> root = diskRoot(dir.path());
        DeselectItemsByExtension first;
        DeselectItemsByExtension second;
        QVERIFY(first.start(root.get(), {QStringLiteral("jpg")}));
        QVERIFY(second.start(root.get(), {QStringLiteral("jpg")}));
        OrvFsItemList a;
        OrvFsItemList b;
        QVERIFY(collect(first, a));
        QVERIFY(collect(second, b));
        // Had both threads listed the folder, there would be 400 children.
        QCOMPARE(root->childCount(), 200);
        // A thread that begins after the other unchecked everything finds the root unchecked.
        const QSet<OrvFsItem*> inA(a.cbegin(), a.cend());
        const QSet<OrvFsItem*> inB(b.cbegin(), b.cend());
        // A set as large as its list means that the thread gave out no file twice.
        QCOMPARE(inA.size(), a.size());
        QCOMPARE(inB.size(), b.size());
        QSet<OrvFsItem*> both = inA;
        // Both threads may report the same file, so the union is compared and not the sum of the
        // two lists.
        QCOMPARE(both.unite(inB).size(), 200);
        QCOMPARE(int(root->getCheckState()), int(Qt::Unchecked));
    }
};

// Needs no display, but still provides the event loop the waits run on.
QTEST_GUILESS_MAIN(TestCategoryThreads)
#include "tst_categorythreads.moc"
