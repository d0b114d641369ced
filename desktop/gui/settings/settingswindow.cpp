#include "gui/settings/settingswindow.h"

#include <QCloseEvent>
#include <QHideEvent>

#include "gui/orvdeskcore.h"
#include "gui/settings/viewabout.h"
#include "gui/settings/viewaccount.h"
#include "gui/settings/viewbackupsettings.h"
#include "gui/settings/viewgeneralsettings.h"
#include "gui/settings/viewnetwork.h"
#include "gui/settings/viewrestoresettings.h"
#include "gui/settings/viewwizardsettings.h"
#include "gui/skin/uiscale.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "netutils/weblink.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "startup/pageid.h"

namespace {
const QByteArray kNavItemClass = QByteArrayLiteral("navbar_item");

OrvTrString windowText(const char* source)
{
    return OrvTrString(source, "SettingsWindow");
}

void addView(OrvViewsStack* stack, IOrvView* view, int side, const char* title, const QString& icon)
{
    view->initialize();
    stack->addView(view, side, windowText(title), icon, kNavItemClass);
}
} // namespace

SettingsWindow::SettingsWindow(QWidget* parent, int content)
    : OrvDlgContainer(parent)
    , m_content(content)
{
    // 650 x 550 is the visible frame: the transparent shadow border comes on top, or the pages,
    // laid out for that height, would be cut off at the bottom.
    UiScale* scale = OrvDeskCore::instance()->getUiScale();
    const QMargins shadow = shadowMargins();
    setFixedSize((scale ? scale->scale(650, 550) : QSize(650, 550)) +
                 QSize(shadow.left() + shadow.right(), shadow.top() + shadow.bottom()));
    m_viewsStack = new OrvViewsStack(this);
    m_viewsStack->setObjectName(QStringLiteral("m_vsViews"));
    createViews();
    setContentMargins(QMargins(0, 0, 0, 0));
    setContentWidget(m_viewsStack);
    setTitle(windowText(QT_TRANSLATE_NOOP("SettingsWindow", "Orvane Backup - Settings")));
    connect(m_viewsStack, &OrvViewsStack::actionBtnClicked, this, &SettingsWindow::onActionBtnClicked);
}

SettingsWindow::~SettingsWindow()
{
    delete m_viewsStack;
    m_viewsStack = nullptr;
}

void SettingsWindow::createViews()
{
    m_viewsStack->setNavBtnBuilder(&m_navBtnBuilder);
    m_viewsStack->addActionButton(NavActionId::SettingsHelp, 1, windowText(QT_TRANSLATE_NOOP("SettingsWindow", "Help")),
                                  QStringLiteral(":/navigation/help_"), kNavItemClass);
    if (m_content == WizardContent) {
        addView(m_viewsStack, new ViewWizardSettings(nullptr), 0, QT_TRANSLATE_NOOP("SettingsWindow", "Settings"),
                QStringLiteral(":/navigation/settings_"));
        m_viewsStack->showView(ViewId::WizardSettings, PageId::WizardSettings, false);
        return;
    }
    addView(m_viewsStack, new ViewAccount(nullptr), 0, QT_TRANSLATE_NOOP("SettingsWindow", "Account"),
            QStringLiteral(":/navigation/account_"));
    addView(m_viewsStack, new ViewGeneralSettings(nullptr), 0, QT_TRANSLATE_NOOP("SettingsWindow", "General"),
            QStringLiteral(":/navigation/settings_"));
    addView(m_viewsStack, new ViewBackupSettings(nullptr), 0, QT_TRANSLATE_NOOP("SettingsWindow", "Backup"),
            QStringLiteral(":/navigation/backup_"));
    addView(m_viewsStack, new ViewRestoreSettings(nullptr), 0, QT_TRANSLATE_NOOP("SettingsWindow", "Restore"),
            QStringLiteral(":/navigation/restore_"));
    addView(m_viewsStack, new ViewNetwork(nullptr), 0, QT_TRANSLATE_NOOP("SettingsWindow", "Network"),
            QStringLiteral(":/navigation/network_"));
    addView(m_viewsStack, new ViewAbout(nullptr), 1, QT_TRANSLATE_NOOP("SettingsWindow", "About"),
            QStringLiteral(":/navigation/about_"));
    m_viewsStack->showView(ViewId::Account, 0, false);
}

QString SettingsWindow::trackingName() const
{
    return QStringLiteral("SettingsWindow");
}

void SettingsWindow::activateAndShow()
{
    if (IOrvView* view = m_viewsStack->currentView())
        view->activate();
    show();
}

void SettingsWindow::showView(int viewId, int pageId)
{
    m_viewsStack->showView(viewId, pageId, true);
}

void SettingsWindow::resetViews()
{
    m_viewsStack->resetViews();
}

void SettingsWindow::onActionBtnClicked(int btnId)
{
    if (btnId != NavActionId::SettingsHelp)
        return;
    // Only a web address from the back end is opened; anything else is logged and dropped.
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    WebLink::open(settings ? settings->backendLinks().value(int(BackendLink::HelpLink)) : QString());
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    OrvDlgContainer::closeEvent(event);
    emit windowClosed();
}

void SettingsWindow::hideEvent(QHideEvent* event)
{
    OrvDlgContainer::hideEvent(event);
    if (IOrvView* view = m_viewsStack->currentView())
        view->deactivate();
}
