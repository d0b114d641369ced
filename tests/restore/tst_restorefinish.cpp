#include <QTemporaryDir>
#include <QtTest>

#include "restore/restorefileplacer.h"
#include "restore/restorejob.h"
#include "restore/restoreresultcode.h"

namespace {

void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray content(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

} // namespace

class TestRestoreFinish : public QObject
{
    Q_OBJECT
private slots:
    void finish_data();
    void finish();
};

void TestRestoreFinish::finish_data()
{
    QTest::addColumn<int>("parts");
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
    QTest::newRow("1 part keep, move fails") << 1 << 0 << 0u << true << false << true << QByteArray("old") << none << 3001u;
    QTest::newRow("1 part replace, move fails") << 1 << 1 << 0u << true << false << true << QByteArray("old") << none << 3001u;
    QTest::newRow("deltas keep") << 3 << 0 << 0u << true << true << false << QByteArray("new") << QByteArray("old") << 0u;
    QTest::newRow("deltas replace") << 3 << 1 << 0u << true << true << false << QByteArray("new") << none << 0u;
    QTest::newRow("deltas failed check") << 3 << 0 << 2u << true << true << false << QByteArray("old") << none << 2u;
    QTest::newRow("deltas failed patch, new file") << 3 << 1 << 777u << false << true << false << none << none << 777u;
    QTest::newRow("deltas failed download") << 3 << 1 << 404u << true << false << false << QByteArray("old") << none << 404u;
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
        QVERIFY(RestoreFilePlacer::moveAside(&job));
        QCOMPARE(job.oldFileName.isEmpty(), !existing);
        write(job.targetFileName, "new");
        write(job.versions.at(2).deltaName, "left over"); // the patch step may leave parts behind
    } else {
        for (const RestoreFileVersion& v : qAsConst(job.versions))
            write(v.deltaName, v.isBase ? "new" : "delta");
    }
    if (baseMissing)
        QFile::remove(base);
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
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    files.sort();
    expectedFiles.sort();
    QCOMPARE(files, expectedFiles);
}

QTEST_GUILESS_MAIN(TestRestoreFinish)
#include "tst_restorefinish.moc"
