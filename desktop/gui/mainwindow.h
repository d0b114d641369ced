#pragma once

#include <QByteArray>
#include <QPixmap>

#include "gui/orvwidgets/orvnavbar/mainnavbtnbuilder.h"
#include "gui/platform/linux/mainwindowbase.h"

class InfoBar;
class OrvViewsStack;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The application's main window: frameless, with a title bar of its own (logo, status strip,
// minimise, maximise and close) above a views stack with the views "Dashboard", "New Backup" and
// "My Backups" and the action buttons "Settings", "Support", "Help" and "About". Closing or
// minimising it leaves the application running in the tray; without a status bar to show the
// tray icon in, closing it quits the application.
class MainWindow : public platform_linux::MainWindowBase
{
    Q_OBJECT
public:
    // The widget tree.
    struct Ui
    {
        QWidget* m_wInner = nullptr;
        QVBoxLayout* verticalLayout = nullptr;
        QWidget* m_wTitle = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        QWidget* m_logoPlaceholder = nullptr;
        QVBoxLayout* verticalLayout_2 = nullptr;
        QLabel* m_lblLogo = nullptr;
        InfoBar* m_wInfoBar = nullptr;
        QWidget* m_wBtnsBox = nullptr;
        QHBoxLayout* horizontalLayout_2 = nullptr;
        QPushButton* m_btnMinimize = nullptr;
        QPushButton* m_btnMaximize = nullptr;
        QPushButton* m_btnClose = nullptr;
        OrvViewsStack* m_vsMainViews = nullptr;
    };

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Scales and styles the window, creates the views and the navigation, and sets the default
    // geometry on "New Backup"; called once by the core.
    void setupWindow() override;
    bool isTitleBarAt(int x, int y) const override;
    void layoutMaximized() override;
    void layoutNormal() override;
    void setMaximizeButtonState(bool maximized) override;

    // Activates the current page and shows the window in front. The first call sets the default
    // geometry and, with "-minimized" on the command line, leaves the window in the tray; later
    // calls with resetGeometry return to the default geometry and "New Backup".
    void showWindow(bool resetGeometry);
    void hideWindow();
    // Switches to the view and page with tracking, then shows the window.
    void openView(int viewId, int pageId);
    // Switches without raising the window.
    void showView(int viewId, int pageId, bool logView);
    void setSubNavBtnCssStyle(int viewId, int pageId, const QByteArray& cssClass);
    void setNavOverlayValue(int viewId, int value);
    // Sign-out: every page resets, the dashboard is shown; the next successful sign-in
    // initialises the pages.
    void reset();
    // Lost: the dashboard is shown and "New Backup" and "My Backups" are disabled; back: they
    // are enabled again. Every view and page is told of a change; repeats change nothing.
    void setConnectionAvailable(bool available);
    bool isConnectionAvailable() const { return m_connectionAvailable; }
    bool isFirstShow() const { return m_firstShow; }

    const Ui& ui() const { return *m_ui; }
    OrvViewsStack* viewsStack() const { return m_ui->m_vsMainViews; }

public slots:
    void initViewsOnLogin(uint errCode);
    void onBtnMinimizeClicked();
    void onBtnMaximizeClicked();
    void onBtnCloseClicked();
    void applyColorScheme();
    void onActionBtnClicked(int btnId);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The resolution metrics answer the display scale's dots per inch.
    int metric(PaintDeviceMetric metric) const override;

private:
    void buildUi();
    void setupNavigation();
    void setDefaultGeometry();
    void updateLogo();
    // No tray icon to come back by: the core's close instead of a hidden window; true when
    // it was asked.
    bool quitWithoutTray();

    Ui* m_ui = nullptr;
    MainNavBtnBuilder m_navBtnBuilder;
    QPixmap m_pixLogo;
    QPixmap m_pixLogoInactive;
    bool m_firstShow = true;
    bool m_connectionAvailable = true;
};
