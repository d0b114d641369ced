#include "gui/tray/orvtray.h"

#include <QIcon>

#include "gui/orvdeskcore.h"
#include "platform/linux/systrayicon.h"
#include "settings/settingsmanager.h"

OrvTray::OrvTray(QObject* parent) : QObject(parent)
{
    m_icon = new platform_linux::SysTrayIcon(this);
    m_icon->setIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    connect(m_icon, &ISysTrayIcon::activated, this, &OrvTray::onActivated);
    connect(m_icon, qOverload<int>(&ISysTrayIcon::messageClicked), this, &OrvTray::onMessageClicked);
    if (SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager())
        connect(settings, &SettingsManager::settingsLoaded, this, &OrvTray::loadIconSettings);
}

OrvTray::~OrvTray() = default;

void OrvTray::showTrayIcon()
{
    m_icon->show();
    m_shown = true;
}

void OrvTray::hideTray()
{
    m_icon->hide();
    m_shown = false;
}

void OrvTray::loadIconSettings()
{
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    if (!settings)
        return;
    const QVariant stored = settings->value(SettingsGroup::General, SettingsKey::TrayIconTheme);
    m_iconTheme = stored.isValid() ? stored.toInt() : 0;
    if (!stored.isValid())
        settings->setValue(SettingsGroup::General, SettingsKey::TrayIconTheme, m_iconTheme);
}

void OrvTray::autoSpawnTray()
{
    showTrayIcon();
}

// Both open the tray window, which comes with the main window's views.
void OrvTray::onActivated(QSystemTrayIcon::ActivationReason) {}

void OrvTray::onMessageClicked(int) {}
