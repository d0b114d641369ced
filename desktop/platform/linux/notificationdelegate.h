#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class ISysTrayIcon;

namespace platform_linux {

// Talks to the desktop notification service on the session bus and reports clicks on our
// notifications to the tray icon. It outlives the tray icon (child of the application), so a
// click after the icon is gone still closes its notification.
class NotificationDelegate : public QObject
{
    Q_OBJECT
public:
    explicit NotificationDelegate(ISysTrayIcon* trayIcon, QObject* parent = nullptr);

    // Asks the service to show the message with a "default" action; the answer comes later.
    void notify(const QString& title, const QString& text, int messageId);
    // A notification service runs on the session bus, or the bus would start one.
    bool serviceAvailable() const;

signals:
    // No bus, no service, or the service refused: the message was not shown.
    void notifyFailed(const QString& title, const QString& text, int messageId);

private slots:
    void onActionInvoked(uint notificationId, const QString& actionKey);
    void onNotificationClosed(uint notificationId, uint reason);

private:
    void onNotifyAnswered(uint notificationId, int messageId);
    void reportClick(uint notificationId, int messageId);

    QPointer<ISysTrayIcon> m_sysTrayIcon;
    QHash<uint, int> m_messageIds; // notification id -> message id
    // The bus can hand over a signal before the answer to an earlier Notify call: clicks and
    // closes for ids not known yet are kept until every pending call has its answer.
    int m_pendingNotifies = 0;
    QSet<uint> m_earlyClicks;
    QSet<uint> m_earlyCloses;
    bool m_subscribed = false;
};

} // namespace platform_linux
