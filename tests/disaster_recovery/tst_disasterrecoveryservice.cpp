// The disaster-recovery wizard against the real orvservice and the back-end double: a folder of
// this device backed up through the desktop core, then everything of the device recovered into
// one folder, another device's id without its original location, and a failed size estimate.

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "account/useraccount.h"
#include "coreservicefixture.h"
#include "dialogdriver.h"
#include "filesystem/orvfsitem.h"
#include "gui/dialogs/started/orvfinishwidget.h"
#include "gui/language/languagemanager.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvwidgets/lineedits/orvbrowsefolder.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/views/orvviewsstack.h"
#include "gui/wizards/pageestimatingrecovery.h"
#include "gui/wizards/pagefinish.h"
#include "gui/wizards/pagerecoverydetails.h"
#include "gui/wizards/pageselectrecoverylocation.h"
#include "gui/wizards/pagewarning.h"
#include "gui/wizards/viewdisasterrecovery.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/orvbackupjob.h"
#include "orvjobs/orvjobsmanager.h"
#include "orvjobs/orvrestorejob.h"
#include "selection/restoreitemdata.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"
#include "startup/startupmanager.h"

using namespace gui_test;

namespace {

const QString kEmail = QStringLiteral("recovery@example.org");
const QString kPassword = QStringLiteral("recovery-pass");
const QString kDeviceName = QStringLiteral("Recovery PC");
// Three minutes in milliseconds: backup, speed test and restore really run here, and a wait ends
// early once its condition holds.
constexpr int kWait = 180000;

// A file that cannot be opened also gives an empty array, just like an empty file. Callers
// therefore check that the file exists first, or empty.txt would seem restored when it is missing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share one started core, one
// wizard and one backup. The first restore test expects to find a single restore job, and the
// second deletes the source folder and counts on its own restore to bring it back, so moving a
// slot can break others.
class TestDisasterRecoveryService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void recoversEverythingIntoAFolder();
    void recoversEverythingToTheOriginalPlaces();
    void anotherDeviceHasNoOriginalLocation();
    void failedEstimateCancelAndRetry();

private:
    WizardDisasterRecovery* wizard() const { return OrvDeskCore::instance()->getWizardDisasterRecovery(); }
    // The cast is unchecked and rests on the wizard's view being a ViewDisasterRecovery.
    ViewDisasterRecovery* view() const { return static_cast<ViewDisasterRecovery*>(wizard()->view()); }
    // From the warning page through the estimate to the details page.
    void estimate(const QString& deviceId, const QString& deviceName);
    void answerErrorDialog(bool tryAgain, const std::function<bool()>& ready = {});
    // Until the job has ended and no job is current; it must have completed.
    void waitForRestore(OrvRestoreJob* job);

    // Must outlive the core that talks to it; cleanupTestCase() closes the core before resetting
    // it.
    std::unique_ptr<ServiceFixture> m_fixture;
    // Backed-up files by their path below the home folder.
    QMap<QString, QByteArray> m_files;
    // Sum of the file contents. The empty file adds nothing here but still counts as one of the
    // four files the wizard reports.
    quint64 m_backedUpBytes = 0;
    // Counts the answered dialogs titled "Disaster Recovery Error"; one with another title is
    // answered too but not counted.
    int m_dialogs = 0;
};

