// orvbackend-double with its storage on a real S3 engine (--s3-env): the upload road of a plain
// HTTP client through the presigned addresses it hands out, and what it makes of the gateway's
// refusals.

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "doubleinstance.h"
#include "doubleupload.h"

using namespace orv_http;
using namespace double_test;

namespace {

constexpr int kMiB = 1024 * 1024;
constexpr int kPart = 5 * kMiB; // the double's default part size, the S3 minimum

// Codes of complete_upload entries.
constexpr int kUnknownJob = 102002;
constexpr int kPartMissing = 102108;
constexpr int kEtagMismatch = 102109;
constexpr int kChecksumMismatch = 102110;

QString gatewayEnv()
{
    return qEnvironmentVariable("ORV_S3_ENV");
}

int downloadStatus(DoubleInstance& d, const QString& path)
{
    return d.call(API_BACKUP_DOWNLOAD_FILE, form({{POST_DEVICE_ID, kDevice}, {POST_ABS_ITEM_NAME, path}, {POST_SNAPSHOT_DATE, QStringLiteral("0")}}))
        .status;
}

} // namespace

class TestS3Double : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip_data();
    void roundTrip();
    void deltasOnGatewayObjects();
    void refusedCompletions_data();
    void refusedCompletions();
    void expiredAddress();

private:
    bool startDouble(DoubleInstance& d, const QStringList& extra = {});
    // Completes the open snapshot, which shows its versions, and opens the next.
    bool commit(DoubleInstance& d);

    QTemporaryDir m_work;
    DoubleInstance m_double;
    int m_file = 0; // makes every row's path a new one
};

bool TestS3Double::startDouble(DoubleInstance& d, const QStringList& extra)
{
    return d.start(QStringList{QStringLiteral("--s3-env"), gatewayEnv()} + extra) && d.login() && startSnapshot(d) != 0;
}

bool TestS3Double::commit(DoubleInstance& d)
{
    return d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status == 200 && startSnapshot(d) != 0;
}

void TestS3Double::initTestCase()
{
    if (gatewayEnv().isEmpty() || !QFileInfo::exists(gatewayEnv()))
        QSKIP("no S3 gateway: ORV_S3_ENV names no s3.env (ctest starts one with the fixture s3_gateway)");
    QVERIFY(m_work.isValid());
    QVERIFY(startDouble(m_double));
    // The addresses it hands out are the gateway's.
    QVERIFY2(m_double.storageUrl().startsWith(QStringLiteral("http://127.0.0.1:")), qPrintable(m_double.storageUrl()));
}

void TestS3Double::cleanupTestCase()
{
    QCOMPARE(m_double.stop(), 0);
}

void TestS3Double::roundTrip_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("parts");
    QTest::newRow("small file, one PutObject") << 30000 << 1;
    QTest::newRow("empty file") << 0 << 1;
    QTest::newRow("exactly one part size") << kPart << 1;
    QTest::newRow("two parts, the last of one byte") << kPart + 1 << 2;
    QTest::newRow("three parts") << 2 * kPart + 12345 << 3;
}

// A file goes up through presigned PUTs and comes back whole through a presigned GET.
void TestS3Double::roundTrip()
{
    QFETCH(int, size);
    QFETCH(int, parts);
    const QString path = QStringLiteral(":home:/round/f%1").arg(++m_file);
    const QByteArray content = patternBytes(size, m_file);
    const Upload u = uploadFile(m_double, m_work.path(), path, content);
    QCOMPARE(u.code, 0);
    QCOMPARE(u.partCount, parts);
    QVERIFY(!u.putStatuses.contains(403));
    QVERIFY(commit(m_double));
    const QList<QByteArray> back = download(m_double, path);
    QCOMPARE(back.size(), 1);
    QVERIFY(back.first() == content);
}

// Each delta is checked against its base as read back from the gateway: the base's whole file
// and, for the second, the delta before it.
void TestS3Double::deltasOnGatewayObjects()
{
    const QString path = QStringLiteral(":home:/delta.bin");
    QByteArray content = patternBytes(2 * kPart + 4321, 77);
    QList<QByteArray> versions{content};
    QCOMPARE(uploadFile(m_double, m_work.path(), path, content).code, 0);
    QVERIFY(commit(m_double));
    for (int change = 0; change < 2; ++change) {
        content.replace(100000 + change * kPart, 5000, patternBytes(5000, 200 + change));
        content.append(patternBytes(777, 300 + change));
        versions.append(content);
        const Upload u = uploadFile(m_double, m_work.path(), path, content);
        QCOMPARE(u.mode, SNAPSHOT_MODE_DELTA);
        QCOMPARE(u.code, 0);
        QVERIFY(commit(m_double));
    }
    const QList<QByteArray> chain = download(m_double, path);
    QCOMPARE(chain.size(), 3);
    QVERIFY(chain.at(0) == versions.at(0));
    QByteArray rebuilt = chain.at(0);
    for (int i = 1; i < chain.size(); ++i)
        rebuilt = rsPatch(m_work.path(), rebuilt, chain.at(i));
    QVERIFY(rebuilt == versions.last());
}

