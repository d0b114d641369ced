/*
 * Takes single restore jobs through their last steps on real files in a temporary directory, then
 * compares the returned code with what is left on disk. The steps share the RestoreJob: its parts
 * list names the downloads, error carries an earlier failure into finish(), and oldFileName shows
 * whether moveAside() put a file away. The first table covers keeping, replacing and rolling back;
 * the second calls prepareTarget() first and then, depending on the row, moveAside() or finish(),
 * with links or files in the way below the root.
 */
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include "restore/restorefileplacer.h"
#include "restore/restorejob.h"
#include "restore/restoreresultcode.h"
#include "restore/restoretargetfolders.h"
#include "restorefiles.h"

namespace {

using restore_files::content;
using restore_files::write;

} // namespace

class TestRestoreFinish : public QObject
{
    Q_OBJECT
private slots:
    void finish_data();
    void finish();
    void linksBelowTheRoot_data();
    void linksBelowTheRoot();
};

void TestRestoreFinish::finish_data()
{
    // Entries in job.versions: 0 for none, 1 for the base alone, 3 for the base and two deltas. A
    // patched row needs 3, because the test writes to versions.at(2).
    QTest::addColumn<int>("parts");
    // 0 keeps a user's file by moving it to a numbered name, 1 lets the restored file replace it.
    QTest::addColumn<int>("action");
    QTest::addColumn<uint>("error");
    QTest::addColumn<bool>("existing");   // a user's file "old" at the target
    QTest::addColumn<bool>("patched");    // the patch step ran and left "new" (or a partial file) at the target
    QTest::addColumn<bool>("baseMissing"); // the downloaded file is gone: its move fails
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("numbered"); // a(1).txt
    QTest::addColumn<uint>("code");

    const QByteArray none("<absent>");
    QTest::newRow("1 part keep, existing") << 1 << 0 << 0u << true << false << false << QByteArray("new") << QByteArray("old") << 0u;
    QTest::newRow("1 part keep, new file") << 1 << 0 << 0u << false << false << false << QByteArray("new") << none << 0u;
    QTest::newRow("1 part replace") << 1 << 1 << 0u << true << false << false << QByteArray("new") << none << 0u;
    QTest::newRow("1 part failed check") << 1 << 1 << 2u << true << false << false << QByteArray("old") << none << 2u;
    // The move of the download fails with 3001, so the user's file has to be found under a.txt
    // again and not under a(1).txt.
    QTest::newRow("1 part keep, move fails") << 1 << 0 << 0u << true << false << true << QByteArray("old") << none << 3001u;
    QTest::newRow("1 part replace, move fails") << 1 << 1 << 0u << true << false << true << QByteArray("old") << none << 3001u;
    QTest::newRow("deltas keep") << 3 << 0 << 0u << true << true << false << QByteArray("new") << QByteArray("old") << 0u;
    QTest::newRow("deltas replace") << 3 << 1 << 0u << true << true << false << QByteArray("new") << none << 0u;
    // The patch has run, so "old" is set aside and "new" is at the target. Error 2 must bring
    // "old" back to a.txt; although the action is to keep, no a(1).txt appears.
    QTest::newRow("deltas failed check") << 3 << 0 << 2u << true << true << false << QByteArray("old") << none << 2u;
    // With no earlier file to bring back, the partial result is removed and the target ends up
    // absent.
    QTest::newRow("deltas failed patch, new file") << 3 << 1 << 777u << false << true << false << none << none << 777u;
    QTest::newRow("deltas failed download") << 3 << 1 << 404u << true << false << false << QByteArray("old") << none << 404u;
    // Without parts there is nothing to place: a job with error 0 still ends with 6767 and the
    // target keeps its content.
    QTest::newRow("no parts") << 0 << 1 << 0u << true << false << false << QByteArray("old") << none << 6767u;
}

