// The info-bar state widgets: the family's ids, texts and colours, the opacity property, the file
// count, language changes, the running states' live percent and the three acting buttons.

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "../main_window/countingpage.h"
#include "account/useraccount.h"
#include "gui/mainwindow.h"
#include "gui/notifications/notificationpresenter.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/states/iinfostatehandler.h"
#include "gui/states/infostates/actionbutton.h"
#include "gui/states/infostates/iinfostateerror.h"
#include "gui/states/infostates/iinfostateinprogress.h"
#include "gui/states/infostates/iinfostatepaused.h"
#include "gui/states/infostates/infostatebackup.h"
#include "gui/states/infostates/infostateconnectionlost.h"
#include "gui/states/infostates/infostatemessage.h"
#include "gui/states/infostates/infostatenobackup.h"
#include "gui/states/infostates/infostatenospace.h"
#include "gui/states/infostates/infostaterestore.h"
#include "gui/states/infostates/infostatesync.h"
#include "gui/states/infostates/infostatetaskscomplete.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/orvjobsmanager.h"
#include "settings/settingsmanager.h"
#include "states/notificationstatescontroller.h"
#include "states/statesmanagersholder.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

// The handler's factory, reached for the table.
class Factory : public IInfoStateHandler
{
public:
    // Needed for a complete class only; the tests call the static make() and create no Factory.
    Factory() : IInfoStateHandler(nullptr, nullptr) {}
    void showState(int) override {}
    bool isMainWindowHandler() const override { return false; }
    // The result has no parent, so the caller owns it; an id without a class gives null.
    static IInfoState* make(int id) { return createState(id); }
};

// A virtual call made while the base classes are being constructed can't reach this override. The
// state therefore starts with the normal colour and takes the unknown one at the next
// onSkinChanged().
class OddColourState : public InfoStateNoSpace
{
public:
    void setCssStyles() override { setTextColor(QStringLiteral("[no_such_colour]")); }
};

// receivers() is protected in QObject, so counting the connections to the progress signal takes a
// subclass.
class CountingJobs : public OrvJobsManager
{
public:
    int listeners() const { return receivers(SIGNAL(backupJobProgressChanged(int))); }
};

// Does no work and sends no signals; the test writes m_progress directly to set what a state reads
// when it is shown.
class ProgressJob : public IOrvJob
{
public:
    JobData getJobData() const override { return {}; }
    void start() override {}
    void stop() override {}
};

// The buttons of a state in row order.
QStringList buttonTexts(const IInfoState* state)
{
    QStringList texts;
    // Buttons with a picture alone, such as pause and play, have no text and are left out. That is
    // why the table lists no buttons for the running and paused states.
    for (const QAbstractButton* button : state->findChildren<QAbstractButton*>())
        if (!button->text().isEmpty())
            texts << button->text();
    return texts;
}

} // namespace

// Each test gets a fresh skin, tracking recorder and settings manager from init(). Jobs, account,
// states holder and main window are installed just by the tests that need them, so the other tests
// also show that the states can be built without them.
class TestInfoStates : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void family_data();
    void family();
    void unknownIdsMakeNothing();
    void opacityHidesAtZero();
    void tasksCompleteTakesItsId();
    void syncCountsFiles();
    void missingIconAndColour();
    void languageChangeKeepsBlankAndPercent();
    void progressFollowsTheJobWhileShown();
    void actionButtonPictures();
    void viewMessageAsksForTheTickets();
    void backupFilesOpensTheBackupView();
    void tryAgainSignsInOnce();

private:
    GuiTestLook m_look;
    std::unique_ptr<TrackingRecorder> m_recorder;
    // Set again by init() for each test and handed to the UserAccount objects; use it only between
    // init() and cleanup().
    SettingsManager* m_settings = nullptr;
};

void TestInfoStates::init()
{
    // The skin comes first, as the states take their colours from it when they are built.
    m_look.installStandardLookWithSkin();
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    m_settings = m_look.install(new SettingsManager);
}

