/*
 * Puts the schedule form, its dialog and the drive settings page on screen one after another and
 * saves a picture of each. A test passes once the window is exposed and saving returns a non-empty
 * result, so what the picture shows is not checked here. The look is installed once before the
 * first test and cleared after the last, so all pictures share it.
 */
#include <QtTest>

#include "gui/settings/dlgbackupschedule.h"
#include "gui/settings/orvbackupschedulewidget.h"
#include "gui/settings/viewdrivesettings.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

// The schedule form in both arrangements, its dialog and the drive settings page, for review.
class TestScheduleEditorScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_look.installStandardLookWithSkin(); }
    void cleanupTestCase() { m_look.clear(); }
    void editor_data();
    void editor();
    void dialog();
    void drivePage();

private:
    gui_test::GuiTestLook m_look;
};

void TestScheduleEditorScreens::editor_data()
{
    QTest::addColumn<bool>("automaticRow");
    QTest::addColumn<QString>("name");
    QTest::newRow("dialog arrangement") << true << "schedule_editor";
    QTest::newRow("wizard arrangement") << false << "schedule_editor_wizard";
}

void TestScheduleEditorScreens::editor()
{
    QFETCH(bool, automaticRow);
    QFETCH(QString, name);
    OrvBackupScheduleWidget editor;
    // Chosen before show(), so the window is already in the arrangement wanted when it is first
    // exposed and pictured.
    editor.setAutomaticBackupVisible(automaticRow);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(!gui_test::saveScreenshot(&editor, name).isEmpty());
}

void TestScheduleEditorScreens::dialog()
{
    DlgBackupSchedule dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!gui_test::saveScreenshot(&dialog, QStringLiteral("schedule_dialog")).isEmpty());
}

void TestScheduleEditorScreens::drivePage()
{
    ViewDriveSettings view;
    view.initialize();
    view.resize(650, 465);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(!gui_test::saveScreenshot(&view, QStringLiteral("drive_settings")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestScheduleEditorScreens)
#include "tst_scheduleeditorscreens.moc"
