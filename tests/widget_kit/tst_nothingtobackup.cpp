/*
 * Checks how a background getter turns groups of checked items into the smallest set of entries
 * covering them, then clicks through the dialog shown for an empty selection. Trees are built with
 * add(), given their states by check(), and put into groups as plain pointers, so a tree has to
 * outlive the retrieval that reads it. retrieve() serves the tests that only care about the final
 * set; those on refusal, stopping and deletion drive the getter themselves, with LongWalk keeping
 * its thread busy.
 */
#include <QLabel>
#include <QSignalSpy>

#include <atomic>
#include <memory>

#include "gui/dialogs/backup/dlgnothingtobackup.h"
#include "gui/dialogs/backup/dlgnothingtobackupcontent.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/orvwidgets/orvokbutton.h"
#include "dialogdriver.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "selection/backupgroupselecteditemsgetter.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

// A new item starts unchecked, and the tests count on it: a sibling that is added but never passed
// to check() is what holds its parent at the partly checked state.
OrvFsItem* add(OrvFsItem* parent, const QString& name, int type = OrvFsItem::File)
{
    auto* item = new OrvFsItem(name, type);
    parent->appendChild(item);
    return item;
}

// States are 0, 1 and 2 as in Qt::CheckState. Setting an item changes the item; the second call
// carries the change up the chain. With a and b both checked docs reaches 2, while a root that
// also holds an unchecked file stays at 1.
void check(OrvFsItem* item)
{
    item->setCheckState(2);
    item->updateParentsCheckState();
}

BackupGroupData group(quint8 id, const OrvFsItemList& items)
{
    BackupGroupData data;
    data.setId(id);
    for (OrvFsItem* item : items)
        data.addItem(item);
    return data;
}

// Runs one retrieval to its end; the set it reported.
OrvFsItemSet retrieve(const QMap<quint8, BackupGroupData>& groups)
{
    BackupGroupSelectedItemsGetter getter;
    // The spy records in the emitting thread, so once wait() returns the count is final without
    // running an event loop.
    QSignalSpy finished(&getter, &BackupGroupSelectedItemsGetter::retrievalFinished);
    if (!getter.startRetrieval(groups))
        return {};
    getter.wait();
    // A refused start, a missing signal and a repeated one all end as an empty set, so a test that
    // expects an empty result has to look at the signal itself.
    return finished.count() == 1 ? finished.first().at(0).value<OrvFsItemSet>() : OrvFsItemSet{};
}

// A chain of checked named folders with one checked file at the bottom, listed many times: a
// walk long enough that a test can act while it runs.
struct LongWalk
{
    LongWalk()
    {
        root = std::make_unique<OrvFsItem>(QString(), OrvFsItem::Folder);
        OrvFsItem* parent = root.get();
        for (int i = 0; i < 600; ++i)
            parent = add(parent, QStringLiteral("d%1").arg(i), OrvFsItem::Folder);
        OrvFsItem* leaf = add(parent, QStringLiteral("f.txt"));
        // Checked only once it hangs at the bottom, so that the update passes through all 600
        // folders and leaves each fully checked. Every entry then leads to the same topmost named
        // folder, d0, and the result has one member.
        check(leaf);
        BackupGroupData data;
        for (int i = 0; i < 400000; ++i)
            data.addItem(leaf);
        groups.insert(1, data);
    }
    // Declared before the groups that point into it, so the tree is destroyed after them. Tests
    // likewise declare the walk before the getter, which then ends first.
    std::unique_ptr<OrvFsItem> root;
    QMap<quint8, BackupGroupData> groups;
};

} // namespace

class TestNothingToBackup : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }

    void fullyCheckedFolderIsOneEntry();
    void partlyCheckedParentGivesItsCheckedChildren();
    void unnamedRootIsNeverClimbed();
    void uncheckedAndEmptyCategories();
    void emptyMapIsRefused();
    void secondStartIsRefusedWhileRunning();
    void stoppedRunEmitsNothing();
    void deletingARunningGetterWaitsForItsThread();
    void okAcceptsAndRecordsOneEvent();

