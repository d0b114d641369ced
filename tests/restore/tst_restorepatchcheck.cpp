/*
 * Runs RestoreVersionPatcher and RestoreIntegrityChecker on real files in one temporary folder and
 * reads the outcome from the job's error field and from the disk. chainJob() lays out a base and
 * its deltas with the external rdiff program, which must be on the path; the patcher turns them
 * into the target file, and the checker then compares its digest. check() covers a job of one
 * part, where the downloaded file itself is checked, and goes on to RestoreFilePlacer for the rows
 * that pass with a digest from the download.
 */
#include <QCryptographicHash>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "filestorage/filestoragecomm.h"
#include "rdiff/rdiffmanager.h"
#include "restore/restorefileplacer.h"
#include "restore/restoreintegritychecker.h"
#include "restore/restoreintegritycheckerworker.h"
#include "restore/restoreresultcode.h"
#include "restore/restoreversionpatcher.h"

namespace {

// True only if the whole of data was accepted. WriteOnly empties an existing file first, and the
// file is closed when f goes out of scope, before the caller goes on.
bool write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// A file that cannot be opened reads as empty, so a match with non-empty data also proves that the
// file is there.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Blocks until the program ends. execute() gives a negative value if it cannot start or crashes,
// which counts as failure like a non-zero exit.
bool rdiff(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("rdiff"), args) == 0;
}

// Builds similar but distinct contents: the numbers at index 0, 97, 194 and so on are shifted by
// n, and n * 100 bytes are added at the end. At index 97 version 0 has 679 and version 3 has 682,
// so a delta has to carry changes in the middle as well as a longer tail.
QByteArray version(int n)
{
    QByteArray data;
    for (int i = 0; i < 4000; ++i)
        data += QByteArray::number(i * 7 + (i % 97 == 0 ? n : 0)) + ' ';
    return data + QByteArray(n * 100, 'v');
}

// Counts the checker's reports as they reach this thread. The checker emits on its own thread,
// where a spy would be written to beside this thread's reads, and a report that came before a
// spy's wait() began would be missed by that wait.
class CheckedCount : public QObject
{
public:
    // The queued connection with this object as context runs the lambda on the object's own
    // thread, so count needs no lock.
    explicit CheckedCount(RestoreIntegrityChecker* checker)
    {
        connect(checker, &RestoreIntegrityChecker::jobProcessed, this, [this] { ++count; }, Qt::QueuedConnection);
    }
    int count = 0;
};

} // namespace

class TestRestorePatchCheck : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void baseAndThreeDeltas();
    void deltaFirstFails();
    void check_data();
    void check();

private:
    // A job whose base and deltas (made by rdiff, each against the previous version) are on disk.
    RestoreJob* chainJob(const QString& name, int deltas);

    QTemporaryDir m_dir;
    QList<QByteArray> m_versions;
};

void TestRestorePatchCheck::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (int i = 0; i < 4; ++i)
        m_versions.append(version(i));
}

// The caller owns the job. The base is stored as name.tmp; for i = 2 the signature is taken from
// version 1 and the delta leads from there to version 2. The digest is that of the last version,
// the content expected after patching. With four versions prepared, deltas can be 3 at most.
RestoreJob* TestRestorePatchCheck::chainJob(const QString& name, int deltas)
{
    auto* job = new RestoreJob;
    job->targetFileName = m_dir.filePath(name);
    const QString base = job->targetFileName + QStringLiteral(".tmp");
    write(base, m_versions.at(0));
    job->versions.append(RestoreFileVersion(QString(), base, true, {}));
    for (int i = 1; i <= deltas; ++i) {
        const QString prev = m_dir.filePath(name + QStringLiteral(".v%1").arg(i - 1));
        const QString next = m_dir.filePath(name + QStringLiteral(".v%1").arg(i));
        const QString sig = m_dir.filePath(name + QStringLiteral(".sig"));
        const QString delta = m_dir.filePath(name + QStringLiteral("%1_delta").arg(i));
        write(prev, m_versions.at(i - 1));
        write(next, m_versions.at(i));
        if (!rdiff({QStringLiteral("signature"), prev, sig}) || !rdiff({QStringLiteral("delta"), sig, next, delta}))
            qWarning() << "rdiff failed";
        QFile::remove(prev);
        QFile::remove(next);
        QFile::remove(sig);
        job->versions.append(RestoreFileVersion(QString(), delta, false, {}));
    }
    job->sha256 = QString::fromLatin1(QCryptographicHash::hash(m_versions.at(deltas), QCryptographicHash::Sha256).toHex());
    return job;
}

