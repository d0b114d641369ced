#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "rdiff/orvrdiff.h"
#include "rdiff/orvsignaturelanes.h"
#include "rdiff/orvsignaturestream.h"
#include "rdifftestfiles.h"
#include "utils/utils.h"

using namespace RdiffTestFiles;

namespace {
constexpr int LARGE = 26 * 1024 * 1024 + 1234; // its delta is made in several stretches side by side
constexpr int MEDIUM = 13 * 1024 * 1024 + 1234; // a search of 1 MiB of it is made in two stretches
constexpr int BLOCK = OrvRDiff::SIGNATURE_BLOCK_LENGTH;
// Room for the stretch border, where a shifted match is found a block later than the tool finds it.
constexpr qint64 BORDER_ALLOWANCE = BLOCK + 64;

// Random bytes made a word at a time, for files of many MiB.
QByteArray largeRandom(int size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator(seed).fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    return data;
}
} // namespace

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
    void signatureLanesMatchRdiff_data();
    void signatureLanesMatchRdiff();
    void signatureLanesRefuseACutBlock();
    void crossToolRoundTrip_data();
    void crossToolRoundTrip();
    void largeDeltaPatchesLikeRdiff_data();
    void largeDeltaPatchesLikeRdiff();
    void largeDeltaAgainstNonSignatureFails();
    void deltaWithNewSignature_data();
    void deltaWithNewSignature();
    void newSignatureThatDoesNotFitIsIgnored();
    void fileGrownWithinItsLastBlockSinceSigned_data();
    void fileGrownWithinItsLastBlockSinceSigned();
    void failedStretchFailsTheJoin();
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

// Made on lanes from the blocks of the digest read, the signature is the tool's, and the
// digests are those of the plain read, the signature's those of its file.
void TestOrvRDiff::signatureLanesMatchRdiff_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("lanes");
    QTest::newRow("empty") << 0 << 3;
    QTest::newRow("one short block") << 1000 << 3;
    QTest::newRow("one read block exactly") << int(Utils::FILE_READ_BLOCK_SIZE) << 2;
    QTest::newRow("fewer blocks than lanes, odd tail") << int(Utils::FILE_READ_BLOCK_SIZE) + 777 << 4;
    QTest::newRow("read on helper threads") << 5 * 1024 * 1024 + 2049 << 3;
    QTest::newRow("one lane") << 3 * 1024 * 1024 + 5 << 1;
}

void TestOrvRDiff::signatureLanesMatchRdiff()
{
    QFETCH(int, size);
    QFETCH(int, lanes);
    QVERIFY(writeFile(path("laned"), largeRandom(size, 13)));
    OrvSignatureLanes signature(path("laned.sig"), lanes);
    QVERIFY(signature.ok());
    QByteArray md5, sha256, plainMd5, plainSha256;
    QVERIFY(Utils::calcFileMd5AndSha256(path("laned"), md5, sha256, signature.sinks()));
    QVERIFY(signature.finish());
    QVERIFY(Utils::calcFileMd5AndSha256(path("laned"), plainMd5, plainSha256));
    QCOMPARE(md5, plainMd5);
    QCOMPARE(sha256, plainSha256);
    QVERIFY(rdiffSignature(path("laned"), path("laned-tool.sig")));
    QVERIFY(readFile(path("laned.sig")) == readFile(path("laned-tool.sig")));
    // The signature's own digests, taken as it was written, are those of its file.
    QByteArray signatureMd5, signatureSha256;
    QVERIFY(Utils::calcFileMd5AndSha256(path("laned.sig"), signatureMd5, signatureSha256));
    QCOMPARE(signature.md5(), signatureMd5);
    QCOMPARE(signature.sha256(), signatureSha256);
}

