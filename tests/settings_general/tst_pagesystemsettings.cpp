/*
 * Runs the system settings page with a recorder for tracked events, a fake tray icon and an update
 * host that only takes notes. The version line is driven in two ways: some tests emit the signals
 * of UpdateManager by hand, and one lets a real check run against a local server started in
 * initTestCase(). init() gives every test new managers. makeShownPage() returns a page whose first
 * showing, with its selection of language and theme, is already over, so tests that count later
 * events clear the recorder first.
 */
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include "doubleinstance.h"
#include "fakesystrayicon.h"
#include "footerjournal.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/settings/pagegeneralsettings.h"
#include "gui/settings/pagesystemsettings.h"
#include "gui/settings/pageupdatesandevents.h"
#include "gui/settings/settingsfooter.h"
#include "gui/tooltips/infoicon.h"
#include "gui/tray/orvtray.h"
#include "records/comboboxitem.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screensonx.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"
#include "update/iupdatehost.h"
#include "update/updatemanager.h"

using namespace gui_test;

namespace {

// Counts the offers; a job queue that never answers, so nothing starts on its own.
class OfferHost : public IUpdateHost
{
public:
    // Does not answer with updateAvailable; the tests emit that signal themselves where they need
    // it.
    void requestReadyToUpdate() override {}
    void resumeJobs() override {}
    bool execUpdateOffer(QWidget* parent, const QString& version, const QString&) override
    {
        // Keeps every parent, so that one comparison checks both the number of offers and the
        // window they belong to.
        offerParents << parent;
        offeredVersion = version;
        return false;
    }
    bool execUpdateError() override { return false; }
    void showDownload(const QUrl&, const QString&, QObject*, const char*, const char*) override {}
    void hideWindows() override {}
    void showWindows() override {}
    QWidget* mainWindow() const override { return nullptr; }
    void closeApp() override {}

    QList<QWidget*> offerParents;
    QString offeredVersion;
};

// Compares by cacheKey(), not by pixels: copies of one QPixmap share the key, while an equal
// picture built separately has another. It therefore holds only if the page fills its label from
// the very pixmaps its getters return.
bool shows(const QLabel* label, const QPixmap& picture)
{
    return label->pixmap(Qt::ReturnByValue).cacheKey() == picture.cacheKey();
}

} // namespace

class TestPageSystemSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstShowingTakesLanguageAndThemeAndLogsTheirEvents();
    void trayLookRebuildsAndStoresTheTheme();
    void restoreDefaultsGivesEnglishAndMonoWithoutFooterSignal();
    void languageOutsideTheTableOnlyWarns();
    void versionAnswersDriveTheVersionLine_data();
    void versionAnswersDriveTheVersionLine();
    void noteTimerRunsOnlyWhileShown();
    void checkAgainstTheDoubleOffersTheUpdate();
    void retranslateRefillsTheOverlayListAndClearsIconTexts();
    void generalListsUpdatesAndSystemSettings();

private:
    std::unique_ptr<PageSystemSettings> makeShownPage();

    GuiTestLook m_look;
    std::unique_ptr<TrackingRecorder> m_recorder;
    SettingsManager* m_settings = nullptr;
    OrvTray* m_tray = nullptr;
    FakeSysTrayIcon* m_icon = nullptr;
    UpdateManager* m_updates = nullptr;
    // Lives through the whole run, so init() empties its list of parents.
    OfferHost m_host;
    double_test::DoubleInstance m_double;
};

void TestPageSystemSettings::initTestCase()
{
    QVERIFY(m_double.start());
    // The port is known only after the start, and the address must be in the environment before
    // init() creates the first UpdateManager.
    qputenv("ORV_UPDATE_BASE_URL", QStringLiteral("http://127.0.0.1:%1").arg(m_double.port()).toUtf8());
}

void TestPageSystemSettings::init()
{
    m_look.installStandardLookWithSkin();
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    m_settings = m_look.install(new SettingsManager);
    m_settings->loadUserSettings(QStringLiteral("system@example.com"));
    // Without a stored theme loadIconSettings() leaves the tray at theme 0, which is why the tests
    // find the mono button checked.
    m_settings->remove(SettingsGroup::General, SettingsKey::TrayIconTheme);
    m_icon = new FakeSysTrayIcon;
    m_tray = m_look.install(new OrvTray(m_icon, nullptr));
    m_tray->loadIconSettings();
    m_updates = m_look.install(new UpdateManager(&m_host, m_settings));
    m_host.offerParents.clear();
}