void TestDisasterRecoveryService::initTestCase()
{
    m_fixture = makeCoreServiceFixture();
    QVERIFY2(m_fixture->start(kEmail, kPassword, kDeviceName), qPrintable(m_fixture->error()));
    // The back end's address is known only once the fixture runs, and the variable has to be set
    // before the core starts up.
    qputenv("ORV_SPEEDTEST_URL", (m_fixture->backendUrl() + QStringLiteral("/speedtest/5MB.bin")).toUtf8());
    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    // The spy can be attached after initialize() because start-up goes on in the event loop; the
    // signal has to come during the wait.
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QTRY_VERIFY_WITH_TIMEOUT(core->getMainWindow()->isVisible(), kWait);

    // The fixture, backed up as the user would.
    const QDir home(QDir::homePath());
    m_files.insert(QStringLiteral("fixture/notes.txt"), QByteArray("notes of the fixture\n"));
    m_files.insert(QStringLiteral("fixture/deep/photo.bin"), ServiceFixture::varyingContent(300000, 7));
    // An empty file in a folder of its own: both must survive backup and restore.
    m_files.insert(QStringLiteral("fixture/deep/er/empty.txt"), QByteArray());
    m_files.insert(QStringLiteral("fixture/other/list.csv"), QByteArray("a,b\n1,2\n"));
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        const QString path = home.filePath(it.key());
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(it.value()), qint64(it.value().size()));
        m_backedUpBytes += quint64(it.value().size());
    }
    OrvJobsManager* jobs = core->getJobsManager();
    auto* job = new OrvBackupJob(jobs, {new OrvFsItem(home.filePath(QStringLiteral("fixture")), OrvFsItem::Folder)},
                                 false, true);
    // The job may be deleted by others, and QPointer then turns null instead of dangling. Here a
    // job that vanishes before it was seen completed makes the wait fail.
    const QPointer<OrvBackupJob> guard(job);
    jobs->addJob(job);
    QTRY_VERIFY_WITH_TIMEOUT(guard && guard->m_state == int(JobState::Completed), kWait);
    // An id of -1 means no job is current, so the first test starts with an idle queue.
    QTRY_COMPARE_WITH_TIMEOUT(jobs->currentJobId(), qint64(-1), kWait);
}

void TestDisasterRecoveryService::cleanupTestCase()
{
    if (wizard())
        wizard()->hide();
    // The core is closed while the service and the back end are still up, and only then is the
    // fixture dropped.
    QVERIFY(closeStartedCore(kWait));
    m_fixture.reset();
}

void TestDisasterRecoveryService::estimate(const QString& deviceId, const QString& deviceName)
{
    // The device has to be set before the pages are shown, as the estimate is made for it. A
    // failed check in this helper only returns from the helper, so callers ask currentTestFailed()
    // before going on.
    wizard()->setDevice(deviceId, deviceName);
    wizard()->showPage(PageId::Warning);
    QVERIFY(wizard()->isVisible());
    QVERIFY(!OrvDeskCore::instance()->getMainWindow()->isVisible());
    auto* warning = qobject_cast<PageWarning*>(view()->page(PageId::Warning));
    QVERIFY(warning);
    QTest::mouseClick(warning->proceedButton(), Qt::LeftButton);
    QCOMPARE(wizard()->currentPage(), int(PageId::EstimatingRecovery));
    auto* estimating = qobject_cast<PageEstimatingRecovery*>(view()->page(PageId::EstimatingRecovery));
    QVERIFY(estimating);
    QVERIFY(estimating->animation()->isRunning());
    // No click leads to this page: the wizard moves on by itself once the estimate is there.
    QTRY_COMPARE_WITH_TIMEOUT(wizard()->currentPage(), int(PageId::RecoveryDetails), kWait);
    QVERIFY(!estimating->animation()->isRunning());
}

void TestDisasterRecoveryService::answerErrorDialog(bool tryAgain, const std::function<bool()>& ready)
{
    // Must be called before the dialog opens. A modal dialog runs its own event loop and holds up
    // the test function, but timers still fire in it, so this one can press the button.
    auto* poll = new QTimer(this);
    // Everything is captured by value because the function returns long before the timer fires. A
    // round does nothing until the dialog is the active modal one and ready(), if given, agrees.
    connect(poll, &QTimer::timeout, this, [this, poll, tryAgain, ready] {
        auto* dialog = openDialog<DlgGeneralError>();
        if (!dialog || QApplication::activeModalWidget() != dialog || (ready && !ready()))
            return;
        // Stopped before the click, so one call answers one dialog even if the click opens
        // another. The timer is deleted later because its own signal is being handled right now.
        poll->stop();
        poll->deleteLater();
        if (dialog->errorContent()->titleText() == QStringLiteral("Disaster Recovery Error"))
            ++m_dialogs;
        DlgGeneralErrorContent* content = dialog->errorContent();
        // Accept is "try again", reject is "cancel".
        QTest::mouseClick(tryAgain ? content->acceptButton() : content->rejectButton(), Qt::LeftButton);
    });
    poll->start(10);
}

