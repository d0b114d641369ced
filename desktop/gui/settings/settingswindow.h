#pragma once

#include "gui/orvwidgets/orvdlgcontainer.h"
#include "gui/orvwidgets/orvnavbar/mainnavbtnbuilder.h"

class OrvViewsStack;
class QCloseEvent;
class QHideEvent;

// The settings window: a frameless dialog with a bar of views. Content 0 is the full window the
// core keeps for the whole run (Account, General, Backup, Restore, Network, About); content 1 is
// the setup wizard's variant, run modally, with the wizard's settings view alone. Both have the
// "Help" button. Only activateAndShow() activates the current page; hiding deactivates it.
class SettingsWindow : public OrvDlgContainer
{
    Q_OBJECT
public:
    static const int WizardContent = 1;

    SettingsWindow(QWidget* parent, int content);
    ~SettingsWindow() override;

    // Activates the current view's page, then shows the window.
    void activateAndShow();
    // Switches to that view and page, with tracking; neither shows nor raises the window.
    void showView(int viewId, int pageId);
    // Every view's page back to the signed-out state, then the first view without tracking.
    void resetViews();

    QString trackingName() const override;
    OrvViewsStack* viewsStack() const { return m_viewsStack; }

signals:
    void windowClosed();

public slots:
    void onActionBtnClicked(int btnId);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createViews();

    OrvViewsStack* m_viewsStack = nullptr;
    MainNavBtnBuilder m_navBtnBuilder;
    int m_content = 0;
};
