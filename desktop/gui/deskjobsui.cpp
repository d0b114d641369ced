/*
 * Opens the jobs' windows over the main window. The notices are heap dialogs that delete
 * themselves once closed, and apart from the empty-selection one they are shown without waiting.
 * The two questions of a restore block in exec(), after which the answer is read and the dialog
 * deleted by hand. Main window and tray are fetched from m_core at each call.
 */
#include "gui/deskjobsui.h"

#include <QPointer>

#include "gui/dialogs/backup/dlgnothingtobackup.h"
#include "gui/dialogs/conflictingfiles/dlgconflictingfiles.h"
#include "gui/dialogs/flatconflictingfiles/dlgflatconflictingfiles.h"
#include "gui/dialogs/space/dlgnotenoughspacerestore.h"
#include "gui/dialogs/started/dlginitiaterestore.h"
#include "gui/dialogs/space/dlgnotenoughspacebackup.h"
#include "gui/dialogs/started/dlginitiatebackup.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/tray/orvtray.h"

namespace {

// Modal over the main window, gone once closed.
template <typename Dialog>
Dialog* makeDialog(OrvDeskCore* core)
{
    auto* dialog = new Dialog(core->getMainWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    return dialog;
}

// The started notices: accepting one pops up the tray window.
template <typename Dialog>
void showStarted(OrvDeskCore* core, uint filesCount, quint64 totalSize)
{
    auto* dialog = makeDialog<Dialog>(core);
    // Connected before the dialog is shown; with no tray, accepting just closes the notice.
    if (OrvTray* tray = core->getTray())
        QObject::connect(dialog, &QDialog::accepted, tray, &OrvTray::autoSpawnTray);
    dialog->setFilesInfo(filesCount, totalSize);
    dialog->show();
}

} // namespace

DeskJobsUi::DeskJobsUi(OrvDeskCore* core) : m_core(core) {}

void DeskJobsUi::execNothingToBackup()
{
    // exec() deletes the dialog before it returns because of WA_DeleteOnClose, so nothing may be
    // read from it afterwards.
    makeDialog<DlgNothingToBackup>(m_core)->exec();
}

void DeskJobsUi::showNotEnoughSpaceBackup(quint64 availableSpace, quint64 requiredSpace)
{
    auto* dialog = makeDialog<DlgNotEnoughSpaceBackup>(m_core);
    dialog->setSpaceInfo(availableSpace, requiredSpace);
    dialog->show();
}

void DeskJobsUi::showBackupStarted(uint filesCount, quint64 totalSize)
{
    showStarted<DlgInitiateBackup>(m_core, filesCount, totalSize);
}

// The dialogs below run their own event loop: the main window (their parent) may go meanwhile
// and take them along, so they are only reached through a guard.
int DeskJobsUi::execConflictingFiles(bool preserveFileStructure, RestoreFileDataList& files)
{
    QPointer<ConflictingFilesDlgBase> dialog;
    if (preserveFileStructure)
        dialog = new DlgConflictingFiles(m_core->getMainWindow());
    else
        dialog = new DlgFlatConflictingFiles(m_core->getMainWindow());
    dialog->setCloseButtonVisible(false);
    dialog->setModal(true);
    dialog->setConflictingFiles(files);
    dialog->exec();
    // The guard turns null if the dialog was destroyed during exec(); the caller then gets -1 and
    // its list stays unchanged.
    if (!dialog)
        return -1;
    const int option = dialog->selectedOption();
    // Both answers are copied out before the delete; WA_DeleteOnClose is not set here, as it would
    // destroy them on closing.
    files = dialog->conflictingFiles();
    delete dialog;
    return option;
}

bool DeskJobsUi::execNotEnoughSpaceRestore(quint64 availableSpace, quint64 requiredSpace)
{
    QPointer<DlgNotEnoughSpaceRestore> dialog = new DlgNotEnoughSpaceRestore(m_core->getMainWindow());
    dialog->setModal(true);
    dialog->setSpaceInfo(availableSpace, requiredSpace);
    const int result = dialog->exec();
    // Only the result of exec() is used after the loop, so no null check is needed: deleting
    // through a cleared guard does nothing.
    delete dialog;
    return result == QDialog::Accepted;
}

void DeskJobsUi::showRestoreStarted(uint filesCount, quint64 totalSize)
{
    showStarted<DlgInitiateRestore>(m_core, filesCount, totalSize);
}

void DeskJobsUi::autoSpawnTray()
{
    if (OrvTray* tray = m_core->getTray())
        tray->autoSpawnTray();
}
