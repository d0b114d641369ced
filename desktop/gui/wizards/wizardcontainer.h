#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"

// Window of a wizard: shows one page at a time. The pages come with the wizards' views.
class WizardContainer : public OrvDlgContainer
{
    Q_OBJECT
public:
    explicit WizardContainer(QWidget* parent = nullptr);

    // Creates the wizard's info container and view.
    virtual void initialize();
    // Shows the window on that page.
    void showPage(int pageId);
    void showWizard();
    void hideWizard();
    int currentPage() const { return m_currentPage; }

private:
    int m_currentPage = 0;
};