void TestPageSystemSettings::cleanup()
{
    // The recorder was built on the TrackingManager that m_look holds, so it goes first.
    m_recorder.reset();
    m_look.clear();
}

// Returns null when the window does not appear in time. QVERIFY cannot be used here, because on
// failure it returns without a value, so the callers check the page themselves.
std::unique_ptr<PageSystemSettings> TestPageSystemSettings::makeShownPage()
{
    auto page = std::make_unique<PageSystemSettings>();
    page->show();
    if (!QTest::qWaitForWindowExposed(page.get()))
        return nullptr;
    return page;
}

void TestPageSystemSettings::firstShowingTakesLanguageAndThemeAndLogsTheirEvents()
{
    // Theme 1 is the coloured one; set before the page exists, so the showing has something other
    // than the default to take over.
    m_tray->setIconTheme(1, false);
    PageSystemSettings page;
    QCOMPARE(page.languageBox()->count(), 1);
    QCOMPARE(page.languageBox()->itemData(0, Qt::UserRole).value<LangIds>(), LangIds::English);
    QCOMPARE(page.languageBox()->currentIndex(), -1);
    QCOMPARE(page.versionLabel()->text(), QStringLiteral("Orvane Backup 1.0.1.31"));
    // isHidden() and not isVisible(): on a page not yet shown every child is invisible, which
    // would prove nothing about these two.
    QVERIFY(page.iconOverlaysBox()->isHidden() && page.stopButton()->isHidden());
    QVERIFY(m_recorder->events().isEmpty());

    FooterJournal footer(&page);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Taking over the values reports one "reset" and no saving, although the selections log
    // events.
    QCOMPARE(footer.journal, QStringList{"reset"});
    QCOMPARE(page.languageBox()->currentText(), QStringLiteral("English"));
    QVERIFY(page.coloredButton()->isChecked());
    QStringList actions;
    for (const TrackedEvent& event : m_recorder->events()) {
        QCOMPARE(event.category, QStringLiteral("PageSystemSettings"));
        actions << event.action;
    }
    QCOMPARE(actions, (QStringList{"User changed language to en_US", "Colored icon setting radio button checked"}));
    QVERIFY(page.iconOverlaysBox()->isHidden() && page.stopButton()->isHidden());

    // Later showings change no selection and log nothing.
    m_recorder->clear();
    page.hide();
    page.show();
    QVERIFY(m_recorder->events().isEmpty());
}

void TestPageSystemSettings::trayLookRebuildsAndStoresTheTheme()
{
    auto page = makeShownPage();
    QVERIFY(page);
    QVERIFY(page->monoButton()->isChecked());
    m_recorder->clear();
    // Read after the showing, because icons may have been set by then; the click must add at least
    // one more.
    const int iconSets = m_icon->iconSets;
    QTest::mouseClick(page->coloredButton(), Qt::LeftButton);
    QCOMPARE(m_tray->iconTheme(), 1);
    QVERIFY(m_tray->currentIconPath().contains(QStringLiteral("colored")));
    QVERIFY(m_icon->iconSets > iconSets);
    QCOMPARE(m_settings->value(SettingsGroup::General, SettingsKey::TrayIconTheme).toInt(), 1);
    QCOMPARE(m_recorder->count(QStringLiteral("Colored icon setting radio button checked")), 1);
    // Checking one radio button unchecks the other; only the checked one may log.
    QCOMPARE(m_recorder->events().size(), 1);
}

void TestPageSystemSettings::restoreDefaultsGivesEnglishAndMonoWithoutFooterSignal()
{
    auto page = makeShownPage();
    QVERIFY(page);
    QTest::mouseClick(page->coloredButton(), Qt::LeftButton);
    FooterJournal footer(page.get());
    page->restoreDefaultSettings();
    QVERIFY(footer.journal.isEmpty());
    QVERIFY(page->monoButton()->isChecked());
    QCOMPARE(m_tray->iconTheme(), 0);
    QCOMPARE(m_settings->value(SettingsGroup::General, SettingsKey::TrayIconTheme).toInt(), 0);
    QCOMPARE(OrvDeskCore::instance()->getLanguageManager()->getCurrentLanguage().localeCode, QStringLiteral("en_US"));
    QCOMPARE(page->languageBox()->currentText(), QStringLiteral("English"));
}

