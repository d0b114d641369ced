/*
 * Fills each restore dialog with made-up data and writes pictures of it, some dialogs in two
 * states. Every test sets up its dialog and passes it to shoot, which shows the window, waits for
 * it to be exposed and saves the image. A test fails only when the window does not appear or no
 * image could be saved, not because of how it looks.
 */
#include "gui/dialogs/conflictingfiles/dlgconflictingfiles.h"
#include "gui/dialogs/conflictingfiles/dlgconflictingfilescontent.h"
#include "gui/dialogs/flatconflictingfiles/dlgflatconflictingfiles.h"
#include "gui/dialogs/flatconflictingfiles/dlgflatconflictingfilescontent.h"
#include "gui/dialogs/restorelocation/dlgrestorelocation.h"
#include "gui/dialogs/restorelocation/dlgrestorelocationcontent.h"
#include "gui/dialogs/space/dlgnotenoughspacerestore.h"
#include "gui/dialogs/started/dlginitiaterestore.h"
#include "gui/orvwidgets/lineedits/orvlineedit.h"
#include "guitestapp.h"
#include "ipc/ipcrecordkeys.h"
#include "restoredialogsfixture.h"
#include "screenshots.h"

using namespace gui_test;
using namespace restore_dialogs_test;

namespace {

// Being a quint64, it pulls products such as 40 * GiB into 64 bits.
const quint64 GiB = quint64(1) << 30;

// An empty result from saveScreenshot counts as failure. It may be called again for a dialog
// already on screen, as show then changes nothing.
bool shoot(QDialog* dialog, const QString& name)
{
    dialog->show();
    return QTest::qWaitForWindowExposed(dialog) &&
           !saveScreenshot(dialog, QStringLiteral("restore_dialog_") + name).isEmpty();
}

RestoreFileDataList mixedActions(int count)
{
    RestoreFileDataList files = sampleConflicts(count);
    for (int row = 0; row < files.size(); ++row)
        files[row].insert(RestoreFileDataField::Action, row % 3);
    return files;
}

} // namespace

// The five restore dialogs with sample data under the default skin, saved for review (never
// compared).
class TestRestoreScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { installLook(m_look); }
    void cleanup() { m_look.clear(); }

    void conflictingFiles();
    void flatConflictingFiles();
    void restoreLocation();
    void notEnoughSpace();
    void restoreStarted();

private:
    GuiTestLook m_look;
};

void TestRestoreScreens::conflictingFiles()
{
    DlgConflictingFiles dialog;
    dialog.setCloseButtonVisible(false);
    dialog.setConflictingFiles(mixedActions(5));
    QVERIFY(shoot(&dialog, QStringLiteral("conflicting_files")));
    dialog.conflictsContent()->setCustomRestoreMode(true);
    QVERIFY(shoot(&dialog, QStringLiteral("conflicting_files_per_file")));
}

void TestRestoreScreens::flatConflictingFiles()
{
    DlgFlatConflictingFiles dialog;
    dialog.setCloseButtonVisible(false);
    RestoreFileDataList files = sampleConflicts(4);
    files[1].insert(RestoreFileDataField::Action, 2);
    dialog.setConflictingFiles(files);
    QVERIFY(shoot(&dialog, QStringLiteral("flat_conflicting_files")));
    dialog.conflictsContent()->setCustomRestoreMode(true);
    QVERIFY(shoot(&dialog, QStringLiteral("flat_conflicting_files_per_file")));
}

void TestRestoreScreens::restoreLocation()
{
    DlgRestoreLocation dialog;
    DlgRestoreLocationContent* content = dialog.locationContent();
    dialog.show();
    // The text is set after show because each showing starts with an empty field. The show inside
    // shoot finds the dialog already visible and leaves the text alone.
    content->locationEdit()->setText(QStringLiteral("/no/such/folder"));
    content->showErrorWarnings();
    QVERIFY(shoot(&dialog, QStringLiteral("location")));
}

void TestRestoreScreens::notEnoughSpace()
{
    DlgNotEnoughSpaceRestore dialog;
    dialog.setSpaceInfo(12 * GiB, 40 * GiB);
    QVERIFY(shoot(&dialog, QStringLiteral("not_enough_space")));
}

void TestRestoreScreens::restoreStarted()
{
    auto* dialog = new DlgInitiateRestore;
    // Multiplied before divided, which gives 1.5 GiB; 3 / 2 on its own would be cut to 1.
    dialog->setFilesInfo(1234, 3 * GiB / 2);
    QVERIFY(shoot(dialog, QStringLiteral("started")));
    dialog->close();
}

ORV_GUI_TEST_MAIN(TestRestoreScreens)
#include "tst_restorescreens.moc"
