#include "platform/linux/notificationdelegate.h"

#include <QDebug>
#include <QDBusConnection>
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
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, title, text, messageId](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                QDBusPendingReply<uint> reply = *w;
                if (reply.isError() || reply.value() == 0) {
                    qInfo() << "Notification service unavailable:" << reply.error().name();
                    emit notifyFailed(title, text, messageId);
                    return;
                }
                m_messageIds.insert(reply.value(), messageId);
            });
}

void NotificationDelegate::onActionInvoked(uint notificationId, const QString& actionKey)
{
    Q_UNUSED(actionKey)
    // Ids of other applications' notifications are not ours to answer.
    auto it = m_messageIds.find(notificationId);
    if (it == m_messageIds.end())
        return;
    const int messageId = it.value();
    m_messageIds.erase(it);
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
    m_messageIds.remove(notificationId);
}

} // namespace platform_linux
