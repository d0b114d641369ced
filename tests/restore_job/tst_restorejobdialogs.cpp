// The desk core's jobs UI as the restore job uses it, offscreen: the conflicting-files dialog
// that fits the restore, the not-enough-space dialog and the restore-started notice.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "dialogdriver.h"
#include "gui/deskjobsui.h"
#include "gui/dialogs/conflictingfiles/dlgconflictingfiles.h"
#include "gui/dialogs/conflictingfiles/dlgconflictingfilescontent.h"
#include "gui/dialogs/flatconflictingfiles/dlgflatconflictingfiles.h"
#include "gui/dialogs/space/dlgnotenoughspacerestore.h"
#include "gui/dialogs/space/dlgnotenoughspacerestorecontent.h"
#include "gui/dialogs/space/orvnotenoughspacerestore.h"
#include "gui/dialogs/started/dlginitiaterestore.h"
#include "gui/dialogs/started/dlginitiaterestorecontent.h"
#include "gui/dialogs/started/orvfinishwidget.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/tray/orvtray.h"
#include "gui/tray/orvtraywindowbase.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "restoredialogsfixture.h"
#include "settings/settingsmanager.h"

using namespace gui_test;

namespace {

// Runs the step inside the next modal dialog of that type once it is up.
template <typename Dialog>
void whenOpen(const std::function<void(Dialog*)>& step)
{
    // The dialog is created inside a blocking call, so the test has no pointer to it beforehand.
    // The zero timer fires once that dialog's own event loop runs, and only then can it be looked
    // up. The step is copied because whenOpen has returned by then; locals the step refers to must
    // live until the blocking call ends.
    QTimer::singleShot(0, [step] {
        if (Dialog* dialog = openDialog<Dialog>())
            whenModal(dialog, [dialog, step] { step(dialog); });
    });
}

} // namespace

// Calls DeskJobsUi as a restore job would and plays the user from inside the dialog. The value
// returned by the blocking call is the user's choice.
class TestRestoreJobDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLookWithSkin();
        m_look.install(new SettingsManager)->loadUserSettings(QStringLiteral("restore-dialogs@example.test"));
    }
    void cleanup() { m_look.clear(); }

    void conflictsWithTheStructureKept();
    void flatConflicts();
    void notEnoughSpace_data();
    void notEnoughSpace();
    void startedNoticePopsUpTheTrayWhenAccepted();

private:
    GuiTestLook m_look;
};

void TestRestoreJobDialogs::conflictsWithTheStructureKept()
{
    DeskJobsUi ui(OrvDeskCore::instance());
    RestoreFileDataList files = restore_dialogs_test::sampleConflicts(3);
    // A copy to compare with, since the call takes files by reference and could edit it.
    const RestoreFileDataList given = files;
    bool modal = false;
    whenOpen<DlgConflictingFiles>([&](DlgConflictingFiles* dialog) {
        // Noted while the dialog is up, as it is gone when the call returns. It also proves that
        // the step ran.
        modal = dialog->isModal();
        QTest::mouseClick(dialog->conflictsContent()->optionButton(ReplaceRestore), Qt::LeftButton);
    });
    // Passing true asks for the dialog that keeps the folder structure; flatConflicts passes false
    // and expects the flat one. Choosing one option for all files must leave the per-file list
    // untouched.
    QCOMPARE(ui.execConflictingFiles(true, files), int(ReplaceRestore));
    QVERIFY(modal);
    QCOMPARE(files, given);
    QVERIFY(!openDialog<DlgConflictingFiles>());
}

void TestRestoreJobDialogs::flatConflicts()
{
    DeskJobsUi ui(OrvDeskCore::instance());
    RestoreFileDataList files = restore_dialogs_test::sampleConflicts(2);
    bool shown = false;
    whenOpen<DlgFlatConflictingFiles>([&](DlgFlatConflictingFiles* dialog) {
        shown = dialog->isModal();
        // Makes the choice through the dialog's own slot instead of a click on a button.
        dialog->onOptionSelected(PreserveFileStructureRestore);
    });
    QCOMPARE(ui.execConflictingFiles(false, files), int(PreserveFileStructureRestore));
    QVERIFY(shown);
}

void TestRestoreJobDialogs::notEnoughSpace_data()
{
    QTest::addColumn<bool>("retry");
    QTest::newRow("try again") << true;
    QTest::newRow("cancel") << false;
}

void TestRestoreJobDialogs::notEnoughSpace()
{
    QFETCH(bool, retry);
    DeskJobsUi ui(OrvDeskCore::instance());
    whenOpen<DlgNotEnoughSpaceRestore>([&](DlgNotEnoughSpaceRestore* dialog) {
        OrvNotEnoughSpaceRestore* panel = dialog->spaceContent()->panel();
        // Only the retry button makes the call return true; the edit-restore button plays the
        // "cancel" row.
        QTest::mouseClick(retry ? panel->retryButton() : panel->editRestoreButton(), Qt::LeftButton);
    });
    QCOMPARE(ui.execNotEnoughSpaceRestore(1000, 5000), retry);
    QVERIFY(!openDialog<DlgNotEnoughSpaceRestore>());
}

void TestRestoreJobDialogs::startedNoticePopsUpTheTrayWhenAccepted()
{
    // Installed before the notice is shown, so there is a tray window to pop up when the notice is
    // accepted.
    OrvTray* tray = m_look.install(new OrvTray);
    DeskJobsUi ui(OrvDeskCore::instance());
    ui.showRestoreStarted(3, 2048);
    // showRestoreStarted returns at once with the dialog left open, so it can be looked up
    // directly, without whenOpen.
    QPointer<DlgInitiateRestore> dialog = openDialog<DlgInitiateRestore>();
    QVERIFY(dialog);
    QVERIFY(dialog->isModal());
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    // Still hidden while the notice is open, which ties the later appearance of the window to the
    // click.
    QVERIFY(!tray->trayWindow()->isVisible());
    QTest::mouseClick(dialog->initiateContent()->finishWidget()->finishButton(), Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    QVERIFY(tray->trayWindow()->isVisible());
}

ORV_GUI_TEST_MAIN(TestRestoreJobDialogs)
#include "tst_restorejobdialogs.moc"
