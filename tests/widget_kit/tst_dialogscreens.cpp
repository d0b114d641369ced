/*
 * Opens two dialogs under the default colour scheme and saves a picture of each. A test passes
 * once its dialog is exposed and the screenshot call returns a string that is not empty.
 */
#include "gui/dialogs/backup/dlgnothingtobackup.h"
#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

// The two dialogs under the default skin, saved for review (never compared).
class TestDialogScreens : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLook();
        // The skin manager is built with the scale the core reports at this moment, so the
        // standard look is installed before it.
        m_look.install(new SkinManager(OrvDeskCore::instance()->getUiScale()))->applyColorScheme(QStringLiteral("default"));
    }
    void cleanup() { m_look.clear(); }

    void generalError();
    void nothingToBackup();

private:
    GuiTestLook m_look;
};

void TestDialogScreens::generalError()
{
    DlgGeneralError dialog;
    dialog.setTitle(OrvTrString("Service Problem", "OrvDeskCore"));
    dialog.setDescription(OrvTrString(
        "There is problem with the Orvane Service process. Please make sure it is running and press Retry.", "OrvDeskCore"));
    // Both buttons get a text, because a button without one stays hidden and would be absent from
    // the picture.
    dialog.setAcceptButtonText(OrvTrString("Retry", "OrvDeskCore"));
    dialog.setRejectButtonText(OrvTrString("Quit", "OrvDeskCore"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("dlg_general_error")).isEmpty());
}

void TestDialogScreens::nothingToBackup()
{
    DlgNothingToBackup dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!saveScreenshot(&dialog, QStringLiteral("dlg_nothing_to_backup")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestDialogScreens)
#include "tst_dialogscreens.moc"
