/*
 * Checks the header strips of the backup and restore pages, each showing one state at a time out
 * of five picked by id. A sequence table pins which ids a page accepts, and a second table the
 * text and style of each state. Further tests follow figures from a fake job through the jobs
 * manager into the running line, which listens only while it is shown, and through a language
 * change. The last test drives both strips from conditions set on the holder. Objects handed to
 * m_look must be in place before the state that reads them is shown.
 */
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "gui/orvwidgets/orvbutton.h"
#include "gui/states/backuppagestateswidget.h"
#include "gui/states/guistatesmanagers.h"
#include "gui/states/headerstates/iheaderstateerror.h"
#include "gui/states/headerstates/iheaderstateidle.h"
#include "gui/states/headerstates/iheaderstateindexing.h"
#include "gui/states/headerstates/iheaderstateinprogress.h"
#include "gui/states/headerstates/iheaderstatepaused.h"
#include "gui/states/headerstatesmanager.h"
#include "gui/states/restorepagestateswidget.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/orvjobsmanager.h"
#include "settings/settingsmanager.h"
#include "states/statecondition.h"
#include "states/statesmanagersholder.h"
#include "testtranslator.h"

using namespace gui_test;

namespace {

// receivers() is protected in QObject, so a subclass is needed to read how many connections each
// signal has. The tests use the counts to see whether states connect when shown and let go when
// hidden.
class ListenedJobs : public OrvJobsManager
{
public:
    int progressListeners() const { return receivers(SIGNAL(backupJobProgressChanged(int))); }
    int countListeners() const { return receivers(SIGNAL(completedFilesCountChanged(int))); }
};

// A job that does no work: its figures change only when a test sets its fields or sends new values
// through setJobData(), so each expected line can be known exactly.
class FixedJob : public IOrvJob
{
public:
    JobData getJobData() const override { return {}; }
    void start() override {}
    void stop() override {}
};

// With no parent the caller owns the page, which is why the tests wrap it in a unique_ptr.
IStatesWidget* makePage(bool backup, QWidget* parent = nullptr)
{
    if (backup)
        return new BackupPageStatesWidget(parent);
    return new RestorePageStatesWidget(parent);
}

// The line of whichever header state this is.
QString lineOf(IOrvState* state)
{
    // qobject_cast gives null for a null pointer as well, so the null that shownState() may return
    // passes through the chain and ends as an empty line.
    if (auto* s = qobject_cast<IHeaderStateIdle*>(state))
        return s->text();
    if (auto* s = qobject_cast<IHeaderStateIndexing*>(state))
        return s->text();
    if (auto* s = qobject_cast<IHeaderStateInProgress*>(state))
        return s->text();
    if (auto* s = qobject_cast<IHeaderStatePaused*>(state))
        return s->text();
    if (auto* s = qobject_cast<IHeaderStateError*>(state))
        return s->text();
    return QString();
}

// The one state of the strip that is not hidden; null for none or several.
IOrvState* shownState(IStatesWidget* page)
{
    IOrvState* shown = nullptr;
    // isHidden() is the state's own flag, so the answer is right even when the page itself has not
    // been shown.
    for (IOrvState* state : page->findChildren<IOrvState*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (state->isHidden())
            continue;
        // A second state that is not hidden makes the result null, so two states shown at once
        // fail the tests' comparisons instead of the first one passing.
        if (shown)
            return nullptr;
        shown = state;
    }
    return shown;
}

} // namespace

class TestHeaderStates : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idSequences_data();
    void idSequences();
    void statesLookAndTexts_data();
    void statesLookAndTexts();
    void runningLineCountsFiles();
    void followsTheJobOnlyWhileShown();
    void pausedReadsThePercentOnShow();
    void languageChangeRebuildsTheLine();
    void holderDrivesBothHeaders();

private:
    GuiTestLook m_look;
};

void TestHeaderStates::init()
{
    m_look.installStandardLookWithSkin();
}

