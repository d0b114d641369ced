/*
 * Builds the main window's widget tree in code, connects it to the title buttons and the
 * navigation, and passes requests from the core on to the views stack. The constructor makes the
 * bare widgets only; setupWindow() must run before the first showWindow(), because it adds the
 * views, loads the logos and makes the connections. After that the methods work on the shared
 * widget pointers in m_ui, with m_firstShow and m_connectionAvailable remembering what has already
 * happened. Scale, skin, account, tray and secondary windows are fetched from OrvDeskCore at each
 * use and tested for null, so a missing one skips its step.
 */
#include "gui/mainwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infobar/infobar.h"
#include "gui/settings/settingswindow.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"
#include "gui/tray/orvtray.h"
#include "gui/views/orvviewsstack.h"
#include "gui/views/support/supportwindow.h"
#include "gui/views/viewbackup.h"
#include "gui/views/viewdashboard.h"
#include "gui/views/viewrestore.h"
#include "netutils/weblink.h"
#include "orvguiconstants.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "startup/pageid.h"

namespace {

const QSize kMinimumSize(960, 600);
const int kTitleHeight = 71;
const QSize kLogoSize(215, 70);
const QSize kInfoBarSize(524, 70);
// Three title buttons of 35 by 29 fill this box exactly (3 * 35 = 105). Another button, or a wider
// one, needs a wider box.
const QSize kButtonsBoxSize(105, 29);
const QSize kTitleButtonSize(35, 29);
const QString kLogo = QStringLiteral(":/mainwnd/header_logo_215_70.png");
const QString kLogoInactive = QStringLiteral(":/mainwnd/header_logo_bw_215_70.png");
const QByteArray kNavItemClass("navbar_item");

// The context given here has to equal the one in the QT_TRANSLATE_NOOP around the source text. The
// macro only marks the string for extraction under that context and translates nothing at run
// time.
OrvTrString mainWindowText(const char* source)
{
    return OrvTrString(source, "MainWindow");
}

// A layout on the widget without spacing or margins.
template <typename Layout>
Layout* tightLayout(QWidget* widget, const QString& name)
{
    // Handing the widget to the constructor installs the layout on it, and the widget then owns
    // the layout. Spacing and margins are zeroed because a new layout otherwise takes them from
    // the style.
    auto* layout = new Layout(widget);
    layout->setObjectName(name);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QPushButton* makeTitleButton(QWidget* parent, const QString& name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setMinimumSize(kTitleButtonSize);
    // Without a focus policy a click or the Tab key doesn't move the keyboard focus from the
    // current view to a title button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : platform_linux::MainWindowBase(parent)
{
    buildUi();
    setWindowTitle(tr("Orvane Backup"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // childAt() passes over widgets with this attribute. A press on the logo therefore finds
    // m_wTitle beneath it, and isTitleBarAt() counts the logo as part of the title bar. Both
    // widgets need it, since the label lies inside the placeholder.
    m_ui->m_logoPlaceholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_ui->m_lblLogo->setAttribute(Qt::WA_TransparentForMouseEvents);
}

MainWindow::~MainWindow()
{
    // Frees the struct of pointers alone. The widgets are children of the window, and Qt deletes
    // them with it.
    delete m_ui;
}

// Creates the widgets at their unscaled sizes, with a parent for each, so nothing here needs
// deleting by hand. Connections, scaling and style classes wait for setupWindow().
void MainWindow::buildUi()
{
    m_ui = new Ui;
    Ui& ui = *m_ui;
    setObjectName(QStringLiteral("MainWindowClass"));
    setMinimumSize(kMinimumSize);
    resize(kMinimumSize);

    // m_wInner is in no layout: its place and size are set by hand here, in resizeEvent(),
    // layoutMaximized() and layoutNormal(). That freedom lets it cover less than the whole window
    // when maximised.
    ui.m_wInner = new QWidget(this);
    ui.m_wInner->setObjectName(QStringLiteral("m_wInner"));
    ui.m_wInner->setAttribute(Qt::WA_StyledBackground);
    ui.m_wInner->setGeometry(QRect(QPoint(0, 0), kMinimumSize));
    ui.verticalLayout = tightLayout<QVBoxLayout>(ui.m_wInner, QStringLiteral("verticalLayout"));

    ui.m_wTitle = new QWidget(ui.m_wInner);
    ui.m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    ui.m_wTitle->setAttribute(Qt::WA_StyledBackground);
    ui.m_wTitle->setFixedHeight(kTitleHeight);
    ui.horizontalLayout = tightLayout<QHBoxLayout>(ui.m_wTitle, QStringLiteral("horizontalLayout"));

    ui.m_logoPlaceholder = new QWidget(ui.m_wTitle);
    ui.m_logoPlaceholder->setObjectName(QStringLiteral("m_logoPlaceholder"));
    ui.verticalLayout_2 = tightLayout<QVBoxLayout>(ui.m_logoPlaceholder, QStringLiteral("verticalLayout_2"));
    ui.m_lblLogo = new QLabel(ui.m_logoPlaceholder);
    ui.m_lblLogo->setObjectName(QStringLiteral("m_lblLogo"));
    ui.m_lblLogo->setFixedSize(kLogoSize);
    ui.m_lblLogo->setScaledContents(true);
    ui.verticalLayout_2->addWidget(ui.m_lblLogo);
    ui.horizontalLayout->addWidget(ui.m_logoPlaceholder);

    ui.m_wInfoBar = new InfoBar(ui.m_wTitle);
    ui.m_wInfoBar->setObjectName(QStringLiteral("m_wInfoBar"));
    // Only the height lasts. The first resizeEvent() replaces the width with a share of the
    // window's width.
    ui.m_wInfoBar->setFixedSize(kInfoBarSize);
    ui.horizontalLayout->addWidget(ui.m_wInfoBar, 0, Qt::AlignTop);
    // The stretching spacer takes the width left over and so keeps the buttons at the right edge.
    // Being no widget, it leaves bare title bar there for isTitleBarAt() to find.
    ui.horizontalLayout->addItem(new QSpacerItem(74, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    ui.m_wBtnsBox = new QWidget(ui.m_wTitle);
    ui.m_wBtnsBox->setObjectName(QStringLiteral("m_wBtnsBox"));
    ui.m_wBtnsBox->setFixedSize(kButtonsBoxSize);
    ui.horizontalLayout_2 = tightLayout<QHBoxLayout>(ui.m_wBtnsBox, QStringLiteral("horizontalLayout_2"));
    ui.m_btnMinimize = makeTitleButton(ui.m_wBtnsBox, QStringLiteral("m_btnMinimize"));
    ui.m_btnMaximize = makeTitleButton(ui.m_wBtnsBox, QStringLiteral("m_btnMaximize"));
    ui.m_btnClose = makeTitleButton(ui.m_wBtnsBox, QStringLiteral("m_btnClose"));
    ui.horizontalLayout_2->addWidget(ui.m_btnMinimize);
    ui.horizontalLayout_2->addWidget(ui.m_btnMaximize);
    ui.horizontalLayout_2->addWidget(ui.m_btnClose);
    ui.horizontalLayout->addWidget(ui.m_wBtnsBox, 0, Qt::AlignTop);
    ui.verticalLayout->addWidget(ui.m_wTitle);

    ui.m_vsMainViews = new OrvViewsStack(ui.m_wInner);
    ui.m_vsMainViews->setObjectName(QStringLiteral("m_vsMainViews"));
    ui.m_vsMainViews->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui.verticalLayout->addWidget(ui.m_vsMainViews);
}

// The order matters: the scaling comes before the minimum size is handed to the base, and the
// views exist before setDefaultGeometry() selects one of them. A second call would add the views
// again and double the connections, as these are plain connects.
void MainWindow::setupWindow()
{
    platform_linux::MainWindowBase::setupWindow();
    enableNativeResize();

    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSize(this);
        scale->scaleSize(m_ui->m_wTitle);
        scale->scaleSize(m_ui->m_lblLogo);
        scale->scaleSize(m_ui->m_wInfoBar);
        scale->scaleSize(m_ui->m_wBtnsBox);
        scale->scaleGeometry(m_ui->m_btnMinimize);
        scale->scaleGeometry(m_ui->m_btnMaximize);
        scale->scaleGeometry(m_ui->m_btnClose);
    }
    // Read after the scaling, so the base gets the minimum that the widget has by then and not the
    // one from buildUi().
    setMinimumWindowSize(minimumSize());

    applyColorScheme();
    setupNavigation();

    connect(m_ui->m_btnMinimize, &QPushButton::clicked, this, &MainWindow::onBtnMinimizeClicked);
    connect(m_ui->m_btnMaximize, &QPushButton::clicked, this, &MainWindow::onBtnMaximizeClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &MainWindow::applyColorScheme);
    connect(m_ui->m_vsMainViews, &OrvViewsStack::actionBtnClicked, this, &MainWindow::onActionBtnClicked);
    connect(m_ui->m_btnClose, &QPushButton::clicked, this, &MainWindow::onBtnCloseClicked);

    // Both pixmaps must be loaded before updateLogo(), which puts one of them on the label at
    // once.
    m_pixLogo = QPixmap(kLogo);
    m_pixLogoInactive = QPixmap(kLogoInactive);
    updateLogo();
    setDefaultGeometry();
}

// Each view is initialised before it is handed to the stack. The icon arguments are path stems
// ending in an underscore, not complete file names.
void MainWindow::setupNavigation()
{
    OrvViewsStack* stack = m_ui->m_vsMainViews;
    // The stack gets the address of a member, so the builder has to stay in place while the stack
    // uses it. It is set before the first view or button is added.
    stack->setNavBtnBuilder(&m_navBtnBuilder);

    auto* dashboard = new ViewDashboard;
    dashboard->initialize();
    stack->addView(dashboard, 0, mainWindowText(QT_TRANSLATE_NOOP("MainWindow", "Dashboard")),
                   QStringLiteral(":/navigation/home_"), kNavItemClass);
    auto* backup = new ViewBackup;
    backup->initialize();
    stack->addView(backup, 0, mainWindowText(QT_TRANSLATE_NOOP("MainWindow", "New Backup")),
                   QStringLiteral(":/navigation/backup_"), kNavItemClass);
    auto* restore = new ViewRestore;
    restore->initialize();
    stack->addView(restore, 0, mainWindowText(QT_TRANSLATE_NOOP("MainWindow", "My Backups")),
                   QStringLiteral(":/navigation/restore_"), kNavItemClass);

    // These buttons have no view behind them. Their ids come back through actionBtnClicked to
    // onActionBtnClicked(), where an id without a case does nothing, so a new button needs a case
    // there as well.
    stack->addActionButton(NavActionId::Settings, 0, mainWindowText(QT_TRANSLATE_NOOP("MainWindow", "Settings")),
                           QStringLiteral(":/navigation/settings_"), kNavItemClass);
    stack->addActionButton(NavActionId::Support, 1, mainWindowText(QT_TRANSLATE_NOOP("MainWindow", "Support")),
                           QStringLiteral(":/navigation/support_"), kNavItemClass);
    stack->addActionButton(NavActionId::Help, 1, mainWindowText(QT_TRANSLATE_NOOP("MainWindow", "Help")),
                           QStringLiteral(":/navigation/help_"), kNavItemClass);
    stack->addActionButton(NavActionId::About, 1, mainWindowText(QT_TRANSLATE_NOOP("MainWindow", "About")),
                           QStringLiteral(":/navigation/about_"), kNavItemClass);
}

// Takes global coordinates. The answer is true just where m_wTitle itself is the topmost child:
// the logo counts, being transparent to the mouse, while the status strip and the button box
// don't.
bool MainWindow::isTitleBarAt(int x, int y) const
{
    return childAt(mapFromGlobal(QPoint(x, y))) == m_ui->m_wTitle;
}

// Fits the content to the usable part of the screen, which may be smaller than the window. The
// area is in screen coordinates and has to be mapped: with the window at (0, 0) and a panel 30
// high along the top, the content starts at (0, 30), below the panel.
void MainWindow::layoutMaximized()
{
    const QRect area = GuiUtils::availableGeometry(this);
    m_ui->m_wInner->move(mapFromGlobal(area.topLeft()));
    m_ui->m_wInner->resize(area.size());
}

// Takes back the offset and size that layoutMaximized() left, so the content fills the window
// again.
void MainWindow::layoutNormal()
{
    m_ui->m_wInner->move(0, 0);
    m_ui->m_wInner->resize(size());
}

void MainWindow::setMaximizeButtonState(bool maximized)
{
    GuiUtils::setCssClass(m_ui->m_btnMaximize,
                          maximized ? QStringLiteral("orv_btn restore") : QStringLiteral("orv_btn maximize"));
}

void MainWindow::setDefaultGeometry()
{
    // Comes before the screen test, so the view is selected even when there is no screen to
    // measure. The last argument keeps this switch out of the tracking.
    m_ui->m_vsMainViews->showView(ViewId::Backup, 0, false);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    resize(qRound(0.7f * float(area.width())), qRound(0.7f * float(area.height())));
    // Centres with the size the window really got, as the minimum size can make it larger than the
    // 70 percent asked for. On a 1920 by 1080 screen at (0, 0) the window becomes 1344 by 756;
    // right() is 1919, so x is 959 - 671 = 288, and y is 539 - 377 = 162.
    move((area.left() + area.right()) / 2 - (width() - 1) / 2, (area.top() + area.bottom()) / 2 - (height() - 1) / 2);
}

void MainWindow::showWindow(bool resetGeometry)
{
    // The counterpart is in hideEvent(), which deactivates the current view once the window is
    // hidden.
    if (IOrvView* view = m_ui->m_vsMainViews->currentView())
        view->activate();
    // The first call ignores resetGeometry and returns early, without the dock icon and
    // bringToFront() steps. The window is shown before closeWindow() puts it away again for a
    // minimised start.
    if (m_firstShow) {
        m_firstShow = false;
        setDefaultGeometry();
        showNormal();
        if (QCoreApplication::arguments().contains(cmd_args::MINIMIZED, Qt::CaseInsensitive))
            closeWindow();
        return;
    }
    if (resetGeometry) {
        // showNormal() comes first, because the default size and position are meant for a window
        // that is no longer maximised or minimised.
        showNormal();
        setDefaultGeometry();
    } else {
        show();
    }
    showDockIcon();
    bringToFront();
    // show() alone leaves a minimised window minimised, so that state is ended separately.
    if (isMinimized())
        deminiaturizeWindow();
}

void MainWindow::hideWindow()
{
    hide();
}

void MainWindow::openView(int viewId, int pageId)
{
    // The switch precedes showWindow(), which activates whichever view is current at that moment.
    m_ui->m_vsMainViews->showView(viewId, pageId, true);
    showWindow(false);
}

void MainWindow::showView(int viewId, int pageId, bool logView)
{
    m_ui->m_vsMainViews->showView(viewId, pageId, logView);
}

void MainWindow::setSubNavBtnCssStyle(int viewId, int pageId, const QByteArray& cssClass)
{
    m_ui->m_vsMainViews->setViewNavBtnCssStyle(viewId, pageId, cssClass);
}

void MainWindow::setNavOverlayValue(int viewId, int value)
{
    m_ui->m_vsMainViews->setNavOverlayValue(viewId, value);
}

void MainWindow::reset()
{
    // The unique connection keeps repeated sign-outs from stacking up: after two resets without a
    // sign-in between them, initViewsOnLogin() still runs once per loginCompleted.
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        connect(account, &UserAccount::loginCompleted, this, &MainWindow::initViewsOnLogin, Qt::UniqueConnection);
    m_ui->m_vsMainViews->resetViews();
}

void MainWindow::initViewsOnLogin(uint errCode)
{
    // A failed sign-in keeps the connection for the next attempt.
    if (errCode != 0)
        return;
    // Dropping the connection makes this a one-time step for each reset(). A later loginCompleted
    // without a reset in between no longer initialises the views.
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        disconnect(account, &UserAccount::loginCompleted, this, &MainWindow::initViewsOnLogin);
    m_ui->m_vsMainViews->initViewsOnLogin();
}

void MainWindow::setConnectionAvailable(bool available)
{
    // The states call this with true on every change of their conditions while the service is up.
    if (available == m_connectionAvailable)
        return;
    m_connectionAvailable = available;
    OrvViewsStack* stack = m_ui->m_vsMainViews;
    // The dashboard is selected before the other two views are disabled, so the user isn't left on
    // a view whose button is off. When the connection returns, the buttons are enabled but the
    // view stays as it is.
    if (!available)
        stack->showView(ViewId::Dashboard, 0, false);
    stack->setNavViewButtonEnabled(ViewId::Backup, available);
    stack->setNavViewButtonEnabled(ViewId::Restore, available);
    stack->setConnectionAvailable(available);
}

void MainWindow::onActionBtnClicked(int btnId)
{
    switch (btnId) {
    case NavActionId::Settings:
        if (SettingsWindow* settings = OrvDeskCore::instance()->getSettingsWindow()) {
            // activateAndShow() runs only for a hidden window. One that is already open keeps its
            // state and just comes to the front.
            if (!settings->isVisible())
                settings->activateAndShow();
            settings->raise();
            settings->activateWindow();
        }
        break;
    case NavActionId::Support:
        if (SupportWindow* support = OrvDeskCore::instance()->getSupportWindow())
            support->showWindow();
        break;
    case NavActionId::Help:
        if (SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager())
            WebLink::open(settings->backendLinks().value(int(BackendLink::HelpLink)));
        else
            WebLink::open(QString());
        break;
    case NavActionId::About:
        if (SettingsWindow* settings = OrvDeskCore::instance()->getSettingsWindow()) {
            // The page is chosen before the window is shown, so it doesn't appear on another page
            // first.
            settings->showView(ViewId::About, PageId::About);
            if (!settings->isVisible())
                settings->show();
            settings->raise();
            settings->activateWindow();
        }
        break;
    default:
        break;
    }
}

void MainWindow::onBtnMinimizeClicked()
{
    // Goes through the base's closeWindow(), the same call that a minimised start uses in
    // showWindow().
    closeWindow();
}

void MainWindow::onBtnMaximizeClicked()
{
    restoreWindow();
}

bool MainWindow::quitWithoutTray()
{
    // Without a status icon a closed window leaves no way back in nor out: closing quits the
    // way "Exit Orvane" does (the service runs on).
    OrvDeskCore* core = OrvDeskCore::instance();
    const OrvTray* tray = core->getTray();
    // A tray object that exists but reports no available icon counts as no tray.
    if (tray && tray->isTrayAvailable())
        return false;
    core->closeApp();
    return true;
}

// Qt marks an event as spontaneous when it comes from the window system. A close() called in code
// isn't, so it goes straight to the base, and the test already made in onBtnCloseClicked() isn't
// repeated.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window manager's close (its button, Alt+F4) is the user's close too.
    if (event->spontaneous() && quitWithoutTray()) {
        // An ignored close event leaves the window as it is, while closeApp() takes care of ending
        // the application.
        event->ignore();
        return;
    }
    platform_linux::MainWindowBase::closeEvent(event);
}

void MainWindow::onBtnCloseClicked()
{
    if (quitWithoutTray())
        return;
    close();
    if (SupportWindow* support = OrvDeskCore::instance()->getSupportWindow())
        support->close();
    if (SettingsWindow* settings = OrvDeskCore::instance()->getSettingsWindow())
        settings->close();
    hideDockIcon();
}

// Runs from setupWindow() and again on every skinChanged, so it has to stay repeatable: it sets
// classes and creates or connects nothing.
void MainWindow::applyColorScheme()
{
    GuiUtils::setCssClass(m_ui->m_wInner, QStringLiteral("bg_white"));
    GuiUtils::setCssClass(m_ui->m_wTitle, QStringLiteral("mainwnd_title"));
    GuiUtils::setCssClass(m_ui->m_btnClose, QStringLiteral("orv_btn close"));
    GuiUtils::setCssClass(m_ui->m_btnMinimize, QStringLiteral("orv_btn minimize"));
    GuiUtils::setCssClass(m_ui->m_btnMaximize, QStringLiteral("orv_btn maximize"));
}

void MainWindow::updateLogo()
{
    m_ui->m_lblLogo->setPixmap(isActiveWindow() ? m_pixLogo : m_pixLogoInactive);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        updateLogo();
    else if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Orvane Backup"));
    platform_linux::MainWindowBase::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    platform_linux::MainWindowBase::showEvent(event);
    GuiUtils::logUsageEvent(QStringLiteral("MainWindow"), QStringLiteral("Shown"));
}

void MainWindow::hideEvent(QHideEvent* event)
{
    platform_linux::MainWindowBase::hideEvent(event);
    // A hide event from the window system, as on minimising, leaves isVisible() true. The view
    // then stays active and is deactivated only when the window is really hidden.
    if (!isVisible()) {
        if (IOrvView* view = m_ui->m_vsMainViews->currentView())
            view->deactivate();
    }
    GuiUtils::logUsageEvent(QStringLiteral("MainWindow"), QStringLiteral("Hidden"));
}

// Shares out the title bar by width, dropping fractions: at 960 the status strip gets 547 and the
// logo area 240, which leaves 173 for the spacer and the buttons. The content is resized before
// the base handler runs, so a layout made by the base comes last and stands.
void MainWindow::resizeEvent(QResizeEvent* event)
{
    const int width = event->size().width();
    m_ui->m_wInner->resize(event->size());
    m_ui->m_wInfoBar->setFixedWidth(int(0.57 * width));
    m_ui->m_logoPlaceholder->setFixedWidth(int(0.25 * width));
    platform_linux::MainWindowBase::resizeEvent(event);
}

// Qt's logicalDpiX() and its relatives ask through here, so text and sizes measured on this window
// follow the display scale. A fraction in the scale's value is cut off, and without a scale the
// base answers.
int MainWindow::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        if (const UiScale* scale = OrvDeskCore::instance()->getUiScale())
            return int(scale->dpi());
        break;
    default:
        break;
    }
    return platform_linux::MainWindowBase::metric(metric);
}
