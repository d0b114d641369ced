/*
 * Tests the kit on itself: the private home, putting objects into the core and taking them out,
 * event recording and screenshots. The tests share one core singleton, so each keeps its
 * GuiTestLook local and leaves the slots as it found them.
 */
#include <QFileInfo>
#include <QLabel>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

// Qt Test runs these slots in the order of their declaration.
class TestGuiTestKit : public QObject
{
    Q_OBJECT
private slots:
    void homeIsPrivate();
    void installedScaleReachesWidgetsAndGoesAgain();
    void nestedInstallRestoresTheEarlierObject();
    void recorderSeesEventsOfTheCoreTracker();
    void screenshotLandsInBuildTree();
};

void TestGuiTestKit::homeIsPrivate()
{
    QVERIFY(QDir::homePath().startsWith(QDir::tempPath()));
    QCOMPARE(QGuiApplication::platformName(), qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")));
}

void TestGuiTestKit::installedScaleReachesWidgetsAndGoesAgain()
{
    // The core was never initialised here, so the slot starts out null.
    QVERIFY(!OrvDeskCore::instance()->getUiScale());
    {
        GuiTestLook look;
        UiScale* scale = look.installScale(2.0f);
        QCOMPARE(OrvDeskCore::instance()->getUiScale(), scale);
        // 10 * 2.0 gives 20; the application font below is the 11 of installScale(), doubled.
        QCOMPARE(GuiUtils::createFont(10, false, false).pixelSize(), 20);
        QCOMPARE(QApplication::font().pixelSize(), 22);
    }
    QVERIFY(!OrvDeskCore::instance()->getUiScale());
    // Without a scale in the core the size stays as asked.
    QCOMPARE(GuiUtils::createFont(10, false, false).pixelSize(), 10);
}

void TestGuiTestKit::nestedInstallRestoresTheEarlierObject()
{
    GuiTestLook outer;
    UiScale* first = outer.install(new UiScale(1.5f));
    {
        GuiTestLook inner;
        // Its undo step remembers the outer scale as the previous object.
        inner.install(new UiScale(3.0f));
        QCOMPARE(OrvDeskCore::instance()->getUiScale()->factor(), 3.0f);
    }
    // The same pointer as before: the inner look deleted only its own scale.
    QCOMPARE(OrvDeskCore::instance()->getUiScale(), first);
    // Puts back the null from before the first install and deletes that scale.
    outer.clear();
    QVERIFY(!OrvDeskCore::instance()->getUiScale());
}

void TestGuiTestKit::recorderSeesEventsOfTheCoreTracker()
{
    GuiTestLook look;
    // Declared after the look, so the recorder goes before the look deletes the manager.
    TrackingRecorder recorder(look.install(new TrackingManager));
    QCOMPARE(OrvDeskCore::instance()->getTrackingManager(), recorder.manager());
    OrvDeskCore::instance()->getTrackingManager()->logEvent(5, QStringLiteral("General"),
                                                           QStringLiteral("Button_Clicked"), QStringLiteral("ok"));
    // Returns at once if the event is already there, so it does not matter whether it was recorded
    // during logEvent() or later.
    QVERIFY(recorder.waitFor(QStringLiteral("Button_Clicked")));
    const QList<TrackedEvent> events = recorder.find(QStringLiteral("General"), QStringLiteral("Button_Clicked"));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().level, 5);
    QCOMPARE(events.first().label, QStringLiteral("ok"));
}

void TestGuiTestKit::screenshotLandsInBuildTree()
{
    QLabel label(QStringLiteral("GUI test kit"));
    label.resize(200, 40);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    // The slash and the spaces become underscores, giving ".._gui_test_kit"; the leading dot then
    // earns one more underscore in front.
    const QString path = saveScreenshot(&label, QStringLiteral("../gui test kit"));
    QVERIFY(!path.isEmpty());
    // The "../" in the name did not lead out of the folder.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(screenshotFolder()).absoluteFilePath());
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("_.._gui_test_kit.png"));
    QVERIFY(QFileInfo(path).size() > 0);
}

// Defines main(), which makes the private home before the application.
ORV_GUI_TEST_MAIN(TestGuiTestKit)
#include "tst_guitestkit.moc"