void TestPageSystemSettings::languageOutsideTheTableOnlyWarns()
{
    auto page = makeShownPage();
    QVERIFY(page);
    m_recorder->clear();
    // Must stand before the call; an expected message that never comes fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No such language")));
    // Index 7 lies beyond the single entry of the list, so no click could choose it. The slot is
    // called by name, and invokeMethod() returns false if it does not exist.
    QVERIFY(QMetaObject::invokeMethod(page.get(), "onLangIndexChanged", Q_ARG(int, 7)));
    QCOMPARE(OrvDeskCore::instance()->getLanguageManager()->getCurrentLanguage().localeCode, QStringLiteral("en_US"));
    // The event is logged all the same, with the language still in force.
    QCOMPARE(m_recorder->count(QStringLiteral("User changed language to en_US")), 1);
}

void TestPageSystemSettings::versionAnswersDriveTheVersionLine_data()
{
    QTest::addColumn<bool>("hasUpdate");
    QTest::addColumn<int>("available"); // -1: no readiness answer
    QTest::addColumn<bool>("updateButton");
    QTest::addColumn<bool>("updateEnabled");
    QTest::addColumn<bool>("checkButton");
    QTest::addColumn<bool>("info");
    // The update button is hidden here but stays enabled; in the third row updateAvailable(false)
    // disables it while it is visible.
    QTest::newRow("up to date") << false << -1 << false << true << true << false;
    QTest::newRow("update, may start") << true << 1 << true << true << false << false;
    QTest::newRow("update, a job runs") << true << 0 << true << false << false << true;
}

void TestPageSystemSettings::versionAnswersDriveTheVersionLine()
{
    QFETCH(bool, hasUpdate);
    QFETCH(int, available);
    QFETCH(bool, updateButton);
    QFETCH(bool, updateEnabled);
    QFETCH(bool, checkButton);
    QFETCH(bool, info);
    auto page = makeShownPage();
    QVERIFY(page);
    page->checkForUpdatesButton()->click();
    QVERIFY(page->loadingIcon()->isVisible());
    QVERIFY(!page->statusIcon()->isVisible());
    QVERIFY(!page->checkForUpdatesButton()->isEnabled());

    // Takes the place of the answer to the click. The checks follow without a return to the event
    // loop, so a reply from the server cannot come between.
    emit m_updates->versionChecked(hasUpdate);
    if (available >= 0)
        emit m_updates->updateAvailable(available == 1);
    QVERIFY(!page->loadingIcon()->isVisible());
    QVERIFY(page->statusIcon()->isVisible());
    QVERIFY(shows(page->statusIcon(), hasUpdate ? page->warningPicture() : page->checkPicture()));
    QCOMPARE(page->updateAvailableButton()->isVisible(), updateButton);
    QCOMPARE(page->updateAvailableButton()->isEnabled(), updateEnabled);
    QCOMPARE(page->checkForUpdatesButton()->isVisible(), checkButton);
    QCOMPARE(page->checkForUpdatesButton()->isEnabled(), checkButton);
    QCOMPARE(page->infoIcon()->isVisible(), info);
    // Info icon and timer go together: both are on only in the row where a job blocks the update.
    QCOMPARE(page->noteTimer().isActive(), info);
}

void TestPageSystemSettings::noteTimerRunsOnlyWhileShown()
{
    auto page = makeShownPage();
    QVERIFY(page);
    emit m_updates->updateAvailable(false);
    QVERIFY(page->noteTimer().isActive());
    QCOMPARE(page->noteTimer().interval(), 10000);
    page->hide();
    QVERIFY(!page->noteTimer().isActive());
    // Hidden, the answer still starts it; "available" stops it.
    emit m_updates->updateAvailable(false);
    QVERIFY(page->noteTimer().isActive());
    emit m_updates->updateAvailable(true);
    QVERIFY(!page->noteTimer().isActive());
    QVERIFY(page->updateNote()->text().startsWith(QStringLiteral("Orvane Backup cannot be updated")));
}

