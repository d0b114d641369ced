// Form bodies far over the HTTP library's own 8 KiB form limit reach the double whole: a full
// begin_upload batch of the service is a few hundred KiB.

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include "doubleinstance.h"

using namespace orv_http;
using namespace double_test;

// Builds batch forms of up to about 700 KiB, posts them to a running double and judges from the
// reply whether every item arrived. initTestCase starts the double, logs in and starts a snapshot
// once, and all rows then share that m_double, so a row means little unless those steps succeeded.
// A good row shows arrival by one job per file, a bad row by an error that names the final item.
class TestLargeFormBody : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void beginUploadBatch_data();
    void beginUploadBatch();

private:
    DoubleInstance m_double;
};

void TestLargeFormBody::initTestCase()
{
    QVERIFY(!qEnvironmentVariable("ORV_BACKEND_DOUBLE").isEmpty());
    QVERIFY(m_double.start());
    QVERIFY(m_double.login());
    QCOMPARE(m_double.call(API_BACKUP_SNAPSHOT_START_URL, form({{POST_SIZE, QStringLiteral("1000")}})).status, 200);
}

void TestLargeFormBody::cleanupTestCase()
{
    // A nonzero result of stop() fails the run even when all rows have passed.
    QCOMPARE(m_double.stop(), 0);
}

void TestLargeFormBody::beginUploadBatch_data()
{
    QTest::addColumn<int>("pathLength");
    QTest::addColumn<bool>("breakLastItem"); // a bad size in the very last item: the whole body was parsed
    QTest::addColumn<int>("status");

    QTest::newRow("50 files, short paths") << 20 << false << 200;
    QTest::newRow("50 files, ~200 KiB") << 3000 << false << 200;
    QTest::newRow("50 files, ~200 KiB, last item bad") << 3000 << true << 400;
    // Past the first block the body's place grows twice as it is read.
    QTest::newRow("50 files, ~700 KiB") << 12000 << false << 200;
    QTest::newRow("50 files, ~700 KiB, last item bad") << 12000 << true << 400;
}

void TestLargeFormBody::beginUploadBatch()
{
    QFETCH(int, pathLength);
    QFETCH(bool, breakLastItem);
    QFETCH(int, status);

    const int files = 50;
    const QByteArray signature = "signature";
    Pairs pairs;
    for (int i = 0; i < files; ++i) {
        // The index in front gives each file its own hashes. The content is as long as the path
        // letters plus the index digits, so with 3000 letters file 7 has 3001 bytes and file 49
        // has 3002.
        const QByteArray content = QByteArray::number(i) + QByteArray(pathLength, 'c');
        auto key = [&](const QString& k) { return POST_BATCH_ARR_TMPL.arg(i).arg(k); };
        const QString path = QStringLiteral(":home:/%1/%2.txt").arg(QString(pathLength, QLatin1Char('d'))).arg(i);
        const bool broken = breakLastItem && i == files - 1;
        pairs += {{key(POST_ABS_FILE_NAME), path},
                  {key(POST_MD5), QString::fromLatin1(hex(content, QCryptographicHash::Md5))},
                  {key(POST_SHA256), QString::fromLatin1(hex(content, QCryptographicHash::Sha256))},
                  {key(POST_SIZE), broken ? QStringLiteral("12x") : QString::number(content.size())},
                  {key(POST_MOD_DATE), QStringLiteral("1700000000")},
                  {key(POST_SIGN_MD5), QString::fromLatin1(hex(signature, QCryptographicHash::Md5))},
                  {key(POST_SIGN_SHA256), QString::fromLatin1(hex(signature, QCryptographicHash::Sha256))},
                  {key(POST_SIGN_SIZE), QString::number(signature.size())},
                  {key(POST_CREATION_DATE), QStringLiteral("1600000000")}};
    }
    const QByteArray body = form(pairs);
    if (pathLength > 1000) {
        // The long paths alone give 50 * 3000 = 150000 bytes, and the hashes and keys lift that
        // past 150 * 1024 = 153600. With 12000 letters, 600000 bytes stand against 524288. The
        // check keeps a row from passing with a smaller body than its name promises.
        const int least = pathLength >= 12000 ? 512 * 1024 : 150 * 1024;
        QVERIFY2(body.size() > least, qPrintable(QString::number(body.size())));
    }

    const Reply r = m_double.call(API_BACKUP_BEGIN_UPLOAD_URL, body);
    QVERIFY2(r.status == status, qPrintable(QStringLiteral("%1 %2").arg(r.status).arg(QString::fromUtf8(r.body.left(300)))));
    if (status == 200) {
        const QJsonArray batch = r.object().value(POST_BATCH).toArray();
        QCOMPARE(batch.size(), files);
        for (const QJsonValue& entry : batch) {
            // The default of -1 makes a missing or non-numeric code fail, where a plain toInt()
            // would turn it into the expected 0.
            QCOMPARE(entry.toObject().value(POST_JOB_CODE).toInt(-1), 0);
            QVERIFY(!entry.toObject().value(POST_JOB_ID).toString().isEmpty());
        }
    } else {
        QCOMPARE(r.errorCode(), 100001);
        // Items count from 0, so the broken one of 50 is batch[49], and the message has to name
        // it.
        QVERIFY(r.object().value(PARAM_ERROR).toObject().value(PARAM_MSG).toString().contains(QStringLiteral("batch[49]")));
    }
    // The connection and the double stay usable after a large body.
    QCOMPARE(m_double.call(API_USER_PING_URL).status, 200);
}

QTEST_GUILESS_MAIN(TestLargeFormBody)
#include "tst_largeformbody.moc"