void TestS3Double::refusedCompletions_data()
{
    QTest::addColumn<int>("tamper");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("againCode"); // the same completion sent once more
    // The gateway refuses the part list (InvalidPart); the upload stays open for a right one.
    QTest::newRow("wrong ETag in the part list") << int(Tamper::WrongEtag) << 2 * kPart + 10 << kEtagMismatch << kEtagMismatch;
    QTest::newRow("wrong ETag of a single PutObject") << int(Tamper::WrongEtag) << 40000 << kEtagMismatch << kEtagMismatch;
    QTest::newRow("part missing") << int(Tamper::MissingPart) << 2 * kPart + 10 << kPartMissing << kPartMissing;
    // The gateway completes what it got; the digests read back refuse it, and the object goes.
    QTest::newRow("part sent with a wrong body") << int(Tamper::WrongBody) << 2 * kPart + 10 << kChecksumMismatch << kPartMissing;
    QTest::newRow("single part sent with a wrong body") << int(Tamper::WrongBody) << 40000 << kChecksumMismatch << kPartMissing;
    QTest::newRow("content differs from the announced digests") << int(Tamper::WrongContent) << kPart + 10 << kChecksumMismatch
                                                                << kPartMissing;
}

// Never a version from a refused completion, whatever the gateway answered.
void TestS3Double::refusedCompletions()
{
    QFETCH(int, tamper);
    QFETCH(int, size);
    QFETCH(int, code);
    QFETCH(int, againCode);
    const QString path = QStringLiteral(":home:/refused/f%1").arg(++m_file);
    const Upload u = uploadFile(m_double, m_work.path(), path, patternBytes(size, m_file), Tamper(tamper), 1, true);
    QCOMPARE(u.code, code);
    QCOMPARE(u.againCode, againCode);
    QVERIFY(commit(m_double));
    QCOMPARE(downloadStatus(m_double, path), 404);
    QVERIFY(!u.putStatuses.contains(403));
}

// An address handed out expired is refused by the gateway itself (403 AccessDenied); a fresh one
// for the same part stores it.
void TestS3Double::expiredAddress()
{
    DoubleInstance d;
    QVERIFY(startDouble(d, {QStringLiteral("--s3-expired=1")}));
    const QByteArray content = patternBytes(20000, 5);
    const QByteArray signature = rsSignature(m_work.path(), content);
    const QJsonObject begun = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{QStringLiteral(":home:/e.bin"), content}}, signature))
                                  .object().value(POST_BATCH).toArray().at(0).toObject();
    const QString jobId = begun.value(POST_JOB_ID).toString();
    QVERIFY(!jobId.isEmpty());
    QCOMPARE(d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, form({{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_ID), jobId}})).status, 200);
    const auto addresses = [&](bool sign) {
        const QJsonObject request{{POST_JOB_ID, jobId}, {sign ? POST_JOB_SIGN_CHUNK_NUMS : POST_JOB_CHUNK_NUMS, QJsonArray{1}}};
        const QByteArray input = QJsonDocument(QJsonObject{{POST_BATCH, QJsonArray{request}}}).toJson(QJsonDocument::Compact);
        const QJsonObject entry = d.call(API_BACKUP_UPLOAD_URLS_URL, form({{POST_INPUT, QString::fromUtf8(input)}}))
                                      .object().value(POST_BATCH).toArray().at(0).toObject();
        return entry.value(sign ? POST_JOB_SIGN_URLS : POST_JOB_URLS).toObject().value(QStringLiteral("1")).toString();
    };
    const Reply expired = d.put(addresses(false), content, {});
    QCOMPARE(expired.status, 403);
    QVERIFY2(expired.body.contains("<Code>AccessDenied</Code>"), expired.body.constData());
    const Reply file = d.put(addresses(false), content, {});
    QCOMPARE(file.status, 200);
    const Reply sign = d.put(addresses(true), signature, {});
    QCOMPARE(sign.status, 200);
    const QJsonObject job{{POST_JOB_ID, jobId},
                          {POST_JOB_CHUNK_ETAGS, QJsonObject{{QStringLiteral("1"), file.header(QStringLiteral("ETag"))}}},
                          {POST_JOB_SIGN_CHUNK_ETAGS, QJsonObject{{QStringLiteral("1"), sign.header(QStringLiteral("ETag"))}}}};
    const QByteArray input = QJsonDocument(QJsonObject{{POST_BATCH, QJsonArray{job}}}).toJson(QJsonDocument::Compact);
    const Reply completed = d.call(API_BACKUP_COMPLETE_UPLOAD_URL, form({{POST_INPUT, QString::fromUtf8(input)}}));
    QCOMPARE(completed.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_CODE).toInt(-1), 0);
    QCOMPARE(d.state().value(QStringLiteral("faults")).toObject().value(QStringLiteral("s3_expired")).toInt(), 1);
    // Completed once, the job is no more.
    const Reply again = d.call(API_BACKUP_COMPLETE_UPLOAD_URL, form({{POST_INPUT, QString::fromUtf8(input)}}));
    QCOMPARE(again.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_CODE).toInt(-1), kUnknownJob);
    QCOMPARE(d.stop(), 0);
}

QTEST_GUILESS_MAIN(TestS3Double)
#include "tst_s3double.moc"