void TestHeaderStates::cleanup()
{
    // Some tests make German the default locale, which is global to the process, so it is put back
    // after each test.
    QLocale::setDefault(QLocale::c());
    m_look.clear();
}

void TestHeaderStates::idSequences_data()
{
    // Ids 0 to 4 belong to the backup page and 5 to 9 to the restore page.
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QList<int>>("emitted");
    QTest::newRow("backup starts idle") << true << QList<int>{} << 4 << QList<int>{};
    QTest::newRow("backup indexing, running, idle") << true << QList<int>{1, 0, 4} << 4 << QList<int>{1, 0, 4};
    // Only 1 is a backup id here: 7, 5 and 9 belong to the restore page, 10 and -1 to neither, so
    // the page stays on 1 and signals once.
    QTest::newRow("backup ignores restore ids") << true << QList<int>{1, 7, 5, 9, 10, -1} << 1 << QList<int>{1};
    QTest::newRow("backup repeated id") << true << QList<int>{0, 0} << 0 << QList<int>{0, 0};
    QTest::newRow("backup paused and error") << true << QList<int>{2, 3} << 3 << QList<int>{2, 3};
    QTest::newRow("restore starts idle") << false << QList<int>{} << 9 << QList<int>{};
    QTest::newRow("restore ignores backup ids") << false << QList<int>{0, 1, 2, 3, 4} << 9 << QList<int>{};
    QTest::newRow("restore indexing, running, paused, error, idle")
        << false << QList<int>{6, 5, 7, 8, 9, 9} << 9 << QList<int>{6, 5, 7, 8, 9, 9};
}

void TestHeaderStates::idSequences()
{
    QFETCH(bool, backup);
    QFETCH(QList<int>, ids);
    QFETCH(int, shown);
    QFETCH(QList<int>, emitted);

    std::unique_ptr<IStatesWidget> page(makePage(backup));
    const int idle = backup ? 4 : 9;
    IOrvState* idleState = page->state(idle);
    QVERIFY(idleState);
    QSignalSpy changes(page.get(), &IStatesWidget::currentStateChanged);
    // The idle state exists before any request, so it is entered here; otherwise the final loop
    // would find a state that no id had asked for.
    QMap<int, IOrvState*> firstMade{{idle, idleState}};
    for (int id : ids) {
        page->setCurrentState(id);
        if (IOrvState* state = page->state(id)) {
            // Each id keeps its one widget; its own id is the header id plus one.
            QCOMPARE(state, firstMade.value(id, state));
            // At the first sight of an id the comparison above falls back to the state itself and
            // passes; from then on it compares with the pointer stored here.
            firstMade.insert(id, state);
            QCOMPARE(state->getStateId(), id + 1);
            QCOMPARE(state->getStateGroup(), 0);
            QCOMPARE(state->parentWidget(), page.get());
        }
    }
    QList<int> got;
    for (const QList<QVariant>& args : qAsConst(changes))
        got.append(args.at(0).toInt());
    QCOMPARE(got, emitted);
    QCOMPARE(shownState(page.get()), page->state(shown));
    // Only ids of its own page were ever made.
    for (int id = 0; id < 12; ++id)
        QCOMPARE(bool(page->state(id)), firstMade.contains(id));
}

void TestHeaderStates::statesLookAndTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("strip");
    // No test job is added for this table, so the running lines count 0 of 0.
    QTest::newRow("backup running") << 0 << "Backing Up 0 of 0 Files" << "bg_action_blue";
    QTest::newRow("backup indexing") << 1 << "Indexing Files..." << "bg_action_blue";
    QTest::newRow("backup paused") << 2 << "Backup (paused)..." << "bg_paused_orange";
    QTest::newRow("backup error") << 3 << "Backup Error!" << "bg_lighter_red";
    QTest::newRow("backup idle") << 4 << "Select Files and Folders to Backup" << "bg_action_blue";
    QTest::newRow("restore running") << 5 << "Restoring 0 of 0 Files" << "bg_action_blue";
    QTest::newRow("restore indexing") << 6 << "Indexing Files..." << "bg_action_blue";
    QTest::newRow("restore paused") << 7 << "Restore (paused)..." << "bg_paused_orange";
    QTest::newRow("restore error") << 8 << "Restore Error!" << "bg_lighter_red";
    QTest::newRow("restore idle") << 9 << "Your Backed-Up-Files" << "bg_action_blue";
}