private:
    GuiTestLook m_look;
};

// Both files climb to docs, whose state is 2, and stop there because other.txt keeps the root at
// 1. The second group reaches docs again through b, which must not add an entry.
void TestNothingToBackup::fullyCheckedFolderIsOneEntry()
{
    OrvFsItem root(QStringLiteral("/home/u"), OrvFsItem::Folder);
    OrvFsItem* other = add(&root, QStringLiteral("other.txt"));
    OrvFsItem* docs = add(&root, QStringLiteral("docs"), OrvFsItem::Folder);
    OrvFsItem* a = add(docs, QStringLiteral("a.txt"));
    OrvFsItem* b = add(docs, QStringLiteral("b.txt"));
    check(a);
    check(b);
    QCOMPARE(docs->getCheckState(), 2u);
    QCOMPARE(root.getCheckState(), 1u);
    Q_UNUSED(other);

    // Two categories reaching the same folder still give it once.
    const OrvFsItemSet set = retrieve({{1, group(1, {a, b})}, {2, group(2, {b})}});
    QCOMPARE(set, OrvFsItemSet({docs}));
}

// With b unchecked the folder stands at 1 and cannot represent its content, so a and c are
// reported themselves. b is listed in the group too, but being listed is not enough.
void TestNothingToBackup::partlyCheckedParentGivesItsCheckedChildren()
{
    OrvFsItem root(QStringLiteral("/home/u"), OrvFsItem::Folder);
    OrvFsItem* mix = add(&root, QStringLiteral("mix"), OrvFsItem::Folder);
    OrvFsItem* a = add(mix, QStringLiteral("a.jpg"));
    OrvFsItem* b = add(mix, QStringLiteral("b.jpg"));
    OrvFsItem* c = add(mix, QStringLiteral("c.jpg"));
    check(a);
    check(c);
    QCOMPARE(mix->getCheckState(), 1u);
    QCOMPARE(retrieve({{3, group(3, {a, b, c})}}), OrvFsItemSet({a, c}));
}

// The root is fully checked here as well, so its state would allow one more step up. Only its
// empty name ends the climb from song over music at the volume.
void TestNothingToBackup::unnamedRootIsNeverClimbed()
{
    OrvFsItem root(QString(), OrvFsItem::Folder);
    OrvFsItem* volume = add(&root, QStringLiteral("/media/disk"), OrvFsItem::Folder);
    OrvFsItem* music = add(volume, QStringLiteral("music"), OrvFsItem::Folder);
    OrvFsItem* song = add(music, QStringLiteral("song.mp3"));
    check(song);
    QCOMPARE(root.getCheckState(), 2u);
    QCOMPARE(retrieve({{2, group(2, {song})}}), OrvFsItemSet({volume}));
}

void TestNothingToBackup::uncheckedAndEmptyCategories()
{
    OrvFsItem root(QStringLiteral("/home/u"), OrvFsItem::Folder);
    OrvFsItem* a = add(&root, QStringLiteral("a.doc"));
    add(&root, QStringLiteral("b.doc"));
    // Nothing checked in category 1; category 2 is empty, which counts as checked.
    BackupGroupSelectedItemsGetter getter;
    QSignalSpy finished(&getter, &BackupGroupSelectedItemsGetter::retrievalFinished);
    QVERIFY(getter.startRetrieval({{1, group(1, {a})}, {2, BackupGroupData()}}));
    getter.wait();
    // An empty set must still be announced by exactly one signal; that is what tells it from a
    // refused start.
    QCOMPARE(finished.count(), 1);
    QVERIFY(finished.first().at(0).value<OrvFsItemSet>().isEmpty());
    QVERIFY(!getter.isRetrieving());
}

