/*
 * Builds each of the two dialogs with fixed figures, shows it and saves its picture under the
 * dialog's class name; a test fails when the window is not exposed or the save returns an empty
 * result.
 */
#include <QtTest>

#include "gui/dialogs/space/dlgnotenoughspacebackup.h"
#include "gui/dialogs/started/dlginitiatebackup.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "settings/settingsmanager.h"

using namespace gui_test;

// The two dialogs of a backup's start under the default skin, saved for review (never compared).
class TestBackupJobScreens : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLookWithSkin();
        m_look.install(new SettingsManager)->loadUserSettings(QStringLiteral("screens@example.test"));
    }
    void cleanup() { m_look.clear(); }

    void notEnoughSpace()
    {
        DlgNotEnoughSpaceBackup dialog;
        // The cast makes the shift 64 bits wide: 3 << 30 is 3221225472 bytes (3 GiB), more than an
        // int holds.
        dialog.setSpaceInfo(quint64(3) << 30, quint64(7) << 30);
        QVERIFY(shoot(&dialog, QStringLiteral("backup_dialog_DlgNotEnoughSpaceBackup")));
    }
    void initiate()
    {
        DlgInitiateBackup dialog;
        dialog.setFilesInfo(1234, quint64(5) << 29);
        QVERIFY(shoot(&dialog, QStringLiteral("backup_dialog_DlgInitiateBackup")));
    }

private:
    static bool shoot(QDialog* dialog, const QString& name)
    {
        dialog->show();
        // The wait comes first, so a dialog that is not exposed is not pictured.
        return QTest::qWaitForWindowExposed(dialog) && !saveScreenshot(dialog, name).isEmpty();
    }

    GuiTestLook m_look;
};

ORV_GUI_TEST_MAIN(TestBackupJobScreens)
#include "tst_backupjobscreens.moc"
