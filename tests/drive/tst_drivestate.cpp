/*
 * Checks the item tree that mirrors the drive folder: as built by a scan of the disk, as altered
 * by reported local changes, and as bare items with no disk behind them. updateLocalChange takes a
 * kind, a full path and the path relative to the root, and the tests put a new file or folder on
 * disk before they report it. Folders come before files, each group sorted by name without regard
 * to case, whereas lookups do respect case.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "drive/orvdriveitem.h"
#include "drive/orvdrivestate.h"
#include "drive/orvfschange.h"
#include "drivetestfixture.h"

using namespace drive_test;

namespace {

// Keeps the order of children, which is what the sorting tests compare.
QStringList names(const OrvDriveItem* folder)
{
    QStringList out;
    for (const OrvDriveItem* c : folder->children)
        out << c->name;
    return out;
}

// Appends without sorting, so a test that goes on to insert by order must add its items in sorted
// order itself.
OrvDriveItem* add(OrvDriveItem* parent, const QString& name, bool folder)
{
    auto* item = new OrvDriveItem;
    item->name = name;
    item->flags = folder ? OrvDriveItem::FolderFlag : 0;
    item->parent = parent;
    parent->children.append(item);
    return item;
}

} // namespace

class TestDriveState : public QObject
{
    Q_OBJECT
private slots:
    void scanListsFoldersFirstIgnoringCase()
    {
        QTemporaryDir dir;
        // The root path ends in a slash, and the root item keeps it in its name.
        const QString r = dir.path() + "/";
        QVERIFY(QDir().mkpath(r + "B/inner"));
        QVERIFY(writeFile(r + "a/.hidden", "h"));
        QVERIFY(writeFile(r + "c", "c"));
        QVERIFY(writeFile(r + "D", "d"));
        OrvDriveState state(r);
        state.initialize();
        OrvDriveItem* root = state.getRoot();
        QVERIFY(root);
        QCOMPARE(root->name, r);
        QVERIFY(root->isFolder());
        // Byte order would give B before a and D before c, and one mixed list would put c between
        // the folders and files differently only by chance; both the grouping and the case rule
        // show here.
        QCOMPARE(names(root), QStringList({"a", "B", "c", "D"}));
        QCOMPARE(root->children.at(0)->flags, quint8(OrvDriveItem::FolderFlag));
        QCOMPARE(root->children.at(2)->flags, quint8(0));
        QCOMPARE(names(root->children.at(0)), QStringList{".hidden"});
        QCOMPARE(root->getChildRelative("B/inner")->getRelativeToRootPath(), QString("B/inner"));
        QVERIFY(root->getChildRelative("B/inner")->isFolder());
    }

    // Links show with their folder bit and are not walked, so a link to an ancestor ends.
    void linkToAncestorScansToAnEnd()
    {
        QTemporaryDir dir;
        const QString r = dir.path() + "/";
        QVERIFY(QDir().mkpath(r + "sub"));
        QVERIFY(QFile::link(dir.path(), r + "sub/loop"));
        // A link whose target is gone is still listed, as an item without the folder bit.
        QVERIFY(QFile::link(r + "gone", r + "dangling"));
        OrvDriveState state(r);
        state.initialize();
        OrvDriveItem* loop = state.getRoot()->getChildRelative("sub/loop");
        QVERIFY(loop);
        QVERIFY(loop->isFolder());
        QVERIFY(loop->children.isEmpty());
        QVERIFY(!state.getRoot()->getChildRelative("dangling")->isFolder());
    }

    // A folder that cannot be listed still gives a root item, just one without children, so
    // getRoot can be used after initialize.
    void unlistableOrMissingFolderHasNoChildren()
    {
        OrvDriveState state(QDir::tempPath() + "/no-such-drive-folder-here/");
        state.initialize();
        state.initialize(); // the first tree is dropped, not leaked
        QVERIFY(state.getRoot()->children.isEmpty());
    }

    void localChanges()
    {
        QTemporaryDir dir;
        const QString r = dir.path() + "/";
        QVERIFY(writeFile(r + "docs/keep.txt", "k"));
        QVERIFY(writeFile(r + "docs/old/a", "a"));
        OrvDriveState state(r);
        state.initialize();
        OrvDriveItem* root = state.getRoot();

        QVERIFY(writeFile(r + "x/y/z.txt", "z"));
        state.updateLocalChange(OrvFsChange::Created, r + "x/y/z.txt", "x/y/z.txt");
        OrvDriveItem* x = root->getChildRelative("x");
        OrvDriveItem* y = root->getChildRelative("x/y");
        OrvDriveItem* z = root->getChildRelative("x/y/z.txt");
        QVERIFY(x && y && z);
        // x and y were unknown and are made on the way to z.txt. They get the folder bit but no
        // status; only the reported item is marked.
        QCOMPARE(x->flags, quint8(OrvDriveItem::FolderFlag));
        QCOMPARE(y->flags, quint8(OrvDriveItem::FolderFlag));
        QCOMPARE(z->flags, quint8(OrvDriveItem::Syncing));

        // The call does not say whether the item is a folder, so the folder has to be on disk
        // before the change is reported.
        QVERIFY(QDir().mkpath(r + "newdir"));
        state.updateLocalChange(OrvFsChange::Created, r + "newdir", "newdir");
        // Folder bit and status share one flags value, so a new folder carries both.
        QCOMPARE(root->getChildRelative("newdir")->flags, quint8(OrvDriveItem::FolderFlag | 1));
        QCOMPARE(names(root), QStringList({"docs", "newdir", "x"}));

        state.updateLocalChange(OrvFsChange::Modified, r + "docs/keep.txt", "docs/keep.txt");
        QCOMPARE(root->getChildRelative("docs/keep.txt")->getStatus(), quint8(1));
        // A modification never adds an item: an unknown name is ignored, and so is a known one in
        // other letter case, "Docs" for "docs".
        state.updateLocalChange(OrvFsChange::Modified, r + "docs/none", "docs/none");
        QVERIFY(!root->getChildRelative("docs/none"));
        state.updateLocalChange(OrvFsChange::Modified, r + "Docs/keep.txt", "Docs/keep.txt");
        QVERIFY(!root->getChildRelative("Docs"));

        // Removing a folder item takes its children along. A second removal finds nothing and
        // changes nothing, and the empty relative path, which means the root, leaves the root in
        // place.
        state.updateLocalChange(OrvFsChange::Removed, r + "docs/old", "docs/old");
        QCOMPARE(names(root->getChildRelative("docs")), QStringList{"keep.txt"});
        state.updateLocalChange(OrvFsChange::Removed, r + "docs/old", "docs/old");
        state.updateLocalChange(OrvFsChange::Removed, r, QString());
        QVERIFY(state.getRoot() == root);

        state.updateLocalChange(OrvFsChange::NoChange, r + "ghost", "ghost");
        // A number outside the known kinds is ignored just like NoChange.
        state.updateLocalChange(42, r + "ghost", "ghost");
        QVERIFY(!root->getChildRelative("ghost"));
        QCOMPARE(names(root), QStringList({"docs", "newdir", "x"}));
    }

    void walksIgnoreEmptyParts()
    {
        OrvDriveItem root;
        root.name = "/drive/";
        OrvDriveItem* docs = add(&root, "docs", true);
        OrvDriveItem* b = add(docs, "b.txt", false);
        // With no parts left to walk, the item the walk starts from is the result.
        QCOMPARE(root.getChildRelative(QString()), &root);
        // Empty parts between, before and after slashes are skipped, so "docs//b.txt" and
        // "/docs/b.txt/" both lead to b.
        QCOMPARE(root.getChildRelative("docs//b.txt"), b);
        QCOMPARE(root.getChildRelative("/docs/b.txt/"), b);
        QCOMPARE(root.getChildRelative("docs/B.txt"), nullptr);
        QCOMPARE(root.getChildRelative("Docs"), nullptr);
        // An item that exists is returned as it is: the folder argument counts only for new items,
        // so b stays a file and no second b.txt appears.
        QCOMPARE(root.createChildRelative("docs//b.txt/", true), b);
        QVERIFY(!b->isFolder());
        QCOMPARE(docs->children.size(), 1);

        QCOMPARE(b->getRelativeToRootPath(), QString("docs/b.txt"));
        QCOMPARE(docs->getRelativeToRootPath(), QString("docs"));
        // Below the root the path leaves out the root's name; the root itself has nothing else to
        // give and returns its name.
        QCOMPARE(root.getRelativeToRootPath(), QString("/drive/"));

        // The empty path removes nothing here, and removing b.txt a second time leaves docs alone.
        root.removeChildRelative(QString());
        root.removeChildRelative("docs//b.txt");
        QVERIFY(docs->children.isEmpty());
        root.removeChildRelative("docs/b.txt");
        QCOMPARE(root.children.size(), 1);
    }

    void insertionOrder()
    {
        OrvDriveItem root;
        add(&root, "B", true);
        add(&root, "Z", true);
        add(&root, "A", false);
        root.createChildRelative("M", true);
        // M goes between the folders B and Z, ahead of the file A although A sorts lower by name.
        QCOMPARE(names(&root), QStringList({"B", "M", "Z", "A"}));
        root.createChildRelative("C", false);
        root.createChildRelative("0", false);
        QCOMPARE(names(&root), QStringList({"B", "M", "Z", "0", "A", "C"}));
        root.createChildRelative("Z2", true);
        // Z2 goes after the last folder yet before "0", the first file: the group is decided
        // before the name.
        QCOMPARE(names(&root), QStringList({"B", "M", "Z", "Z2", "0", "A", "C"}));

        OrvDriveItem empty;
        OrvDriveItem probe;
        probe.name = "n";
        // The index in an empty folder is 0, and the probe needs no parent to be placed.
        QCOMPARE(empty.getSortedIndex(&probe), 0);
    }
};

QTEST_GUILESS_MAIN(TestDriveState)
#include "tst_drivestate.moc"
