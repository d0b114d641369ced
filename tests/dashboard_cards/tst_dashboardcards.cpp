// The dashboard's state cards: ids, texts, style classes and strips of every card, the tasks
// summary, the running cards' live percent, the sprite's course, language changes and the
// three acting buttons.

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "../main_window/countingpage.h"
#include "account/useraccount.h"
#include "dashboardcardfactory.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "gui/views/support/supportwindow.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/orvjobsmanager.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

// receivers() is protected in QObject, so the manager has to be subclassed before a test can count
// who listens to it.
class CountingJobs : public OrvJobsManager
{
public:
    // The count is of connections, not of cards: a card that connected twice would give 2.
    int listeners() const { return receivers(SIGNAL(backupJobProgressChanged(int))); }
};

// A job that does no work. The tests write its public fields, such as m_numFiles, m_progress and
// m_timeFinished, and so decide exactly what a card reads from it.
class FixedJob : public IOrvJob
{
public:
    JobData getJobData() const override { return {}; }
    void start() override {}
    void stop() override {}
};

// Names a strip that is not in the resources, with the frame count and side of an ordinary card,
// so that only the picture is missing.
class MissingStripCard : public DashboardStateNoBackup
{
public:
    MissingStripCard() { setSprite(QStringLiteral(":/sprites/no_such_19f_173_173.png"), 19, 173); }
};

// Pairs an unknown colour name for the bar's track with a known one for its fill, to see that one
// bad name does not spoil the other colour.
class OddColourCard : public DashboardStateBackup
{
public:
    // While the base constructor runs, virtual calls do not reach this override, so the class has
    // to apply its own colours once its own constructor runs.
    OddColourCard() { OddColourCard::setCssStyles(); }
    void setCssStyles() override { setBarColors(QStringLiteral("[no_such_colour]"), QStringLiteral("[action_blue]")); }
};

// Searches the whole subtree by object name. The result is null when no child has that name or
// when the one that has it is not a T.
template <typename T = QLabel>
T* child(const QWidget* card, const char* name)
{
    return card->findChild<T*>(QLatin1String(name));
}

// Style classes live in the dynamic property "class". A null widget gives "(none)", so a
// comparison fails with a readable text instead of crashing.
QString cssClass(const QWidget* widget)
{
    return widget ? widget->property("class").toString() : QStringLiteral("(none)");
}

// The card's title label, whichever family it is of.
QLabel* titleOf(const QWidget* card)
{
    // The order decides: m_lblText is looked up only when the card has no m_lblTitle.
    if (QLabel* title = child(card, "m_lblTitle"))
        return title;
    return child(card, "m_lblText");
}

// The visible buttons' texts in creation order.
QStringList buttonTexts(const QWidget* card)
{
    QStringList texts;
    // isHidden() is asked rather than isVisible(), which is false for every child of a card that
    // is not on screen. This way the texts can also be read from a card that was never shown, as
    // languageChangeKeepsSetTexts() does.
    for (const OrvButton* button : card->findChildren<OrvButton*>())
        if (!button->isHidden())
            texts << button->text();
    return texts;
}

} // namespace

// QtTest runs init() before and cleanup() after each test function, and for cards() around each
// data row, so no card sees managers left by an earlier row.
class TestDashboardCards : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cards_data();
    void cards();
    void tasksCompleteShowsTheCurrentJob();
    void runningCardFollowsTheJobWhileShown();
    void fileCounts();
    void spritePlaysOnEachShow();
    void missingSpriteAndColour();
    void stripScaledOnce();
    void languageChangeKeepsSetTexts();
    void phoneNumbers();
    void viewMessageOpensTheTickets();
    void backupFilesOpensTheBackupPage();
    void tryAgainSignsInOnce();
    void emptyButtonsChangeNothing();

private:
    GuiTestLook m_look;
    std::unique_ptr<TrackingRecorder> m_recorder;
    TrackingManager* m_tracking = nullptr;
    SettingsManager* m_settings = nullptr;
};

void TestDashboardCards::init()
{
    // The recorder is built on the tracking manager, so the manager has to be installed first.
    m_look.installStandardLookWithSkin();
    m_tracking = m_look.install(new TrackingManager);
    m_recorder = std::make_unique<TrackingRecorder>(m_tracking);
    m_settings = m_look.install(new SettingsManager);
}