void TestInfoStates::cleanup()
{
    // The recorder was built on the TrackingManager that m_look installed, so it goes before
    // m_look is cleared.
    m_recorder.reset();
    m_look.clear();
}

// One row per id that the factory knows. Ids 1 to 11 belong to group 0, 21 to 25 to group 20 and
// 41 to 43 to group 40. A new state class needs a row here, and its id must then not be in
// unknownIdsMakeNothing().
void TestInfoStates::family_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("base");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("colour");
    const QString light = QStringLiteral("[header_text_light]");
    const QString orange = QStringLiteral("[paused_orange_dark]");
    const QString red = QStringLiteral("[red_color]");
    // The leading blank is part of the button's text and is compared too.
    const QStringList error{QStringLiteral(" Try Again"), QStringLiteral(" Cancel")};
    auto row = [](int id, const char* cls, const char* base, int group, const char* title, const QStringList& buttons,
                  const QString& colour) {
        // The id is in the row's name because InfoStateTasksComplete appears twice, for 5 and for
        // 10; the class name alone would give two rows with the same name.
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(id).arg(QLatin1String(cls))))
            << id << QString::fromLatin1(cls) << QString::fromLatin1(base) << group << QString::fromUtf8(title)
            << buttons << colour;
    };
    row(1, "InfoStateBackup", "IInfoStateInProgress", 0, "Backup progress...", {}, light);
    row(2, "InfoStateBackupIndexing", "IInfoStateInProgress", 0, "Backup Indexing...", {}, light);
    row(3, "InfoStateBackupPaused", "IInfoStatePaused", 0, "Backup & restore is paused...", {}, orange);
    row(4, "InfoStateBackupError", "IInfoStateError", 0, "Backup Error!", error, red);
    row(5, "InfoStateTasksComplete", "IInfoState", 0, "Tasks Completed", {}, light);
    row(6, "InfoStateRestore", "IInfoStateInProgress", 0, "Restore progress...", {}, light);
    row(7, "InfoStateRestoreIndexing", "IInfoStateInProgress", 0, "Restore - Indexing...", {}, light);
    row(8, "InfoStateRestorePaused", "IInfoStatePaused", 0, "Backup & restore is paused...", {}, orange);
    row(9, "InfoStateRestoreError", "IInfoStateError", 0, "Restore Error!", error, red);
    row(10, "InfoStateTasksComplete", "IInfoState", 0, "Tasks Completed", {}, light);
    row(11, "InfoStateNoBackup", "IInfoState", 0, "No Files Have Been Backed Up", {" Backup Files"}, red);
    row(21, "InfoStateSync", "IInfoStateInProgress", 20, "Syncronizing...", {}, light);
    row(22, "InfoStateSyncPaused", "IInfoStatePaused", 20, "Synchronizing is paused...", {}, orange);
    row(23, "InfoStateSyncError", "IInfoStateError", 20, "Sync error!", error, red);
    row(24, "InfoStateDriveUpToDate", "IInfoState", 20, "Drive is up to date", {}, light);
    row(25, "InfoStateDriveEmpty", "IInfoState", 20, "Your drive is empty", {" Add Files to Drive"}, light);
    row(41, "InfoStateMessage", "IInfoState", 40, "You Have a Message", {" View Message"}, "[text_yellow]");
    row(42, "InfoStateNoSpace", "IInfoState", 40, "Not Enough Space", {}, red);
    row(43, "InfoStateConnectionLost", "IInfoState", 40, "Connection Lost", {" Try Again"}, red);
}