void TestDisasterRecoveryService::waitForRestore(OrvRestoreJob* job)
{
    const QPointer<OrvRestoreJob> guard(job);
    // A job that is already gone counts as ended, unlike in the backup wait of initTestCase().
    QTRY_VERIFY_WITH_TIMEOUT(!guard || guard->m_state == int(JobState::Completed)
                                 || guard->m_state == int(JobState::Failed),
                             kWait);
    QTRY_COMPARE_WITH_TIMEOUT(OrvDeskCore::instance()->getJobsManager()->currentJobId(), qint64(-1), kWait);
    // If the job was deleted its state can no longer be read; the callers then find out from the
    // restored files whether it worked.
    if (guard)
        QCOMPARE(guard->m_state, int(JobState::Completed));
}

void TestDisasterRecoveryService::recoversEverythingIntoAFolder()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    const QString deviceId = SettingsManager::getDeviceId();
    const QString deviceName = core->getUserAccount()->getDeviceName();
    QCOMPARE(deviceName, kDeviceName);
    estimate(deviceId, deviceName);
    if (QTest::currentTestFailed())
        return;

    // The whole backup falls under one entry, the home folder, although the files lie in several
    // folders below it.
    QCOMPARE(wizard()->getCloudSpace(), (QMap<QString, quint64>{{QDir::homePath(), m_backedUpBytes}}));
    QCOMPARE(wizard()->getTotalFilesCount(), m_files.size());
    const quint64 speed = wizard()->getBytesPerSec();
    // Also guards the division by speed further down.
    QVERIFY(speed > 0);
    auto* details = qobject_cast<PageRecoveryDetails*>(view()->page(PageId::RecoveryDetails));
    QVERIFY(details);
    const LanguageManager* language = core->getLanguageManager();
    QCOMPARE(details->sizeValue()->text(), language->sizeToString(m_backedUpBytes, false));
    // A whole-number division: a size smaller than what one second transfers gives 0 seconds.
    QCOMPARE(details->timeValue()->text(), language->durationToString(qint64(m_backedUpBytes / speed)));

    QTest::mouseClick(details->proceedButton(), Qt::LeftButton);
    QCOMPARE(wizard()->currentPage(), int(PageId::SelectRecoveryLocation));
    auto* location = qobject_cast<PageSelectRecoveryLocation*>(view()->page(PageId::SelectRecoveryLocation));
    QVERIFY(location);
    // The backup belongs to this device, so its original places are on offer and are the default;
    // compare anotherDeviceHasNoOriginalLocation().
    QVERIFY(location->originalLocationRadio()->isEnabled());
    QVERIFY(location->originalLocationRadio()->isChecked());

    const QString into = QDir::home().filePath(QStringLiteral("recovered"));
    // The target folder is made beforehand, then chosen through the second radio button and the
    // path field.
    QVERIFY(QDir().mkpath(into));
    location->defineLocationRadio()->setChecked(true);
    location->browseFolder()->setPath(into);
    QTest::mouseClick(location->beginRecoveryButton(), Qt::LeftButton);
    // The finish page comes as soon as the job is handed over; the restore itself is still
    // running.
    QCOMPARE(wizard()->currentPage(), int(PageId::FinishRestore));
    QVERIFY(wizard()->hasEnoughSpace());
    // The wizard adds a trailing separator to the chosen folder.
    QCOMPARE(wizard()->recoveryLocation(), into + QDir::separator());

    // The one restore job, as handed over just before the finish page.
    OrvRestoreJob* job = nullptr;
    // Counting works because no earlier slot has started a restore.
    int restoreJobs = 0;
    for (IOrvJob* listed : core->getJobsManager()->jobList()) {
        if (auto* restore = qobject_cast<OrvRestoreJob*>(listed)) {
            job = restore;
            ++restoreJobs;
        }
    }
    QCOMPARE(restoreJobs, 1);
    QVERIFY(job);
    QCOMPARE(job->deviceId(), deviceId);
    QCOMPARE(job->m_deviceName, deviceName);
    QCOMPARE(job->restoreLocation(), into + QDir::separator());
    QCOMPARE(job->snapshotDate(), quint64(0));
    // No single files are listed. "Everything" is expressed by the tree instead: one root,
    // ":home:/", fully checked.
    QVERIFY(job->files().isEmpty());
    QVERIFY(job->preserveFileStructure());
    QVERIFY(job->m_silent);
    RestoreItemDataSPtr tree = job->itemsTree();
    QCOMPARE(tree->childCount(), 1);
    QCOMPARE(tree->child(0)->getName(), QStringLiteral(":home:/"));
    QCOMPARE(tree->child(0)->getCheckState(), quint32(Qt::Checked));
    const qint64 jobId = job->m_jobId;

    auto* finish = qobject_cast<PageFinish*>(view()->page(PageId::FinishRestore));
    QVERIFY(finish);
    // The title names the number of files, here 4.
    QVERIFY2(finish->panel()->titleBar()->title().contains(QString::number(m_files.size())),
             qPrintable(finish->panel()->titleBar()->title()));

    // The restore goes its ordinary way through the service.
    waitForRestore(job);
    // The job may have been deleted by now, so its pointer is not used any more from here on.
    if (QTest::currentTestFailed())
        return;
    Q_UNUSED(jobId)
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        // Below the folder the tagged paths keep their structure: ":home:/x" as "home/x".
        const QString restored = QDir(into).filePath(QStringLiteral("home/") + it.key());
        // Existence first, since readFile() cannot tell a missing file from the empty one.
        QVERIFY2(QFileInfo::exists(restored), qPrintable(restored));
        QVERIFY2(readFile(restored) == it.value(), qPrintable(restored));
    }

    // "Got It!" ends the wizard on the dashboard.
    QTest::mouseClick(finish->panel()->finishButton(), Qt::LeftButton);
    QVERIFY(!wizard()->isVisible());
    MainWindow* window = core->getMainWindow();
    QTRY_VERIFY(window->isVisible());
    QVERIFY(window->viewsStack()->currentView());
    QCOMPARE(window->viewsStack()->currentView()->viewId(), int(ViewId::Dashboard));
}

