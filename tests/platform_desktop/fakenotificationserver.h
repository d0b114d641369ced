#pragma once

#include <QDBusConnection>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

// A desktop notification service on its own bus connection and thread, recording what it is
// asked and sending the signals a real one sends when the user clicks.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification
    {
        uint id;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
    };

    FakeNotificationServer();
    ~FakeNotificationServer() override;

    bool start();
    QList<Notification> notifications() const;
    QList<uint> closed() const;
    void invokeAction(uint id, const QString& actionKey);
    // Clicks every following notification before Notify has answered, as a fast user could.
    void setClickBeforeAnswer(bool on);

public slots:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                             const QString& summary, const QString& body, const QStringList& actions,
                             const QVariantMap& hints, int expireTimeout);
    Q_SCRIPTABLE void CloseNotification(uint id);
    Q_SCRIPTABLE QStringList GetCapabilities();

private:
    QThread m_thread;
    QDBusConnection m_bus;
    mutable QMutex m_mutex;
    QList<Notification> m_notifications;
    QList<uint> m_closed;
    uint m_nextId = 100;
    bool m_clickBeforeAnswer = false;
};