void TestInfoStates::family()
{
    QFETCH(int, id);
    QFETCH(QString, className);
    QFETCH(QString, base);
    QFETCH(int, group);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);
    QFETCH(QString, colour);
    std::unique_ptr<IInfoState> state(Factory::make(id));
    QVERIFY(state);
    // className() reports the nearest class with Q_OBJECT, so a state class without the macro
    // would show up here under its base's name.
    QCOMPARE(QString::fromLatin1(state->metaObject()->className()), className);
    // This is the direct base, so a further class put between the two would fail the row.
    QCOMPARE(QString::fromLatin1(state->metaObject()->superClass()->className()), base);
    QCOMPARE(state->getStateId(), id);
    QCOMPARE(state->getStateGroup(), group);
    QCOMPARE(state->title(), title);
    QCOMPARE(buttonTexts(state.get()), buttons);
    const QColor expected = OrvDeskCore::instance()->getSkinManager()->getColor(colour);
    // Two invalid QColors compare equal, so without this check a colour id unknown to the skin
    // would let the next comparison pass.
    QVERIFY(expected.isValid());
    QCOMPARE(state->textColor(), expected);
    QVERIFY(!state->findChild<QLabel*>()->pixmap(Qt::ReturnByValue).isNull());

    // Row order: icon, title, then the class's own widgets, the spacer last.
    auto* row = qobject_cast<QHBoxLayout*>(state->layout());
    QVERIFY(row);
    // Compares the exact class: labels and buttons are QWidgets as well, so a qobject_cast would
    // accept them as the spacer.
    QVERIFY(row->itemAt(row->count() - 1)->widget()->metaObject() == &QWidget::staticMetaObject);
    if (auto* running = qobject_cast<IInfoStateInProgress*>(state.get())) {
        // One place further than the first button of the error and paused states, because a
        // running state has its value label after the title.
        QCOMPARE(row->indexOf(running->pauseButton()), 3);
        QCOMPARE(running->pauseButton()->property("class").toString(), QStringLiteral("orv_btn pause_btn"));
        // Only the drive's count comes with its pause button.
        QCOMPARE(!running->pauseButton()->isHidden(), id == 21);
        QVERIFY(running->value().isEmpty());
    }
    if (auto* error = qobject_cast<IInfoStateError*>(state.get())) {
        // The icon is at 0 and the title at 1, so the class's own widgets begin at 2.
        QCOMPARE(row->indexOf(error->retryButton()), 2);
        QCOMPARE(row->indexOf(error->cancelButton()), 3);
        QCOMPARE(error->cancelButton()->property("class").toString(),
                 QStringLiteral("orv_btn info_state_action_btn red"));
    }
    if (auto* paused = qobject_cast<IInfoStatePaused*>(state.get()))
        QCOMPARE(row->indexOf(paused->playButton()), 2);
}

void TestInfoStates::unknownIdsMakeNothing()
{
    // 0, 20 and 40 are group numbers and not states; 12 and 44 lie just past the last id of their
    // group, and 30 lies between two groups.
    for (int id : {0, 12, 20, 30, 40, 44, -1})
        QVERIFY2(!Factory::make(id), qPrintable(QString::number(id)));
}

void TestInfoStates::opacityHidesAtZero()
{
    QWidget host;
    auto* state = new InfoStateBackup(&host);
    // Showing a parent also shows its children unless they were hidden explicitly, so this proves
    // that a new state at 0.0 hides itself.
    host.show();
    QCOMPARE(state->opacity(), 0.0);
    QVERIFY(state->isHidden());
    // setProperty() returns true only for a declared property, which is what a QPropertyAnimation
    // needs to drive the fade by name.
    QVERIFY(state->setProperty("opacity", 0.5));
    QCOMPARE(state->property("opacity").toDouble(), 0.5);
    QVERIFY(state->isVisible());
    state->setOpacity(0.0);
    QVERIFY(state->isHidden());
}

void TestInfoStates::tasksCompleteTakesItsId()
{
    // The same class serves the ids 5 and 10, so the id comes from the constructor and not from
    // the class.
    InfoStateTasksComplete state(10);
    QCOMPARE(state.getStateId(), 10);
    QCOMPARE(state.getStateGroup(), 0);
}