void TestHeaderStates::statesLookAndTexts()
{
    QFETCH(int, id);
    QFETCH(QString, line);
    QFETCH(QString, strip);

    std::unique_ptr<IStatesWidget> page(makePage(id < 5));
    page->resize(700, 53);
    page->show();
    // The state must be really visible on screen here: the checks ask isVisible(), and the clicks
    // further down go to the shown buttons.
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->setCurrentState(id);
    IOrvState* state = page->state(id);
    QVERIFY(state && state->isVisible());
    QCOMPARE(lineOf(state), line);
    QCOMPARE(state->property("class").toString(), strip);
    auto* text = state->findChild<QLabel*>(QStringLiteral("m_lblText"));
    QCOMPARE(text->property("class").toString(), QStringLiteral("orv_white_text"));

    if (auto* running = qobject_cast<IHeaderStateInProgress*>(state)) {
        // Without a job the percent is empty; with one at zero it reads "(0%)", as
        // runningLineCountsFiles() shows.
        QVERIFY(running->percentText().isEmpty());
        QVERIFY(running->pauseButton()->isHidden());
        QVERIFY(!state->findChild<QLabel*>(QStringLiteral("m_lblStateIcon"))->pixmap(Qt::ReturnByValue).isNull());
    }
    // The buttons nothing is connected to: a click leaves the strip as it was.
    QList<QPushButton*> inert;
    if (auto* paused = qobject_cast<IHeaderStatePaused*>(state)) {
        QVERIFY(paused->resumeButton()->isVisible());
        QCOMPARE(paused->resumeButton()->property("class").toString(), QStringLiteral("play_btn header_states"));
        QVERIFY(!state->findChild<QLabel*>(QStringLiteral("m_lblStateIcon"))->pixmap(Qt::ReturnByValue).isNull());
        inert << paused->resumeButton();
    }
    if (auto* error = qobject_cast<IHeaderStateError*>(state)) {
        QCOMPARE(error->tryAgainButton()->text(), QStringLiteral("Try Again"));
        QCOMPARE(error->abortButton()->text(), QStringLiteral("Cancel"));
        QVERIFY(!error->tryAgainButton()->normalIcon().isNull());
        QVERIFY(!error->abortButton()->normalIcon().isNull());
        QVERIFY(!state->findChild<QLabel*>(QStringLiteral("m_lblStateIcon"))->pixmap(Qt::ReturnByValue).isNull());
        inert << error->tryAgainButton() << error->abortButton();
    }
    // Created after setCurrentState(), so the spy holds only what the clicks bring about.
    QSignalSpy changes(page.get(), &IStatesWidget::currentStateChanged);
    for (QPushButton* button : qAsConst(inert))
        QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(changes.isEmpty());
    QCOMPARE(shownState(page.get()), state);
    QCOMPARE(lineOf(state), line);
}

