/*
 * Scans folders made in temporary directories and compares the resulting entry tree with the disk,
 * with md5sum as a second source for the digests. Further cases use trees made from text to check
 * copying, lookup by full name and adding single entries, and one checks when two change records
 * are equal. The trees belong to the test that asked for them, so they sit in scoped pointers.
 * Several cases go through dump, which sorts, so child order is checked directly where it matters.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "drive/fsscanner.h"
#include "drivetestfixture.h"

using namespace drive_test;

class TestDriveSnapshot : public QObject
{
    Q_OBJECT
private:
    // md5sum's digest of every file under dir, keyed by full path.
    static QMap<QString, QByteArray> md5sums(const QString& dir)
    {
        QProcess sh;
        // The folder is passed as $0 rather than pasted into the script, so the shell does not
        // interpret its characters; the null-separated list keeps names with spaces whole.
        sh.start("sh", {"-c", "find \"$0\" -type f -print0 | xargs -0 md5sum", dir});
        if (!sh.waitForFinished(30000) || sh.exitCode() != 0)
            qFatal("md5sum failed");
        QMap<QString, QByteArray> sums;
        for (const QByteArray& line : sh.readAllStandardOutput().split('\n')) {
            // A line holds 32 hex digits, two separator characters and the path from index 34; the
            // empty piece after the last newline is skipped. md5sum escapes names with a backslash
            // or newline, so these offsets suit plain names only.
            if (line.size() > 34)
                sums.insert(QString::fromUtf8(line.mid(34)), line.left(32));
        }
        return sums;
    }

private slots:
    void emptyPathGivesNull() { QCOMPARE(FsScanner::createFullSnapshot(QString()), nullptr); }

    void rootThatIsNoFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing";
        QTest::newRow("file") << "file.txt";
    }
    // A missing path and a plain file both give a root that has a name and nothing else, unlike
    // the empty path, which gives null. The root alone therefore does not tell a caller that the
    // folder was absent.
    void rootThatIsNoFolder()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("file.txt"), "x"));
        QScopedPointer<OrvFsEntry> root(FsScanner::createFullSnapshot(dir.filePath(name)));
        QVERIFY(root);
        QCOMPARE(root->name, dir.filePath(name).toUtf8());
        QVERIFY(root->children.isEmpty());
        QVERIFY(root->checksum.isEmpty());
    }

    // Covers dot files, a dot folder, an empty file, an empty folder and equal names in different
    // folders.
    void holdsEveryFileWithItsDigest()
    {
        QTemporaryDir dir;
        const QString r = dir.path();
        QVERIFY(writeFile(r + "/a.txt", "alpha"));
        QVERIFY(writeFile(r + "/.hidden", "secret"));
        QVERIFY(writeFile(r + "/empty", ""));
        // 700 KiB, so a digest over just the first part of the content would not match md5sum.
        QVERIFY(writeFile(r + "/docs/b.txt", QByteArray(700 * 1024, 'b')));
        QVERIFY(writeFile(r + "/docs/.git/a.txt", "deeper"));
        QVERIFY(writeFile(r + "/docs/sub/a.txt", "alpha"));
        QVERIFY(QDir().mkpath(r + "/void"));

        QScopedPointer<OrvFsEntry> root(FsScanner::createFullSnapshot(r));
        QVERIFY(root);
        QCOMPARE(root->name, r.toUtf8());
        QMap<QString, QByteArray> found;
        QStringList folders;
        for (const QString& line : dump(root.data())) {
            const QString path = line.section('=', 0, 0);
            // The disk decides which lines are folders, so a file wrongly entered without a
            // checksum ends up in found and fails there.
            if (QFileInfo(path).isDir()) {
                QCOMPARE(line.section('=', 1), QString());
                folders << path.mid(r.size());
            } else {
                found.insert(path, line.section('=', 1).toUtf8());
            }
        }
        QCOMPARE(found, md5sums(r));
        // An empty file still has a digest; an empty checksum is left for folders and for files
        // that could not be read.
        QCOMPARE(found.value(r + "/empty"), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
        QCOMPARE(folders, QStringList({"/docs", "/docs/.git", "/docs/sub", "/void"}));
        OrvFsEntry* empty = FsScanner::findEntry(root.data(), r + "/void");
        QVERIFY(empty && empty->children.isEmpty());
    }

    // The root name is kept as given and children are joined to it with a further slash: root
    // "/tmp/d/" and child "f" give "/tmp/d//f".
    void trailingSeparatorKeptInRootName()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("f"), "x"));
        QScopedPointer<OrvFsEntry> root(FsScanner::createFullSnapshot(dir.path() + "/"));
        QCOMPARE(root->name, (dir.path() + "/").toUtf8());
        QCOMPARE(root->children.size(), 1);
        QCOMPARE(root->children.first()->getFullName(), (dir.path() + "//f").toUtf8());
    }

    // A file that is there but cannot be read stays, with an empty checksum.
    void unreadableFileKeptWithEmptyChecksum()
    {
        QTemporaryDir dir;
        const QString locked = dir.filePath("locked.txt");
        QVERIFY(writeFile(locked, "data"));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        QScopedPointer<OrvFsEntry> root;
        {
            // Lives for the probe and the scan only; the inner scope ends it before the
            // permissions are put back.
            NoReadOverride asUser;
            QFile probe(locked);
            // Where the file can be opened all the same, the case would prove nothing, so it is
            // skipped.
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("cannot make a file unreadable here");
            root.reset(FsScanner::createFullSnapshot(dir.path()));
        }
        QCOMPARE(dump(root.data()), QStringList{locked + "="});

        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QScopedPointer<OrvFsEntry> now(FsScanner::createFullSnapshot(dir.path()));
        // The entry existed before with an empty checksum, so becoming readable counts as
        // modified, not as created.
        QCOMPARE(records(FsScanner::getTreeDiff(root.data(), now.data())), QStringList{"M " + locked});
    }

    // Links are entries without children: a link to an ancestor ends, a link to a file carries
    // that file's digest, a dangling link an empty one; a FIFO is listed but never opened.
    void linksAndSpecialFiles()
    {
        QTemporaryDir dir;
        const QString r = dir.path();
        QVERIFY(writeFile(r + "/sub/f.txt", "alpha"));
        // If this link were followed, the scan would run through sub/up/sub/up without end.
        QVERIFY(QFile::link(r, r + "/sub/up"));
        QVERIFY(QFile::link(r + "/sub/f.txt", r + "/tofile"));
        QVERIFY(QFile::link(r + "/nowhere", r + "/dangling"));
        // Opening a FIFO for reading blocks until a writer comes, so a scan that tried to take its
        // digest would hang here.
        QCOMPARE(QProcess::execute("mkfifo", {r + "/pipe"}), 0);

        QScopedPointer<OrvFsEntry> root(FsScanner::createFullSnapshot(r));
        const QByteArray alpha = QCryptographicHash::hash("alpha", QCryptographicHash::Md5).toHex();
        QCOMPARE(dump(root.data()),
                 QStringList({r + "/dangling=", r + "/pipe=", r + "/sub=", r + "/sub/f.txt=" + alpha,
                              r + "/sub/up=", r + "/tofile=" + alpha}));
    }

    // Lookup has to go part by part: a search for the bare name "x" would stop at the outermost
    // folder. The entry at x/x must be the one that holds the file.
    void sameNameAtTwoDepths()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("x/x/x"), "1"));
        QScopedPointer<OrvFsEntry> root(FsScanner::createFullSnapshot(dir.path()));
        QVERIFY(FsScanner::findEntry(root.data(), dir.path() + "/x/x/x"));
        QCOMPARE(FsScanner::findEntry(root.data(), dir.path() + "/x/x")->children.size(), 1);
    }

    void copyIsDeepAndIndependent()
    {
        QCOMPARE(OrvFsEntry::copy(nullptr), nullptr);
        // The names are out of order on purpose, y before x and b before a. dump would hide a copy
        // that reorders children, so the positions below b are checked one by one.
        QScopedPointer<OrvFsEntry> tree(makeTree("/r", {"b/", "b/y=1", "b/x=2", "a=3", "b/z/", "b/z/q=4"}));
        QScopedPointer<OrvFsEntry> copied(OrvFsEntry::copy(tree.data()));
        QCOMPARE(dump(copied.data()), dump(tree.data()));
        OrvFsEntry* b = copied->children.first();
        QCOMPARE(b->children.at(0)->name, QByteArray("y"));
        QCOMPARE(b->children.at(1)->name, QByteArray("x"));
        QVERIFY(b != tree->children.first());
        b->children.at(0)->checksum = "changed";
        // Taken out of the list before the delete, so the tree keeps no pointer to it. The
        // original is left with a alone, while the copy still has b, y, x, a, z and q, six
        // entries.
        delete tree->children.takeFirst();
        QCOMPARE(dump(tree.data()), QStringList{"/r/a=3"});
        QCOMPARE(dump(copied.data()).size(), 6);
    }

    // The path is the full name from the top of the tree even when the search starts at an entry
    // below it. A path outside that entry, a relative path and a path in other letter case all
    // give null.
    void findEntryBelowASubRoot()
    {
        QScopedPointer<OrvFsEntry> tree(makeTree("/r", {"a/", "a/b/", "a/b/c=1", "d=2"}));
        OrvFsEntry* a = tree->children.first();
        QCOMPARE(FsScanner::findEntry(a, "/r/a/b/c"), a->children.first()->children.first());
        QCOMPARE(FsScanner::findEntry(a, "/r/a"), a);
        QCOMPARE(FsScanner::findEntry(a, "/r/d"), nullptr);
        QCOMPARE(FsScanner::findEntry(a, "b/c"), nullptr);
        QCOMPARE(FsScanner::findEntry(a, "/r/A/b/c"), nullptr);
    }

    // An entry goes in under the entry that has its parent's full name. /r/a exists, so n is
    // added; /r/m does not, so k is dropped and no folder is made for it; a root has no parent and
    // is ignored.
    void addSubEntryNeedsTheParent()
    {
        QScopedPointer<OrvFsEntry> tree(makeTree("/r", {"a/"}));
        QScopedPointer<OrvFsEntry> other(makeTree("/r", {"a/", "a/n=5", "m/", "m/k=6"}));
        FsScanner::addSubEntry(tree.data(), FsScanner::findEntry(other.data(), "/r/a/n"));
        FsScanner::addSubEntry(tree.data(), FsScanner::findEntry(other.data(), "/r/m/k"));
        FsScanner::addSubEntry(tree.data(), other.data());
        QCOMPARE(dump(tree.data()), QStringList({"/r/a=", "/r/a/n=5"}));
    }

    // Two changes are equal when kind and path both match, with the path compared by case. A
    // default change has the kind NoChange.
    void changeEquality()
    {
        QVERIFY(OrvFsChange() == OrvFsChange());
        QCOMPARE(OrvFsChange().getType(), OrvFsChange::NoChange);
        const OrvFsChange created(OrvFsChange::Created, "/r/a");
        const OrvFsChange copy = created;
        QVERIFY(copy == created);
        QVERIFY(created != OrvFsChange(OrvFsChange::Removed, "/r/a"));
        QVERIFY(created != OrvFsChange(OrvFsChange::Created, "/r/A"));
        QCOMPARE(copy.getPath(), QString("/r/a"));
    }
};

QTEST_GUILESS_MAIN(TestDriveSnapshot)
#include "tst_drivesnapshot.moc"
