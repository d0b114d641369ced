// The version getter with the real storage transfer against the back-end double.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "doubleversions.h"
#include "filestorage/filestoragecomm.h"
#include "restore/restoremanagerworker.h"
#include "restore/restoreversiongetter.h"
#include "servicetempdir.h"

using namespace double_test;
using namespace restore_test;

// Answers part-list requests from the double, as the back-end client would.
class DoubleBackend : public QObject
{
    Q_OBJECT
public:
    explicit DoubleBackend(DoubleInstance& d) : m_double(d) {}

public slots:
    void backupDownloadFile(const QString& deviceId, const QString& absItemName, uint snapshotDate)
    {
        const Reply r = m_double.call(API_BACKUP_DOWNLOAD_FILE, form({{POST_DEVICE_ID, deviceId}, {POST_ABS_ITEM_NAME, absItemName},
                                                                      {POST_SNAPSHOT_DATE, QString::number(snapshotDate)}}));
        // Status 200 becomes error 0 and other statuses are passed on as the error, so a 404
        // arrives as 404. The reply is fetched within the slot, so the signal goes out before the
        // slot returns.
        emit backupDownloadFileResponse(r.status == 200 ? 0u : uint(r.status), r.body);
    }

signals:
    void backupDownloadFileResponse(uint error, QByteArray response);

private:
    // Not owned: the instance must outlive this object.
    DoubleInstance& m_double;
};

class TestRestoreGetterDouble : public QObject
{
    Q_OBJECT
private slots:
    void baseAndTwoDeltas();
};

void TestRestoreGetterDouble::baseAndTwoDeltas()
{
    QTemporaryDir dir;
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--url-form=object")}));
    QVERIFY(d.login());
    const QString path = QStringLiteral(":home:/notes.bin");
    QByteArray content(200000, 'x');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char((i * 13) % 251);
    quint32 date = 0;
    // Builds a base and two deltas: the second and third snapshots replace 100 bytes at 40000 and
    // 80000 with 250 of 'B' and 'C', so the size grows from 200000 to 200150 and then 200300. date
    // ends as that of the last snapshot, whose part list is expected to hold all three.
    for (int v = 0; v < 3; ++v) {
        if (v > 0)
            content.replace(v * 40000, 100, QByteArray(250, char('A' + v)));
        date = storeSnapshot(d, dir.path(), {{path, content}});
        QVERIFY(date != 0);
    }
    // The stored parts, fetched directly.
    const Reply list = d.call(API_BACKUP_DOWNLOAD_FILE, form({{POST_DEVICE_ID, kDevice}, {POST_ABS_ITEM_NAME, path},
                                                              {POST_SNAPSHOT_DATE, QString::number(date)}}));
    QList<QByteArray> stored;
    for (const QJsonValue& v : list.array()) {
        // Fresh for each part, so headers of one request cannot reach the next.
        httplib::Headers h;
        const QString url = address(v, h);
        stored.append(d.get(url, h).body);
    }
    QCOMPARE(stored.size(), 3);

    DoubleBackend backend(d);
    FileStorageComm storage;
    RestoreServices services;
    services.backendCommunicator = &backend;
    services.fileStorage = &storage;
    RestoreManagerWorker worker(services);
    worker.snapshotData().deviceId = kDevice;
    RestoreVersionGetter getter(&worker);
    QSignalSpy processed(&getter, &RestoreVersionGetter::jobProcessed);
    quint64 bytes = 0;
    connect(&getter, &RestoreVersionGetter::jobDataDownloaded, this, [&](quint64 n) { bytes += n; });
    RestoreJob job;
    job.fileName = path;
    job.snapshotDate = date;
    job.targetFileName = dir.filePath(QStringLiteral("restored/notes.bin"));
    getter.addJob(&job);
    // This timer drives the getter: update() is called about every 20 ms, but only once wait()
    // below runs the event loop that delivers the timeouts.
    QTimer tick;
    connect(&tick, &QTimer::timeout, &getter, &RestoreVersionGetter::update);
    tick.start(20);
    QVERIFY(processed.wait(120000));
    QCOMPARE(job.error, 0u);
    QCOMPARE(job.versions.size(), 3);
    QCOMPARE(job.versions.at(0).deltaName, job.targetFileName + QStringLiteral(".1.tmp"));
    quint64 total = 0;
    for (int i = 0; i < 3; ++i) {
        const QString local = job.versions.at(i).deltaName;
        // The base is downloaded next to the target, the deltas into the service temp directory.
        // That lies outside dir, so the test removes the parts itself.
        if (i > 0)
            QVERIFY(local.startsWith(ServiceTempDir::serviceTempDir() + QDir::separator()));
        QFile f(local);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(local));
        QVERIFY(f.readAll() == stored.at(i));
        total += quint64(stored.at(i).size());
        QFile::remove(local);
    }
    // The reported progress has to add up to the stored sizes exactly. Reports may still arrive
    // after jobProcessed, hence the retrying compare.
    QTRY_COMPARE(bytes, total);
}

QTEST_GUILESS_MAIN(TestRestoreGetterDouble)
#include "tst_restoregetterdouble.moc"
