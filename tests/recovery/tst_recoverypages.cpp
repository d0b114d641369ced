/*
 * Drives the recovery location page and the not-enough-space page through their real widgets and
 * checks what reaches the rest of the program. A click on a page's button emits a next or previous
 * signal and leaves a tracking event; beginning a recovery also stores the chosen location in the
 * wizard. The pages are built without arguments, so init has to install the look, the managers and
 * the wizard before a test creates one. The recorder then shows which events a page sent, and the
 * wizard which location it was given.
 */
#include <QtTest>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "gui/dialogs/space/orvnotenoughspacerestore.h"
#include "gui/orvwidgets/lineedits/orvbrowsefolder.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/wizards/pagenotenoughspacerestore.h"
#include "gui/wizards/pageselectrecoverylocation.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "settings/settingsmanager.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {
// Serves both as the page's expected tracking name and as the category of its events.
const QString kPage = QStringLiteral("PageSelectRecoveryLocation");
// Events are matched by their exact text, so these two have to equal what the page sends.
const QString kDefineOn = QStringLiteral("Define location radio toggled on");
const QString kOriginalOn = QStringLiteral("Original location radio toggled on");
} // namespace

class TestRecoveryPages : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLookWithSkin();
        m_recorder = new TrackingRecorder(m_look.install(new TrackingManager), this);
        m_settings = m_look.install(new SettingsManager);
        m_settings->loadUserSettings(QStringLiteral("recovery-pages@example.test"));
        m_wizard = m_look.install(new WizardDisasterRecovery);
        // A marker no page writes: an empty location that was handed over can be told from none
        // handed over at all.
        m_wizard->setRecoveryLocation(QStringLiteral("unset"));
    }
    void cleanup()
    {
        // The recorder was built on the tracking manager held by m_look, so it goes before m_look
        // is cleared.
        delete m_recorder;
        m_look.clear();
    }

    void startsOnOriginalWithTheDefaultFolder();
    void beginHandsTheLocation_data();
    void beginHandsTheLocation();
    void originalDisabledLeavesTheFolder();
    void originalEnabledAgainChangesNothingWhenOn();
    void cancelGoesBack();
    void textsFollowTheLanguage();
    void spacePageButtons();

private:
    GuiTestLook m_look;
    // This and the next two pointers are set anew by init and are valid only until cleanup has
    // run.
    TrackingRecorder* m_recorder = nullptr;
    SettingsManager* m_settings = nullptr;
    WizardDisasterRecovery* m_wizard = nullptr;
};

void TestRecoveryPages::startsOnOriginalWithTheDefaultFolder()
{
    // Stored before the page is built, because the folder is checked right after construction.
    m_settings->setValue(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath, QStringLiteral("/data/restored"));
    PageSelectRecoveryLocation page;
    QCOMPARE(page.pageId(), 145);
    QCOMPARE(page.trackingName(), kPage);
    QVERIFY(!page.isNavigable());
    QVERIFY(page.originalLocationRadio()->isChecked());
    QVERIFY(!page.defineLocationInfo()->isEnabled());
    QVERIFY(!page.browseFolder()->isEnabled());
    QCOMPARE(page.browseFolder()->path(), QDir::toNativeSeparators(QStringLiteral("/data/restored")));
    QCOMPARE(page.originalLocationRadio()->text(), QStringLiteral("Restore Files to Their Original Location"));
    QCOMPARE(page.defineLocationRadio()->text(), QStringLiteral("Select a Restore Location"));
    QCOMPARE(page.beginRecoveryButton()->text(), QStringLiteral("Begin Disaster Recovery"));
    QCOMPARE(page.restoreSelectivelyButton()->text(), QStringLiteral("Cancel"));
    // Setting up the initial choice must not count as a user action.
    QVERIFY(m_recorder->events().isEmpty());
}