void TestDashboardCards::cleanup()
{
    // fileCounts() and tasksCompleteShowsTheCurrentJob() make German the default locale. That
    // setting is process-wide and would change number formats in the tests that follow.
    QLocale::setDefault(QLocale::c());
    // The recorder goes before the look is cleared, while the tracking manager it was built on is
    // still there.
    m_recorder.reset();
    m_look.clear();
}

// One row for each card. A frames value of -1 means that the card has no animation at all, and its
// loop value is then not read.
void TestDashboardCards::cards_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("titleClass");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QStringList>("buttonClasses");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("loop");
    const QString red = QStringLiteral("error_title_lbl dashboard_states");
    const QString blue = QStringLiteral("orv_blue_text");
    const QString orange = QStringLiteral("orv_paused_orange");
    const QStringList errorButtons{QStringLiteral("Try Again"), QStringLiteral("Cancel")};
    const QStringList errorClasses{QStringLiteral("accented_btn"), QStringLiteral("accented_red_btn")};
    // The values have to be streamed in the order of the addColumn() calls and with exactly their
    // types, which is why the plain strings are turned into QString first. A row is named by id
    // and class, for example "4 DashboardStateBackupError".
    auto row = [](int id, const char* cls, int group, const char* title, const QString& titleClass,
                  const QStringList& buttons, const QStringList& classes, int frames, bool loop) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(id).arg(QLatin1String(cls))))
            << id << QString::fromLatin1(cls) << group << QString::fromUtf8(title) << titleClass << buttons << classes
            << frames << loop;
    };
    // The running and indexing cards loop their strip. The other cards that have one play it once.
    row(1, "DashboardStateBackup", 0, "Backup progress...", blue, {}, {}, 78, true);
    row(2, "DashboardStateBackupIndexing", 0, "Backup - Indexing...", blue, {}, {}, 78, true);
    row(3, "DashboardStateBackupPaused", 0, "Backup (paused)", orange, {}, {}, 19, false);
    row(4, "DashboardStateBackupError", 0, "Backup Error", red, errorButtons, errorClasses, 19, false);
    // Rows 5 and 10 expect the same class and texts, so only the check of getStateId() tells
    // whether the constructor's id was kept.
    row(5, "DashboardStateTasksComplete", 0, "Tasks Completed", blue, {}, {}, 19, false);
    row(6, "DashboardStateRestore", 0, "Restore progress...", blue, {}, {}, 80, true);
    row(7, "DashboardStateRestoreIndexing", 0, "Restore - Indexing...", blue, {}, {}, 80, true);
    row(8, "DashboardStateRestorePaused", 0, "Restore (paused)", orange, {}, {}, 30, false);
    row(9, "DashboardStateRestoreError", 0, "Restore Error", red, errorButtons, errorClasses, 19, false);
    row(10, "DashboardStateTasksComplete", 0, "Tasks Completed", blue, {}, {}, 19, false);
    row(11, "DashboardStateNoBackup", 0, "Help Protect Your Files!", red, {"Backup Your Files"}, {"premium_btn"}, 19,
        false);
    row(21, "DashboardStateSync", 20, "Syncronizing...", blue, {}, {}, -1, false);
    row(22, "DashboardStateSyncPaused", 20, "Sync is paused...", orange, {}, {}, -1, false);
    // This card writes "Try again" with a small a, unlike the "Try Again" of errorButtons, so it
    // lists its own texts and shares only the classes.
    row(23, "DashboardStateSyncError", 20, "Sync error...", red, {"Try again", "Cancel"}, errorClasses, -1, false);
    row(24, "DashboardStateDriveUpToDate", 20, "No sync activity", blue, {}, {}, -1, false);
    row(25, "DashboardStateDriveEmpty", 20, "Drive is empty", blue, {"Add Files to Drive"}, {"accented_btn"}, -1,
        false);
    row(41, "DashboardStateMessage", 40, "You Have a Message", QStringLiteral("message_title_lbl dashboard_states"),
        {"View Message"}, {"premium_btn"}, 15, false);
    row(42, "DashboardStateNoSpace", 40, "Not Enough Space...", red, {}, {}, 24, false);
    row(43, "DashboardStateConnectionLost", 40, "Connection Error", red, {"Try Again"}, {"accented_btn"}, 19, false);
}