void TestHeaderStates::runningLineCountsFiles()
{
    // German would write 10000 as "10.000", so the expected "10,000" proves that the line does not
    // use the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* jobs = m_look.install(new OrvJobsManager);
    auto* job = new FixedJob;
    // One file picks the singular "File"; the total decides, not the count of completed files,
    // which is 0 here.
    job->m_numFiles = 1;
    jobs->addJob(job);
    BackupPageStatesWidget page;
    page.show();
    page.setCurrentState(0);
    auto* running = qobject_cast<IHeaderStateInProgress*>(page.state(0));
    QCOMPARE(running->text(), QStringLiteral("Backing Up 0 of 1 File"));
    QCOMPARE(running->percentText(), QStringLiteral("(0%)"));

    // The total is read at the next show, grouped in English whatever the locale.
    job->m_numFiles = 10000;
    // Going to idle hides the running state, so returning to 0 is a fresh show that reads the
    // total of 10000.
    page.setCurrentState(4);
    page.setCurrentState(0);
    QCOMPARE(running->text(), QStringLiteral("Backing Up 0 of 10,000 Files"));
    jobs->setJobData(job->m_jobId, 1250, JobModelRole::CompletedFilesRole);
    QCOMPARE(running->text(), QStringLiteral("Backing Up 1,250 of 10,000 Files"));

    // The same count again changes nothing; a negative one reads as none.
    QSignalSpy counted(running, &IHeaderStateInProgress::completedFilesCountChanged);
    // Emitted directly, so the value reaches the state as it is, without passing through the job.
    emit jobs->completedFilesCountChanged(1250);
    QVERIFY(counted.isEmpty());
    emit jobs->completedFilesCountChanged(-5);
    QCOMPARE(counted.count(), 1);
    QCOMPARE(running->text(), QStringLiteral("Backing Up 0 of 10,000 Files"));

    jobs->setJobData(job->m_jobId, 42, JobModelRole::ProgressRole);
    QCOMPARE(running->percentText(), QStringLiteral("(42%)"));
}

void TestHeaderStates::followsTheJobOnlyWhileShown()
{
    auto* jobs = m_look.install(new ListenedJobs);
    auto* job = new FixedJob;
    job->m_numFiles = 20;
    jobs->addJob(job);
    BackupPageStatesWidget backup;
    RestorePageStatesWidget restore;
    backup.show();
    restore.show();
    backup.setCurrentState(0);
    restore.setCurrentState(5);
    auto* backupRunning = qobject_cast<IHeaderStateInProgress*>(backup.state(0));
    auto* restoreRunning = qobject_cast<IHeaderStateInProgress*>(restore.state(5));
    QCOMPARE(jobs->progressListeners(), 2);
    QCOMPARE(jobs->countListeners(), 2);

    // Any job's progress reaches whichever running state is shown.
    jobs->setJobData(job->m_jobId, 30, JobModelRole::ProgressRole);
    QCOMPARE(backupRunning->percentText(), QStringLiteral("(30%)"));
    QCOMPARE(restoreRunning->percentText(), QStringLiteral("(30%)"));
    QCOMPARE(restoreRunning->text(), QStringLiteral("Restoring 0 of 20 Files"));

    // Hidden: nothing reaches it; the next show takes the job's figures and makes one pair again.
    backup.setCurrentState(4);
    // The connection left is the restore page's.
    QCOMPARE(jobs->progressListeners(), 1);
    jobs->setJobData(job->m_jobId, 55, JobModelRole::ProgressRole);
    jobs->setJobData(job->m_jobId, 7, JobModelRole::CompletedFilesRole);
    // The hidden state keeps its old figures, 30 and 0, while the job already holds 55 and 7; the
    // switch back reads them from the job.
    QCOMPARE(backupRunning->percentText(), QStringLiteral("(30%)"));
    QCOMPARE(backupRunning->text(), QStringLiteral("Backing Up 0 of 20 Files"));
    backup.setCurrentState(0);
    QCOMPARE(backupRunning->percentText(), QStringLiteral("(55%)"));
    QCOMPARE(backupRunning->text(), QStringLiteral("Backing Up 7 of 20 Files"));
    // A second show event without a hide (the parent shown again) keeps one pair.
    QShowEvent again;
    // sendEvent() calls the show handler at once, with no hide before it. A handler that connected
    // blindly would leave three listeners here.
    QApplication::sendEvent(backupRunning, &again);
    QCOMPARE(jobs->progressListeners(), 2);
    QCOMPARE(jobs->countListeners(), 2);
    QSignalSpy counted(backupRunning, &IHeaderStateInProgress::completedFilesCountChanged);
    emit jobs->completedFilesCountChanged(8);
    QCOMPARE(counted.count(), 1);
    QCOMPARE(backupRunning->text(), QStringLiteral("Backing Up 8 of 20 Files"));

    // Hiding the page hides the state inside it although the page is still set to it, and that has
    // to end the connections too.
    backup.hide();
    restore.hide();
    QCOMPARE(jobs->progressListeners(), 0);
    QCOMPARE(jobs->countListeners(), 0);
}