void TestInfoStates::syncCountsFiles()
{
    InfoStateSync state;
    // No count yet: the value stays empty.
    QVERIFY(state.value().isEmpty());
    // 1 and 2 cover the two forms of the word after the number.
    state.setFilesNum(1);
    QCOMPARE(state.value(), QStringLiteral("1 file"));
    state.setFilesNum(2);
    QCOMPARE(state.value(), QStringLiteral("2 files"));
    // The same count writes nothing: a text put there stays.
    state.findChildren<QLabel*>().at(2)->setText(QStringLiteral("kept"));
    // Makes sure that the third label is the one value() reads. Otherwise the check after the
    // repeated count would pass without proving anything, as a rewrite would bring back "2 files"
    // there.
    QCOMPARE(state.value(), QStringLiteral("kept"));
    state.setFilesNum(2);
    QCOMPARE(state.value(), QStringLiteral("kept"));
}

void TestInfoStates::missingIconAndColour()
{
    InfoStateBackup state;
    // The constructor has already set a picture, so a path that can't be loaded has to clear it
    // and not keep the old one.
    state.setIcon(QStringLiteral(":/infostates/no_such_15_15.svg"));
    QVERIFY(state.findChild<QLabel*>()->pixmap(Qt::ReturnByValue).isNull());
    ActionButton button;
    button.setPixmaps(QStringLiteral(":/none.svg"), QStringLiteral(":/none_hover.svg"));
    QVERIFY(button.icon().isNull());
    // A colour id the skin lacks: the title's colour turns invalid.
    OddColourState odd;
    // Valid at first, so the change to invalid below comes from onSkinChanged() alone.
    QVERIFY(odd.textColor().isValid());
    odd.onSkinChanged();
    QVERIFY(!odd.textColor().isValid());
}

void TestInfoStates::languageChangeKeepsBlankAndPercent()
{
    InfoStateBackup backup;
    // The states are built and filled before the translator is installed, so the new texts can
    // come only from their reaction to the language change.
    backup.setProgressPercent(42);
    InfoStateConnectionLost lost;
    std::unique_ptr<IInfoState> error(Factory::make(4));
    InfoStateSync sync;
    sync.setFilesNum(3);
    TestTranslator translator;
    translator.add("InfoStateBackup", "Backup progress...", QStringLiteral("Sicherung läuft..."));
    translator.add("InfoStateConnectionLost", "Connection Lost", QStringLiteral("Verbindung verloren"));
    // The source text has no leading blank: the state adds it after translating, so translators
    // never have to keep it. The same words under IInfoStateError are a separate entry and get a
    // different translation here.
    translator.add("InfoStateConnectionLost", "Try Again", QStringLiteral("Erneut versuchen"));
    translator.add("IInfoStateError", "Try Again", QStringLiteral("Nochmal"));
    translator.add("IInfoStateError", "Cancel", QStringLiteral("Abbrechen"));
    // The whole pattern is translated before the number goes in. With 3 the part before the bar is
    // taken, giving "3 Dateien"; with 1 it would be the part after it, "1 Datei".
    translator.add("InfoStateSync", "%L1 {/%L1/files|file/}", QStringLiteral("%L1 {/%L1/Dateien|Datei/}"));
    translator.install();
    QCOMPARE(backup.title(), QStringLiteral("Sicherung läuft..."));
    QCOMPARE(backup.value(), QStringLiteral("42%"));
    QCOMPARE(lost.title(), QStringLiteral("Verbindung verloren"));
    QCOMPARE(buttonTexts(&lost), QStringList{QStringLiteral(" Erneut versuchen")});
    QCOMPARE(buttonTexts(error.get()), (QStringList{QStringLiteral(" Nochmal"), QStringLiteral(" Abbrechen")}));
    QCOMPARE(sync.value(), QStringLiteral("3 Dateien"));
    // Takes the translator out again: the English texts must come back with their blank, and the
    // percent must survive this change as well.
    translator.install(false);
    QCOMPARE(buttonTexts(&lost), QStringList{QStringLiteral(" Try Again")});
    QCOMPARE(backup.value(), QStringLiteral("42%"));
}

