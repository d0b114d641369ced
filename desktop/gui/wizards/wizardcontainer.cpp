#include "gui/wizards/wizardcontainer.h"

WizardContainer::WizardContainer(QWidget* parent) : OrvDlgContainer(parent)
{
    setModal(false);
}

void WizardContainer::initialize() {}

void WizardContainer::showPage(int pageId)
{
    m_currentPage = pageId;
    showWizard();
}

void WizardContainer::showWizard()
{
    show();
    raise();
    activateWindow();
}

void WizardContainer::hideWizard()
{
    hide();
}