void TestRestoreFinish::finish()
{
    QFETCH(int, parts);
    QFETCH(int, action);
    QFETCH(uint, error);
    QFETCH(bool, existing);
    QFETCH(bool, patched);
    QFETCH(bool, baseMissing);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, numbered);
    QFETCH(uint, code);

    QTemporaryDir dir;
    RestoreJob job;
    job.action = quint8(action);
    job.targetFileName = dir.filePath(QStringLiteral("a.txt"));
    const QString base = job.targetFileName + QStringLiteral(".tmp");
    for (int i = 0; i < parts; ++i)
        job.versions.append(RestoreFileVersion(QString(), i == 0 ? base : dir.filePath(QStringLiteral("d%1_delta").arg(i)), i == 0, {}));
    if (existing)
        write(job.targetFileName, "old");
    if (parts >= 2 && patched) {
        // Has to come before the write below, which would otherwise overwrite the user's file.
        // oldFileName is filled only if there was a file to put away.
        QCOMPARE(RestoreFilePlacer::moveAside(&job), 0u);
        QCOMPARE(job.oldFileName.isEmpty(), !existing);
        write(job.targetFileName, "new");
        write(job.versions.at(2).deltaName, "left over"); // the patch step may leave parts behind
    } else {
        for (const RestoreFileVersion& v : qAsConst(job.versions))
            write(v.deltaName, v.isBase ? "new" : "delta");
    }
    if (baseMissing)
        QFile::remove(base);
    // Set after moveAside(), so the user's file is put away while the job is still without error,
    // as when the patch step itself fails.
    job.error = error;

    QCOMPARE(RestoreFilePlacer::finish(&job, patched), code);
    QCOMPARE(content(job.targetFileName), target);
    QCOMPARE(content(dir.filePath(QStringLiteral("a(1).txt"))), numbered);
    for (const RestoreFileVersion& v : qAsConst(job.versions))
        QVERIFY2(!QFileInfo::exists(v.deltaName), qPrintable(v.deltaName));
    QStringList expectedFiles;
    if (target != "<absent>")
        expectedFiles << QStringLiteral("a.txt");
    if (numbered != "<absent>")
        expectedFiles << QStringLiteral("a(1).txt");
    // The full listing also catches visible leftovers under names not checked above, such as the
    // file set aside. Both lists are sorted because a(1).txt comes before a.txt, while
    // expectedFiles is filled the other way round.
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    files.sort();
    expectedFiles.sort();
    QCOMPARE(files, expectedFiles);
}

void TestRestoreFinish::linksBelowTheRoot_data()
{
    QTest::addColumn<QString>("target");   // below the root T
    QTest::addColumn<QString>("link");     // made below T, pointing into E ("" for none)
    QTest::addColumn<QString>("linkTo");   // below E
    QTest::addColumn<QString>("step");     // prepare, aside (after prepare) or finish (after prepare)
    QTest::addColumn<bool>("linkLate");    // the link is put in place after prepare
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("keptFolders"); // the restore's folders are kept open from prepare on

    QTest::newRow("link in the folder") << "lnk/victim.txt" << "lnk" << "" << "prepare" << false << 3002u << false;
    // Following a/lnk would create b/c inside E, so the refusal has to come before any folder is
    // made there.
    QTest::newRow("link further down") << "a/lnk/b/c/v.txt" << "a/lnk" << "" << "prepare" << false << 3002u << false;
    QTest::newRow("dangling link") << "dl/v.txt" << "dl" << "missing" << "prepare" << false << 3002u << false;
    QTest::newRow("file in the way") << "f/v.txt" << "" << "" << "prepare" << false << 3002u << false;
    // d is a plain folder when prepareTarget() accepts it and a link afterwards, so finish() has
    // to check the path again.
    QTest::newRow("link after prepare, placing") << "d/v.txt" << "d" << "" << "finish" << true << 3002u << false;
    QTest::newRow("link after prepare, moving aside") << "d/v.txt" << "d" << "" << "aside" << true << 3002u << false;
    QTest::newRow("plain folders made") << "new/sub/v.txt" << "" << "" << "finish" << false << 0u << false;
    // A link is refused as a folder on the way, but at the target's own name it is replaced, and
    // E/v.txt keeps "victim".
    QTest::newRow("link as the file itself is replaced") << "v.txt" << "v.txt" << "v.txt" << "finish" << false << 0u << false;
    QTest::newRow("link after prepare, placing, folders kept") << "d/v.txt" << "d" << "" << "finish" << true << 3002u << true;
    QTest::newRow("link after prepare, moving aside, folders kept") << "d/v.txt" << "d" << "" << "aside" << true << 3002u << true;
    QTest::newRow("plain folders made, folders kept") << "new/sub/v.txt" << "" << "" << "finish" << false << 0u << true;
}

