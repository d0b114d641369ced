/*
 * Checks where RestoreTargetPaths puts a stored path, given a chosen folder or none, the structure
 * flag and the volumes that a TagManager reports. The first test takes its paths and expected
 * targets from a table, in which an empty target stands for a refusal. The second uses real
 * folders and a link to check that the target, and the root reported along with it, are canonical.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "pathtags/tagmanager.h"
#include "restore/restoretargetpaths.h"

namespace {

// The flag is captured by value, so the provider can still be called after this function has
// returned. Without the flag the :flash: tag has no volume behind it.
TagManager tags(bool withFlash)
{
    return TagManager([withFlash] {
        OrvVolumeInfoList volumes{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 100, 50, QStringLiteral("/home/tester"))};
        if (withFlash)
            volumes.append(OrvVolumeInfo(OrvVolumeInfo::TypeRemovable, 100, 50, QStringLiteral("/media/usb")));
        return volumes;
    });
}

} // namespace

class TestRestoreTargets : public QObject
{
    Q_OBJECT
private slots:
    void targets_data();
    void targets();
    void foldersAreResolvedOnce();
};

void TestRestoreTargets::targets_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("structure");
    QTest::addColumn<bool>("flash");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("expected"); // empty entry: refused

    // Below a chosen folder the tag turns into a plain folder name: :home: becomes /R/home.
    QTest::newRow("structure below folder") << "/R" << true << false << QStringList{":home:/Documents/a.txt"}
                                            << QStringList{"/R/home/Documents/a.txt"};
    // The slash at the end of the folder is not doubled, and the colon is dropped from x:y.
    QTest::newRow("structure below folder with slash") << "/R/" << true << false << QStringList{"/var/x:y/b"}
                                                       << QStringList{"/R/var/xy/b"};
    QTest::newRow("back to home") << "" << true << false << QStringList{":home:/Documents/a.txt"}
                                  << QStringList{"/home/tester/Documents/a.txt"};
    // The first file keeps its name and later ones are numbered ahead of the extension.
    QTest::newRow("flattened") << "/R" << false << false << QStringList{"/a/x.txt", "/b/x.txt", "/c/x.txt"}
                               << QStringList{"/R/x.txt", "/R/x(1).txt", "/R/x(2).txt"};
    QTest::newRow("no extension") << "/R" << false << false << QStringList{"/a/notes", "/b/notes"}
                                  << QStringList{"/R/notes", "/R/notes(1)"};
    QTest::newRow("flash with volume") << "" << true << true << QStringList{":flash:/photos/p.jpg"}
                                       << QStringList{"/media/usb/photos/p.jpg"};
    QTest::newRow("flash without volume") << "" << true << false << QStringList{":flash:/photos/p.jpg"} << QStringList{""};
    QTest::newRow("climbing out of home") << "" << true << false << QStringList{":home:/../../etc/passwd"} << QStringList{""};
    QTest::newRow("relative climb") << "" << true << false << QStringList{"../../etc/passwd"} << QStringList{""};
    QTest::newRow("climb below folder") << "/R" << true << false << QStringList{"/../../etc/passwd"} << QStringList{""};
    // Dropping the colons turns .:. into .., so the path becomes /a/../../../etc/x and would leave
    // /R. The climb shows only if the parts are judged after the colons are gone.
    QTest::newRow("colon hides a climb") << "/R" << true << false << QStringList{"/a/.:./.:./../etc/x"} << QStringList{""};
    QTest::newRow("flattened climb") << "/R" << false << false << QStringList{"/a/.."} << QStringList{""};
    QTest::newRow("empty") << "/R" << true << false << QStringList{""} << QStringList{""};
    QTest::newRow("flattened without folder") << "" << false << false << QStringList{"/a/x.txt"} << QStringList{""};
    // A C string ends at NUL, so system calls would see a shorter path. The character is added as
    // a QChar because a plain literal would be cut there too.
    QTest::newRow("NUL in a folder") << "/R" << true << false << QStringList{QStringLiteral("/docs") + QChar(0) + "/a.txt"}
                                     << QStringList{""};
    QTest::newRow("NUL flattened") << "/R" << false << false << QStringList{QStringLiteral("/docs/a.txt") + QChar(0) + ".sh"}
                                   << QStringList{""};
    QTest::newRow("NUL back to home") << "" << true << false << QStringList{QStringLiteral(":home:/a") + QChar(0)}
                                      << QStringList{""};
    // Linux allows these characters in file names, so they reach the target unchanged.
    QTest::newRow("control characters kept") << "/R" << true << false << QStringList{"/a\nb/c", "/a/b\x1b[2J", "/a/\x7f"}
                                             << QStringList{"/R/a\nb/c", "/R/a/b\x1b[2J", "/R/a/\x7f"};
    // A part made of colons alone is empty once they are dropped, so /a/:/b is refused like /a//b.
    QTest::newRow("empty parts") << "/R" << true << false << QStringList{"/a//b", "/a/:/b", "/a/b/", "/a/::/b"}
                                 << QStringList{"", "", "", ""};
    // A single dot is left out, but /. leaves no name below the folder and is refused.
    QTest::newRow("dot parts cleaned") << "/R" << true << false << QStringList{"/a/./b", "/./c", "/a/.", "/."}
                                       << QStringList{"/R/a/b", "/R/c", "/R/a", ""};
    QTest::newRow("dot parts back to home") << "" << true << false << QStringList{":home:/./a/./b"}
                                            << QStringList{"/home/tester/a/b"};
    // With the structure kept, a repeated path gets the same target and no number, unlike equal
    // names in the flattened rows.
    QTest::newRow("same path twice keeps its place") << "/R" << true << false << QStringList{"/a/x", "/a/x"}
                                                     << QStringList{"/R/a/x", "/R/a/x"};
    QTest::newRow("empty part back to home") << "" << true << false << QStringList{":home:/a//b"} << QStringList{""};
    QTest::newRow("folder with NUL") << QStringLiteral("/R") + QChar(0) + "x" << true << false << QStringList{"/a"}
                                     << QStringList{""};
    QTest::newRow("relative folder") << "R" << true << false << QStringList{"/a"} << QStringList{""};
}

void TestRestoreTargets::targets()
{
    QFETCH(QString, location);
    QFETCH(bool, structure);
    QFETCH(bool, flash);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, expected);
    const TagManager tagManager = tags(flash);
    // One object takes the row's paths in order, because the number given to a repeated name
    // depends on the targets handed out before.
    RestoreTargetPaths targets(location, structure, tagManager);
    QStringList got;
    for (const QString& path : paths)
        got.append(targets.targetFor(path));
    QCOMPARE(got, expected);
}

void TestRestoreTargets::foldersAreResolvedOnce()
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real"));
    QVERIFY(QDir().mkpath(real + QStringLiteral("/sub")));
    const QString link = dir.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(real, link));
    // The temporary folder may itself lie behind a link, so the expected paths start from the
    // canonical form.
    const QString canonicalReal = QFileInfo(real).canonicalFilePath();
    const TagManager tagManager = tags(false);
    QString root;

    // A chosen folder given as a link: its files go to the folder it names, which is their root.
    RestoreTargetPaths chosen(link, true, tagManager);
    QCOMPARE(chosen.targetFor(QStringLiteral("/x/y.txt"), &root), canonicalReal + QStringLiteral("/x/y.txt"));
    QCOMPARE(root, canonicalReal);
    // Not yet there: the root is the part that exists.
    RestoreTargetPaths missing(link + QStringLiteral("/new/er"), false, tagManager);
    // /new/er does not exist, so it is appended as it stands to the resolved part. The folder x is
    // dropped because the structure flag is off.
    QCOMPARE(missing.targetFor(QStringLiteral("/x/y.txt"), &root), canonicalReal + QStringLiteral("/new/er/y.txt"));
    QCOMPARE(root, canonicalReal);

    // Original places: the file's deepest existing folder is resolved and is the root.
    TagManager home([link] { return OrvVolumeInfoList{OrvVolumeInfo(OrvVolumeInfo::TypeHome, 100, 50, link)}; });
    RestoreTargetPaths original(QString(), true, home);
    // real/sub exists but a below it does not, so the root stops at sub and a/b.txt is appended to
    // it.
    QCOMPARE(original.targetFor(QStringLiteral(":home:/sub/a/b.txt"), &root), canonicalReal + QStringLiteral("/sub/a/b.txt"));
    QCOMPARE(root, canonicalReal + QStringLiteral("/sub"));
}

QTEST_GUILESS_MAIN(TestRestoreTargets)
#include "tst_restoretargets.moc"