// A block that ends inside a signature block and is not the last would shift every later one.
void TestOrvRDiff::signatureLanesRefuseACutBlock()
{
    OrvSignatureLanes signature(path("cut-lanes.sig"), 2);
    const QByteArray block = randomBytes(5000, 14);
    for (const Utils::BlockSink& sink : signature.sinks()) {
        sink(block.constData(), 3000);
        sink(block.constData() + 3000, 2000);
    }
    QVERIFY(!signature.finish());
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

// Deltas of large files are joined from stretches: whatever the change, and wherever it meets a
// stretch's border, the delta rebuilds the file with our patch and the tool's, and it is no
// larger than the tool's by more than a few blocks.
void TestOrvRDiff::largeDeltaPatchesLikeRdiff_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("1 % rewritten in place") << "rewrite";
    QTest::newRow("bytes inserted at every quarter") << "insert";
    QTest::newRow("cut to a third") << "cut";
    QTest::newRow("grown by half") << "grow";
    QTest::newRow("all new") << "new";
}

void TestOrvRDiff::largeDeltaPatchesLikeRdiff()
{
    QFETCH(QString, change);
    const QByteArray old = largeRandom(LARGE, 21);
    QByteArray changed = old;
    if (change == QLatin1String("rewrite")) {
        changed.replace(LARGE / 3, LARGE / 100, largeRandom(LARGE / 100, 22));
    } else if (change == QLatin1String("insert")) {
        for (int quarter = 3; quarter >= 1; --quarter)
            changed.insert(LARGE / 4 * quarter - 100, randomBytes(777, 23 + quarter));
    } else if (change == QLatin1String("cut")) {
        changed.truncate(LARGE / 3);
    } else if (change == QLatin1String("grow")) {
        changed.append(largeRandom(LARGE / 2, 27));
    } else {
        changed = largeRandom(LARGE, 28);
    }
    QVERIFY(writeFile(path("large-old"), old));
    QVERIFY(writeFile(path("large-new"), changed));
    QVERIFY(OrvRDiff::generateSignature(path("large-old"), path("large.sig")));
    QVERIFY(OrvRDiff::generateDelta(path("large-new"), path("large.sig"), path("large.delta")));
    QVERIFY(runRdiff({"delta", path("large.sig"), path("large-new"), path("large-tool.delta")}));
    QVERIFY(OrvRDiff::patchFile(path("large-old"), path("large.delta"), path("large.out")));
    QVERIFY(readFile(path("large.out")) == changed);
    QVERIFY(runRdiff({"patch", path("large-old"), path("large.delta"), path("large-tool.out")}));
    QVERIFY(readFile(path("large-tool.out")) == changed);
    const qint64 ours = QFileInfo(path("large.delta")).size();
    const qint64 tool = QFileInfo(path("large-tool.delta")).size();
    QVERIFY2(ours <= tool + 4 * 2048, qPrintable(QStringLiteral("delta %1 bytes, the tool's %2").arg(ours).arg(tool)));
    // Nothing of the stretches is left beside the delta.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("large.delta.*")}, QDir::Files), QStringList());
}

// A signature cut short, and a file that is none, fail the delta and leave no stretches behind.
void TestOrvRDiff::largeDeltaAgainstNonSignatureFails()
{
    QVERIFY(writeFile(path("large-a"), largeRandom(LARGE, 31)));
    QVERIFY(OrvRDiff::generateSignature(path("large-a"), path("large-a.sig")));
    QVERIFY(writeFile(path("cut.sig"), readFile(path("large-a.sig")).left(30)));
    QVERIFY(writeFile(path("not-a-signature"), randomBytes(5000, 32)));
    for (const char* signature : {"cut.sig", "not-a-signature"}) {
        QVERIFY(!OrvRDiff::generateDelta(path("large-a"), path(signature), path("bad.delta")));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("bad.delta.*")}, QDir::Files), QStringList());
    }
}

// With the signature of the new file, blocks unchanged in place are copied without a search: the
// delta still rebuilds the file with our patch and the tool's; for blocks rewritten in place it
// is the tool's own, byte for byte.
void TestOrvRDiff::deltaWithNewSignature_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("toolsBytes");
    QTest::newRow("every 100th block rewritten") << "blocks" << true;
    QTest::newRow("first and last (short) block rewritten") << "ends" << true;
    QTest::newRow("lone blocks taken from elsewhere in the old file") << "moved" << true;
    QTest::newRow("pairs of blocks rewritten") << "pairs" << true;
    QTest::newRow("a run across stretch borders rewritten") << "run" << false;
    QTest::newRow("bytes inserted, the rest shifted") << "insert" << false;
    QTest::newRow("appended to") << "grow" << false;
    QTest::newRow("cut within a block") << "cut" << false;
    QTest::newRow("shorter than one block") << "short" << false;
    QTest::newRow("emptied") << "empty" << true;
    QTest::newRow("from an empty file") << "from empty" << false;
    QTest::newRow("wholly different") << "new" << false;
}