void TestRestoreFinish::linksBelowTheRoot()
{
    QFETCH(QString, target);
    QFETCH(QString, link);
    QFETCH(QString, linkTo);
    QFETCH(QString, step);
    QFETCH(bool, linkLate);
    QFETCH(uint, code);
    QFETCH(bool, keptFolders);
    RestoreTargetFolders folders;
    RestoreTargetFolders* kept = keptFolders ? &folders : nullptr;

    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("T"));
    const QString elsewhere = dir.filePath(QStringLiteral("E"));
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    for (const QString& d : {root + QStringLiteral("/a"), elsewhere, temp})
        QVERIFY(QDir().mkpath(d));
    write(root + QStringLiteral("/f"), "a file");
    if (linkTo == QLatin1String("v.txt"))
        write(elsewhere + QStringLiteral("/v.txt"), "victim");
    auto makeLink = [&] {
        if (!link.isEmpty())
            QVERIFY(QFile::link(linkTo.isEmpty() ? elsewhere : elsewhere + QLatin1Char('/') + linkTo, root + QLatin1Char('/') + link));
    };
    if (!linkLate)
        makeLink();

    RestoreJob job;
    job.action = 1;
    job.targetRoot = root;
    job.targetFileName = root + QLatin1Char('/') + target;
    // Outside T, because the late-link rows remove the target's folder with everything in it,
    // which would take the download along.
    const QString base = temp + QStringLiteral("/base");
    job.versions.append(RestoreFileVersion(QString(), base, true, {}));
    // A refusal is logged with the target and the part of the path in the way.
    if (code == 3002)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Restore target refused for file: %1 \\(%2/")
                                                                  .arg(QRegularExpression::escape(job.targetFileName),
                                                                       QRegularExpression::escape(root))));
    quint32 got = RestoreFilePlacer::prepareTarget(&job, kept);
    if (got == 0 && linkLate) {
        QVERIFY(QDir(QFileInfo(job.targetFileName).absolutePath()).removeRecursively());
        makeLink();
    }
    write(base, "restored");
    if (got == 0 && step == QLatin1String("aside"))
        got = RestoreFilePlacer::moveAside(&job, kept);
    else if (got == 0 && step == QLatin1String("finish"))
        got = RestoreFilePlacer::finish(&job, false, kept);
    QCOMPARE(got, code);

    QStringList reached;
    // Walks the whole of E, where anything made through a link would show up. The leading path is
    // cut off, so E/b/c is reported as b/c.
    QDirIterator it(elsewhere, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        reached << it.next().mid(elsewhere.size() + 1);
    QCOMPARE(reached, linkTo == QLatin1String("v.txt") ? QStringList{"v.txt"} : QStringList());
    if (linkTo == QLatin1String("v.txt"))
        QCOMPARE(content(elsewhere + QStringLiteral("/v.txt")), QByteArray("victim"));
    // Together with the "victim" check this shows that the link itself was replaced: the target
    // reads "restored" while the file it pointed to is unchanged.
    if (code == 0)
        QCOMPARE(content(job.targetFileName), QByteArray("restored"));
}

QTEST_GUILESS_MAIN(TestRestoreFinish)
#include "tst_restorefinish.moc"