void TestRecoveryPages::beginHandsTheLocation_data()
{
    QTest::addColumn<bool>("define");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("location");
    const QString sep = QDir::separator();
    // The field is filled here, yet the location stays empty: with the original locations chosen,
    // the folder is ignored.
    QTest::newRow("original locations") << false << QStringLiteral("/R") << QString();
    // An empty field gets no separator, which on its own would name the root directory.
    QTest::newRow("defined, empty field") << true << QString() << QString();
    QTest::newRow("defined, separator added") << true << QStringLiteral("/R") << QStringLiteral("/R") + sep;
    // A path already ending in a separator is not given a second one: "/R/" stays "/R/".
    QTest::newRow("defined, separator kept") << true << QStringLiteral("/R") + sep << QStringLiteral("/R") + sep;
}

void TestRecoveryPages::beginHandsTheLocation()
{
    QFETCH(bool, define);
    QFETCH(QString, field);
    QFETCH(QString, location);
    PageSelectRecoveryLocation page;
    // Set while the original locations are still chosen and the field is disabled; the path has to
    // survive the switch made below.
    page.browseFolder()->setPath(field);
    if (define)
        QTest::mouseClick(page.defineLocationRadio(), Qt::LeftButton);
    QCOMPARE(page.defineLocationRadio()->isChecked(), define);
    QCOMPARE(page.browseFolder()->isEnabled(), define);
    // Both spies are attached before the button is clicked, as a spy sees only signals emitted
    // after its creation.
    QSignalSpy next(&page, &IPage::navigateToNextPage);
    QSignalSpy prev(&page, &IPage::navigateToPrevPage);
    QTest::mouseClick(page.beginRecoveryButton(), Qt::LeftButton);
    QCOMPARE(next.count(), 1);
    QCOMPARE(prev.count(), 0);
    // For the original locations this expects an empty string in place of "unset", so the page has
    // to write even when there is no folder.
    QCOMPARE(m_wizard->recoveryLocation(), location);
    QCOMPARE(m_recorder->find(kPage, QStringLiteral("Begin recovery button clicked")).size(), 1);
    // Only a radio turned on is tracked.
    QCOMPARE(m_recorder->count(kDefineOn), define ? 1 : 0);
    QCOMPARE(m_recorder->count(kOriginalOn), 0);
    // One event for the button, plus one for the radio if it was clicked; the other radio going
    // off adds none.
    QCOMPARE(m_recorder->events().size(), define ? 2 : 1);
}

void TestRecoveryPages::originalDisabledLeavesTheFolder()
{
    PageSelectRecoveryLocation page;
    // Disabling the chosen radio moves the choice to the other one, so the page is never left
    // pointing at an option that can't be used.
    page.setOriginalLocationEnabled(false);
    QVERIFY(!page.originalLocationRadio()->isEnabled());
    QVERIFY(!page.originalLocationRadio()->isChecked());
    QVERIFY(page.defineLocationRadio()->isChecked());
    QVERIFY(page.browseFolder()->isEnabled());
    QVERIFY(page.defineLocationInfo()->isEnabled());
    QVERIFY(!page.originalLocationInfo()->isEnabled());
    const QList<TrackedEvent> events = m_recorder->events();
    // The switch made by code is tracked like a click, and it gives a single event although two
    // radios change.
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).category, kPage);
    QCOMPARE(events.at(0).action, kDefineOn);
    QCOMPARE(events.at(0).level, 5);
    QCOMPARE(events.at(0).label, QString());
    // Usable again: the original locations are chosen once more.
    page.setOriginalLocationEnabled(true);
    QVERIFY(page.originalLocationRadio()->isEnabled());
    QVERIFY(page.originalLocationRadio()->isChecked());
    QVERIFY(!page.browseFolder()->isEnabled());
    QCOMPARE(m_recorder->count(kOriginalOn), 1);
    // One event for each switch: first to the defined location, then back to the original.
    QCOMPARE(m_recorder->events().size(), 2);
}

