#include "platform/linux/notificationdelegate.h"

#include <QDebug>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "gui/orvwidgets/isystrayicon.h"

namespace platform_linux {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
const QString kAppName = QStringLiteral("Orvane Backup");
} // namespace

NotificationDelegate::NotificationDelegate(ISysTrayIcon* trayIcon, QObject* parent)
    : QObject(parent), m_sysTrayIcon(trayIcon)
{
}

void NotificationDelegate::notify(const QString& title, const QString& text, int messageId)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        emit notifyFailed(title, text, messageId);
        return;
    }
    if (!m_subscribed) {
        // Sender left open: the service's unique name is only known after activation.
        bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint,QString)));
        bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint,uint)));
        m_subscribed = true;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The default action makes a click on the message body report back; no button is added.
    call << kAppName << uint(0) << QString() << title << text << QStringList{kDefaultAction, QString()}
         << QVariantMap() << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    ++m_pendingNotifies;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, title, text, messageId](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                QDBusPendingReply<uint> reply = *w;
                --m_pendingNotifies;
                if (reply.isError() || reply.value() == 0) {
                    qInfo() << "Notification service unavailable:" << reply.error().name();
                    emit notifyFailed(title, text, messageId);
                } else {
                    onNotifyAnswered(reply.value(), messageId);
                }
                if (m_pendingNotifies == 0) {
                    // Whatever is left belongs to other applications.
                    m_earlyClicks.clear();
                    m_earlyCloses.clear();
                }
            });
}

bool NotificationDelegate::serviceAvailable() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    if (!names)
        return false;
    if (names->isServiceRegistered(kService))
        return true;
    const QDBusReply<QStringList> activatable = names->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(kService);
}

void NotificationDelegate::onNotifyAnswered(uint notificationId, int messageId)
{
    // A click comes before the close that follows it, so it is still reported.
    const bool closed = m_earlyCloses.remove(notificationId);
    if (m_earlyClicks.remove(notificationId))
        reportClick(notificationId, messageId);
    else if (!closed)
        m_messageIds.insert(notificationId, messageId);
}

void NotificationDelegate::onActionInvoked(uint notificationId, const QString& actionKey)
{
    Q_UNUSED(actionKey)
    // Ids of other applications' notifications are not ours to answer.
    auto it = m_messageIds.find(notificationId);
    if (it == m_messageIds.end()) {
        if (m_pendingNotifies > 0)
            m_earlyClicks.insert(notificationId);
        return;
    }
    const int messageId = it.value();
    m_messageIds.erase(it);
    reportClick(notificationId, messageId);
}

void NotificationDelegate::reportClick(uint notificationId, int messageId)
{
    if (m_sysTrayIcon)
        emit m_sysTrayIcon->messageClicked(messageId);

    QDBusMessage close = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                        QStringLiteral("CloseNotification"));
    close << notificationId;
    QDBusConnection::sessionBus().asyncCall(close);
}

void NotificationDelegate::onNotificationClosed(uint notificationId, uint reason)
{
    Q_UNUSED(reason)
    if (m_messageIds.remove(notificationId) == 0 && m_pendingNotifies > 0)
        m_earlyCloses.insert(notificationId);
}

} // namespace platform_linux
