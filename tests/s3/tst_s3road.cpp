// The backup engine's road through the real orvservice when the storage the double hands out is a
// real S3 engine: a tree of large and small files, a delta, the restore of both versions through
// the service, and addresses that expired before their PUT.

#include <QCryptographicHash>
#include <QtTest>

#include "backuproad.h"
#include "httpmodule/iorvhttpproxy.h"
#include "socks5relay.h"

using namespace backup_test;

namespace {

constexpr int kMiB = 1024 * 1024;
constexpr int kPart = 5 * kMiB; // the double's default part size, the S3 minimum

QString sha256(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

} // namespace

class TestS3Road : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void treeDeltaAndBothVersionsRestored_data();
    void treeDeltaAndBothVersionsRestored();
    void expiredAddressesRenewed();

private:
    bool startRoad(Road& road, const QStringList& flags = {});
    // Restores the files' versions into a new folder of the road's home and compares every byte.
    void restoreAndCompare(Road& road, const QString& folder, const QMap<QString, QByteArray>& versions, quint32 snapshotDate);
};

void TestS3Road::initTestCase()
{
    registerIpcMetaTypes();
    const QString env = qEnvironmentVariable("ORV_S3_ENV");
    if (env.isEmpty() || !QFileInfo::exists(env))
        QSKIP("no S3 gateway: ORV_S3_ENV names no s3.env (ctest starts one with the fixture s3_gateway)");
}

bool TestS3Road::startRoad(Road& road, const QStringList& flags)
{
    // Parts of the S3 minimum: a multipart upload of smaller ones is refused at its completion.
    return road.start(QStringList{QStringLiteral("--s3-env"), qEnvironmentVariable("ORV_S3_ENV")} + flags, false);
}

void TestS3Road::restoreAndCompare(Road& road, const QString& folder, const QMap<QString, QByteArray>& versions, quint32 snapshotDate)
{
    const QString target = road.m_home.filePath(folder);
    QVERIFY(QDir().mkpath(target));
    RestoreFileDataList files;
    for (auto it = versions.constBegin(); it != versions.constEnd(); ++it)
        files.append(road.restoreRecord(it.key(), snapshotDate, qulonglong(it.value().size()), sha256(it.value())));
    quint32 restored = 0, error = 0;
    QVERIFY(road.restore(target, files, restored, error, 600000));
    QVERIFY2(error == 0, qPrintable(road.warnings()));
    QCOMPARE(restored, quint32(versions.size()));
    for (auto it = versions.constBegin(); it != versions.constEnd(); ++it)
        QVERIFY2(readFile(target + QLatin1Char('/') + QFileInfo(it.key()).fileName()) == it.value(), qPrintable(it.key()));
}

void TestS3Road::treeDeltaAndBothVersionsRestored_data()
{
    QTest::addColumn<bool>("proxied");
    QTest::newRow("direct") << false;
    // Through a proxy the transfers go by Qt's network manager, whose requests the gateway sees
    // as they are (a SOCKS5 relay passes the bytes on).
    QTest::newRow("through a SOCKS5 proxy") << true;
}