void TestDashboardCards::cards()
{
    QFETCH(int, id);
    QFETCH(QString, className);
    QFETCH(int, group);
    QFETCH(QString, title);
    QFETCH(QString, titleClass);
    QFETCH(QStringList, buttons);
    QFETCH(QStringList, buttonClasses);
    QFETCH(int, frames);
    QFETCH(bool, loop);

    // The panel's size.
    QWidget panel;
    // The size has to be fixed. A free panel would grow with its content, and the check below for
    // a card that is too large could not fail.
    panel.setFixedSize(750, 220);
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    IOrvState* card = makeDashboardCard(id, &panel);
    QVERIFY(card);
    layout->addWidget(card);
    panel.show();
    QVERIFY(card->isVisible());
    // The meta-object gives the class of the real object behind the IOrvState pointer, so an id
    // mapped to the wrong class in the factory shows up here.
    QCOMPARE(QString::fromLatin1(card->metaObject()->className()), className);
    QCOMPARE(card->getStateId(), id);
    QCOMPARE(card->getStateGroup(), group);
    QCOMPARE(titleOf(card)->text(), title);
    QCOMPARE(cssClass(titleOf(card)), titleClass);
    QCOMPARE(buttonTexts(card), buttons);
    QStringList classes;
    for (const OrvButton* button : card->findChildren<OrvButton*>())
        if (!button->isHidden())
            classes << cssClass(button);
    QCOMPARE(classes, buttonClasses);
    // Nothing spills out of the panel.
    QVERIFY(card->geometry().width() <= 750 && card->geometry().height() <= 220);

    auto* animation = card->findChild<OrvAnimation*>();
    // Folding a missing animation into -1 checks both ways: a card that lost its strip fails, and
    // so does a drive card that gained one.
    QCOMPARE(animation ? animation->frameCount() : -1, frames);
    if (animation) {
        QCOMPARE(animation->isLooping(), loop);
        // The frame count picks out cards 41 (15 frames) and 42 (24). Card 43 has 19 frames like
        // several cards of side 173, so it has to be named by its id. Card 11, for example, falls
        // through to 173.
        const int side = frames == 15 || frames == 24 || id == 43 ? 200 : 173;
        QCOMPARE(animation->size(), QSize(side, side));
        // The 400 px frames come scaled once to the card's side.
        QCOMPARE(animation->frameSize(), QSize(side, side));
        QVERIFY(animation->isRunning());
    }
    // The job cards' file rows: running and paused show them, indexing only the title.
    if (auto* job = qobject_cast<IDashboardStateBackupActive*>(card)) {
        // Ids 2 and 7 are indexing, 1 and 6 running. A card that is neither is held to the paused
        // look: file rows, toggle button and queued tasks all shown, with the play class on the
        // button.
        const bool indexing = id == 2 || id == 7;
        const bool running = id == 1 || id == 6;
        QCOMPARE(job->progressBar()->isHidden(), indexing);
        QCOMPARE(job->numFilesLabel()->isHidden(), indexing);
        QCOMPARE(job->toggleButton()->isHidden(), indexing || running);
        QCOMPARE(job->queuedTasksLabel()->isHidden(), indexing || running);
        if (!indexing) {
            QCOMPARE(job->numFilesLabel()->text(), QStringLiteral("0 files"));
            QCOMPARE(cssClass(job->toggleButton()), running ? QStringLiteral("pause_btn dashboard_states")
                                                             : QStringLiteral("play_btn dashboard_states"));
            // The capital differs on purpose of the check: the paused backup card says "Backing
            // up:" and the running one "Backing Up:".
            QCOMPARE(job->actionLabel()->text(), id == 3 ? QStringLiteral("Backing up:")
                                                 : id == 1 ? QStringLiteral("Backing Up:")
                                                           : QStringLiteral("Restoring:"));
            const QString fill = running ? QStringLiteral("[action_blue]") : QStringLiteral("[progressbar_inactive]");
            QCOMPARE(job->progressBar()->progressColor(), OrvDeskCore::instance()->getSkinManager()->getColor(fill));
            // Two invalid colours compare equal, so without this check a name unknown to the skin
            // would pass the comparison above.
            QVERIFY(job->progressBar()->progressColor().isValid());
        }
        // Until a percent is set the label is empty, not "0%", while the bar already stands at 0.
        QVERIFY(job->progressValueLabel()->text().isEmpty());
        QCOMPARE(job->progressBar()->value(), 0.0);
    }
    if (auto* sync = qobject_cast<IDashboardStateSyncBase*>(card)) {
        QVERIFY(!sync->stateIconLabel()->pixmap(Qt::ReturnByValue).isNull());
        // Only the up-to-date card hides its toggle button. The empty-drive card, 25, keeps it
        // although nothing is being synced.
        QCOMPARE(sync->toggleButton()->isHidden(), id == 24);
    }
}

