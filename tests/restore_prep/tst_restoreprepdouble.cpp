// A restore list prepared through the real service from the back-end double, after a real backup.

#include <QtTest>

#include "backuproad.h"
#include "desktopipc.h"
#include "ipc/ipcrecordkeys.h"
#include "pathtags/tagmanager.h"
#include "processingunits/processingmanager.h"
#include "processingunits/resenumfilesunit.h"
#include "processingunits/respreparefilesunit.h"

using namespace backup_test;
using F = RestoreFileDataField::Field;

namespace {

// Milliseconds, as an upper limit for each wait on the real service and the pool.
constexpr int kWait = 120000;

// Creates the parent folders first, since opening a file does not. A short write counts as
// failure, and the file is closed when the function returns.
bool writeLocal(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

class TestRestorePrepDouble : public QObject
{
    Q_OBJECT

private slots:
    void prepareAfterBackup();
};

// Backs up 30 files, lists them again through an enumeration unit, then plants 15 local files and
// lets a prepare unit sort all 30 into dropped, conflicting and to be restored.
void TestRestorePrepDouble::prepareAfterBackup()
{
    Road road;
    QVERIFY(road.start({}));
    // Three levels, ten files each; sizes differ so that a size check alone proves nothing.
    const QStringList folders{QStringLiteral("tree"), QStringLiteral("tree/sub"), QStringLiteral("tree/sub/deeper")};
    // A QMap keeps its keys sorted; the index ranges and list comparisons further down depend on
    // that order.
    QMap<QString, QByteArray> byTagged;
    for (int f = 0; f < folders.size(); ++f) {
        for (int i = 0; i < 10; ++i) {
            // mid(5) cuts off "tree/", and gives an empty string for "tree" itself. With f = 1 and
            // i = 2 the name is "sub/file2.txt", and the content is 8 + 2 + 174 = 184 bytes.
            const QString name = folders.at(f).mid(5) + (f ? QStringLiteral("/") : QString()) + QStringLiteral("file%1.txt").arg(i);
            const QByteArray content = QByteArray("content ") + QByteArray::number(f * 10 + i) + QByteArray(100 + 37 * i, char('a' + f));
            road.m_order << road.addFile(name, content);
            byTagged.insert(QStringLiteral(":home:/tree/") + name, content);
        }
    }
    QCOMPARE(byTagged.size(), 30);
    Completed completed;
    QList<IpcMessage> notices;
    QVERIFY2(road.backup(1700000000001, completed, notices), qPrintable(road.warnings()));
    QCOMPARE(completed.error, 0u);
    QCOMPARE(completed.files, 30u);

    const std::unique_ptr<IpcCommunicator> link = takeOverIpc(road, kWait);
    QVERIFY(link);
    IpcCommunicator& ipc = *link;
    registerRestoreItemMetaTypes();
    ProcessingManager pool;
    const TagManager tags;

    // Everything below ":home:" is listed from the service: all 30 with sizes and digests.
    auto tree = RestoreItemDataSPtr::create();
    auto* home = new RestoreItemData(QStringLiteral(":home:"), true, 0, false, 0, 0, 0, QString(), 0);
    tree->appendChild(home);
    home->setCheckState(2);
    bool listed = false;
    // Starts as a failure, so the check for 0 below passes only if the callback has stored it.
    uint listError = 1;
    QMap<QString, QPair<quint64, QString>> found;
    auto* enumUnit = new ResEnumFilesUnit(tree, kDevice, 0, &ipc, &tags);
    // The queued connection runs this on the test's thread, so the captured locals need no lock.
    connect(enumUnit, &ResEnumFilesUnit::done, this, [&](uint error, RestoreItemBatch batch) {
        const RestoreItemDataList files = takeHanded(batch);
        listed = true;
        listError = error;
        for (const RestoreItemData* file : files)
            found.insert(file->getPath(), {file->getSize(), file->getSha256()});
        // The items taken from the batch belong to this callback; their values are copied into the
        // map before they are freed.
        qDeleteAll(files);
    }, Qt::QueuedConnection);
    pool.addUnit(enumUnit);
    QVERIFY(QTest::qWaitFor([&] { return listed; }, kWait));
    QCOMPARE(listError, 0u);
    // Both maps are sorted, so the order in which the service lists the files does not matter.
    QCOMPARE(found.keys(), byTagged.keys());
    for (auto it = byTagged.constBegin(); it != byTagged.constEnd(); ++it) {
        QCOMPARE(found.value(it.key()).first, quint64(it.value().size()));
        QCOMPARE(found.value(it.key()).second, QString::fromLatin1(hex(it.value(), QCryptographicHash::Sha256)));
    }

    // In the restore location: 10 identical copies, 5 that differ at the same size.
    QTemporaryDir location;
    // In sorted order, indexes 0 to 9 are the files directly in tree, 10 to 19 those in sub/deeper
    // and 20 to 29 those in sub. The planted conflicts, 10 to 14, are therefore file0 to file4 of
    // sub/deeper.
    const QStringList paths = byTagged.keys();
    QStringList expectConflicts;
    for (int i = 0; i < 15; ++i) {
        // With a restore location the tag becomes a plain folder: ":home:/tree/file0.txt" maps to
        // "home/tree/file0.txt" below it. The copy is needed because remove() edits in place.
        const QString local = location.filePath(QString(paths.at(i)).remove(QLatin1Char(':')));
        QByteArray content = byTagged.value(paths.at(i));
        if (i >= 10) {
            // Swaps the leading 'c' for '#', which keeps the size and changes the digest.
            content.replace(0, 1, "#");
            expectConflicts << paths.at(i);
        }
        QVERIFY(writeLocal(local, content));
    }
    bool prepared = false;
    uint error = 1;
    RestoreFileDataList toRestore;
    RestoreFileDataList conflicts;
    int count = 0;
    qulonglong total = 0;
    auto* prepUnit = new ResPrepareFilesUnit(tree, kDevice, 0, location.path(), true, &ipc, &tags, nullptr);
    connect(prepUnit, &ResPrepareFilesUnit::restoreFilesListReady, this,
            [&](uint e, RestoreFileDataList files, RestoreFileDataList clashes, int n, qulonglong size) {
                prepared = true;
                error = e;
                toRestore = files;
                conflicts = clashes;
                count = n;
                total = size;
            }, Qt::QueuedConnection);
    pool.addUnit(prepUnit);
    QVERIFY(QTest::qWaitFor([&] { return prepared; }, kWait));
    QCOMPARE(error, 0u);
    // The count and the total cover the whole selection, including the 10 identical files that end
    // up in neither list.
    QCOMPARE(count, 30);
    qulonglong expectedTotal = 0;
    for (const QByteArray& c : qAsConst(byTagged))
        expectedTotal += qulonglong(c.size());
    QCOMPARE(total, expectedTotal);
    // 30 files less 10 identical and 5 conflicting ones leaves 15.
    QCOMPARE(toRestore.size(), 15);
    QStringList gotConflicts;
    for (const RestoreFileData& r : qAsConst(conflicts)) {
        // A conflict carries action 0 because the choice is still open; the files to restore below
        // carry 1.
        QCOMPARE(r.value(F::Action).toInt(), 0);
        gotConflicts << r.value(F::FilePath).toString();
    }
    gotConflicts.sort();
    QCOMPARE(gotConflicts, expectConflicts);
    for (const RestoreFileData& r : qAsConst(toRestore)) {
        const QString path = r.value(F::FilePath).toString();
        // A path outside the set gives -1 and fails here too.
        QVERIFY2(paths.indexOf(path) >= 15, qPrintable(path));
        QCOMPARE(r.value(F::Action).toInt(), 1);
        QCOMPARE(r.value(F::Size).toULongLong(), qulonglong(byTagged.value(path).size()));
        QCOMPARE(r.value(F::Sha256).toString(), QString::fromLatin1(hex(byTagged.value(path), QCryptographicHash::Sha256)));
        QVERIFY(r.value(F::SnapshotDate).toUInt() > 0);
    }
    // The tag manager is declared after the pool and so destroyed before it; the units holding its
    // address are stopped first.
    pool.stopAll();
}

QTEST_GUILESS_MAIN(TestRestorePrepDouble)
#include "tst_restoreprepdouble.moc"
