#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

#include "settings/settingskey.h"

class SettingsManager;

// One notification preference: notify by tray pop-up, by e-mail, and its description.
struct NotificationSetting
{
    bool trayPopup = false;
    bool email = false;
    QString text;
};

// What raising a notification looks like on screen; the GUI provides it.
class INotificationPresenter
{
public:
    virtual ~INotificationPresenter() = default;
    virtual void showTrayMessage(const QString& title, const QString& text, int messageId) = 0;
    // The pop-up with the newest completed restore job; none when there is no such job.
    virtual void showRestoreCompleted() = 0;
    virtual void showNewMessage() = 0;
};

// The user's notification preferences (keys 17 to 28 of the Notifications group, each stored as
// two bits: tray pop-up, e-mail) and the raising of the four notifications they gate. Only the tray
// flags of 23, 24, 20 and 17 gate anything; the rest is stored and edited only.
class NotificationStatesController : public QObject
{
    Q_OBJECT
public:
    NotificationStatesController();
    ~NotificationStatesController() override;

    // Reads and writes go to this store; loading follows its settingsLoaded().
    void attachSettings(SettingsManager* settings);
    // Takes the presenter; without one nothing is shown.
    void setPresenter(INotificationPresenter* presenter);
    INotificationPresenter* presenter() const { return m_presenter.get(); }

    void setDefaultSettings();
    void retranslate();
    void setNotificationSettings(SettingsKey key, bool byTrayPopup, bool byEmail);
    void restoreDefaultSettings();
    // Types above 3 and suppressed calls raise nothing.
    void showNotification(unsigned type);

    // Keyed by the SettingsKey value of the event.
    QMap<int, NotificationSetting> m_notificationSettings;
    // Set around a condition change whose notification must not be shown (see
    // StatesManagersHolder::QuietScope).
    bool m_suppressNotifications = false;

public slots:
    void loadNotificationSettings();

signals:
    void notificationDataChanged();

private:
    bool trayFlag(SettingsKey key) const;

    QPointer<SettingsManager> m_settings;
    std::unique_ptr<INotificationPresenter> m_presenter;
};
