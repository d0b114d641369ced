/*
 * Runs RdiffManager on real files and compares its signatures, deltas and patched files with those
 * of the rdiff command line tool. Jobs are filled in, connected to a Finished collector and added
 * to a started manager, which writes results and error codes back into them. Finished jobs arrive
 * as queued signals, so a test has to wait with a QTRY macro before it reads a job. Other tests
 * cover failing inputs, a refused replacement of the base, dropped jobs and a link in place of the
 * private folder. The temporary folder is shared by the tests, and each writes the input files it
 * needs.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "../rdiff_storage/rdifftestfiles.h"
#include "rdiff/rdiffdeltajob_refactor.h"
#include "rdiff/rdiffmanager_refactor.h"
#include "rdiff/rdiffpatchjob_refactor.h"
#include "rdiff/rdiffsignaturejob_refactor.h"
#include "servicetempdir.h"

using namespace service_refactor;
using namespace RdiffTestFiles;

namespace {

// The base's replacement refused, as a full or read-only folder would.
class RefusingRdiffManager : public RdiffManager
{
protected:
    // Reports failure without touching either file, so a patch job gets as far as its last step
    // and fails just there.
    bool replaceFile(const QString&, const QString&) override { return false; }
};

// Collects finished jobs on the test's thread, in arrival order.
class Finished : public QObject
{
public:
    // Has to be called before the job is added. The queued connection appends on the collector's
    // thread, so the list needs no lock but grows only while the event loop runs.
    void watch(const RdiffJobPtr& job)
    {
        connect(job.data(), &RdiffJob::finished, this, [this](RdiffJobPtr done) { jobs.append(done); },
                Qt::QueuedConnection);
    }
    // The shared pointers keep finished jobs alive, and the order of the list is what the ordering
    // checks compare.
    QList<RdiffJobPtr> jobs;
};

// Sets just the input. The manager fills in the signature's name, size and digests.
QSharedPointer<RdiffSignatureJob> signatureJob(const QString& file)
{
    auto job = QSharedPointer<RdiffSignatureJob>::create();
    job->m_fileName = file;
    return job;
}

// Gives lower-case hex, 32 characters, the form used both for the job's digest and inside the work
// file names.
QByteArray md5Hex(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

} // namespace

class TstRdiffManager : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so a test can rely on the work folder being there. TMPDIR
    // has to be set before a manager writes anything, because on Unix Qt takes the temporary
    // location from it. This keeps the private folder inside the test's own folder.
    void init()
    {
        QVERIFY(m_tmp.isValid());
        // Work files go below the private folder made in the temporary location.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        m_work = m_tmp.path() + QStringLiteral("/files");
        QVERIFY(QDir().mkpath(m_work));
        // A missing tool fails the run instead of skipping it, since without it the output format
        // would go unchecked.
        if (QStandardPaths::findExecutable(QStringLiteral("rdiff")).isEmpty())
            QFAIL("the rdiff tool (Debian package rdiff) is needed for the format checks");
    }

    void jobsMatchTheRdiffToolAndFinishInOrder()
    {
        const QByteArray oldData = randomBytes(300000, 7);
        const QByteArray newData = edited(oldData, 8);
        const QString oldFile = m_work + QStringLiteral("/old.bin");
        const QString newFile = m_work + QStringLiteral("/new.bin");
        QVERIFY(writeFile(oldFile, oldData));
        QVERIFY(writeFile(newFile, newData));
        const QString toolSig = m_work + QStringLiteral("/tool.sig");
        const QString toolDelta = m_work + QStringLiteral("/tool.delta");
        const QString toolPatched = m_work + QStringLiteral("/tool.patched");
        // The tool's files are the reference. They must be made now, because the patch job at the
        // end of this test overwrites old.bin, from which they are built.
        QVERIFY(rdiffSignature(oldFile, toolSig));
        QVERIFY(runRdiff({QStringLiteral("delta"), toolSig, newFile, toolDelta}));
        QVERIFY(runRdiff({QStringLiteral("patch"), oldFile, toolDelta, toolPatched}));

        RdiffManager manager;
        manager.startUp();
        Finished finished;
        auto signature = signatureJob(oldFile);
        auto delta = QSharedPointer<RdiffDeltaJob>::create();
        delta->m_fileName = newFile;
        // Both jobs are added together, before the signature job's output name is known. Using the
        // tool's signature also keeps a wrong signature from showing up as a wrong delta.
        delta->m_signatureFileName = toolSig;
        // Caller data that must come back unchanged with the finished job.
        delta->m_userData.insert(0, 42u);
        finished.watch(signature);
        finished.watch(delta);
        manager.addJobs({signature, delta});
        QTRY_COMPARE_WITH_TIMEOUT(finished.jobs.size(), 2, 30000);
        // Jobs added in one call must finish in list order, so the signature comes first.
        QCOMPARE(finished.jobs.at(0), RdiffJobPtr(signature));
        QCOMPARE(finished.jobs.at(1), RdiffJobPtr(delta));

        QCOMPARE(signature->m_error, 0u);
        // Compares whole files, so the output has to match the tool's byte for byte and not merely
        // be usable by it.
        QCOMPARE(readFile(signature->m_signatureFileName), readFile(toolSig));
        // Size and digests are checked against the tool's file, so they must describe the
        // signature and not the file it was made from.
        QCOMPARE(signature->m_signatureSize, QFileInfo(toolSig).size());
        QCOMPARE(signature->m_signatureMd5, md5Hex(readFile(toolSig)));
        QCOMPARE(signature->m_signatureSha256,
                 QCryptographicHash::hash(readFile(toolSig), QCryptographicHash::Sha256).toHex());
        QCOMPARE(delta->m_error, 0u);
        QCOMPARE(readFile(delta->m_deltaFileName), readFile(toolDelta));
        QCOMPARE(delta->m_deltaSize, QFileInfo(toolDelta).size());
        QCOMPARE(delta->m_userData.value(0).toUInt(), 42u);

        // Both outputs are in the private folder, named after the file's path.
        const QString privateDir = ServiceTempDir::serviceTempDir();
        QVERIFY(!privateDir.isEmpty());
        // The digest is taken from the path in the local 8-bit encoding, not from the content. The
        // same path therefore gives the same work file name, 32 hex digits followed by _sig.
        const QString digest = QString::fromLatin1(md5Hex(oldFile.toLocal8Bit()));
        QCOMPARE(signature->m_signatureFileName, privateDir + QDir::separator() + digest + QStringLiteral("_sig"));
        QCOMPARE(delta->m_deltaFileName, manager.generateDeltaName(newFile));
        QVERIFY(delta->m_deltaFileName.endsWith(QStringLiteral("_delta")));

        // The patch replaces the base with the tool's result; the output name is gone.
        auto patch = QSharedPointer<RdiffPatchJob>::create();
        // m_fileName is both the base that is read and the file that is replaced in the end. The
        // result is first written under m_outputFileName.
        patch->m_fileName = oldFile;
        patch->m_deltaFileName = toolDelta;
        patch->m_outputFileName = m_work + QStringLiteral("/old.bin.tmp");
        finished.watch(patch);
        manager.addJob(patch);
        QTRY_COMPARE_WITH_TIMEOUT(finished.jobs.size(), 3, 30000);
        QCOMPARE(patch->m_error, 0u);
        // toolPatched was built from the old base, so it is still the right reference after
        // old.bin has changed.
        QCOMPARE(readFile(oldFile), readFile(toolPatched));
        QVERIFY(!QFile::exists(patch->m_outputFileName));
    }

    // Both jobs lead to one output name, as it depends on the path alone. The second must succeed
    // although the first one's file already exists.
    void twoSignaturesOfOneFileBothSucceed()
    {
        const QString file = m_work + QStringLiteral("/a.bin");
        QVERIFY(writeFile(file, randomBytes(50000, 3)));
        RdiffManager manager;
        manager.startUp();
        Finished finished;
        auto first = signatureJob(file);
        auto second = signatureJob(file);
        finished.watch(first);
        finished.watch(second);
        manager.addJob(first);
        manager.addJob(second);
        QTRY_COMPARE_WITH_TIMEOUT(finished.jobs.size(), 2, 30000);
        QCOMPARE(first->m_error, 0u);
        QCOMPARE(second->m_error, 0u);
        QCOMPARE(first->m_signatureFileName, second->m_signatureFileName);
        // The recorded size must fit the file that is there at the end, which shows that the
        // second run replaced the first one's output and did not append to it.
        QCOMPARE(second->m_signatureSize, QFileInfo(second->m_signatureFileName).size());
    }

    void failuresLeaveNoOutputsAndInputsUntouched_data()
    {
        // The job type is stored as an int, which spares the enum a metatype declaration.
        QTest::addColumn<int>("kind");
        QTest::addColumn<quint32>("error");
        QTest::newRow("signature of a missing file") << int(RdiffJob::Signature) << RdiffManager::ERROR_SIGNATURE;
        QTest::newRow("delta against a missing signature") << int(RdiffJob::Delta) << RdiffManager::ERROR_DELTA;
        QTest::newRow("patch of a missing base") << int(RdiffJob::Patch) << RdiffManager::ERROR_PATCH;
    }

    void failuresLeaveNoOutputsAndInputsUntouched()
    {
        QFETCH(int, kind);
        QFETCH(quint32, error);
        // Takes the role of the input that is not missing: the new file in the delta row, the
        // delta in the patch row. Its content is compared afterwards to show that a failed job
        // does not write to its inputs.
        const QString present = m_work + QStringLiteral("/present.bin");
        const QByteArray data = randomBytes(20000, 11);
        QVERIFY(writeFile(present, data));
        const QString missing = m_work + QStringLiteral("/missing.bin");

        RdiffManager manager;
        manager.startUp();
        Finished finished;
        RdiffJobPtr job;
        QString output;
        if (kind == RdiffJob::Signature) {
            job = signatureJob(missing);
            // The expected name is asked from the manager beforehand, because a failed signature
            // job leaves its own name field empty.
            output = manager.generateSignatureName(missing);
        } else if (kind == RdiffJob::Delta) {
            auto delta = QSharedPointer<RdiffDeltaJob>::create();
            delta->m_fileName = present;
            delta->m_signatureFileName = missing;
            job = delta;
            output = manager.generateDeltaName(present);
        } else {
            auto patch = QSharedPointer<RdiffPatchJob>::create();
            patch->m_fileName = missing;
            patch->m_deltaFileName = present;
            patch->m_outputFileName = m_work + QStringLiteral("/out.bin");
            job = patch;
            output = patch->m_outputFileName;
        }
        finished.watch(job);
        // A warning is expected for signature and delta failures. Expecting one in the patch row
        // would fail the test if none came.
        if (kind != RdiffJob::Patch)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("generation failed")));
        manager.addJob(job);
        QTRY_COMPARE_WITH_TIMEOUT(finished.jobs.size(), 1, 30000);
        QCOMPARE(job->m_error, error);
        // A failed job must not create the input it could not find, for example by opening it for
        // writing.
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(readFile(present), data);
        if (kind != RdiffJob::Patch)
            QVERIFY2(!QFile::exists(output), qPrintable(output));
        if (kind == RdiffJob::Signature) {
            // The cast is valid because the Signature branch above created the object with this
            // type. The fields must still be empty, so that a caller cannot take a failed job for
            // one with a result.
            auto* signature = static_cast<RdiffSignatureJob*>(job.data());
            QVERIFY(signature->m_signatureFileName.isEmpty());
            QCOMPARE(signature->m_signatureSize, 0);
        }
    }

    void failedReplacementKeepsTheBase()
    {
        const QByteArray oldData = randomBytes(40000, 21);
        const QString base = m_work + QStringLiteral("/base.bin");
        const QString newFile = m_work + QStringLiteral("/new.bin");
        const QString sig = m_work + QStringLiteral("/base.sig");
        const QString deltaFile = m_work + QStringLiteral("/base.delta");
        QVERIFY(writeFile(base, oldData));
        QVERIFY(writeFile(newFile, edited(oldData, 22)));
        // Signature and delta are made from the real base, so the patch itself can be applied and
        // the replacement is the one step that fails.
        QVERIFY(rdiffSignature(base, sig));
        QVERIFY(runRdiff({QStringLiteral("delta"), sig, newFile, deltaFile}));

        RefusingRdiffManager manager;
        manager.startUp();
        Finished finished;
        auto patch = QSharedPointer<RdiffPatchJob>::create();
        patch->m_fileName = base;
        patch->m_deltaFileName = deltaFile;
        patch->m_outputFileName = m_work + QStringLiteral("/base.out");
        finished.watch(patch);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not replace its base")));
        manager.addJob(patch);
        QTRY_COMPARE_WITH_TIMEOUT(finished.jobs.size(), 1, 30000);
        // The move has its own error code, apart from ERROR_PATCH, so a caller can tell a patch
        // that could not be built from one that could not be put in place.
        QCOMPARE(patch->m_error, RdiffManager::ERROR_PATCH_MOVE);
        // The base must keep its old bytes when the replacement fails, since it may be the only
        // copy.
        QCOMPARE(readFile(base), oldData);
    }

    void unknownTypeAndJobsBeforeStartUpAreDropped()
    {
        const QString file = m_work + QStringLiteral("/a.bin");
        QVERIFY(writeFile(file, randomBytes(1000, 5)));
        RdiffManager manager;
        Finished finished;
        auto early = signatureJob(file);
        finished.watch(early);
        manager.addJob(early); // no thread yet: nothing happens

        // Starting later must not pick up the early job: it was dropped, not kept for later.
        manager.startUp();
        auto odd = signatureJob(file);
        // A type the manager does not handle. It has to be skipped without a signal and without
        // stopping the job behind it.
        odd->m_type = 3;
        // Serves as a marker: jobs are handled in order, so once it has finished the odd one has
        // been passed.
        auto last = signatureJob(file);
        finished.watch(odd);
        finished.watch(last);
        manager.addJobs({odd, last});
        QTRY_COMPARE_WITH_TIMEOUT(finished.jobs.size(), 1, 30000);
        QCOMPARE(finished.jobs.at(0), RdiffJobPtr(last));
        // Shutting down first and processing events afterwards delivers signals that are still
        // queued. A late one from the odd or the early job would raise the count above 1.
        QVERIFY(manager.shutDown());
        QCoreApplication::processEvents();
        QCOMPARE(finished.jobs.size(), 1);
        // Error 0 alone could also mean success, so the empty name is checked as well: the early
        // job was not run.
        QCOMPARE(early->m_error, 0u);
        QVERIFY(early->m_signatureFileName.isEmpty());
    }

    void plantedLinkAtThePrivateFolderIsRefused()
    {
        // Someone else's link where the private folder belongs: no work file is written.
        QTemporaryDir elsewhere;
        // Must be the same name that ServiceTempDir uses, built from the user id, or the link
        // would stand where nobody looks.
        const QString privatePath = m_tmp.path() + QStringLiteral("/orvservice-") + QString::number(::getuid());
        // Earlier tests may have left a real folder here, and QFile::link() fails if the name is
        // taken.
        QDir(privatePath).removeRecursively();
        // The target is an existing folder this user can write to, so nothing but the check for
        // the link itself can make the job fail.
        QVERIFY(QFile::link(elsewhere.path(), privatePath));
        const QString file = m_work + QStringLiteral("/a.bin");
        QVERIFY(writeFile(file, randomBytes(1000, 9)));

        RdiffManager manager;
        manager.startUp();
        Finished finished;
        auto job = signatureJob(file);
        finished.watch(job);
        // Two warnings are expected: one for the refused folder and one from the job that could
        // not go on without it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Private temporary folder refused")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Signature generation failed")));
        manager.addJob(job);
        QTRY_COMPARE_WITH_TIMEOUT(finished.jobs.size(), 1, 30000);
        QCOMPARE(job->m_error, RdiffManager::ERROR_SIGNATURE);
        // The error code alone would not show that nothing was written through the link, so its
        // target is listed too.
        QVERIFY(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        // Removes the link and not the folder behind it. The path lies in the shared temporary
        // folder, where a leftover link would make other tests fail.
        QFile::remove(privatePath);
    }

private:
    // Created with the test object, before init() changes TMPDIR, and removed with its content
    // when the object goes. m_work is the subfolder for inputs, apart from the private folder
    // beside it.
    QTemporaryDir m_tmp;
    QString m_work;
};

QTEST_GUILESS_MAIN(TstRdiffManager)
#include "tst_rdiffmanager.moc"