void TestRestorePatchCheck::baseAndThreeDeltas()
{
    FileStorageComm storage;
    RdiffManager rdiffManager(&storage);
    RestoreVersionPatcher patcher(&rdiffManager);
    QSignalSpy patched(&patcher, &RestoreVersionPatcher::jobProcessed);
    // The patcher gets plain pointers, so the jobs must stay alive until both are reported.
    std::unique_ptr<RestoreJob> three(chainJob(QStringLiteral("three.bin"), 3));
    std::unique_ptr<RestoreJob> one(chainJob(QStringLiteral("one.bin"), 1));
    patcher.addJob(three.get());
    patcher.addJob(one.get());
    patcher.update(); // both in one hand-over, reported one by one
    QTRY_COMPARE_WITH_TIMEOUT(patched.size(), 2, 60000);
    QCOMPARE(patched.at(0).at(0).value<RestoreJob*>(), three.get());
    QCOMPARE(patched.at(1).at(0).value<RestoreJob*>(), one.get());
    for (RestoreJob* job : {three.get(), one.get()}) {
        QCOMPARE(job->error, 0u);
        // After a success the base and the delta files are gone and the target remains.
        for (const RestoreFileVersion& v : qAsConst(job->versions))
            QVERIFY2(!QFileInfo::exists(v.deltaName), qPrintable(v.deltaName));
    }
    QVERIFY(read(three->targetFileName) == m_versions.at(3));
    QVERIFY(read(one->targetFileName) == m_versions.at(1));

    // The patched result at the target is what the checker hashes; either case of digest passes.
    RestoreIntegrityChecker checker;
    CheckedCount checked(&checker);
    three->sha256 = three->sha256.toUpper();
    checker.addJob(three.get());
    QTRY_COMPARE_WITH_TIMEOUT(checked.count, 1, 60000);
    QCOMPARE(three->error, 0u);
}

void TestRestorePatchCheck::deltaFirstFails()
{
    FileStorageComm storage;
    RdiffManager rdiffManager(&storage);
    RestoreVersionPatcher patcher(&rdiffManager);
    QSignalSpy patched(&patcher, &RestoreVersionPatcher::jobProcessed);
    std::unique_ptr<RestoreJob> job(chainJob(QStringLiteral("nobase.bin"), 1));
    job->versions.removeFirst();
    patcher.addJob(job.get());
    patcher.update();
    QVERIFY(patched.wait(60000));
    QCOMPARE(job->error, RestoreResultCode::DeltaBeforeBase);
    QVERIFY(!QFileInfo::exists(job->targetFileName));
}

void TestRestorePatchCheck::check_data()
{
    QTest::addColumn<QString>("digest"); // "right", "RIGHT", or a literal
    QTest::addColumn<bool>("readable");
    QTest::addColumn<uint>("error");
    QTest::addColumn<bool>("fromDownload"); // the download reported the digest of what it wrote
    QTest::newRow("right") << "right" << true << 0u << false;
    QTest::newRow("upper case") << "RIGHT" << true << 0u << false;
    QTest::newRow("other") << "00ff" << true << 2u << false;
    QTest::newRow("missing") << "" << true << 2u << false;
    // The file is not written, so it cannot be opened; that gives the same error 2 as a wrong
    // digest.
    QTest::newRow("unreadable") << "right" << false << 2u << false;
    QTest::newRow("right, from the download") << "right" << true << 0u << true;
    QTest::newRow("upper case, from the download") << "RIGHT" << true << 0u << true;
    QTest::newRow("other, from the download") << "00ff" << true << 2u << true;
    QTest::newRow("missing, from the download") << "" << true << 2u << true;
}

void TestRestorePatchCheck::check()
{
    QFETCH(QString, digest);
    QFETCH(bool, readable);
    QFETCH(uint, error);
    QFETCH(bool, fromDownload);
    RestoreJob job;
    job.action = 1;
    job.targetFileName = m_dir.filePath(QStringLiteral("single.txt"));
    const QString base = job.targetFileName + QStringLiteral(".tmp");
    const QByteArray data("single part");
    // The rows share this path, so without the removal the unreadable row would find the file of
    // an earlier row.
    QFile::remove(base);
    if (readable)
        QVERIFY(write(base, data));
    write(job.targetFileName, "the user's own file"); // one part: the downloaded file is checked
    job.versions.append(RestoreFileVersion(QString(), base, true, {}));
    const QString right = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    job.sha256 = digest == QLatin1String("right") ? right : digest == QLatin1String("RIGHT") ? right.toUpper() : digest;
    if (fromDownload) {
        job.versions.first().downloadedSha256 = right;
        job.versions.first().downloadedSize = data.size();
        // Decided without reading the file, on this thread.
        RestoreJob here = job;
        // Works on a copy, so job.error is untouched when the checker below handles the job. True
        // means that a decision was made, whether the digest matched or not.
        QVERIFY(RestoreIntegrityCheckerWorker::checkDownloaded(&here));
        QCOMPARE(here.error, error);
    } else {
        // Without a digest from the download nothing is decided here, and the checker has to hash
        // the file.
        QVERIFY(!RestoreIntegrityCheckerWorker::checkDownloaded(&job));
    }
    RestoreIntegrityChecker checker;
    CheckedCount checked(&checker);
    checker.addJob(&job);
    QTRY_COMPARE_WITH_TIMEOUT(checked.count, 1, 60000);
    QCOMPARE(job.error, error);
    QVERIFY(read(job.targetFileName) == "the user's own file");
    if (!fromDownload || error != 0)
        return;
    // What was checked is what is put in place: a file changed in length since fails, and the
    // user's file stays.
    QVERIFY(write(base, "single part, and then some"));
    // The file now has 26 bytes against the 11 kept in downloadedSize. ignoreMessage() also makes
    // the test fail if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Restored data changed after its check")));
    QCOMPARE(RestoreFilePlacer::finish(&job, false), 3001u);
    QVERIFY(read(job.targetFileName) == "the user's own file");
}

QTEST_GUILESS_MAIN(TestRestorePatchCheck)
#include "tst_restorepatchcheck.moc"
