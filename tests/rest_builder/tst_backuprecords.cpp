/*
 * Checks the records a backup passes around: when a file's signature error counts as set, the
 * empty state of a new job, the text a job gives in debug output, and the copy of the data for an
 * upload address. Each test builds its own values and needs no event loop.
 */
#include <QtTest>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"
#include "backup/snapshoturldata.h"

class TestBackupRecords : public QObject
{
    Q_OBJECT
private slots:
    void signatureError_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("set");
        QTest::newRow("absent") << QVariant() << false;
        // Zero counts as no error, whether stored as a number or as text.
        QTest::newRow("zero") << QVariant(0) << false;
        QTest::newRow("zero as text") << QVariant(QStringLiteral("0")) << false;
        QTest::newRow("2345") << QVariant(SIGNATURE_ERROR_CODE) << true;
    }

    void signatureError()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, set);
        BackupFileData data;
        // An absent value is left out of the record, so the row tests a missing key and not a
        // stored invalid value.
        if (value.isValid())
            data.insert(BackupFileDataField::SignatureError, value);
        QCOMPARE(hasSignatureError(data), set);
    }

    void newJobIsEmpty()
    {
        SnapshotJob job;
        QCOMPARE(job.errorCode, 0u);
        QCOMPARE(job.mode, SnapshotMode::Complete);
        QVERIFY(!job.isMultipart && !job.ignoreDelta && !job.signIsMultipart && !job.allPartsRequested);
        QVERIFY(job.parts.isEmpty() && job.partEtags.isEmpty() && job.signHeaders.isEmpty());
        job.setSignHeaders({{QStringLiteral("x-a"), QStringLiteral("1")}});
        QCOMPARE(job.signHeaders.value(QStringLiteral("x-a")).toString(), QStringLiteral("1"));
    }

    void debugFormOfCompleteJob()
    {
        SnapshotJob job;
        job.jobId = QStringLiteral("j1");
        job.fileName = QStringLiteral("/f");
        job.actualSize = 42;
        job.partSize = 5;
        job.parts = {3, 1};
        // Keyed by number, so the output lists part 2 before part 10, while the plain list above
        // keeps its order 3, 1.
        job.partEtags = {{10, QStringLiteral("e10")}, {2, QStringLiteral("e2")}};
        job.isMultipart = true;

        QString text;
        QDebug(&text).nospace() << &job;
        // Compared character for character: spelling, spacing and the closing line break are part
        // of the form, so a change to any of them shows here.
        QCOMPARE(text, QStringLiteral(" ID: \"j1\" File Name: \"/f\" Actual Size: 42 Delta Size: 0 Delta Name: \"\""
                                      " Part Size: 5 Parts : (3, 1) Parts Etags: QMap((2, \"e2\")(10, \"e10\"))"
                                      " Sign Parts Size: 0 Sign Parts() Sign Parts Etags: QMap()"
                                      " Is mutliparttrue Ignore deltafalse Error Code: 0 Mode: complete"
                                      " SingatureUrl: \"\"\r\n"));
    }

    void debugFormHidesSignUrlQuery()
    {
        SnapshotJob job;
        job.mode = SnapshotMode::Delta;
        job.signUrl = QStringLiteral("https://store.invalid/sig?X-Signature=secret&X-Credential=key");
        QString text;
        QDebug(&text).nospace() << &job;
        // The address is cut before its question mark; the check after it covers the rest of the
        // text as well.
        QVERIFY(text.contains(QStringLiteral(" Mode: delta SingatureUrl: \"https://store.invalid/sig\"\r\n")));
        QVERIFY(!text.contains(QStringLiteral("secret")));
    }

    void urlDataKeepsItsLists()
    {
        const SnapshotUrlData data(QStringLiteral("j"), {1, 2}, {7});
        const SnapshotUrlData copy = data;
        QCOMPARE(copy.jobId, QStringLiteral("j"));
        QCOMPARE(copy.partNumbers, QList<unsigned int>({1, 2}));
        QCOMPARE(copy.signPartNumbers, QList<unsigned int>({7}));
    }
};

QTEST_APPLESS_MAIN(TestBackupRecords)
#include "tst_backuprecords.moc"
