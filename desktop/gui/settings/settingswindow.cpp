#include "gui/settings/settingswindow.h"

#include "gui/settings/viewwizardsettings.h"

SettingsWindow::SettingsWindow(QWidget* parent, int mode) : OrvDlgContainer(parent), m_mode(mode)
{
    setModal(true);
    setTitle(OrvTrString("Settings", "SettingsWindow"));
    setContentMargins(QMargins(0, 0, 0, 0));
    if (mode == WIZARD_MODE) {
        m_view = new ViewWizardSettings;
        m_view->initialize();
        m_view->showView();
        setContentWidget(m_view);
    }
}

SettingsWindow::~SettingsWindow() = default;