void TestRecoveryPages::originalEnabledAgainChangesNothingWhenOn()
{
    PageSelectRecoveryLocation page;
    // The original locations are already chosen, so no radio toggles and no event may be sent.
    page.setOriginalLocationEnabled(true);
    QVERIFY(page.originalLocationRadio()->isChecked());
    QVERIFY(!page.browseFolder()->isEnabled());
    QVERIFY(m_recorder->events().isEmpty());
}

void TestRecoveryPages::cancelGoesBack()
{
    PageSelectRecoveryLocation page;
    QSignalSpy next(&page, &IPage::navigateToNextPage);
    QSignalSpy prev(&page, &IPage::navigateToPrevPage);
    // This button reads "Cancel", while its accessor and its tracking text speak of restoring
    // selectively.
    QTest::mouseClick(page.restoreSelectivelyButton(), Qt::LeftButton);
    QCOMPARE(prev.count(), 1);
    QCOMPARE(next.count(), 0);
    QCOMPARE(m_recorder->find(kPage, QStringLiteral("Restore selectively button clicked")).size(), 1);
    // Going back must leave the wizard's location untouched, not clear it.
    QCOMPARE(m_wizard->recoveryLocation(), QStringLiteral("unset"));
}

void TestRecoveryPages::textsFollowTheLanguage()
{
    // Both pages exist before the translator is installed, so their texts have to change in place.
    PageSelectRecoveryLocation page;
    PageNotEnoughSpaceRestore space;
    TestTranslator translator;
    // Translations are looked up by context: the button's text sits under the name ending in
    // "Class", the title's under the plain one.
    translator.add("PageSelectRecoveryLocationClass", "Begin Disaster Recovery", QStringLiteral("Lancer la reprise"));
    translator.add("PageSelectRecoveryLocation", "Select Recovery Location", QStringLiteral("Emplacement"));
    translator.add("OrvNotEnoughSpaceRestoreClass", "Try Again", QStringLiteral("Réessayer"));
    translator.install();
    QCOMPARE(page.beginRecoveryButton()->text(), QStringLiteral("Lancer la reprise"));
    QCOMPARE(page.findChild<WizardTitle*>()->title(), QStringLiteral("Emplacement"));
    QCOMPARE(space.panel()->retryButton()->text(), QStringLiteral("Réessayer"));
    // With the translator taken out again, the source text has to return.
    translator.install(false);
    QCOMPARE(page.beginRecoveryButton()->text(), QStringLiteral("Begin Disaster Recovery"));
}

void TestRecoveryPages::spacePageButtons()
{
    PageNotEnoughSpaceRestore page;
    QCOMPARE(page.pageId(), 146);
    QCOMPARE(page.trackingName(), QStringLiteral("PageNotEnoughSpaceRestore"));
    QVERIFY(!page.isNavigable());
    page.setSpaceInfo(1000, 5000);
    QSignalSpy next(&page, &IPage::navigateToNextPage);
    QSignalSpy prev(&page, &IPage::navigateToPrevPage);
    QTest::mouseClick(page.panel()->retryButton(), Qt::LeftButton);
    QCOMPARE(next.count(), 1);
    QCOMPARE(prev.count(), 0);
    // The spies keep counting across both clicks, so next has to stay at 1 while prev rises from 0
    // to 1.
    QTest::mouseClick(page.panel()->editRestoreButton(), Qt::LeftButton);
    QCOMPARE(prev.count(), 1);
    QCOMPARE(next.count(), 1);
    QCOMPARE(m_recorder->find(QStringLiteral("PageNotEnoughSpaceRestore"), QStringLiteral("Retry button clicked")).size(), 1);
    QCOMPARE(m_recorder->find(QStringLiteral("PageNotEnoughSpaceRestore"), QStringLiteral("Edit restore button clicked")).size(), 1);
}

ORV_GUI_TEST_MAIN(TestRecoveryPages)
#include "tst_recoverypages.moc"
