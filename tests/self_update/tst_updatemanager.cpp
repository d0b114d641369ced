/*
 * Drives UpdateManager through an update, from version check to opened package, against a local
 * HTTP server and a host that answers the dialogs from a script. offer() scripts the server's
 * replies; a test then sets the host's answers, builds the manager, attaches a job queue if it
 * needs one and starts a check. Results come back as signals and host calls, so the tests assert
 * on signal spies and the host's counters. Server and host are renewed before each test function
 * or data row, while the signing key and temporary folder last for the whole run.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../jobs_queue/fakejob.h"
#include "orvjobs/jobmodelrole.h"
#include "scriptedhttpserver.h"
#include "selfsignedtlsserver.h"
#include "settings/settingsmanager.h"
#include "update/updatemanager.h"
#include "updatetestkit.h"
#include "version/orvversionmanager.h"

namespace {
const QByteArray CHECK_PATH = "/v1/update/check";
// The control bytes make this binary data, so the download and the signature check have to work on
// raw bytes and not on text.
const QByteArray PACKAGE = "package bytes \x01\x02 of the new version";

ScriptedReply answer(const QByteArray& body, int status = 200)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

// The scripted dialogs over the real job queue.
class QueueUpdateHost : public ScriptedUpdateHost
{
public:
    // Not owned, and used without a null check: set it before a manager can call this host.
    OrvJobsManager* queue = nullptr;
    void requestReadyToUpdate() override
    {
        // The base version is not called, so holdJobs and jobs have no effect on this host. The
        // real queue decides when the update may go ahead, and the counter still works as in the
        // base class.
        ++readyRequests;
        queue->requestReadyToUpdate();
    }
    void resumeJobs() override
    {
        ++resumes;
        queue->resumeJobs();
    }
};

// A job ends as the job classes end it.
void finishJob(OrvJobsManager& queue, IOrvJob* job)
{
    // The next job is started last, once the ended one is marked and completed. The held-queue
    // test reads currentJobId() straight after its second call, so the hand-over to the next job
    // has to happen within this function.
    queue.setJobData(job->m_jobId, JobState::Completed, JobModelRole::StateRole);
    queue.completeBackupJob(job->m_jobId);
    queue.startNextJob();
}
}

class TstUpdateManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noNewerVersion_data();
    void noNewerVersion();
    void secondCheckWhilePendingIsRefused();
    void offerWaitsForRunningJob();
    void laterPostponesTwelveHoursUntilReset();
    void manualCheckNeverOffersNorHoldsJobs();
    void downloadErrorThenTryAgainStartsFreshDownload();
    void install_data();
    void install();
    void replyWithoutPackageAddressEndsAsUpdateError();
    void automaticUpdatesOffInSettings();
    void certificateErrorIsNotOverridden();
    void startUpdaterResult();
    void heldQueueMovesOnWithoutAnOffer_data();
    void heldQueueMovesOnWithoutAnOffer();

private:
    void offer(const QString& version, const QByteArray& packageUrl = "/pkg/OrvUpdater.deb");
    int countRequests(const QByteArray& path) const;

    // Created with the test object, before initTestCase() changes TMPDIR, so it lies in the temp
    // folder the process was started with. It is removed with its contents when the object is
    // destroyed.
    QTemporaryDir m_root{QDir::tempPath() + "/orv upd-XXXXXX"};
    // A new server for each run of init() makes request counts start at zero, which checks such as
    // requestCount() == 1 rely on.
    std::unique_ptr<ScriptedHttpServer> m_server;
    // One key pair serves the whole run: its public half goes into the environment once, in
    // initTestCase(), and offer() signs with the private half.
    TestSigningKey m_key;
    ScriptedUpdateHost m_host;
    FakeJobs m_jobs;
};

void TstUpdateManager::initTestCase()
{
    QVERIFY(m_root.isValid());
    // A temporary folder with a space: the package path must reach the opener as one argument.
    const QString tmp = m_root.filePath("tmp dir");
    // The folder has to exist before TMPDIR points to it, because a temporary directory cannot be
    // created below a missing parent.
    QVERIFY(QDir().mkpath(tmp));
    qputenv("TMPDIR", tmp.toUtf8());
    qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
    qputenv("HOME", m_root.filePath("home").toUtf8());
    qputenv("ORV_UPDATE_PUBLISHER_KEY", m_key.publicKeyBase64());
}

void TstUpdateManager::init()
{
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->start());
    // Set before the test function runs, as the tests create their manager there. A test that
    // wants another server overwrites the variable after this point, and the next init() puts it
    // right again.
    qputenv("ORV_UPDATE_BASE_URL", m_server->baseUrl().toUtf8());
    // Assigning a fresh host clears counters, scripted answers and recorded downloads together. It
    // also resets the jobs pointer to null, so that has to be set again afterwards.
    m_host = ScriptedUpdateHost();
    m_host.jobs = &m_jobs;
}

void TstUpdateManager::cleanup()
{
    // The test function has returned by now and its local manager is gone, so no manager outlives
    // the server it talks to.
    m_server.reset();
}

void TstUpdateManager::offer(const QString& version, const QByteArray& packageUrl)
{
    // With version 9.9.9 the body names the app version, the change log address and the package
    // address, with the latter two on the local server. An empty packageUrl leaves the "url"
    // member out altogether instead of sending it empty.
    QByteArray body = "{\"app-version\":\"" + version.toUtf8() + "\",\"changelog\":\"" + m_server->baseUrl().toUtf8()
                      + "/changes.html\",\"eula-version\":\"1.0\"";
    if (!packageUrl.isEmpty())
        body += ",\"url\":\"" + m_server->baseUrl().toUtf8() + packageUrl + "\"";
    body += "}";
    m_server->script(CHECK_PATH, answer(body));
    // The length is given because the text holds a NUL: 22 bytes of markup, 1 NUL and 8 bytes of
    // "trailing" make 31. Without it the array would end at the NUL and the cut in changeLog()
    // would go untested.
    m_server->script("/changes.html", answer(QByteArray("<p>Faster restores</p>\0trailing", 31)));
    m_server->script("/pkg/OrvUpdater.deb", answer(PACKAGE));
    // A valid signature is the default; install() scripts this path again for its own cases.
    m_server->script("/pkg/OrvUpdater.deb.sig", answer(m_key.sign(PACKAGE)));
}

int TstUpdateManager::countRequests(const QByteArray& path) const
{
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise. The query string is recorded apart from
    // the path, so a check request counts whatever its parameters are.
    for (const RecordedRequest& r : m_server->requests())
        n += r.path == path;
    return n;
}

void TstUpdateManager::noNewerVersion_data()
{
    // In the last row the body does announce a newer version, so the 500 status alone must stop
    // it. The array row likewise holds 9.9.9, but not in a top-level object.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("same version") << 200 << QByteArray("{\"app-version\":\"" + OrvVersionManager::s_appVersion.toUtf8() + "\"}");
    QTest::newRow("older version") << 200 << QByteArray("{\"app-version\":\"0.9\"}");
    QTest::newRow("no version") << 200 << QByteArray("{\"url\":\"http://x/y\"}");
    QTest::newRow("array body") << 200 << QByteArray("[{\"app-version\":\"9.9.9\"}]");
    QTest::newRow("not json") << 200 << QByteArray("<html>");
    QTest::newRow("http error") << 500 << QByteArray("{\"app-version\":\"9.9.9\"}");
}

void TstUpdateManager::noNewerVersion()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_server->script(CHECK_PATH, answer(body, status));
    // ignoreMessage() is also an expectation: the test fails if the warning never comes. It is
    // therefore set for the failing status alone, and before the check starts.
    if (status != 200)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update check error: "));

    UpdateManager manager(&m_host, nullptr);
    // Connected before the check starts, since versionChecked can be emitted inside the call
    // itself, as it is for a refused check.
    QSignalSpy spy(&manager, &UpdateManager::versionChecked);
    manager.startUpCheck();
    QVERIFY(spy.wait(60000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    // One request in total means that neither a change log nor a package was fetched.
    QCOMPARE(m_server->requestCount(), 1);
    const RecordedRequest check = m_server->requests().at(0);
    QCOMPARE(check.path, CHECK_PATH);
    QCOMPARE(check.query, QByteArray("app=orvane-backup&os=linux"));
    // The next automatic check is armed, also after a failure.
    QVERIFY(manager.isCheckTimerActive());
    QCOMPARE(manager.checkInterval(), UpdateManager::DEFAULT_INTERVAL_MS);
    // Without a newer version the job queue must not be asked to make way.
    QCOMPARE(m_host.readyRequests, 0);
}

void TstUpdateManager::secondCheckWhilePendingIsRefused()
{
    offer("9.9.9");
    UpdateManager manager(&m_host, nullptr);
    QSignalSpy spy(&manager, &UpdateManager::versionChecked);
    m_host.holdJobs = true;
    manager.startUpCheck();
    // The first request is still on its way, so this call is answered at once with false. That
    // makes entry 0 of the spy the answer to the second call and entry 1 the answer to the first.
    manager.checkForUpdates();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(spy.wait(60000));
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    QCOMPARE(countRequests(CHECK_PATH), 1);
    QCOMPARE(manager.latestVersion(), QStringLiteral("9.9.9"));
    // Decoded up to the first NUL byte.
    QCOMPARE(manager.changeLog(), QStringLiteral("<p>Faster restores</p>"));
}

void TstUpdateManager::offerWaitsForRunningJob()
{
    offer("9.9.9");
    // The host now just counts the request and emits nothing, which leaves the test to send
    // readyToUpdate itself.
    m_host.holdJobs = true;
    m_host.offerAnswer = false;
    UpdateManager manager(&m_host, nullptr);
    manager.attachJobsManager(&m_jobs);
    QSignalSpy checked(&manager, &UpdateManager::versionChecked);
    QSignalSpy available(&manager, &UpdateManager::updateAvailable);
    manager.startUpCheck();
    QVERIFY(checked.wait(60000));
    QCOMPARE(checked.at(0).at(0).toBool(), true);
    QCOMPARE(m_host.readyRequests, 1);
    QCOMPARE(m_host.offers, 0);

    // The signal is delivered within the emit, so the counters can be compared without waiting. A
    // false is passed on as updateAvailable(false) but opens no dialog.
    emit m_jobs.readyToUpdate(false);
    QCOMPARE(available.count(), 1);
    QCOMPARE(available.at(0).at(0).toBool(), false);
    QCOMPARE(m_host.offers, 0);

    // Here the offer is opened and declined before the emit returns, so no download follows.
    emit m_jobs.readyToUpdate(true);
    QCOMPARE(available.at(1).at(0).toBool(), true);
    QCOMPARE(m_host.offers, 1);
    QCOMPARE(m_host.offeredVersion, QStringLiteral("9.9.9"));
    QCOMPARE(m_host.offeredChangeLog, QStringLiteral("<p>Faster restores</p>"));
}

void TstUpdateManager::laterPostponesTwelveHoursUntilReset()
{
    offer("9.9.9");
    // The host reports the queue as ready at once, so check, offer and refusal have all happened
    // by the time the wait below ends.
    m_host.offerAnswer = false;
    UpdateManager manager(&m_host, nullptr);
    manager.attachJobsManager(&m_jobs);
    QSignalSpy checked(&manager, &UpdateManager::versionChecked);
    manager.startUpCheck();
    QVERIFY(checked.wait(60000));
    QCOMPARE(m_host.offers, 1);
    // Asking for readiness holds the queue, so declining the offer has to release it, and exactly
    // once.
    QCOMPARE(m_host.resumes, 1);
    QVERIFY(manager.isPostponed());
    QVERIFY(!manager.isUpdateInProgress());
    QVERIFY(manager.isCheckTimerActive());
    QCOMPARE(manager.checkInterval(), UpdateManager::POSTPONED_INTERVAL_MS);

    // An emptied queue while postponed opens nothing.
    emit m_jobs.readyToUpdate(true);
    QCOMPARE(m_host.offers, 1);

    // The next automatic check keeps the long interval.
    manager.startUpCheck();
    QVERIFY(checked.wait(60000));
    QCOMPARE(manager.checkInterval(), UpdateManager::POSTPONED_INTERVAL_MS);

    // reset() ends the postponement and restores the default interval, but it also stops the
    // timer: automatic checks go on only after another startUpCheck().
    manager.reset();
    QCOMPARE(manager.checkInterval(), UpdateManager::DEFAULT_INTERVAL_MS);
    QVERIFY(!manager.isCheckTimerActive());
    QVERIFY(!manager.isPostponed());
}

void TstUpdateManager::manualCheckNeverOffersNorHoldsJobs()
{
    offer("9.9.9");
    UpdateManager manager(&m_host, nullptr);
    manager.attachJobsManager(&m_jobs);
    QSignalSpy checked(&manager, &UpdateManager::versionChecked);
    // Unlike startUpCheck(), a manual check reports the new version but leaves the queue alone.
    // The readyToUpdate(true) sent further down then stands for a queue that ran empty by itself,
    // and must not open the offer.
    manager.checkForUpdates();
    QVERIFY(checked.wait(60000));
    QCOMPARE(checked.at(0).at(0).toBool(), true);
    QCOMPARE(m_host.readyRequests, 0);
    emit m_jobs.readyToUpdate(true);
    QCOMPARE(m_host.offers, 0);

    // The settings page opens the offer itself.
    m_host.offerAnswer = false;
    // Opens the offer within the call, using the version found by the manual check. The scripted
    // refusal keeps it from going on to a download.
    manager.showUpdateDialog(nullptr);
    QCOMPARE(m_host.offers, 1);
}

void TstUpdateManager::downloadErrorThenTryAgainStartsFreshDownload()
{
    offer("9.9.9");
    // Two null arrays make both downloads fail. The first error is answered with true, which is
    // "Try Again", the second with false, so the path is offer, download, error, download, error,
    // stop.
    m_host.downloads = {QByteArray(), QByteArray()};
    m_host.errorAnswers = {true, false};
    UpdateManager manager(&m_host, nullptr);
    manager.attachJobsManager(&m_jobs);
    manager.startUpCheck();
    // Waiting for the second error is enough: the manager's slot runs to its end before the test
    // looks at the counters again.
    QTRY_COMPARE_WITH_TIMEOUT(m_host.errors, 2, 60000);
    QCOMPARE(m_host.downloadUrls.size(), 2);
    // The retry uses the address from the check reply again; no new check is needed for it.
    QCOMPARE(m_host.downloadUrls.at(1), QUrl(m_server->baseUrl() + "/pkg/OrvUpdater.deb"));
    // "Cancel": windows back, postponed, the queue released.
    QCOMPARE(m_host.shows, 1);
    QCOMPARE(m_host.resumes, 1);
    QVERIFY(!manager.isUpdateInProgress());
    QVERIFY(manager.isPostponed());
    QCOMPARE(m_host.closes, 0);
}

void TstUpdateManager::install_data()
{
    // "b64" and "other" in the signature column are markers that install() turns into real bytes.
    // Each failing row spoils one thing: the package bytes, the signed message, the signature's
    // HTTP status or the key.
    QTest::addColumn<QByteArray>("served");     // the package bytes the download writes
    QTest::addColumn<int>("signatureStatus");
    QTest::addColumn<QByteArray>("signature");   // empty: a valid one of PACKAGE
    QTest::addColumn<bool>("withKey");
    QTest::addColumn<bool>("installs");
    QTest::newRow("signed package") << PACKAGE << 200 << QByteArray() << true << true;
    QTest::newRow("base64 signature") << PACKAGE << 200 << QByteArray("b64") << true << true;
    QTest::newRow("tampered package") << QByteArray(PACKAGE + "!") << 200 << QByteArray() << true << false;
    QTest::newRow("signature of something else") << PACKAGE << 200 << QByteArray("other") << true << false;
    QTest::newRow("no signature file") << PACKAGE << 404 << QByteArray() << true << false;
    QTest::newRow("no publisher key") << PACKAGE << 200 << QByteArray() << false << false;
}

void TstUpdateManager::install()
{
    QFETCH(QByteArray, served);
    QFETCH(int, signatureStatus);
    QFETCH(QByteArray, signature);
    QFETCH(bool, withKey);
    QFETCH(bool, installs);

    offer("9.9.9");
    QByteArray sig = m_key.sign(PACKAGE);
    // The base64 form ends in a line feed, which the manager has to tolerate, because that row
    // expects the package to be opened.
    if (signature == "b64")
        sig = sig.toBase64() + "\n";
    else if (signature == "other")
        sig = m_key.sign("other");
    m_server->script("/pkg/OrvUpdater.deb.sig", answer(sig, signatureStatus));
    // The environment belongs to the process and not to the row, so the key is set again at the
    // end.
    if (!withKey)
        qunsetenv("ORV_UPDATE_PUBLISHER_KEY");

    QTemporaryDir work;
    const QString log = QDir(work.path()).filePath("opened.txt");
    // The opener script and its log lie in a folder of this row, so a log left by an earlier row
    // cannot be mistaken for this one.
    qputenv("ORV_UPDATE_OPENER", writeRecordingOpener(work.path(), log).toUtf8());
    if (!installs)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update (package not opened|signature download error)"));

    m_host.downloads = {served};
    UpdateManager manager(&m_host, nullptr);
    manager.attachJobsManager(&m_jobs);
    manager.startUpCheck();
    if (installs) {
        QTRY_COMPARE_WITH_TIMEOUT(m_host.closes, 1, 60000);
        // The opener is a separate process and may still be running when the application is told
        // to close, so its log needs a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 60000);
        QFile recorded(log);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        // The script writes one line for each argument. Had the path been split at the space in
        // "tmp dir", the log would hold more than this one line.
        QCOMPARE(QString::fromUtf8(recorded.readAll()), manager.packagePath() + "\n");
        QVERIFY(manager.packagePath().endsWith("/OrvUpdater.deb"));
        QVERIFY(manager.packagePath().contains("tmp dir"));
        // Private folder, and the package stays for the installer.
        QCOMPARE(QFileInfo(QFileInfo(manager.packagePath()).path()).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(QFile::exists(manager.packagePath()));
        // The manager leaves the package behind, so the test clears it away: the file first, since
        // rmdir() removes empty folders only.
        QFile::remove(manager.packagePath());
        QDir().rmdir(QFileInfo(manager.packagePath()).path());
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(m_host.errors, 1, 60000);
        QCOMPARE(m_host.closes, 0);
        // A refused package must be deleted and never reach the opener, hence no package file and
        // no log.
        QVERIFY(!QFile::exists(manager.packagePath()));
        QVERIFY(!QFile::exists(log));
        QCOMPARE(m_host.resumes, 1);
    }
    qputenv("ORV_UPDATE_PUBLISHER_KEY", m_key.publicKeyBase64());
    qunsetenv("ORV_UPDATE_OPENER");
}

void TstUpdateManager::replyWithoutPackageAddressEndsAsUpdateError()
{
    offer("9.9.9", QByteArray());
    m_host.errorAnswers = {true}; // "Try Again" has nothing to download either
    UpdateManager manager(&m_host, nullptr);
    manager.attachJobsManager(&m_jobs);
    manager.startUpCheck();
    QTRY_COMPARE_WITH_TIMEOUT(m_host.errors, 1, 60000);
    // The error comes straight after the accepted offer, before a download window is opened.
    // Although "Try Again" is answered, the error count stays at one, so the manager does not
    // loop.
    QVERIFY(m_host.downloadUrls.isEmpty());
    QVERIFY(!manager.isUpdateInProgress());
    QCOMPARE(m_host.resumes, 1);
}

void TstUpdateManager::automaticUpdatesOffInSettings()
{
    offer("9.9.9");
    SettingsManager settings;
    settings.loadUserSettings(QStringLiteral("update-tester"));
    settings.setValue(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates, false);

    UpdateManager manager(&m_host, &settings);
    QSignalSpy spy(&manager, &UpdateManager::versionChecked);
    manager.startUpCheck();
    // No wait is needed here: with the setting off, false is emitted inside startUpCheck() and
    // nothing is sent.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(!manager.isCheckTimerActive());

    // The check that is allowed is the first to reach the server.
    settings.setValue(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates, true);
    // The same manager picks up the changed setting; it does not have to be rebuilt.
    manager.startUpCheck();
    QVERIFY(spy.wait(60000));
    QCOMPARE(spy.at(1).at(0).toBool(), true);
    QCOMPARE(countRequests(CHECK_PATH), 1);
}

void TstUpdateManager::certificateErrorIsNotOverridden()
{
    SelfSignedTlsServer tls;
    QVERIFY(tls.start());
    // Replaces the address that init() has just set. The TLS server is declared before the
    // manager, so it also outlives it.
    qputenv("ORV_UPDATE_BASE_URL", tls.baseUrl().toUtf8());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update TLS errors:"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Update check error: "));
    UpdateManager manager(&m_host, nullptr);
    QSignalSpy spy(&manager, &UpdateManager::versionChecked);
    manager.startUpCheck();
    QVERIFY(spy.wait(60000));
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    // Shows that the check failed during TLS and not earlier, for instance because nothing was
    // listening on the port.
    QVERIFY(tls.handshakesStarted() >= 1);
}

void TstUpdateManager::startUpdaterResult()
{
    UpdateManager manager(&m_host, nullptr);
    FakeIpc ipc;
    manager.attachIpcClient(&ipc);
    // The result is handled without a check or download before it: false opens the error box, true
    // closes the application. Both happen within the emit.
    emit ipc.startUpdaterResult(false);
    QCOMPARE(m_host.errors, 1);
    QCOMPARE(m_host.closes, 0);
    emit ipc.startUpdaterResult(true);
    QCOMPARE(m_host.closes, 1);
}

void TstUpdateManager::heldQueueMovesOnWithoutAnOffer_data()
{
    QTest::addColumn<QString>("meanwhile"); // what happens between the hold and the end of the running job
    QTest::addColumn<bool>("acceptOffer");
    QTest::addColumn<bool>("cancelJob");    // the running job is cancelled instead of ending
    QTest::addColumn<int>("offers");
    QTest::newRow("offer declined") << "" << false << false << 1;
    QTest::newRow("download fails, Cancel") << "" << true << false << 1;
    QTest::newRow("automatic updates turned off") << "auto off" << false << false << 0;
    QTest::newRow("automatic updates off, job cancelled") << "auto off" << false << true << 0;
    QTest::newRow("manual check finds it again") << "manual check" << false << false << 0;
    // The one offer counted here is the one opened from the settings page. The automatic check
    // that finishes later must not add a second.
    QTest::newRow("postponed before the change log came") << "postponed" << false << false << 1;
    QTest::newRow("empty change log") << "empty change log" << false << false << 0;
}

// An update that holds the queue and is then not offered (or is declined) lets the waiting
// jobs run, oldest first, and leaves no hold behind.
void TstUpdateManager::heldQueueMovesOnWithoutAnOffer()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, acceptOffer);
    QFETCH(bool, cancelJob);
    QFETCH(int, offers);

    offer("9.9.9");
    if (meanwhile == "empty change log")
        m_server->script("/changes.html", answer(QByteArray()));
    OrvJobsManager queue;
    queue.init(nullptr, nullptr);
    QStringList log;
    FakeJob* a = new FakeJob("A", &log);
    FakeJob* b = new FakeJob("B", &log);
    FakeJob* c = new FakeJob("C", &log);
    for (FakeJob* job : {a, b, c}) {
        // Set before addJob(), because adding A to the empty queue makes it the current job at
        // once, while B and C wait.
        job->m_manager = &queue;
        queue.addJob(job);
    }
    QCOMPARE(queue.currentJobId(), a->m_jobId);

    QueueUpdateHost host;
    host.queue = &queue;
    host.offerAnswer = acceptOffer;
    // Matters only in the row that accepts the offer: its single download fails, and the error box
    // is then answered with "Cancel" by default.
    host.downloads = {QByteArray()};
    UpdateManager manager(&host, nullptr);
    manager.attachJobsManager(&queue);
    QSignalSpy checked(&manager, &UpdateManager::versionChecked);

    if (meanwhile == "postponed") {
        // An update known from an earlier check is declined from the settings page while the
        // next automatic check is still on its way.
        manager.checkForUpdates();
        QVERIFY(checked.wait(60000));
        manager.startUpCheck();
        manager.showUpdateDialog(nullptr);
        QVERIFY(manager.isPostponed());
        // Drops the manual check's result, so that the wait and last() below refer to the
        // automatic check.
        checked.clear();
    } else {
        manager.startUpCheck();
    }
    QVERIFY(checked.wait(60000));
    QCOMPARE(checked.last().at(0).toBool(), true);
    // From here on the automatic check holds the queue, in the postponed case too. The rows differ
    // in what should release it.
    QCOMPARE(host.readyRequests, 1);
    if (meanwhile == "auto off") {
        manager.setAutomaticUpdatesEnabled(false);
    } else if (meanwhile == "manual check") {
        manager.checkForUpdates();
        QVERIFY(checked.wait(60000));
        QCOMPARE(checked.last().at(0).toBool(), true);
    }
    // B must not have started yet: A is still running, whatever happened in the meantime.
    QCOMPARE(log, QStringList({"start A in 7"}));

    if (cancelJob) {
        // As a job leaves the queue: the job above is next unless a receiver started one.
        const int row = queue.removeJob(a->m_jobId);
        // An id of -1 means that no job is running. Newer jobs lie above older ones, so the row
        // above A is B, and removing A below it does not shift that row.
        if (queue.currentJobId() == -1)
            queue.startJobAt(row - 1);
    } else {
        finishJob(queue, a);
    }
    // In the accepting row the queue is released only after the failed download, which arrives
    // through the event loop, so this comparison has to wait.
    QTRY_COMPARE_WITH_TIMEOUT(queue.currentJobId(), b->m_jobId, 60000);
    QCOMPARE(host.offers, offers);
    QVERIFY(!manager.isUpdateInProgress());
    // If a hold were left behind, C would not start right after B.
    finishJob(queue, b);
    QCOMPARE(queue.currentJobId(), c->m_jobId);
    QCOMPARE(log, QStringList({"start A in 7", "start B in 7", "start C in 7"}));
}

// No GUI application is needed, because the host answers the dialogs and gives a null main window.
QTEST_GUILESS_MAIN(TstUpdateManager)
#include "tst_updatemanager.moc"
