#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "rdiff/orvrdiff.h"
#include "rdiff/orvsignaturestream.h"
#include "rdifftestfiles.h"

using namespace RdiffTestFiles;

// The wrappers against the rdiff tool: the formats must be the ones the rest of the world reads.
class TestOrvRDiff : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void signatureMatchesRdiffFormat();
    void streamedSignatureMatchesRdiff_data();
    void streamedSignatureMatchesRdiff();
    void streamedSignatureCannotOpen();
    void crossToolRoundTrip_data();
    void crossToolRoundTrip();
    void emptyFiles();
    void swappedDeltaArgumentsFail();
    void missingFolderGivesFalseAndNoFile();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestOrvRDiff::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("rdiff")).isEmpty())
        QFAIL("the rdiff tool (Debian package rdiff) is needed for the format checks");
}

void TestOrvRDiff::signatureMatchesRdiffFormat()
{
    const QByteArray old = randomBytes(300000, 7);
    QVERIFY(writeFile(path("sig_old"), old));
    QVERIFY(OrvRDiff::generateSignature(path("sig_old"), path("ours.sig")));
    QVERIFY(rdiffSignature(path("sig_old"), path("tool.sig")));
    const QByteArray ours = readFile(path("ours.sig"));
    QCOMPARE(ours.left(4), QByteArray::fromHex("72730137"));
    QCOMPARE(ours.mid(4, 4), QByteArray::fromHex("00000800"));
    QCOMPARE(ours, readFile(path("tool.sig")));
}

// Blocks of any size, also ones that cut signature blocks, give the tool's signature.
void TestOrvRDiff::streamedSignatureMatchesRdiff_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("block");
    QTest::newRow("empty") << 0 << 4096;
    QTest::newRow("one short block") << 1000 << 4096;
    QTest::newRow("odd blocks") << 300001 << 777;
    QTest::newRow("blocks larger than the output buffer") << 2000000 << 300000;
}

void TestOrvRDiff::streamedSignatureMatchesRdiff()
{
    QFETCH(int, size);
    QFETCH(int, block);
    const QByteArray data = randomBytes(size, 11);
    QVERIFY(writeFile(path("streamed"), data));
    OrvSignatureStream stream(path("streamed.sig"));
    QVERIFY(stream.ok());
    for (int at = 0; at < data.size(); at += block)
        stream.add(data.constData() + at, std::min(block, data.size() - at));
    QVERIFY(stream.finish());
    QVERIFY(rdiffSignature(path("streamed"), path("streamed-tool.sig")));
    QCOMPARE(readFile(path("streamed.sig")), readFile(path("streamed-tool.sig")));
}

void TestOrvRDiff::streamedSignatureCannotOpen()
{
    OrvSignatureStream stream(path("no-such-folder/x.sig"));
    QVERIFY(!stream.ok());
    stream.add("abc", 3);
    QVERIFY(!stream.finish());
}

void TestOrvRDiff::crossToolRoundTrip_data()
{
    QTest::addColumn<bool>("ourSignature");
    QTest::addColumn<bool>("ourDelta");
    QTest::addColumn<bool>("ourPatch");
    QTest::newRow("our signature, rdiff delta and patch") << true << false << false;
    QTest::newRow("rdiff signature, our delta, rdiff patch") << false << true << false;
    QTest::newRow("rdiff signature and delta, our patch") << false << false << true;
    QTest::newRow("ours throughout") << true << true << true;
}

void TestOrvRDiff::crossToolRoundTrip()
{
    QFETCH(bool, ourSignature);
    QFETCH(bool, ourDelta);
    QFETCH(bool, ourPatch);
    const QByteArray old = randomBytes(200000, 11);
    const QByteArray changed = edited(old, 12);
    QVERIFY(writeFile(path("old"), old));
    QVERIFY(writeFile(path("new"), changed));
    QFile::remove(path("out"));

    if (ourSignature)
        QVERIFY(OrvRDiff::generateSignature(path("old"), path("sig")));
    else
        QVERIFY(rdiffSignature(path("old"), path("sig")));
    if (ourDelta)
        QVERIFY(OrvRDiff::generateDelta(path("new"), path("sig"), path("delta")));
    else
        QVERIFY(runRdiff({"delta", path("sig"), path("new"), path("delta")}));
    // The delta reuses the old blocks: much smaller than the new file.
    QVERIFY2(QFileInfo(path("delta")).size() < changed.size() / 4, "delta does not reuse blocks");
    if (ourPatch)
        QVERIFY(OrvRDiff::patchFile(path("old"), path("delta"), path("out")));
    else
        QVERIFY(runRdiff({"patch", path("old"), path("delta"), path("out")}));
    QCOMPARE(readFile(path("out")), changed);
}

void TestOrvRDiff::emptyFiles()
{
    QVERIFY(writeFile(path("empty"), QByteArray()));
    const QByteArray changed = randomBytes(10000, 3);
    QVERIFY(writeFile(path("grown"), changed));
    QVERIFY(OrvRDiff::generateSignature(path("empty"), path("empty.sig")));
    QVERIFY(OrvRDiff::generateDelta(path("grown"), path("empty.sig"), path("grown.delta")));
    QVERIFY(OrvRDiff::patchFile(path("empty"), path("grown.delta"), path("grown.out")));
    QCOMPARE(readFile(path("grown.out")), changed);
}

void TestOrvRDiff::swappedDeltaArgumentsFail()
{
    QVERIFY(writeFile(path("a"), randomBytes(50000, 5)));
    QVERIFY(writeFile(path("b"), randomBytes(50000, 6)));
    QVERIFY(OrvRDiff::generateSignature(path("a"), path("a.sig")));
    // The signature set librsync allocates for the rejected input must not leak (LSan).
    QVERIFY(!OrvRDiff::generateDelta(path("a.sig"), path("b"), path("ab.delta")));
    QVERIFY(!OrvRDiff::patchFile(path("a"), path("b"), path("ab.out")));
}

void TestOrvRDiff::missingFolderGivesFalseAndNoFile()
{
    QVERIFY(writeFile(path("c"), randomBytes(1000, 9)));
    const QString nowhere = path("no/such/folder/c.sig");
    QVERIFY(!OrvRDiff::generateSignature(path("c"), nowhere));
    QVERIFY(!QFile::exists(nowhere));
    QVERIFY(!OrvRDiff::generateSignature(path("missing"), path("m.sig")));
    QVERIFY(!QFile::exists(path("m.sig")));
    QVERIFY(!OrvRDiff::generateDelta(path("c"), path("missing.sig"), path("c.delta")));
    QVERIFY(!QFile::exists(path("c.delta")));
}

QTEST_GUILESS_MAIN(TestOrvRDiff)
#include "tst_orvrdiff.moc"
