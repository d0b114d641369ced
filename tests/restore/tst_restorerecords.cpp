/*
 * Checks the restore records without a running service: file data packed into a RestoreStart
 * payload and parsed back, the log form of a job, and the copy and reset of the snapshot data. The
 * test functions share no state and can be read on their own.
 */
#include <QDebug>
#include <QtTest>

#include "ipc/ipcdataserializator.h"
#include "ipc/ipcrecordkeys.h"
#include "restore/restorejob.h"
#include "restore/restoresnapshotdata.h"

class TestRestoreRecords : public QObject
{
    Q_OBJECT
private slots:
    void fileDataRoundTrip();
    void logFormsHideCredentials();
    void snapshotDataReset();
};

void TestRestoreRecords::fileDataRoundTrip()
{
    // Lacks Action and ModificationDate, while noDigest lacks the size, the snapshot date and the
    // digest, so both records pass through the payload with gaps.
    RestoreFileData noAction;
    noAction.insert(RestoreFileDataField::FilePath, QStringLiteral(":home:/Documents/a.txt"));
    noAction.insert(RestoreFileDataField::SnapshotDate, uint(1700000000));
    // Above 4294967295, so the value survives only if the size is carried in 64 bits.
    noAction.insert(RestoreFileDataField::Size, qulonglong(5000000000ULL));
    noAction.insert(RestoreFileDataField::Sha256, QStringLiteral("ab12"));
    RestoreFileData noDigest;
    noDigest.insert(RestoreFileDataField::Action, 1);
    noDigest.insert(RestoreFileDataField::FilePath, QStringLiteral("/tmp/b"));
    noDigest.insert(RestoreFileDataField::ModificationDate, uint(1600000000));

    const QByteArray payload = IpcDataSerializator::makeRestoreStart(
        QStringLiteral("/R"), QStringLiteral("dev"), QStringLiteral("Mac"), 42, {noAction, noDigest}, false);
    QString location, deviceId, deviceName;
    qint64 jobId = 0;
    RestoreFileDataList files;
    // Starts as the opposite of the value sent, so the check proves that the parser sets it.
    bool structure = true;
    QVERIFY(IpcDataSerializator::parseRestoreStart(payload, location, deviceId, deviceName, jobId, files, structure));
    QCOMPARE(location, QStringLiteral("/R"));
    QCOMPARE(deviceId, QStringLiteral("dev"));
    QCOMPARE(deviceName, QStringLiteral("Mac"));
    QCOMPARE(jobId, qint64(42));
    QCOMPARE(structure, false);
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0), noAction);
    QCOMPARE(files.at(1), noDigest);
    // Missing fields read as 0 / empty, which the service relies on.
    QCOMPARE(files.at(0).value(RestoreFileDataField::Action).toInt(), 0);
    // An absent field gives an invalid QVariant, so it can still be told from a stored 0.
    QVERIFY(!files.at(0).value(RestoreFileDataField::Action).isValid());
    QCOMPARE(files.at(0).value(RestoreFileDataField::Size).toULongLong(), 5000000000ULL);
    QCOMPARE(files.at(1).value(RestoreFileDataField::Sha256).toString(), QString());
}

void TestRestoreRecords::logFormsHideCredentials()
{
    RestoreJob job;
    job.action = 1;
    job.error = 8888;
    job.fileName = QStringLiteral(":home:/a.txt");
    job.oldFileName = QStringLiteral("/h/a(1).txt");
    job.size = 77;
    QMap<QString, QVariant> headers;
    // Both hidden values begin with SECRET, so one search covers the header value and the URL's
    // query.
    headers.insert(QStringLiteral("x-amz-security-token"), QStringLiteral("SECRETTOKEN"));
    job.versions.append(RestoreFileVersion(QStringLiteral("http://127.0.0.1:9/b/k?X-Signature=SECRETSIG&e=1"),
                                           QStringLiteral("/h/a.txt.tmp"), true, headers));
    job.versions.append(RestoreFileVersion(QStringLiteral("http://127.0.0.1:9/b/d"), QStringLiteral("/t/d1_delta"), false, {}));

    QString text;
    // The temporary QDebug is gone at the end of the statement, so text is complete below.
    QDebug(&text) << &job << "after";
    QVERIFY2(!text.contains(QLatin1String("SECRET")), qPrintable(text));
    // The header's name stays, and the URL stops before its question mark, which the closing quote
    // in the expected part proves. The last part shows that the job ends its own line and that the
    // stream then goes on with a space.
    for (const char* part : {" File Name: \":home:/a.txt\"", " Action: 1", " Error: 8888", " Old File Name: \"/h/a(1).txt\"",
                             "Is Base: true", "Is Base: false", "Is Downloading: false", "Url: \"http://127.0.0.1:9/b/k\"",
                             "x-amz-security-token", "Delta Name: \"/t/d1_delta\"", " Size: 77\r\n after"})
        QVERIFY2(text.contains(QLatin1String(part)), qPrintable(QStringLiteral("%1 missing in %2").arg(QLatin1String(part), text)));
}

void TestRestoreRecords::snapshotDataReset()
{
    RestoreSnapshotData data(QStringLiteral("/R"), QStringLiteral("d"), QStringLiteral("n"), 7, {RestoreFileData()}, false);
    QCOMPARE(data.errorCode, 0u);
    data.errorCode = 5;
    RestoreSnapshotData copy(data);
    QCOMPARE(copy.errorCode, 5u);
    data.reset();
    QVERIFY(data.location.isEmpty() && data.deviceId.isEmpty() && data.deviceName.isEmpty() && data.files.isEmpty());
    QCOMPARE(data.jobId, qint64(0));
    QCOMPARE(data.errorCode, 0u);
    QCOMPARE(data.preserveFileStruct, false); // each request sets it anew
    // A new record starts with true but the reset one has false, so reset() is not the same as
    // assigning a fresh record.
    QCOMPARE(RestoreSnapshotData().preserveFileStruct, true);
}

QTEST_GUILESS_MAIN(TestRestoreRecords)
#include "tst_restorerecords.moc"
