/*
 * Shows the update dialogs and hides or restores the application's windows for the update manager.
 * Work outside the dialogs goes through the hooks, and a hook that is not set is skipped. The
 * offer and the error dialog block until answered, while the download dialog returns at once and
 * reports through the receiver's slots.
 */
#include "updatedialogshost.h"

#include <QApplication>

#include "gui/dialogs/update/dlgappupdate.h"
#include "gui/dialogs/update/dlgupdateavailable.h"
#include "gui/orvwidgets/dlggeneralerror.h"

UpdateDialogsHost::UpdateDialogsHost(Hooks hooks, QWidget* mainWindow)
    : m_hooks(std::move(hooks)), m_mainWindow(mainWindow)
{
}

void UpdateDialogsHost::requestReadyToUpdate()
{
    if (m_hooks.requestReadyToUpdate)
        m_hooks.requestReadyToUpdate();
}

void UpdateDialogsHost::resumeJobs()
{
    if (m_hooks.resumeJobs)
        m_hooks.resumeJobs();
}

bool UpdateDialogsHost::execUpdateOffer(QWidget* parent, const QString& version, const QString& changeLog)
{
    auto* dialog = new DlgUpdateAvailable(parent);
    dialog->setVersion(version);
    dialog->setChangeLog(changeLog);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    delete dialog;
    return accepted;
}

bool UpdateDialogsHost::execUpdateError()
{
    // The main window is held by a guarded pointer, so once it has been destroyed the dialog is
    // simply made without a parent.
    DlgGeneralError dialog(m_mainWindow);
    dialog.setTitle(OrvTrString("Update Error", "UpdateManager"));
    dialog.setDescription(OrvTrString(
        "An unexpected problem occurred during the update process. Please try again later.", "UpdateManager"));
    dialog.setAcceptButtonText(OrvTrString("Try Again", "UpdateManager"));
    dialog.setRejectButtonText(OrvTrString("Cancel", "UpdateManager"));
    // 1 is the value of QDialog::Accepted; closing the dialog gives 0 and so counts as Cancel.
    return dialog.exec() == 1;
}

void UpdateDialogsHost::showDownload(const QUrl& url, const QString& filePath, QObject* receiver,
                                     const char* acceptedSlot, const char* rejectedSlot)
{
    auto* dialog = new DlgAppUpdate(url, filePath);
    // The slots arrive as SLOT() strings, so a wrong name shows up only as a warning at run time.
    QObject::connect(dialog, SIGNAL(accepted()), receiver, acceptedSlot);
    QObject::connect(dialog, SIGNAL(rejected()), receiver, rejectedSlot);
    dialog->setModal(true);
    // The dialog has no parent and no pointer to it is kept: it deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void UpdateDialogsHost::hideWindows()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            widget->hide();
    }
    if (m_hooks.hideTray)
        m_hooks.hideTray();
}

void UpdateDialogsHost::showWindows()
{
    // hideWindows() keeps no record of what it hid, so without the hook only the main window comes
    // back.
    if (m_hooks.showWindows)
        m_hooks.showWindows();
    else if (m_mainWindow)
        m_mainWindow->show();
}

void UpdateDialogsHost::closeApp()
{
    if (m_hooks.closeApp)
        m_hooks.closeApp();
}