void TestNothingToBackup::emptyMapIsRefused()
{
    BackupGroupSelectedItemsGetter getter;
    QSignalSpy finished(&getter, &BackupGroupSelectedItemsGetter::retrievalFinished);
    QVERIFY(!getter.startRetrieval({}));
    QVERIFY(!getter.isRunning());
    // Gives a queued signal the chance to arrive before the count is taken.
    QCoreApplication::processEvents();
    QCOMPARE(finished.count(), 0);
}

void TestNothingToBackup::secondStartIsRefusedWhileRunning()
{
    LongWalk walk;
    BackupGroupSelectedItemsGetter getter;
    QSignalSpy finished(&getter, &BackupGroupSelectedItemsGetter::retrievalFinished);
    QVERIFY(getter.startRetrieval(walk.groups));
    // Relies on the first walk still running at this point, which is why it needs the long one.
    QVERIFY(!getter.startRetrieval(walk.groups));
    QVERIFY(getter.wait(120000));
    // A single signal shows that the refused call did not line up a second run.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(0).value<OrvFsItemSet>().size(), 1);
    // Once ended, the getter takes the next retrieval.
    QVERIFY(getter.startRetrieval(walk.groups));
    // Cuts the second walk short, so the test does not sit through it again.
    getter.stopRetrieval();
}

void TestNothingToBackup::stoppedRunEmitsNothing()
{
    LongWalk walk;
    BackupGroupSelectedItemsGetter getter;
    QSignalSpy finished(&getter, &BackupGroupSelectedItemsGetter::retrievalFinished);
    // The thread's own end signal, not the getter's: a stopped run must still give this one while
    // retrievalFinished stays silent.
    QSignalSpy ended(&getter, &QThread::finished);
    QVERIFY(getter.startRetrieval(walk.groups));
    getter.stopRetrieval();
    QVERIFY(getter.wait(10000));
    QVERIFY(!getter.isRetrieving());
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(finished.count(), 0);
}

void TestNothingToBackup::deletingARunningGetterWaitsForItsThread()
{
    LongWalk walk;
    auto* getter = new BackupGroupSelectedItemsGetter;
    std::atomic<bool> ended{false};
    // A direct connection runs in the thread that emits, before delete returns; a queued call
    // would be lost with its receiver. The flag is atomic because it is written there and read
    // here.
    connect(getter, &QThread::finished, getter, [&ended] { ended = true; }, Qt::DirectConnection);
    QVERIFY(getter->startRetrieval(walk.groups));
    delete getter; // would abort the process while its thread ran
    QVERIFY(ended.load());
}

void TestNothingToBackup::okAcceptsAndRecordsOneEvent()
{
    // In place before the dialog is built, so that its Shown event is caught.
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    DlgNothingToBackup dialog;
    QCOMPARE(dialog.titleText(), QStringLiteral("Your Backup Selection is Empty"));
    DlgNothingToBackupContent* content = dialog.nothingContent();
    QCOMPARE(content->size(), QSize(460, 140));
    QCOMPARE(content->titleRow()->title(), QStringLiteral("The Are No Files in Your Backup Selection"));
    QCOMPARE(content->infoLabel()->text(), QStringLiteral("It appears that the folder(s) you are trying to backup are empty."));
    QCOMPARE(content->okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(content->okButton()->height(), 30);

    // Arranged before exec(), which does not return until the dialog is closed.
    whenModal(&dialog, [content] { QTest::mouseClick(content->okButton(), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    // Hidden is the last of the three expected events, after Shown and the click, so the counts
    // below wait for it.
    QVERIFY(recorder.waitFor(QStringLiteral("Hidden")));
    QCOMPARE(recorder.find(QStringLiteral("DlgNothingToBackupContent"), QStringLiteral("OK button clicked")).size(), 1);
    QCOMPARE(recorder.find(QStringLiteral("DlgNothingToBackup"), QStringLiteral("Shown")).size(), 1);
    QCOMPARE(recorder.events().size(), 3);
}

ORV_GUI_TEST_MAIN(TestNothingToBackup)
#include "tst_nothingtobackup.moc"
