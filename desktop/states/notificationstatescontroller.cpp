#include "states/notificationstatescontroller.h"

#include <QBitArray>

#include "settings/settingsgroup.h"
#include "settings/settingsmanager.h"
#include "states/stateids.h"

namespace {
struct Preference
{
    SettingsKey key;
    const char* text;
    bool trayPopup;
    bool email;
};

const Preference PREFERENCES[] = {
    {SettingsKey::SupportRequestReceived, QT_TRANSLATE_NOOP("NotificationStatesController", "We receive a new support request"), false, true},
    {SettingsKey::SupportRequestAnswered, QT_TRANSLATE_NOOP("NotificationStatesController", "We answer a support request"), true, true},
    {SettingsKey::LowDiskSpace, QT_TRANSLATE_NOOP("NotificationStatesController", "I run out of space"), true, false},
    {SettingsKey::InternetConnectionLost, QT_TRANSLATE_NOOP("NotificationStatesController", "Internet connection is lost..."), true, false},
    {SettingsKey::BackupFailed, QT_TRANSLATE_NOOP("NotificationStatesController", "Backup failed"), true, false},
    {SettingsKey::RestoreFailed, QT_TRANSLATE_NOOP("NotificationStatesController", "Restore failed"), true, false},
    {SettingsKey::BackupComplete, QT_TRANSLATE_NOOP("NotificationStatesController", "Backup is complete"), true, false},
    {SettingsKey::RestoreComplete, QT_TRANSLATE_NOOP("NotificationStatesController", "Restore is complete"), true, false},
    {SettingsKey::SyncFailed, QT_TRANSLATE_NOOP("NotificationStatesController", "Sync failed"), true, false},
    {SettingsKey::SyncFromAnotherDevice, QT_TRANSLATE_NOOP("NotificationStatesController", "A file is synced from another device"), true, false},
    {SettingsKey::SyncFromCurrentDevice, QT_TRANSLATE_NOOP("NotificationStatesController", "A file is synced from current device"), false, false},
    {SettingsKey::InstalledButNotUsed, QT_TRANSLATE_NOOP("NotificationStatesController", "I have installed but never used Orvane"), true, true},
};

// The product's name and the two tray texts are fixed: they are not translated.
const QString TRAY_TITLE = QStringLiteral("Orvane Backup");
} // namespace

NotificationStatesController::NotificationStatesController()
{
    setDefaultSettings();
    retranslate();
}

NotificationStatesController::~NotificationStatesController() = default;

void NotificationStatesController::attachSettings(SettingsManager* settings)
{
    if (m_settings)
        disconnect(m_settings, nullptr, this, nullptr);
    m_settings = settings;
    if (settings)
        connect(settings, &SettingsManager::settingsLoaded, this,
                &NotificationStatesController::loadNotificationSettings);
}

void NotificationStatesController::setPresenter(INotificationPresenter* presenter)
{
    m_presenter.reset(presenter);
}

void NotificationStatesController::setDefaultSettings()
{
    for (const Preference& p : PREFERENCES) {
        NotificationSetting& setting = m_notificationSettings[int(p.key)];
        setting.trayPopup = p.trayPopup;
        setting.email = p.email;
    }
}

void NotificationStatesController::retranslate()
{
    for (const Preference& p : PREFERENCES)
        m_notificationSettings[int(p.key)].text = tr(p.text);
    emit notificationDataChanged();
}

void NotificationStatesController::setNotificationSettings(SettingsKey key, bool byTrayPopup, bool byEmail)
{
    QBitArray bits(2);
    bits.setBit(0, byTrayPopup);
    bits.setBit(1, byEmail);
    if (m_settings)
        m_settings->setValue(SettingsGroup::Notifications, key, bits);
    NotificationSetting& setting = m_notificationSettings[int(key)];
    setting.trayPopup = byTrayPopup;
    setting.email = byEmail;
}

void NotificationStatesController::restoreDefaultSettings()
{
    setDefaultSettings();
    if (m_settings) {
        for (auto it = m_notificationSettings.cbegin(); it != m_notificationSettings.cend(); ++it)
            m_settings->remove(SettingsGroup::Notifications, SettingsKey(it.key()));
    }
    emit notificationDataChanged();
}

void NotificationStatesController::loadNotificationSettings()
{
    if (!m_settings)
        return;
    for (auto it = m_notificationSettings.begin(); it != m_notificationSettings.end(); ++it) {
        const QVariant stored = m_settings->value(SettingsGroup::Notifications, SettingsKey(it.key()));
        // Anything but two bits (a hand-edited file) counts as not stored.
        if (stored.userType() != QMetaType::QBitArray)
            continue;
        const QBitArray bits = stored.toBitArray();
        if (bits.size() != 2)
            continue;
        it->trayPopup = bits.testBit(0);
        it->email = bits.testBit(1);
    }
}

bool NotificationStatesController::trayFlag(SettingsKey key) const
{
    return m_notificationSettings.value(int(key)).trayPopup;
}

void NotificationStatesController::showNotification(unsigned type)
{
    if (m_suppressNotifications || type > NotificationType::NewMessage || !m_presenter)
        return;
    switch (type) {
    case NotificationType::BackupCompleted:
        if (trayFlag(SettingsKey::BackupComplete))
            m_presenter->showTrayMessage(TRAY_TITLE, QStringLiteral("Backup completed!"), 0);
        break;
    case NotificationType::ConnectionLost:
        if (trayFlag(SettingsKey::InternetConnectionLost))
            m_presenter->showTrayMessage(TRAY_TITLE, QStringLiteral("Connection lost!"), 2);
        break;
    case NotificationType::RestoreCompleted:
        if (trayFlag(SettingsKey::RestoreComplete))
            m_presenter->showRestoreCompleted();
        break;
    case NotificationType::NewMessage:
        // Gated by "We receive a new support request", not by the answered one.
        if (trayFlag(SettingsKey::SupportRequestReceived))
            m_presenter->showNewMessage();
        break;
    default:
        break;
    }
}