void TestOrvRDiff::deltaWithNewSignature()
{
    QFETCH(QString, change);
    QFETCH(bool, toolsBytes);
    QByteArray old = largeRandom(MEDIUM, 51);
    QByteArray changed = old;
    if (change == QLatin1String("blocks")) {
        for (int at = 0; at + BLOCK <= changed.size(); at += 100 * BLOCK)
            changed.replace(at, BLOCK, largeRandom(BLOCK, quint32(at)));
    } else if (change == QLatin1String("ends")) {
        changed.replace(0, BLOCK, largeRandom(BLOCK, 52));
        changed.replace(MEDIUM - 1234, 1234, randomBytes(1234, 53));
    } else if (change == QLatin1String("moved")) {
        changed.replace(50 * BLOCK, BLOCK, old.mid(5 * BLOCK, BLOCK));
        changed.replace(0, BLOCK, old.mid(700 * BLOCK, BLOCK));
        changed.replace(900 * BLOCK, BLOCK, largeRandom(BLOCK, 58));
    } else if (change == QLatin1String("pairs")) {
        for (int at = BLOCK; at + 2 * BLOCK <= changed.size(); at += 300 * BLOCK)
            changed.replace(at, 2 * BLOCK, largeRandom(2 * BLOCK, quint32(at)));
    } else if (change == QLatin1String("run")) {
        changed.replace(700 * 1024, 1536 * 1024, largeRandom(1536 * 1024, 54));
    } else if (change == QLatin1String("insert")) {
        changed.insert(1024 * 1024 + 5, randomBytes(333, 55));
    } else if (change == QLatin1String("grow")) {
        changed.append(largeRandom(MEDIUM / 3, 56));
    } else if (change == QLatin1String("cut")) {
        changed.truncate(MEDIUM / 2 + 100);
    } else if (change == QLatin1String("short")) {
        changed.truncate(1000);
    } else if (change == QLatin1String("empty")) {
        changed.clear();
    } else if (change == QLatin1String("from empty")) {
        old.clear();
    } else {
        changed = largeRandom(MEDIUM, 57);
    }
    QVERIFY(writeFile(path("both-old"), old));
    QVERIFY(writeFile(path("both-new"), changed));
    QVERIFY(OrvRDiff::generateSignature(path("both-old"), path("both-old.sig")));
    QVERIFY(OrvRDiff::generateSignature(path("both-new"), path("both-new.sig")));
    QVERIFY(OrvRDiff::generateDelta(path("both-new"), path("both-old.sig"), path("both.delta"), path("both-new.sig")));
    QVERIFY(OrvRDiff::patchFile(path("both-old"), path("both.delta"), path("both.out")));
    QVERIFY(readFile(path("both.out")) == changed);
    QVERIFY(runRdiff({"patch", path("both-old"), path("both.delta"), path("both-tool.out")}));
    QVERIFY(readFile(path("both-tool.out")) == changed);
    QVERIFY(runRdiff({"delta", path("both-old.sig"), path("both-new"), path("both-tool.delta")}));
    const QByteArray ours = readFile(path("both.delta"));
    const QByteArray tool = readFile(path("both-tool.delta"));
    if (toolsBytes)
        QVERIFY(ours == tool);
    QVERIFY2(ours.size() <= tool.size() + BORDER_ALLOWANCE,
             qPrintable(QStringLiteral("delta %1 bytes, the tool's %2").arg(ours.size()).arg(tool.size())));
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("both.delta.*")}, QDir::Files), QStringList());
}