void TestInfoStates::progressFollowsTheJobWhileShown()
{
    auto* jobs = m_look.install(new CountingJobs);
    QWidget host;
    // A child gets its show event only when its parent is visible, and following the job starts
    // with being shown.
    host.show();
    // Backup and restore both listen to backupJobProgressChanged, so one loop covers the two
    // classes.
    for (IInfoStateInProgress* state :
         {static_cast<IInfoStateInProgress*>(new InfoStateBackup(&host)), static_cast<IInfoStateInProgress*>(new InfoStateRestore(&host))}) {
        // 0 and 100 are the ends of the range; 0 must appear as "0%" and not as the empty value of
        // a state that has no percent yet.
        state->setProgressPercent(0);
        QCOMPARE(state->value(), QStringLiteral("0%"));
        state->setProgressPercent(100);
        QCOMPARE(state->value(), QStringLiteral("100%"));
        // Shown with no job: the value stays.
        state->setOpacity(1.0);
        QVERIFY(state->isFollowingProgress());
        QCOMPARE(state->value(), QStringLiteral("100%"));
        emit jobs->backupJobProgressChanged(57);
        QCOMPARE(state->value(), QStringLiteral("57%"));
        // Hidden: the signal no longer reaches it.
        state->setOpacity(0.0);
        QVERIFY(!state->isFollowingProgress());
        emit jobs->backupJobProgressChanged(12);
        // 12 was sent while the state was hidden, so it still has 57 from before.
        QCOMPARE(state->value(), QStringLiteral("57%"));
    }

    // Shown again: the current job's percent first; repeated show events: one connection.
    auto* job = new ProgressJob;
    // Written without a signal, so the 33% below can come only from reading the job at the moment
    // of showing.
    job->m_progress = 33;
    jobs->addJob(job);
    auto* backup = host.findChild<InfoStateBackup*>();
    backup->setOpacity(1.0);
    QCOMPARE(backup->value(), QStringLiteral("33%"));
    // Qt may send several show events with no hide between them. A connection made at each of them
    // would give three listeners here: one from setOpacity() and two from these events.
    QShowEvent again;
    QApplication::sendEvent(backup, &again);
    QApplication::sendEvent(backup, &again);
    // The restore state was hidden at the end of the loop, so the one listener left is the backup
    // state.
    QCOMPARE(jobs->listeners(), 1);
    backup->setOpacity(0.0);
    QCOMPARE(jobs->listeners(), 0);
}

