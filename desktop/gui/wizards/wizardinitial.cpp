#include "gui/wizards/wizardinitial.h"

#include <QCloseEvent>

#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/tray/orvtray.h"
#include "startup/pageid.h"

WizardInitial::WizardInitial(QWidget* parent) : WizardContainer(parent)
{
    setTitle(OrvTrString("Orvane Backup", "WizardInitial"));
}

void WizardInitial::hideQuietly()
{
    m_quietHide = true;
    hide();
    m_quietHide = false;
}

void WizardInitial::hideEvent(QHideEvent* event)
{
    WizardContainer::hideEvent(event);
    OrvDeskCore* core = OrvDeskCore::instance();
    if (m_quietHide || core->isClosing())
        return;
    if (MainWindow* window = core->getMainWindow())
        window->showWindow(m_startupCompleted == 0);
    if (OrvTray* tray = core->getTray())
        tray->showTrayIcon();
}

void WizardInitial::closeEvent(QCloseEvent* event)
{
    // Without an account or a named computer there is nothing to fall back to.
    const int page = currentPage();
    if (page >= PageId::CreateAccount && page <= PageId::NameYourPc)
        OrvDeskCore::instance()->closeApp();
    WizardContainer::closeEvent(event);
}