void TestS3Road::treeDeltaAndBothVersionsRestored()
{
    QFETCH(bool, proxied);
    Road road;
    QVERIFY(startRoad(road));
    Socks5Relay relay;
    if (proxied) {
        QVERIFY(relay.start());
        IOrvHttpProxy proxy;
        proxy.setType(IOrvHttpProxy::Socks5Proxy);
        proxy.setHostName(QStringLiteral("127.0.0.1"));
        proxy.setPort(relay.port());
        road.send(T::ProxySettings, S::makeProxySettings(proxy));
    }
    const QString large = road.addFile(QStringLiteral("large.bin"), patternBytes(2 * kPart + 300000, 1));
    road.m_order << large << road.addFile(QStringLiteral("two-parts.bin"), patternBytes(kPart + 1, 2));
    road.m_order << road.addFile(QStringLiteral("empty"), QByteArray());
    for (int i = 0; road.m_order.size() < 12; ++i)
        road.m_order << road.addFile(QStringLiteral("small/f %1.txt").arg(i), patternBytes(100 + 4099 * i, 10 + i));

    Completed done;
    QList<IpcMessage> notices;
    QVERIFY(road.backup(1, done, notices));
    QVERIFY2(done.error == 0, qPrintable(road.warnings()));
    QCOMPARE(done.files, 12u);
    const QMap<QString, QByteArray> first = road.m_sources;

    // One per cent of the large file changes: a delta goes up, patched by the double onto the
    // base it reads back from the gateway.
    QByteArray changed = road.m_sources.value(large);
    changed.replace(kPart + 4096, changed.size() / 100, patternBytes(changed.size() / 100, 99));
    QVERIFY(writeFile(large, changed));
    road.m_sources.insert(large, changed);
    notices.clear();
    QVERIFY(road.backup(2, done, notices));
    QVERIFY2(done.error == 0, qPrintable(road.warnings()));
    QCOMPARE(done.files, 12u);
    const QJsonObject state = road.m_double.state();
    QCOMPARE(state.value(QStringLiteral("delta_paths")).toArray().size(), 1);
    QCOMPARE(state.value(QStringLiteral("snapshots")).toInt(), 2);

    // The newest versions, the delta among them, and the first version of the large file.
    restoreAndCompare(road, QStringLiteral("restored-newest"), road.m_sources, 0);
    const Reply dates = road.m_double.call(orv_http::API_BACKUP_SNAPSHOT_DATES_URL, form({{orv_http::POST_DEVICE_ID, kDevice}}));
    const QJsonArray list = dates.object().value(VALUE_DATA).toArray();
    QCOMPARE(list.size(), 2);
    const quint32 firstDate = quint32(list.last().toDouble()); // newest first
    restoreAndCompare(road, QStringLiteral("restored-first"), {{large, first.value(large)}}, firstDate);

    if (proxied) {
        const QByteArray gateway = QUrl(road.m_double.storageUrl()).authority().toLatin1();
        QVERIFY2(relay.targets().contains(gateway), relay.targets().join(' ').constData());
    }
    QCOMPARE(road.stopService(), 0);
    const QByteArray refused = road.m_double.stderrText();
    QVERIFY2(!refused.contains("orvbackend-double: 4") && !refused.contains("S3 gateway"), refused.constData());
}

// Addresses that expired before their PUT are refused by the gateway (403); the service asks
// for new ones and every file is stored.
void TestS3Road::expiredAddressesRenewed()
{
    Road road;
    QVERIFY(startRoad(road, {QStringLiteral("--s3-expired=2")}));
    road.m_order << road.addFile(QStringLiteral("large.bin"), patternBytes(2 * kPart + 1000, 7));
    for (int i = 0; i < 3; ++i)
        road.m_order << road.addFile(QStringLiteral("s%1").arg(i), patternBytes(3000 + i, 20 + i));
    Completed done;
    QList<IpcMessage> notices;
    QVERIFY(road.backup(3, done, notices));
    QVERIFY2(done.error == 0, qPrintable(road.warnings()));
    QCOMPARE(done.files, 4u);
    QCOMPARE(road.lastJob().value(7).toInt(), 0); // no file failed
    QCOMPARE(road.m_double.state().value(QStringLiteral("faults")).toObject().value(QStringLiteral("s3_expired")).toInt(), 2);
    QList<QByteArray> log;
    LogRecordReader().readFolder(road.m_home.path() + QStringLiteral("/.local/share") + ORVSERVICE_LOGS_LOCATION_PATH, log);
    int renewed = 0;
    for (const QByteArray& line : qAsConst(log))
        renewed += line.contains("(HTTP 403); asking for a new one") ? 1 : 0;
    QCOMPARE(renewed, 2);
    for (const QString& path : qAsConst(road.m_order))
        QVERIFY2(road.download(path) == road.m_sources.value(path), qPrintable(path));
    QCOMPARE(road.stopService(), 0);
}

QTEST_GUILESS_MAIN(TestS3Road)
#include "tst_s3road.moc"