void TestHeaderStates::pausedReadsThePercentOnShow()
{
    BackupPageStatesWidget page;
    page.show();
    page.setCurrentState(2);
    auto* paused = qobject_cast<IHeaderStatePaused*>(page.state(2));
    // No job: an empty percent.
    QVERIFY(paused->percentText().isEmpty());
    // Installed after the page was built and shown, so the state must look the manager up at each
    // show rather than keep what it found first.
    auto* jobs = m_look.install(new ListenedJobs);
    auto* job = new FixedJob;
    job->m_progress = 42;
    jobs->addJob(job);
    page.setCurrentState(4);
    page.setCurrentState(2);
    QCOMPARE(paused->percentText(), QStringLiteral("42%"));
    // The paused state follows no signal.
    QCOMPARE(jobs->progressListeners(), 0);
}

void TestHeaderStates::languageChangeRebuildsTheLine()
{
    auto* jobs = m_look.install(new OrvJobsManager);
    auto* job = new FixedJob;
    job->m_numFiles = 3;
    job->m_completedFiles = 2;
    jobs->addJob(job);
    BackupPageStatesWidget page;
    page.show();
    page.setCurrentState(0);
    // The running state is now hidden behind the indexing one; its line must be rebuilt all the
    // same.
    page.setCurrentState(1);
    auto* running = qobject_cast<IHeaderStateInProgress*>(page.state(0));
    QCOMPARE(running->text(), QStringLiteral("Backing Up 2 of 3 Files"));

    TestTranslator translator;
    // In the pattern %L1 is the total and %L2 the completed count. The {/.../} part picks its word
    // by the total: 3 gives "Files" or "Dateien", 1 would give "File". The first two arguments
    // must match the context and source text the state uses, or the translation is not found.
    translator.add("HeaderStateBackupInProgress", "Backing Up %L2 of %L1 {/%L1/Files|File/}",
                   QStringLiteral("Sichere %L2 von %L1 {/%L1/Dateien|Datei/}"));
    translator.add("IHeaderStateIndexing", "Indexing Files...", QStringLiteral("Indiziere..."));
    translator.add("HeaderStateBackupIdle", "Select Files and Folders to Backup", QStringLiteral("Auswahl"));
    translator.install();
    QCOMPARE(running->text(), QStringLiteral("Sichere 2 von 3 Dateien"));
    QCOMPARE(lineOf(page.state(1)), QStringLiteral("Indiziere..."));
    QCOMPARE(lineOf(page.state(4)), QStringLiteral("Auswahl"));
    translator.install(false);
    QCOMPARE(running->text(), QStringLiteral("Backing Up 2 of 3 Files"));
}

