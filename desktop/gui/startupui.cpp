/*
 * Carries out the start-up sequence's window requests. The splash and the error box are created
 * here and held in QPointers, which turn null when the window is deleted by anyone. The wizard,
 * main window and tray icon are fetched from the core for each call, and a request for one that
 * does not exist is dropped. Restart and close are passed straight to the core.
 */
#include "gui/startupui.h"

#include "gui/orvwidgets/dlggeneralerror.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/splash/orvsplashscreen.h"
#include "gui/tray/orvtray.h"
#include "gui/wizards/wizardinitial.h"

DeskStartUpUi::DeskStartUpUi(OrvDeskCore* core) : m_core(core) {}

DeskStartUpUi::~DeskStartUpUi()
{
    deleteSplash();
    // An error box may still be waiting in exec() at this point. Deleting it ends that wait, and
    // execErrorDialog() then sees that m_alive has expired.
    delete m_errorDlg.data();
}

void DeskStartUpUi::showSplash(const QString& text)
{
    // The pointer is null at first and again after deleteSplash(), so a later call builds a new
    // splash; otherwise the existing one just gets the new text.
    if (!m_splash)
        m_splash = new OrvSplashScreen;
    m_splash->setText(text);
    m_splash->show();
}

void DeskStartUpUi::deleteSplash()
{
    // Deleting null is harmless, so repeated calls are fine.
    delete m_splash.data();
}

int DeskStartUpUi::execErrorDialog()
{
    // A local QPointer rather than the member, since it must remain readable after this object is
    // gone. It also turns null if the main window, as parent, deletes the box.
    QPointer<DlgGeneralError> dialog = new DlgGeneralError(m_core->getMainWindow());
    m_errorDlg = dialog;
    dialog->setTitle(OrvTrString("Error", "StartUpManager"));
    dialog->setDescription(OrvTrString("There was a problem, please try again later!", "StartUpManager"));
    dialog->setAcceptButtonText(OrvTrString("Retry", "StartUpManager"));
    dialog->setRejectButtonText(OrvTrString("Close", "StartUpManager"));
    // A close while the box is open tears the start-up down, this object included: after exec()
    // only what lives on this stack may be read.
    const std::weak_ptr<bool> alive = m_alive;
    const int result = dialog->exec();
    if (alive.expired() || !dialog)
        return -1; // the application is closing
    // This also clears m_errorDlg, so the destructor will not delete the box a second time.
    delete dialog.data();
    return result;
}

bool DeskStartUpUi::isWizardVisible() const
{
    return m_core->getWizardInitial() && m_core->getWizardInitial()->isVisible();
}

void DeskStartUpUi::showWizardPage(int pageId)
{
    if (WizardInitial* wizard = m_core->getWizardInitial())
        wizard->showPage(pageId);
}

void DeskStartUpUi::hideWizard()
{
    if (WizardInitial* wizard = m_core->getWizardInitial())
        wizard->hideWizard();
}

void DeskStartUpUi::setWizardStartupCompleted(int completed)
{
    if (WizardInitial* wizard = m_core->getWizardInitial())
        wizard->m_startupDone = completed;
}

void DeskStartUpUi::showMainWindow()
{
    if (MainWindow* window = m_core->getMainWindow())
        window->showWindow(false);
}

void DeskStartUpUi::showTrayIcon()
{
    if (OrvTray* tray = m_core->getTray())
        tray->showTrayIcon();
}

void DeskStartUpUi::resetApp()
{
    m_core->reset();
}

void DeskStartUpUi::closeApp()
{
    m_core->closeApp();
}

OrvSplashScreen* DeskStartUpUi::splash() const
{
    return m_splash.data();
}