// A new signature that cannot be the file's (another size, other blocks) is not trusted: the whole
// file is searched.
void TestOrvRDiff::newSignatureThatDoesNotFitIsIgnored()
{
    const QByteArray old = largeRandom(MEDIUM, 61);
    QByteArray changed = old;
    changed.replace(BLOCK * 10, BLOCK, largeRandom(BLOCK, 62));
    QVERIFY(writeFile(path("fit-old"), old));
    QVERIFY(writeFile(path("fit-new"), changed));
    QVERIFY(writeFile(path("fit-longer"), changed + "more"));
    QVERIFY(OrvRDiff::generateSignature(path("fit-old"), path("fit-old.sig")));
    QVERIFY(OrvRDiff::generateSignature(path("fit-longer"), path("fit-longer.sig")));
    QVERIFY(runRdiff({"-b", "1024", "-H", "blake2", "signature", path("fit-new"), path("fit-1024.sig")}));
    QVERIFY(writeFile(path("fit-garbage.sig"), randomBytes(3000, 63)));
    for (const char* newSignature : {"fit-longer.sig", "fit-1024.sig", "fit-garbage.sig", "fit-missing.sig"}) {
        QVERIFY(OrvRDiff::generateDelta(path("fit-new"), path("fit-old.sig"), path("fit.delta"), path(newSignature)));
        QVERIFY(OrvRDiff::patchFile(path("fit-old"), path("fit.delta"), path("fit.out")));
        QVERIFY2(readFile(path("fit.out")) == changed, newSignature);
    }
}

// The file grew after it was signed but kept its number of blocks: the signatures still agree on
// its last block, whose entry does not say how long the block was. The delta is of the file as it
// reads now, not a copy running past the old file's end.
void TestOrvRDiff::fileGrownWithinItsLastBlockSinceSigned_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("tail");
    QTest::addColumn<int>("grown");
    QTest::newRow("short block grown") << 3 << 100 << 200;
    QTest::newRow("short block grown to a whole one") << 3 << 100 << BLOCK;
    QTest::newRow("file of one short block grown") << 0 << 100 << 700;
}

void TestOrvRDiff::fileGrownWithinItsLastBlockSinceSigned()
{
    QFETCH(int, blocks);
    QFETCH(int, tail);
    QFETCH(int, grown);
    const QByteArray old = randomBytes(blocks * BLOCK + tail, 81);
    QByteArray changed = old;
    if (blocks > 1)
        changed.replace(BLOCK, BLOCK, randomBytes(BLOCK, 82));
    QVERIFY(writeFile(path("grew-old"), old));
    QVERIFY(writeFile(path("grew-new"), changed));
    QVERIFY(OrvRDiff::generateSignature(path("grew-old"), path("grew-old.sig")));
    QVERIFY(OrvRDiff::generateSignature(path("grew-new"), path("grew-new.sig")));
    changed += randomBytes(grown - tail, 83);
    QVERIFY(writeFile(path("grew-new"), changed));
    QVERIFY(OrvRDiff::generateDelta(path("grew-new"), path("grew-old.sig"), path("grew.delta"), path("grew-new.sig")));
    QVERIFY(OrvRDiff::patchFile(path("grew-old"), path("grew.delta"), path("grew.out")));
    QVERIFY(readFile(path("grew.out")) == changed);
}

// Old and new signatures alike but with strong sums longer than librsync takes: they are not
// trusted to settle blocks, every stretch fails to load the old one, and so does the delta,
// leaving no stretch behind.
void TestOrvRDiff::failedStretchFailsTheJoin()
{
    const QByteArray old = largeRandom(MEDIUM, 71);
    QByteArray changed = old;
    changed.replace(BLOCK * 100, 1536 * 1024, largeRandom(1536 * 1024, 72));
    QVERIFY(writeFile(path("fail-old"), old));
    QVERIFY(writeFile(path("fail-new"), changed));
    for (const char* name : {"fail-old", "fail-new"}) {
        const QString signature = path(QLatin1String(name) + QLatin1String(".sig"));
        QVERIFY(OrvRDiff::generateSignature(path(name), signature));
        const QByteArray made = readFile(signature);
        QByteArray longer = made.left(8) + QByteArray::fromHex("00000021");
        for (int at = 12; at < made.size(); at += 36)
            longer += made.mid(at, 36) + '\x5a';
        QVERIFY(writeFile(signature, longer));
    }
    QVERIFY(!OrvRDiff::generateDelta(path("fail-new"), path("fail-old.sig"), path("fail.delta"), path("fail-new.sig")));
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("fail.delta.*")}, QDir::Files), QStringList());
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
