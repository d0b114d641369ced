#include "gui/deskjobsui.h"

#include "gui/dialogs/backup/dlgnothingtobackup.h"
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

} // namespace

DeskJobsUi::DeskJobsUi(OrvDeskCore* core) : m_core(core) {}

void DeskJobsUi::execNothingToBackup()
{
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
    auto* dialog = makeDialog<DlgInitiateBackup>(m_core);
    if (OrvTray* tray = m_core->getTray())
        QObject::connect(dialog, &QDialog::accepted, tray, &OrvTray::autoSpawnTray);
    dialog->setFilesInfo(filesCount, totalSize);
    dialog->show();
}

void DeskJobsUi::autoSpawnTray()
{
    if (OrvTray* tray = m_core->getTray())
        tray->autoSpawnTray();
}