void TestPageSystemSettings::checkAgainstTheDoubleOffersTheUpdate()
{
    auto page = makeShownPage();
    QVERIFY(page);
    // Set up before the click, so an early answer is not missed.
    QSignalSpy checked(m_updates, &UpdateManager::versionChecked);
    m_recorder->clear();
    QTest::mouseClick(page->checkForUpdatesButton(), Qt::LeftButton);
    QVERIFY(page->loadingIcon()->isVisible());
    QCOMPARE(m_recorder->count(QStringLiteral("Check For Updates Button Clicked")), 1);
    // 30000 ms is an upper limit: wait() returns as soon as the signal arrives and gives false if
    // it does not.
    QVERIFY(checked.wait(30000));
    QCOMPARE(checked.first().first().toBool(), true);
    QVERIFY(page->updateAvailableButton()->isVisible());
    QVERIFY(!page->checkForUpdatesButton()->isVisible());
    QVERIFY(shows(page->statusIcon(), page->warningPicture()));

    QTest::mouseClick(page->updateAvailableButton(), Qt::LeftButton);
    QCOMPARE(m_host.offerParents, QList<QWidget*>{page.get()});
    QVERIFY(!m_host.offeredVersion.isEmpty());
    QCOMPARE(m_recorder->count(QStringLiteral("Update Available Button Clicked")), 1);

    // A backup starts: the button is disabled and the note's icon shows.
    emit m_updates->updateAvailable(false);
    QVERIFY(!page->updateAvailableButton()->isEnabled());
    QVERIFY(page->infoIcon()->isVisible());
    page->resize(480, 380);
    bool saved = false;
    saveScreenshotOnX(page.get(), QStringLiteral("settings_system"), &saved);
    QVERIFY(saved);
}

void TestPageSystemSettings::retranslateRefillsTheOverlayListAndClearsIconTexts()
{
    auto page = makeShownPage();
    QVERIFY(page);
    // A selection and a marker text, set so that their loss can be seen: without them -1 and the
    // empty text could have been there from the start.
    page->iconOverlaysBox()->setCurrentIndex(1);
    page->statusIcon()->setText(QStringLiteral("x"));
    TestTranslator translator;
    // Two contexts are in play: the label is looked up under PageSystemSettingsClass, the list
    // entry under PageSystemSettings.
    translator.add("PageSystemSettingsClass", "Tray Icon", QStringLiteral("Symbol"));
    translator.add("PageSystemSettings", "Drive Files Only", QStringLiteral("Nur Laufwerk"));
    translator.install();
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("m_lblTrayIcon"))->text(), QStringLiteral("Symbol"));
    // A refill that did not empty the list first would give more than three.
    QCOMPARE(page->iconOverlaysBox()->count(), 3);
    QCOMPARE(page->iconOverlaysBox()->itemData(2, ComboBoxItem::TextRole).toString(), QStringLiteral("Nur Laufwerk"));
    QCOMPARE(page->iconOverlaysBox()->currentIndex(), -1);
    QVERIFY(page->statusIcon()->text().isEmpty());
    translator.install(false);
}

void TestPageSystemSettings::generalListsUpdatesAndSystemSettings()
{
    PageGeneralSettings general;
    QListWidget* rows = general.subnavigation();
    QCOMPARE(rows->count(), 2);
    QCOMPARE(rows->item(0)->text(), QStringLiteral("Updates and Startup"));
    QCOMPARE(rows->item(1)->text(), QStringLiteral("System Settings"));
    QCOMPARE(rows->currentRow(), 0);
    QVERIFY(qobject_cast<PageUpdatesAndEvents*>(general.currentSubpage()));
    // Building the container and its pages logs nothing; events begin with the showing.
    QVERIFY(m_recorder->events().isEmpty());
    general.show();
    QVERIFY(QTest::qWaitForWindowExposed(&general));
    // Choosing the row shows the sub-page, which logs "Shown" once; the container opened on row 0,
    // so it was not shown before.
    rows->setCurrentRow(1);
    QVERIFY(qobject_cast<PageSystemSettings*>(general.currentSubpage()));
    QCOMPARE(m_recorder->find(QStringLiteral("PageSystemSettings"), QStringLiteral("Shown")).size(), 1);
    // The sub-page's own restore defaults: no "Saving Changes..." in the footer.
    QTest::mouseClick(general.footer()->restoreDefaultsButton(), Qt::LeftButton);
    // Matches the empty journal of restoreDefaultsGivesEnglishAndMonoWithoutFooterSignal(): the
    // page restores without a signal, so the footer has nothing to show.
    QVERIFY(!general.footer()->isSavingShown() && !general.footer()->isSavedShown());
}

ORV_GUI_TEST_MAIN(TestPageSystemSettings)
#include "tst_pagesystemsettings.moc"