void TestDashboardCards::tasksCompleteShowsTheCurrentJob()
{
    QWidget host;
    host.show();
    // A child made after its parent is on screen stays hidden until show() is called on it, so the
    // test decides when the card gets its first show event.
    auto* card = new DashboardStateTasksComplete(10, &host);
    // No job: the first values stay.
    card->show();
    QCOMPARE(card->filesNumLabel()->text(), QStringLiteral("0 files"));
    QVERIFY(card->completionDateLabel()->text().isEmpty());
    QCOMPARE(card->processedLabel()->text(), QStringLiteral("Processed:"));
    QCOMPARE(card->completedLabel()->text(), QStringLiteral("Completed:"));

    auto* jobs = m_look.install(new OrvJobsManager);
    auto* job = new FixedJob;
    job->m_numFiles = 1;
    // Today's date makes the text begin with "Today, ". The time after it is left out of the
    // comparison.
    job->m_timeFinished = QDateTime(QDate::currentDate(), QTime(9, 5));
    jobs->addJob(job);
    // The card takes its values from the job when it is shown, and show() on a visible widget
    // sends no event. Hence the hide() first, here and after the next change of m_numFiles.
    card->hide();
    card->show();
    QCOMPARE(card->filesNumLabel()->text(), QStringLiteral("1 file"));
    QVERIFY2(card->completionDateLabel()->text().startsWith(QStringLiteral("Today, ")),
             qPrintable(card->completionDateLabel()->text()));

    // English grouping whatever the locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // With the German default locale set above, locale-dependent grouping would give 1.234.567, so
    // the commas prove that the default is not used.
    job->m_numFiles = 1234567;
    card->hide();
    card->show();
    QCOMPARE(card->filesNumLabel()->text(), QStringLiteral("1,234,567 files"));
}

void TestDashboardCards::runningCardFollowsTheJobWhileShown()
{
    // Installed as the jobs manager before the cards are made, so that the links they make on show
    // can be counted.
    auto* jobs = m_look.install(new CountingJobs);
    QWidget host;
    host.show();
    const QList<IDashboardStateBackupActive*> runningCards{new DashboardStateBackup(&host),
                                                           new DashboardStateRestore(&host)};
    for (IDashboardStateBackupActive* card : runningCards) {
        card->hide();
        // Setting the percent directly works on a hidden card too. The 45 then serves as the known
        // value that the emitted 12 must not replace.
        card->setProgressPercent(45);
        QCOMPARE(card->progressValueLabel()->text(), QStringLiteral("45%"));
        QCOMPARE(card->progressBar()->value(), 45.0);
        // Hidden: the signal does not reach it.
        emit jobs->backupJobProgressChanged(12);
        QCOMPARE(card->progressValueLabel()->text(), QStringLiteral("45%"));
        // Shown with no job: it keeps its values and follows either kind of job.
        card->show();
        QVERIFY(card->isFollowingProgress());
        QCOMPARE(card->progressValueLabel()->text(), QStringLiteral("45%"));
        // The restore card runs through this loop as well, so it too has to react to the signal
        // named after backup jobs.
        emit jobs->backupJobProgressChanged(57);
        QCOMPARE(card->progressValueLabel()->text(), QStringLiteral("57%"));
        QCOMPARE(card->progressBar()->value(), 57.0);
        // A negative percent: the label says it, the bar stays.
        card->setProgressPercent(-3);
        QCOMPARE(card->progressBar()->value(), 57.0);
        card->hide();
        QVERIFY(!card->isFollowingProgress());
    }
    // Both cards are hidden by now, so each must have dropped its link. One left behind would be
    // counted again in the checks below.
    QCOMPARE(jobs->listeners(), 0);

    // The next show reads the job: its total of files and its percent; repeated shows, one link.
    auto* job = new FixedJob;
    job->m_progress = 33;
    job->m_numFiles = 2;
    // The job arrives while both cards are hidden, so the 33 percent and the 2 files can only come
    // from the next show.
    jobs->addJob(job);
    auto* backup = host.findChild<DashboardStateBackup*>();
    backup->show();
    QCOMPARE(backup->progressValueLabel()->text(), QStringLiteral("33%"));
    QCOMPARE(backup->numFilesLabel()->text(), QStringLiteral("2 files"));
    // A second show event sent by hand, with no hide in between, runs the show handling twice. If
    // it connected again without a check, the count would be 2 and each percent would be handled
    // twice.
    QShowEvent again;
    QApplication::sendEvent(backup, &again);
    QCOMPARE(jobs->listeners(), 1);
    backup->hide();
    QCOMPARE(jobs->listeners(), 0);

    // The same number emits nothing and leaves the label.
    QSignalSpy changed(backup, &IDashboardStateBackupActive::filesNumChanged);
    // The label is overwritten behind the card's back, so any rewrite would be noticed. The count
    // is already 2 from the job, and setting 2 again must leave "kept" alone. Setting 1 then emits
    // once and brings the singular form.
    backup->numFilesLabel()->setText(QStringLiteral("kept"));
    backup->setFilesNum(2);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(backup->numFilesLabel()->text(), QStringLiteral("kept"));
    backup->setFilesNum(1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(backup->numFilesLabel()->text(), QStringLiteral("1 file"));
    // Indexing cards take no count.
    DashboardStateBackupIndexing indexing;
    indexing.setFilesNum(5);
    QVERIFY(indexing.numFilesLabel()->text().isEmpty());
}

// Under a German default locale the three cards format a count in three ways: the backup card
// always groups with commas, the up-to-date card does not group (1234 files), and the sync card
// follows the locale and adds no word (1.234).
void TestDashboardCards::fileCounts()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DashboardStateBackup backup;
    backup.setFilesNum(1234567);
    QCOMPARE(backup.numFilesLabel()->text(), QStringLiteral("1,234,567 files"));
    DashboardStateDriveUpToDate upToDate;
    QCOMPARE(upToDate.syncedValueLabel()->text(), QStringLiteral("0 files"));
    upToDate.setFilesNum(1234);
    QCOMPARE(upToDate.syncedValueLabel()->text(), QStringLiteral("1234 files"));
    DashboardStateSync sync;
    QVERIFY(sync.syncedValueLabel()->text().isEmpty());
    sync.setFilesNum(1234);
    QCOMPARE(sync.syncedValueLabel()->text(), QStringLiteral("1.234"));
    DashboardStateSyncError error;
    // The label's text is markup, so the name has to be escaped. Unescaped, the <b> inside it
    // would be taken as a tag and vanish from the shown name.
    error.setFilename(QStringLiteral("a<b>.txt"));
    QCOMPARE(error.textLabel()->text(),
             QStringLiteral("<p>There was a problem syncronizing <b>a&lt;b&gt;.txt</b></p>"));
}