void TestHeaderStates::holderDrivesBothHeaders()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SettingsManager* settings = m_look.install(new SettingsManager);
    auto* holder = m_look.install(new StatesManagersHolder);
    // The managers are put into the holder before it is initialized, and the pages are added after
    // that.
    gui_states::installManagers(holder, settings);
    holder->initialize();
    // Headers only: no completion notices.
    StatesManagersHolder::QuietScope quiet(holder);
    auto* jobs = m_look.install(new OrvJobsManager);

    QWidget host;
    BackupPageStatesWidget* backup = new BackupPageStatesWidget(&host);
    RestorePageStatesWidget* restore = new RestorePageStatesWidget(&host);
    HeaderStatesManager* headers = gui_states::headerStatesManager(holder);
    headers->addStatesWidget(backup);
    headers->addStatesWidget(restore);
    host.show();
    QCOMPARE(lineOf(shownState(backup)), QStringLiteral("Select Files and Folders to Backup"));
    QCOMPARE(shownState(backup)->property("class").toString(), QStringLiteral("bg_action_blue"));
    QCOMPARE(lineOf(shownState(restore)), QStringLiteral("Your Backed-Up-Files"));
    // Kept to check later that the same idle widgets come back, not new ones.
    IOrvState* backupIdle = shownState(backup);
    IOrvState* restoreIdle = shownState(restore);
    // The spies start after the pages were added, so an id set while adding them is not in the
    // lists.
    QSignalSpy backupIds(backup, &IStatesWidget::currentStateChanged);
    QSignalSpy restoreIds(restore, &IStatesWidget::currentStateChanged);

    holder->setCondition(StateCondition::BackupIndexing, true);
    QCOMPARE(lineOf(shownState(backup)), QStringLiteral("Indexing Files..."));

    auto* job = new FixedJob;
    job->m_numFiles = 10000;
    jobs->addJob(job);
    holder->setConditions({{quint8(StateCondition::BackupIndexing), false},
                           {quint8(StateCondition::BackupInProgress), true}});
    QCOMPARE(lineOf(shownState(backup)), QStringLiteral("Backing Up 0 of 10,000 Files"));
    for (int done : {1250, 5000, 10000}) {
        jobs->setJobData(job->m_jobId, done, JobModelRole::CompletedFilesRole);
        // Of 10,000 files, done / 100 is the percentage. The division drops the rest: 1250 gives
        // 12, then 5000 gives 50 and 10000 gives 100.
        jobs->setJobData(job->m_jobId, done / 100, JobModelRole::ProgressRole);
        // Formatted as English by hand because the default locale is German here.
        QCOMPARE(lineOf(shownState(backup)), QStringLiteral("Backing Up %1 of 10,000 Files")
                                                 .arg(QLocale(QLocale::English).toString(done)));
        QCOMPARE(qobject_cast<IHeaderStateInProgress*>(shownState(backup))->percentText(),
                 QStringLiteral("(%1%)").arg(done / 100));
    }
    holder->setConditions({{quint8(StateCondition::BackupInProgress), false},
                           {quint8(StateCondition::BackupCompleted), true}});
    QCOMPARE(shownState(backup), backupIdle);

    QList<int> got;
    for (const QList<QVariant>& args : qAsConst(backupIds))
        got.append(args.at(0).toInt());
    // The first and last ids are fixed and 0 must occur; ids repeated in between are allowed.
    QCOMPARE(got.first(), 1);
    QCOMPARE(got.last(), 4);
    QVERIFY(got.contains(0));
    // The restore strip took none of the backup's ids and stays idle.
    QVERIFY(restoreIds.isEmpty());
    QCOMPARE(shownState(restore), restoreIdle);

    holder->setConditions({{quint8(StateCondition::RestoreIndexing), true}});
    QCOMPARE(lineOf(shownState(restore)), QStringLiteral("Indexing Files..."));
    holder->setConditions({{quint8(StateCondition::RestoreIndexing), false},
                           {quint8(StateCondition::RestoreInProgress), true}});
    // The restore line takes its figures from the same job, which still stands at 10,000 of 10,000
    // from the backup.
    QCOMPARE(lineOf(shownState(restore)), QStringLiteral("Restoring 10,000 of 10,000 Files"));
    QCOMPARE(shownState(backup), backupIdle);
}

ORV_GUI_TEST_MAIN(TestHeaderStates)
#include "tst_headerstates.moc"
