/*
 * Ties the status-bar icon to the tray window: clicks on the icon reach the window, and theme or
 * settings changes choose the icon's images. Both constructors store an icon and then run init(),
 * which creates the window and makes the connections. setIconTheme() fills one image per state and
 * refreshIcon() puts the one for m_state on the icon, so state and theme can change in either
 * order. Before the first setIconTheme() the image map is empty.
 */
#include "gui/tray/orvtray.h"

#include <QApplication>

#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/platform/linux/orvtraywindow.h"
#include "gui/skin/skinmanager.h"
#include "platform/linux/systrayicon.h"
#include "settings/settingsmanager.h"

namespace {
// The index is the state number and the name becomes part of the resource path: state 4 with theme
// 1 gives :/tray/working_colored.png. The loop in setIconTheme() depends on there being six names.
const char* const kStateNames[] = {"idle", "error", "inactive", "notification", "working", "paused"};
}

OrvTray::OrvTray(QObject* parent) : QObject(parent), m_sysTrayIcon(new platform_linux::SysTrayIcon)
{
    init();
}

OrvTray::OrvTray(ISysTrayIcon* icon, QObject* parent) : QObject(parent), m_sysTrayIcon(icon)
{
    // The destructor deletes the icon, so no parent may own it as well: a parent destroyed earlier
    // would leave a dangling pointer here.
    m_sysTrayIcon->setParent(nullptr);
    init();
}

void OrvTray::init()
{
    m_trayWindow = new platform_linux::OrvTrayWindow;
    m_trayWindow->initialize();
    OrvDeskCore* core = OrvDeskCore::instance();
    if (SkinManager* skin = core->getSkinManager())
        connect(skin, &SkinManager::themeChanged, this, &OrvTray::onThemeChanged);
    connect(m_sysTrayIcon, &ISysTrayIcon::activated, this, &OrvTray::onActivated);
    connect(m_sysTrayIcon, qOverload<int>(&ISysTrayIcon::messageClicked), this, &OrvTray::onMessageClicked);
    if (SettingsManager* settings = core->getSettingsManager())
        connect(settings, &SettingsManager::settingsLoaded, this, &OrvTray::loadIconSettings);
}

OrvTray::~OrvTray()
{
    delete m_sysTrayIcon;
    delete m_trayWindow;
}

void OrvTray::setIconTheme(int theme, bool save)
{
    // An unchanged theme is skipped only while its images are loaded. onThemeChanged() relies on
    // that: it empties m_icons first, so the same number passes and the monochrome variant is
    // chosen anew.
    if (theme == m_iconTheme && !m_icons.isEmpty())
        return;
    m_iconTheme = theme;
    m_icons.clear();
    m_iconPaths.clear();
    QString variant;
    if (theme == 1) {
        variant = QStringLiteral("colored");
    } else if (theme == 0) {
        SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
        const bool light = !skin || skin->getCurrentTheme() == os_themes::Light;
        variant = light ? QStringLiteral("mono_dark") : QStringLiteral("mono_white");
    } else {
        return;
    }
    for (int state = 0; state < 6; ++state) {
        const QString path = QStringLiteral(":/tray/%1_%2.png").arg(QLatin1String(kStateNames[state]), variant);
        m_iconPaths.insert(state, path);
        m_icons.insert(state, QIcon(path));
    }
    refreshIcon();
    if (save) {
        if (SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager())
            settings->setValue(SettingsGroup::General, SettingsKey::TrayIconTheme, m_iconTheme);
    }
}

void OrvTray::refreshIcon()
{
    // A state without an entry in the map yields an empty QIcon.
    m_sysTrayIcon->setIcon(m_icons.value(m_state));
}

void OrvTray::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    refreshIcon();
}

void OrvTray::showTrayIcon()
{
    m_sysTrayIcon->show();
    m_shown = true;
}

void OrvTray::hideTray()
{
    m_sysTrayIcon->hide();
    m_shown = false;
    m_trayWindow->hide();
}

void OrvTray::showMessage(const QString& title, const QString& text, int messageId)
{
    m_sysTrayIcon->showMessage(title, text, messageId);
}

void OrvTray::setConnectionAvailable(bool available)
{
    m_trayWindow->setConnectionAvailable(available);
}

bool OrvTray::isTrayAvailable() const
{
    return m_sysTrayIcon->isSystemTrayAvailable();
}

void OrvTray::loadIconSettings()
{
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    if (!settings)
        return;
    // A stored theme is applied with saving off, as it came from the settings; without one, theme
    // 0 is applied with saving on.
    const QVariant stored = settings->value(SettingsGroup::General, SettingsKey::TrayIconTheme);
    if (stored.isValid())
        setIconTheme(stored.toInt(), false);
    else
        setIconTheme(0, true);
}

void OrvTray::autoSpawnTray()
{
    m_trayWindow->showAt(m_sysTrayIcon->geometry(), true);
}

void OrvTray::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // While a modal dialog is open, a click of any kind only brings that dialog forward.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->show();
        modal->raise();
        modal->activateWindow();
        return;
    }
    switch (reason) {
    case QSystemTrayIcon::Context:
        // No context menu is made: a right click does nothing.
        break;
    case QSystemTrayIcon::Trigger:
        m_trayWindow->toggleAt(m_sysTrayIcon->geometry());
        break;
    case QSystemTrayIcon::DoubleClick:
        if (MainWindow* window = OrvDeskCore::instance()->getMainWindow())
            window->showWindow(false);
        // The first click of the pair may already have toggled the tray window open.
        m_trayWindow->hide();
        break;
    default:
        break;
    }
}

void OrvTray::onMessageClicked(int) {}

void OrvTray::onThemeChanged(os_themes::Themes)
{
    m_icons.clear();
    setIconTheme(m_iconTheme, true);
}