void TestInfoStates::actionButtonPictures()
{
    ActionButton button;
    button.setPixmaps(QStringLiteral(":/infostates/retry_15_15.svg"), QStringLiteral(":/infostates/retry_hover_15_15.svg"));
    QVERIFY(!button.normalPixmap().isNull() && !button.hoverPixmap().isNull());
    // With the icon size equal to the picture's, the icon is drawn unscaled and shown() can be
    // compared with the pixmaps pixel by pixel.
    QCOMPARE(button.iconSize(), button.normalPixmap().size());
    auto shown = [&] { return button.icon().pixmap(button.iconSize()).toImage(); };
    const QImage normal = button.normalPixmap().toImage();
    const QImage hover = button.hoverPixmap().toImage();
    // If the two pictures were the same, the checks below could not tell which one is on show.
    QVERIFY(normal != hover);
    QCOMPARE(shown(), normal);
    // The event is sent directly, so the result does not depend on where the real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    QCOMPARE(shown(), hover);
    // Pressed with the mouse still over it: the normal picture again.
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(shown(), normal);
    QTest::mouseRelease(&button, Qt::LeftButton);
    // The press has put the normal picture back, so the button is brought to its hover picture
    // again; otherwise the leave event would have nothing to change.
    QApplication::sendEvent(&button, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QCOMPARE(shown(), normal);
}

void TestInfoStates::viewMessageAsksForTheTickets()
{
    // No states holder: the button only logs.
    InfoStateMessage message;
    QTest::mouseClick(message.actionButton(), Qt::LeftButton);
    QCOMPARE(m_recorder->find(QStringLiteral("InfoStateMessage"), QStringLiteral("View Message button clicked.")).size(), 1);

    // Installed after the state was built and clicked once, so the button has to look for the
    // holder at each click and not keep an earlier answer.
    auto* holder = m_look.install(new StatesManagersHolder);
    auto* presenter = new NotificationPresenter;
    holder->notificationController()->setPresenter(presenter);
    QList<QVariantList> asked;
    int loggedFirst = 0;
    // The lambda writes to local variables by reference, so the presenter must not send this
    // signal once the test has returned.
    connect(presenter, &NotificationPresenter::supportViewRequested, this, [&](int view, int page) {
        asked.append({view, page});
        // Counted while the signal is being delivered: 2 is the earlier click plus this one, which
        // proves that the click is logged before the view is requested.
        loggedFirst = m_recorder->count(QStringLiteral("View Message button clicked."));
    });
    QTest::mouseClick(message.actionButton(), Qt::LeftButton);
    QCOMPARE(asked, (QList<QVariantList>{{43, 181}}));
    QCOMPARE(loggedFirst, 2);
    const TrackedEvent event = m_recorder->find(QStringLiteral("InfoStateMessage"), QStringLiteral("View Message button clicked.")).last();
    QCOMPARE(event.level, 5);
    QVERIFY(event.label.isEmpty());
}

void TestInfoStates::backupFilesOpensTheBackupView()
{
    m_look.install(new UserAccount(nullptr, m_settings, nullptr));
    auto* window = m_look.install(new MainWindow);
    window->setupWindow();
    QStringList journal;
    // View 11 gets the single page 41, and view 12 gets pages 10 and 11.
    for (int viewId : {11, 12}) {
        IOrvView* view = window->viewsStack()->view(viewId);
        for (int pageId : viewId == 11 ? QList<int>{41} : QList<int>{10, 11}) {
            view->addPage(new CountingPage(pageId, true, &journal), "sub_navbar_item", OrvTrString("Page", "Test"),
                          QStringLiteral(":/subnavigation/backup_"));
        }
        // View 12 starts on page 10, so ending on page 11 must be the button's doing and not the
        // view's default.
        view->showInitialPage(viewId == 11 ? 41 : 10);
    }
    // Starts from the other view, so that the switch to view 12 can be seen.
    window->viewsStack()->showView(11, 41, false);
    InfoStateNoBackup state;
    QTest::mouseClick(state.actionButton(), Qt::LeftButton);
    QCOMPARE(m_recorder->find(QStringLiteral("InfoStateNoBackup"), QStringLiteral("Backup files button clicked.")).size(), 1);
    QCOMPARE(window->viewsStack()->currentView()->viewId(), 12);
    QCOMPARE(window->viewsStack()->currentView()->currentPage()->pageId(), 11);
    // The test itself never shows the window; the click has to bring it up along with the page.
    QVERIFY(window->isVisible());
}

void TestInfoStates::tryAgainSignsInOnce()
{
    // With no stored token a sign-in answers at once and stays "under way" until a reply comes.
    auto* account = m_look.install(new UserAccount(nullptr, m_settings, nullptr));
    // Connected before the click, because the answer arrives during the click itself and a later
    // spy would miss it.
    QSignalSpy tried(account, &UserAccount::loginCompleted);
    InfoStateConnectionLost state;
    QTest::mouseClick(state.actionButton(), Qt::LeftButton);
    QCOMPARE(tried.size(), 1);
    // The first attempt is still under way, so this click must not start another one; a second
    // attempt would raise the count to 2.
    QTest::mouseClick(state.actionButton(), Qt::LeftButton);
    QCOMPARE(tried.size(), 1);
}

ORV_GUI_TEST_MAIN(TestInfoStates)
#include "tst_infostates.moc"