void TestDashboardCards::spritePlaysOnEachShow()
{
    QWidget host;
    host.show();
    auto* card = new DashboardStateNoBackup(&host);
    OrvAnimation* animation = card->animation();
    card->show();
    QCOMPARE(animation->currentFrame(), 0);
    QVERIFY(animation->isRunning());
    // QTRY_VERIFY keeps the event loop turning while it waits, and the animation needs that to
    // advance.
    QTRY_VERIFY(animation->currentFrame() > 1);
    // Played once: it stops on its last picture.
    QTRY_VERIFY_WITH_TIMEOUT(!animation->isRunning(), 10000);
    // Pictures count from 1, with 0 as the blank state before the first. A strip of 19 therefore
    // ends on 19, not 18.
    QCOMPARE(animation->currentFrame(), 19);
    card->hide();
    // Hiding leaves the frame where it was, and it is the next show that rewinds to 0.
    QCOMPARE(animation->currentFrame(), 19);
    card->show();
    QCOMPARE(animation->currentFrame(), 0);
    QVERIFY(animation->isRunning());
    // Frame 0 paints nothing.
    QImage picture(animation->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // With empty render flags neither the window background nor the children are drawn, so a pixel
    // is opaque only if the animation painted it. No event loop has run since show(), so the frame
    // is still 0.
    animation->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(picture.pixelColor(picture.width() / 2, picture.height() / 2).alpha(), 0);
    QTRY_VERIFY(animation->currentFrame() > 0);
    // Unlike the hide() above, this one comes in the middle of a pass and has to stop the
    // animation.
    card->hide();
    QVERIFY(!animation->isRunning());
}

void TestDashboardCards::missingSpriteAndColour()
{
    // The expected warning has to be announced before the card is made, as its constructor sets
    // the strip. QtTest also fails the test if the message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("does not load")));
    MissingStripCard card;
    card.show();
    // The frames advance although there is no picture, so the missing strip does not stop the
    // card's course.
    QTRY_VERIFY(card.animation()->currentFrame() > 1);
    // An empty picture, the card's size kept.
    QCOMPARE(card.animation()->size(), QSize(173, 173));
    QImage picture(card.animation()->size(), QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    card.animation()->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    // Pixel 86, 86 is the centre of the 173 px square.
    QCOMPARE(picture.pixelColor(86, 86).alpha(), 0);
    OddColourCard odd;
    QVERIFY(!odd.progressBar()->trackColor().isValid());
    QVERIFY(odd.progressBar()->progressColor().isValid());
}

void TestDashboardCards::stripScaledOnce()
{
    // Three 4 x 4 frames of one colour each and a stray row below them.
    QImage strip(4, 13, QImage::Format_ARGB32);
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (int frame = 0; frame < 3; ++frame)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                strip.setPixelColor(x, frame * 4 + y, colours.at(frame));
    // Black, so that the stray row would darken the last frame if all 13 rows were scaled down to
    // 6 instead of just the first 12.
    for (int x = 0; x < 4; ++x)
        strip.setPixelColor(x, 12, Qt::black);
    // Asks for three frames of side 2, which gives a strip 2 wide and 6 high. The frames then
    // start at rows 0, 2 and 4, where the loop below looks for pure red, green and blue. A frame
    // mixed with its neighbour would give another colour name.
    const QPixmap scaled = IDashboardStateAnimated::scaledStrip(QPixmap::fromImage(strip), 3, 2);
    QCOMPARE(scaled.size(), QSize(2, 6));
    const QImage picture = scaled.toImage();
    for (int frame = 0; frame < 3; ++frame)
        QCOMPARE(picture.pixelColor(0, frame * 2).name(), colours.at(frame).name());
    // Wider than the source, or no whole frame: unchanged.
    QCOMPARE(IDashboardStateAnimated::scaledStrip(QPixmap::fromImage(strip), 3, 8).size(), strip.size());
    // Twenty frames in 13 rows leave less than one row for each, so there is nothing to scale.
    QCOMPARE(IDashboardStateAnimated::scaledStrip(QPixmap::fromImage(strip), 20, 2).size(), strip.size());
}

void TestDashboardCards::languageChangeKeepsSetTexts()
{
    DashboardStateNoSpace noSpace;
    QCOMPARE(noSpace.subtitleLabel()->text(), QStringLiteral("You have reached your current quota of 2 GB."));
    // Set before the translator comes, so the amount has to be kept by the card and put into the
    // new sentence. A card that kept only the finished text would lose it or stay English.
    noSpace.setCurrentQuotaAmount(QStringLiteral("10 GB"));
    QCOMPARE(noSpace.subtitleLabel()->text(), QStringLiteral("You have reached your current quota of 10 GB."));
    DashboardStateBackupError error;
    const QString reason = error.subtitleLabel()->text();
    QVERIFY(reason.startsWith(QStringLiteral("We were unable to execute your backup due to YYYYYYYY reasons.")));
    DashboardStateRestoreError restoreError;
    restoreError.setErrorText(QStringLiteral("Disk full"));
    DashboardStateTasksComplete complete(5);
    complete.setCompletionDate(QDateTime(QDate(2020, 1, 2), QTime(3, 4)));
    const QString date = complete.completionDateLabel()->text();
    QVERIFY(!date.isEmpty());
    DashboardStateBackup backup;
    backup.setFilesNum(3);

    TestTranslator translator;
    translator.add("DashboardStateNoSpace", "You have reached your current quota of %1.",
                   QStringLiteral("Ihr Kontingent von %1 ist erreicht."));
    translator.add("DashboardStateBackupError", "Backup Error", QStringLiteral("Sicherungsfehler"));
    // The first argument is the translation context, the class whose code makes the text. The
    // title belongs to the concrete card but "Cancel" to its base, so a text moved between the two
    // needs its entry moved as well.
    translator.add("IDashboardStateBackupError", "Cancel", QStringLiteral("Abbrechen"));
    translator.add("DashboardStateTasksComplete", "Tasks Completed", QStringLiteral("Erledigt"));
    // The pattern carries both number forms, plural first: 3 gives "3 Dateien" here, as 1 gives "1
    // file" in English.
    translator.add("IDashboardStateBackupActive", "%L1 {/%L1/files|file/}",
                   QStringLiteral("%L1 {/%L1/Dateien|Datei/}"));
    translator.install();
    QCOMPARE(noSpace.subtitleLabel()->text(), QStringLiteral("Ihr Kontingent von 10 GB ist erreicht."));
    QCOMPARE(error.titleLabel()->text(), QStringLiteral("Sicherungsfehler"));
    // "Try Again" has no entry in the translator and so stays English beside the translated
    // "Abbrechen".
    QCOMPARE(buttonTexts(&error), (QStringList{QStringLiteral("Try Again"), QStringLiteral("Abbrechen")}));
    QCOMPARE(error.subtitleLabel()->text(), reason);
    QCOMPARE(restoreError.subtitleLabel()->text(), QStringLiteral("Disk full"));
    QCOMPARE(complete.titleLabel()->text(), QStringLiteral("Erledigt"));
    QCOMPARE(complete.completionDateLabel()->text(), date);
    QCOMPARE(backup.numFilesLabel()->text(), QStringLiteral("3 Dateien"));
    // Takes the translator out again. The English sentences return, but with the set values, 10 GB
    // and 3 files, not with the first ones.
    translator.install(false);
    QCOMPARE(noSpace.subtitleLabel()->text(), QStringLiteral("You have reached your current quota of 10 GB."));
    QCOMPARE(backup.numFilesLabel()->text(), QStringLiteral("3 files"));
}

void TestDashboardCards::phoneNumbers()
{
    // The three numbers are set before the card is made: a plain one, an empty one and one with
    // characters that mean markup.
    qputenv("ORV_SUPPORT_PHONE_IRELAND", "+000 1111");
    qputenv("ORV_SUPPORT_PHONE_USA", "");
    qputenv("ORV_SUPPORT_PHONE_USA_TOLL_FREE", "000 <3333>");
    {
        DashboardStateConnectionLost card;
        QCOMPARE(card.phoneFontSize(), 11);
        const QList<QLabel*> labels = card.phoneLabels();
        QCOMPARE(labels.at(0)->text(),
                 QStringLiteral("International (Ireland)#:<br><b style=\"font-size:11px\">+000 1111</b>"));
        // No number: the heading and an empty bold line.
        QCOMPARE(labels.at(1)->text(), QStringLiteral("International (USA)#:<br><b style=\"font-size:11px\"></b>"));
        // Read as text, not markup.
        QCOMPARE(labels.at(2)->text(),
                 QStringLiteral("USA Toll Free#:<br><b style=\"font-size:11px\">000 &lt;3333&gt;</b>"));
        for (QLabel* label : labels) {
            QCOMPARE(cssClass(label), QStringLiteral("orv_lighter_text"));
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            QVERIFY(label->wordWrap());
        }
        QCOMPARE(card.subtitleLabel()->text(), QStringLiteral("Please check your Internet connection and if the "
                                                              "problem persists, contact support at:"));
    }
    m_look.clear();
    m_look.installStandardLook(1.5f);
    DashboardStateConnectionLost scaled;
    // The size scales with the look and is rounded, not cut: 11 times 1.5 is 16.5, which gives 17.
    QCOMPARE(scaled.phoneFontSize(), 17);
    QVERIFY(scaled.phoneLabels().at(0)->text().contains(QStringLiteral("font-size:17px")));
    // The environment belongs to the whole process, so the numbers would otherwise reach
    // connection cards made by later tests.
    qunsetenv("ORV_SUPPORT_PHONE_IRELAND");
    qunsetenv("ORV_SUPPORT_PHONE_USA");
    qunsetenv("ORV_SUPPORT_PHONE_USA_TOLL_FREE");
}

void TestDashboardCards::viewMessageOpensTheTickets()
{
    // No support window yet: the click only logs.
    DashboardStateMessage card;
    QTest::mouseClick(card.actionButton(), Qt::LeftButton);
    const QString viewMessage = QStringLiteral("View Message button clicked.");
    QCOMPARE(m_recorder->find(QStringLiteral("DashboardStateMessage"), viewMessage).size(), 1);

    m_look.install(new UserAccount(nullptr, m_settings, nullptr));
    auto* support = m_look.install(new SupportWindow);
    // Starts as true, so the check after the click also fails when the event never comes and the
    // lambda does not run.
    bool shownWhenLogged = true;
    connect(m_tracking, &TrackingManager::logEventQueued, this,
            [&](int, const QString& category, const QString&, const QString&) {
                if (category == QStringLiteral("DashboardStateMessage"))
                    shownWhenLogged = support->isVisible();
            });
    QTest::mouseClick(card.actionButton(), Qt::LeftButton);
    // The event has to be logged before the window opens, so at that moment the window is still
    // hidden.
    QVERIFY(!shownWhenLogged);
    QVERIFY(support->isVisible());
    QCOMPARE(support->viewsStack()->currentView()->viewId(), 43);
    QCOMPARE(support->viewsStack()->currentView()->currentPage()->pageId(), 181);
    // The first click, made without a window, left an event of the same name, so the newest is
    // taken.
    const TrackedEvent event = m_recorder->find(QStringLiteral("DashboardStateMessage"), viewMessage).last();
    QCOMPARE(event.level, 5);
    QVERIFY(event.label.isEmpty());
    support->hide();
}

void TestDashboardCards::backupFilesOpensTheBackupPage()
{
    m_look.install(new UserAccount(nullptr, m_settings, nullptr));
    auto* window = m_look.install(new MainWindow);
    window->setupWindow();
    QStringList journal;
    // View 12 gets pages 10 and 11 and starts on 10, so ending on page 11 shows that the click
    // chose the page and not just the view. The pages write to the same journal as the tracking
    // events below, which puts both in one order.
    for (int viewId : {11, 12}) {
        IOrvView* view = window->viewsStack()->view(viewId);
        for (int pageId : viewId == 11 ? QList<int>{41} : QList<int>{10, 11})
            view->addPage(new CountingPage(pageId, true, &journal), "sub_navbar_item", OrvTrString("Page", "Test"),
                          QStringLiteral(":/subnavigation/backup_"));
        view->showInitialPage(viewId == 11 ? 41 : 10);
    }
    // Starts from another view, so that the move to view 12 can be seen.
    window->viewsStack()->showView(11, 41, false);
    connect(m_tracking, &TrackingManager::logEventQueued, this,
            [&](int, const QString& category, const QString&, const QString&) { journal << category; });
    // Drops what the setup wrote, so that the first entry left comes from the click.
    journal.clear();
    DashboardStateNoBackup card;
    QTest::mouseClick(card.actionButton(), Qt::LeftButton);
    const QString backupFiles = QStringLiteral("Backup your files button clicked.");
    QCOMPARE(m_recorder->find(QStringLiteral("DashboardStateNoBackup"), backupFiles).size(), 1);
    // Logged before the backup view's pages move.
    QVERIFY2(journal.size() > 1 && journal.first() == QStringLiteral("DashboardStateNoBackup"),
             qPrintable(journal.join(' ')));
    QCOMPARE(window->viewsStack()->currentView()->viewId(), 12);
    QCOMPARE(window->viewsStack()->currentView()->currentPage()->pageId(), 11);
}

void TestDashboardCards::tryAgainSignsInOnce()
{
    // With no stored token a sign-in answers at once and stays under way until a reply comes.
    auto* account = m_look.install(new UserAccount(nullptr, m_settings, nullptr));
    // Counts the answers to sign-in attempts. The first click brings one; the second finds that
    // sign-in still under way and must not start another, so the count stays at 1.
    QSignalSpy tried(account, &UserAccount::loginCompleted);
    DashboardStateConnectionLost card;
    QTest::mouseClick(card.tryAgainButton(), Qt::LeftButton);
    QCOMPARE(tried.size(), 1);
    QTest::mouseClick(card.tryAgainButton(), Qt::LeftButton);
    QCOMPARE(tried.size(), 1);
}

void TestDashboardCards::emptyButtonsChangeNothing()
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    QList<IOrvState*> cards;
    for (int id : {1, 3, 4, 9, 21, 22, 23, 25}) {
        cards << makeDashboardCard(id, &host);
        layout->addWidget(cards.last());
    }
    host.show();
    // Each label gives its text followed by 1 or 0 for its visibility, for example "Sync
    // error...1", so a label that is only shown or hidden counts as a change too.
    auto snapshot = [&] {
        QStringList texts;
        for (const QLabel* label : host.findChildren<QLabel*>())
            texts << label->text() + QString::number(label->isVisible());
        return texts;
    };
    const QStringList before = snapshot();
    // Only visible buttons are clicked here, while the elided links below are clicked whether
    // visible or not.
    for (QPushButton* button : host.findChildren<QPushButton*>())
        if (button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
    for (OrvElidedButton* link : host.findChildren<OrvElidedButton*>())
        QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(snapshot(), before);
    // The clicks must not leave a tracking event either, unlike those on the message and no-backup
    // cards.
    QCOMPARE(m_recorder->events().size(), 0);
    QVERIFY(host.isVisible());
}

// The test class is declared in this .cpp with Q_OBJECT, so moc's result has to be included below
// it. Without that its meta-object functions would be undefined at link time.
ORV_GUI_TEST_MAIN(TestDashboardCards)
#include "tst_dashboardcards.moc"
