/*
 * Covers the page that switches autostart, minimized start, splash screen and automatic updates. A
 * page reads the autostart entry in its constructor, while activate() loads the stored settings
 * and connects the boxes to their slots, so tests prepare entry and settings before makePage().
 * init() points the configuration folder at a temporary one and clears what is stored. A toggle
 * runs its slot at once, which writes the store, logs an event and reports "saving" and then
 * "saved" to the footer, or ends with "reset" when the entry cannot be changed.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include "footerjournal.h"
#include "gui/settings/pageupdatesandevents.h"
#include "gui/settings/settingsfooter.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "platform/linux/launchagentautorun.h"
#include "screensonx.h"
#include "settings/settingsmanager.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"
#include "update/updatemanager.h"

using namespace gui_test;
using platform_linux::LaunchAgentAutorun;

namespace {

// Empty when there is no entry or it cannot be opened; execLine() is then empty too, and the
// comparison in the test fails.
QString entryText()
{
    QFile file(LaunchAgentAutorun::plistPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString execLine()
{
    for (const QString& line : entryText().split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Exec=")))
            return line;
    return QString();
}

// A non-empty folder where the entry goes: it can be neither written over nor removed, whatever
// the user's rights (tests may run as root, for whom a read-only folder is no obstacle).
void blockEntry()
{
    // mkpath() fails where a file has the name of the folder, so an existing entry goes first.
    QFile::remove(LaunchAgentAutorun::plistPath());
    QVERIFY(QDir().mkpath(LaunchAgentAutorun::plistPath()));
    QFile inside(LaunchAgentAutorun::plistPath() + QStringLiteral("/x"));
    // A QVERIFY that fails here leaves only this helper; the calling test runs on, already marked
    // as failed.
    QVERIFY(inside.open(QIODevice::WriteOnly));
}

} // namespace

class TestPageUpdatesAndEvents : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadTakesTheStoresAndTheEntryReadAtConstruction_data();
    void loadTakesTheStoresAndTheEntryReadAtConstruction();
    void eachToggleActsAndStores_data();
    void eachToggleActsAndStores();
    void uncheckingStartWhileMinimizedRunsTheNestedSlot();
    void anEntryThatCannotBeWrittenOrRemovedPutsTheBoxBack();
    void deactivatedPageStoresNothing();
    void restoreDefaults();
    void screenshot();

private:
    std::unique_ptr<PageUpdatesAndEvents> makePage();

    GuiTestLook m_look;
    std::unique_ptr<TrackingRecorder> m_recorder;
    SettingsManager* m_settings = nullptr;
    UpdateManager* m_updates = nullptr;
    QTemporaryDir m_config;
};

void TestPageUpdatesAndEvents::init()
{
    QVERIFY(m_config.isValid());
    // Set before a page or LaunchAgentAutorun looks for the entry, so that it is looked for below
    // the temporary folder.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    // Recursive, because the entry may be a folder with a file in it, as blockEntry() leaves it.
    QDir(m_config.filePath(QStringLiteral("autostart"))).removeRecursively();
    m_look.installStandardLookWithSkin();
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    m_settings = m_look.install(new SettingsManager);
    m_settings->loadUserSettings(QStringLiteral("updates@example.com"));
    // The user is the same in every test, so values stored by an earlier one have to go; a missing
    // key is a case of its own in the load test.
    m_settings->remove(SettingsGroup::General, SettingsKey::StartMinimized);
    m_settings->remove(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates);
    SettingsManager::removeHideSplashScreen();
    m_updates = m_look.install(new UpdateManager(nullptr, m_settings));
}

void TestPageUpdatesAndEvents::cleanup()
{
    m_recorder.reset();
    m_look.clear();
}

std::unique_ptr<PageUpdatesAndEvents> TestPageUpdatesAndEvents::makePage()
{
    // The page is activated but not shown. The recorder is emptied last, so a test counts only the
    // events of its own toggles.
    auto page = std::make_unique<PageUpdatesAndEvents>();
    page->activate();
    m_recorder->clear();
    return page;
}

void TestPageUpdatesAndEvents::loadTakesTheStoresAndTheEntryReadAtConstruction_data()
{
    QTest::addColumn<bool>("entry");
    // An invalid QVariant means that the key is left out, not that false is stored.
    QTest::addColumn<QVariant>("minimized");
    QTest::addColumn<bool>("hideSplash");
    QTest::addColumn<QVariant>("autoUpdates");
    QTest::addColumn<bool>("autoUpdatesBox");
    // Without a stored value the box for automatic updates is checked, the one for minimized start
    // is not.
    QTest::newRow("nothing stored, no entry") << false << QVariant() << false << QVariant() << true;
    QTest::newRow("no entry, minimized stored") << false << QVariant(true) << true << QVariant(false) << false;
    QTest::newRow("entry, all stored") << true << QVariant(true) << true << QVariant(true) << true;
}

void TestPageUpdatesAndEvents::loadTakesTheStoresAndTheEntryReadAtConstruction()
{
    QFETCH(bool, entry);
    QFETCH(QVariant, minimized);
    QFETCH(bool, hideSplash);
    QFETCH(QVariant, autoUpdates);
    QFETCH(bool, autoUpdatesBox);
    if (entry)
        QVERIFY(LaunchAgentAutorun::writePlist(false));
    if (minimized.isValid())
        m_settings->setValue(SettingsGroup::General, SettingsKey::StartMinimized, minimized);
    if (autoUpdates.isValid())
        m_settings->setValue(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates, autoUpdates);
    SettingsManager::setHideSplashScreen(hideSplash);

    PageUpdatesAndEvents page;
    // The entry is read once: removing it afterwards changes nothing the page shows.
    QFile::remove(LaunchAgentAutorun::plistPath());
    // Set up before activate(), so a box that runs its slot while it is being filled would be
    // caught.
    QSignalSpy saving(&page, &IGeneralSettingsPage::footerSaving);
    page.activate();
    QVERIFY(saving.isEmpty());
    QCOMPARE(page.startWithOsBox()->isChecked(), entry);
    QCOMPARE(page.minimizeBox()->isEnabled(), entry);
    // Loaded even while disabled.
    QCOMPARE(page.minimizeBox()->isChecked(), minimized.toBool());
    QCOMPARE(page.hideSplashBox()->isChecked(), hideSplash);
    QCOMPARE(page.automaticUpdatesBox()->isChecked(), autoUpdatesBox);
    QVERIFY(m_recorder->events().isEmpty());
}

void TestPageUpdatesAndEvents::eachToggleActsAndStores_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("action");
    QTest::newRow("start on") << "start" << "Autorun is enabled";
    QTest::newRow("minimize on") << "minimize" << "Start minimized option is enabled";
    QTest::newRow("splash hidden") << "splash" << "Hide splash screen option is enabled";
    QTest::newRow("auto updates off") << "updates" << "Enable automatic updates option is disabled";
}

void TestPageUpdatesAndEvents::eachToggleActsAndStores()
{
    QFETCH(QString, box);
    QFETCH(QString, action);
    // "Minimize" is enabled only with an entry present, and a click on a disabled box does
    // nothing. The entry is written before makePage(), as the page reads it once.
    if (box == QLatin1String("minimize"))
        QVERIFY(LaunchAgentAutorun::writePlist(false));
    auto page = makePage();
    FooterJournal footer(page.get());
    if (box == QLatin1String("start")) {
        QVERIFY(!page->minimizeBox()->isEnabled());
        QTest::mouseClick(page->startWithOsBox(), Qt::LeftButton);
        QVERIFY(page->minimizeBox()->isEnabled());
        // The path stands in quotes, so a folder name with spaces stays one argument; in the
        // minimize case -minimized follows outside them as an argument of its own.
        QCOMPARE(execLine(), QLatin1String("Exec=\"") + QCoreApplication::applicationFilePath() + QLatin1Char('"'));
    } else if (box == QLatin1String("minimize")) {
        QTest::mouseClick(page->minimizeBox(), Qt::LeftButton);
        QCOMPARE(m_settings->value(SettingsGroup::General, SettingsKey::StartMinimized), QVariant(true));
        QCOMPARE(execLine(), QLatin1String("Exec=\"") + QCoreApplication::applicationFilePath()
                                 + QStringLiteral("\" -minimized"));
    } else if (box == QLatin1String("splash")) {
        QTest::mouseClick(page->hideSplashBox(), Qt::LeftButton);
        QVERIFY(SettingsManager::getHideSplashScreen());
    } else {
        // Turns the automatic check on first; otherwise a timer that never ran would pass the
        // check after the click.
        m_updates->setAutomaticUpdatesEnabled(true);
        QTest::mouseClick(page->automaticUpdatesBox(), Qt::LeftButton);
        QVERIFY(!m_updates->isCheckTimerActive());
        // Compared as a QVariant: toBool() would give false for a missing key too.
        QCOMPARE(m_settings->value(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates), QVariant(false));
    }
    QCOMPARE(footer.journal, (QStringList{"saving", "saved"}));
    QCOMPARE(m_recorder->events().size(), 1);
    const TrackedEvent event = m_recorder->events().first();
    QCOMPARE(event.category, QStringLiteral("PageUpdatesAndEvents"));
    QCOMPARE(event.action, action);
    QCOMPARE(event.level, 5);
}

void TestPageUpdatesAndEvents::uncheckingStartWhileMinimizedRunsTheNestedSlot()
{
    QVERIFY(LaunchAgentAutorun::writePlist(true));
    m_settings->setValue(SettingsGroup::General, SettingsKey::StartMinimized, true);
    auto page = makePage();
    QVERIFY(page->minimizeBox()->isChecked());
    FooterJournal footer(page.get());

    // Unchecking start unchecks "Minimize" from inside its slot, and that box runs its own slot to
    // the end before the first goes on. So the journal reads saving (start), saving and saved
    // (minimize), saved (start), and the minimize event is logged first.
    QTest::mouseClick(page->startWithOsBox(), Qt::LeftButton);
    QVERIFY(!page->minimizeBox()->isChecked());
    QVERIFY(!page->minimizeBox()->isEnabled());
    QVERIFY(!QFile::exists(LaunchAgentAutorun::plistPath()));
    QCOMPARE(m_settings->value(SettingsGroup::General, SettingsKey::StartMinimized), QVariant(false));
    QCOMPARE(footer.journal, (QStringList{"saving", "saving", "saved", "saved"}));
    QStringList actions;
    for (const TrackedEvent& event : m_recorder->events())
        actions << event.action;
    QCOMPARE(actions, (QStringList{"Start minimized option is disabled", "Autorun is disabled"}));
}

void TestPageUpdatesAndEvents::anEntryThatCannotBeWrittenOrRemovedPutsTheBoxBack()
{
    {
        // The page is built before the entry is blocked, so its constructor finds no entry and the
        // box starts unchecked.
        auto page = makePage();
        blockEntry();
        FooterJournal footer(page.get());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("autostart entry could not be written")));
        QTest::mouseClick(page->startWithOsBox(), Qt::LeftButton);
        QVERIFY(!page->startWithOsBox()->isChecked());
        QVERIFY(!page->minimizeBox()->isEnabled());
        QCOMPARE(footer.journal, (QStringList{"saving", "reset"}));
        QVERIFY(m_recorder->events().isEmpty());
    }
    // The folder has to go, or writePlist() below would meet the same obstacle.
    QVERIFY(QDir(LaunchAgentAutorun::plistPath()).removeRecursively());

    // Removal: the box and "Minimize" come back checked, the stored flag with them.
    QVERIFY(LaunchAgentAutorun::writePlist(true));
    m_settings->setValue(SettingsGroup::General, SettingsKey::StartMinimized, true);
    auto page = makePage();
    blockEntry();
    FooterJournal footer(page.get());
    // Each call covers one message, so the single click must fail to remove the entry twice.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("autostart entry could not be removed")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("autostart entry could not be removed")));
    QTest::mouseClick(page->startWithOsBox(), Qt::LeftButton);
    QVERIFY(page->startWithOsBox()->isChecked());
    QVERIFY(page->minimizeBox()->isChecked());
    QVERIFY(page->minimizeBox()->isEnabled());
    QCOMPARE(m_settings->value(SettingsGroup::General, SettingsKey::StartMinimized), QVariant(true));
    // The exact list is left open; fixed is that nothing reports "saved" and that "reset" comes
    // last.
    QVERIFY(!footer.journal.contains(QStringLiteral("saved")));
    QCOMPARE(footer.journal.last(), QStringLiteral("reset"));
    QVERIFY(m_recorder->events().isEmpty());
}

void TestPageUpdatesAndEvents::deactivatedPageStoresNothing()
{
    auto page = makePage();
    // Cuts the boxes off from their slots: they can still be checked, but nothing is sent, stored
    // or written.
    page->deactivate();
    QSignalSpy saving(page.get(), &IGeneralSettingsPage::footerSaving);
    page->hideSplashBox()->setChecked(true);
    page->startWithOsBox()->setChecked(true);
    QVERIFY(saving.isEmpty());
    QVERIFY(!SettingsManager::getHideSplashScreen());
    QVERIFY(!QFile::exists(LaunchAgentAutorun::plistPath()));
    // A second activation connects once: one toggle, one pair of signals.
    page->activate();
    page->activate();
    // The box was checked above while disconnected; activate() loads it again from the store,
    // where the splash screen is not hidden, so this call is a real change. Otherwise
    // setChecked(true) would send no signal and the count would be 0.
    page->hideSplashBox()->setChecked(true);
    QCOMPARE(saving.count(), 1);
}

void TestPageUpdatesAndEvents::restoreDefaults()
{
    // At the defaults: no box changes, no footer signal, the keys go.
    QVERIFY(LaunchAgentAutorun::writePlist(false));
    // Written although they equal the defaults, so that the removal of the keys can be seen.
    m_settings->setValue(SettingsGroup::General, SettingsKey::StartMinimized, false);
    m_settings->setValue(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates, true);
    SettingsManager::setHideSplashScreen(false);
    {
        auto page = makePage();
        FooterJournal footer(page.get());
        page->restoreDefaultSettings();
        QVERIFY(footer.journal.isEmpty());
        QVERIFY(m_recorder->events().isEmpty());
        QVERIFY(!m_settings->contains(SettingsGroup::General, SettingsKey::StartMinimized));
        QVERIFY(!m_settings->contains(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates));
    }

    // Away from them: start back on (entry written), the rest back off, each through its slot.
    QFile::remove(LaunchAgentAutorun::plistPath());
    // With the entry removed, automatic updates off and the splash screen hidden, three boxes
    // differ from their defaults; "Minimize" does not.
    m_settings->setValue(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates, false);
    SettingsManager::setHideSplashScreen(true);
    auto page = makePage();
    FooterJournal footer(page.get());
    page->restoreDefaultSettings();
    QVERIFY(page->startWithOsBox()->isChecked() && page->automaticUpdatesBox()->isChecked());
    QVERIFY(!page->hideSplashBox()->isChecked() && !page->minimizeBox()->isChecked());
    QVERIFY(QFile::exists(LaunchAgentAutorun::plistPath()));
    QVERIFY(!SettingsManager::getHideSplashScreen());
    QVERIFY(m_updates->isCheckTimerActive());
    // The slot stores the toggled value, so the key can be missing only if it is removed after the
    // box has changed.
    QVERIFY(!m_settings->contains(SettingsGroup::UpdatesAndEvents, SettingsKey::AutomaticUpdates));
    // Three pairs, one for each box that changed; "Minimize" was off already and sends none.
    QCOMPARE(footer.journal, (QStringList{"saving", "saved", "saving", "saved", "saving", "saved"}));
}

void TestPageUpdatesAndEvents::screenshot()
{
    auto page = makePage();
    // The one test here that shows the page; the others work on boxes that are not on screen.
    page->resize(420, 300);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    bool saved = false;
    saveScreenshotOnX(page.get(), QStringLiteral("settings_updates"), &saved);
    QVERIFY(saved);
}

ORV_GUI_TEST_MAIN(TestPageUpdatesAndEvents)
#include "tst_pageupdatesandevents.moc"
