#pragma once

#include "gui/imainwindowbase.h"

// The application's main window. Its views come with the dashboard and backup pages.
class MainWindow : public IMainWindowBase
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Builds the views; called once by the core.
    void setupWindow();
    // Shows and activates the window; the first call sets the default geometry and, with
    // "-minimized" on the command line, leaves the window in the tray.
    void showWindow(bool resetGeometry);
    void hideWindow();
    // Prepares the views for a new sign-in.
    void reset();
    bool isFirstShow() const { return m_firstShow; }

private:
    void setDefaultGeometry();

    bool m_firstShow = true;
};