// The user's files are gone; the recovery with no folder chosen puts every one back where it was.
void TestDisasterRecoveryService::recoversEverythingToTheOriginalPlaces()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    const QDir home(QDir::homePath());
    // With the sources gone, whatever is found there later must come from the restore.
    QVERIFY(QDir(home.filePath(QStringLiteral("fixture"))).removeRecursively());
    // Remembered so that the new job can be told from the one the previous test left in the list.
    QList<IOrvJob*> before = core->getJobsManager()->jobList();
    estimate(SettingsManager::getDeviceId(), core->getUserAccount()->getDeviceName());
    if (QTest::currentTestFailed())
        return;
    auto* details = qobject_cast<PageRecoveryDetails*>(view()->page(PageId::RecoveryDetails));
    QVERIFY(details);
    QTest::mouseClick(details->proceedButton(), Qt::LeftButton);
    auto* location = qobject_cast<PageSelectRecoveryLocation*>(view()->page(PageId::SelectRecoveryLocation));
    QVERIFY(location);
    // Chosen explicitly, because the previous test has ticked the other option in this same
    // wizard.
    location->originalLocationRadio()->setChecked(true);
    QTest::mouseClick(location->beginRecoveryButton(), Qt::LeftButton);
    QCOMPARE(wizard()->currentPage(), int(PageId::FinishRestore));

    OrvRestoreJob* job = nullptr;
    for (IOrvJob* listed : core->getJobsManager()->jobList())
        if (!before.contains(listed))
            job = qobject_cast<OrvRestoreJob*>(listed);
    QVERIFY(job);
    // An empty location is how the job is told to use the original places.
    QVERIFY(job->restoreLocation().isEmpty());
    QVERIFY(job->preserveFileStructure());
    waitForRestore(job);
    if (QTest::currentTestFailed())
        return;

    // Every backed-up file back in its own place, and nothing else in the folder.
    QStringList found;
    // Hidden files are included, so that temporary leftovers with a leading dot would be noticed
    // too.
    QDirIterator it(home.filePath(QStringLiteral("fixture")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << home.relativeFilePath(it.next());
    // The iterator gives no fixed order, while the keys of a QMap come sorted; sorting makes the
    // two lists comparable.
    found.sort();
    QCOMPARE(found, m_files.keys());
    // The lists were equal, so the files exist and an empty result can only mean an empty file.
    for (auto file = m_files.cbegin(); file != m_files.cend(); ++file)
        QVERIFY2(readFile(home.filePath(file.key())) == file.value(), qPrintable(file.key()));

    auto* finish = qobject_cast<PageFinish*>(view()->page(PageId::FinishRestore));
    QVERIFY(finish);
    QTest::mouseClick(finish->panel()->finishButton(), Qt::LeftButton);
    QVERIFY(!wizard()->isVisible());
}

void TestDisasterRecoveryService::anotherDeviceHasNoOriginalLocation()
{
    // The back end holds no backup for this id. The estimate must still reach the details page,
    // just with an empty cloud space.
    estimate(QStringLiteral("another-device-of-the-account"), QStringLiteral("Old Laptop"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!wizard()->isOriginalLocationAvailable());
    QVERIFY(wizard()->getCloudSpace().isEmpty());
    auto* details = qobject_cast<PageRecoveryDetails*>(view()->page(PageId::RecoveryDetails));
    QTest::mouseClick(details->proceedButton(), Qt::LeftButton);
    auto* location = qobject_cast<PageSelectRecoveryLocation*>(view()->page(PageId::SelectRecoveryLocation));
    // Files of another device have no original place here, so only the folder option is left and
    // it is preselected.
    QVERIFY(!location->originalLocationRadio()->isEnabled());
    QVERIFY(location->defineLocationRadio()->isChecked());
    // Cancel there leaves the user in the main window.
    QTest::mouseClick(location->restoreSelectivelyButton(), Qt::LeftButton);
    QVERIFY(!wizard()->isVisible());
    QTRY_VERIFY(OrvDeskCore::instance()->getMainWindow()->isVisible());
}

void TestDisasterRecoveryService::failedEstimateCancelAndRetry()
{
    // Makes the next directory structure request fail with status 500. It covers one request, so
    // it is set again before the second attempt.
    const QString knob = QStringLiteral("/_double/fail_next?path=/v1/backup/dir_structure&status=500&code=999999");
    QCOMPARE(m_fixture->getFromDouble(knob), 200);
    const QMap<QString, quint64> before = wizard()->getCloudSpace();
    // A marker value: a speed above 1 later on shows that a new measurement has replaced it.
    wizard()->setBytesPerSec(1);
    m_dialogs = 0;
    // Armed before the page is shown, because the dialog may appear at any time after that.
    answerErrorDialog(false);
    wizard()->setDevice(SettingsManager::getDeviceId(), kDeviceName);
    // Goes straight to the estimate, without the warning page that estimate() passes through.
    wizard()->showPage(PageId::EstimatingRecovery);
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs, 1, kWait);
    QTRY_VERIFY(!wizard()->isVisible());
    // A cancelled estimate must leave the earlier result untouched.
    QCOMPARE(wizard()->getCloudSpace(), before);
    QTRY_VERIFY(OrvDeskCore::instance()->getMainWindow()->isVisible());

    // Try again once the speed is in: the page moves on as soon as the size comes.
    QCOMPARE(m_fixture->getFromDouble(knob), 200);
    auto* estimating = qobject_cast<PageEstimatingRecovery*>(view()->page(PageId::EstimatingRecovery));
    QVERIFY(estimating);
    // "Try again" is held back until the speed tester is gone. Only the size is then missing, so
    // its arrival alone must move the wizard on.
    answerErrorDialog(true, [estimating] { return !estimating->speedTester(); });
    wizard()->showPage(PageId::EstimatingRecovery);
    // The counter was not reset, so 2 means one dialog for each attempt.
    QTRY_COMPARE_WITH_TIMEOUT(m_dialogs, 2, kWait);
    QVERIFY(wizard()->getBytesPerSec() > 1);
    QTRY_COMPARE_WITH_TIMEOUT(wizard()->currentPage(), int(PageId::RecoveryDetails), kWait);
    // The second request was not made to fail, so the full size is there after the retry.
    QCOMPARE(wizard()->getCloudSpace(), (QMap<QString, quint64>{{QDir::homePath(), m_backedUpBytes}}));
    wizard()->close();
}

ORV_GUI_TEST_MAIN(TestDisasterRecoveryService)
#include "tst_disasterrecoveryservice.moc"
