/*
 * Plays the desktop's notification service for tests. Calls from the bus run in the object's own
 * thread and fill lists that the test reads from its thread, so a mutex guards the shared state.
 * Signals go back over the same private connection, whose message order decides whether a click is
 * seen before or after the answer to a call. start() has to succeed before a client can reach the
 * service.
 */
#include "fakenotificationserver.h"

#include <QDBusMessage>
#include <QMutexLocker>

namespace {
const QString kName = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

FakeNotificationServer::FakeNotificationServer()
    : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-notifications")))
{
}

// Leaves the bus first, then waits for the thread to finish, since a QThread must not be destroyed
// while it runs.
FakeNotificationServer::~FakeNotificationServer()
{
    m_bus.unregisterService(kName);
    m_bus.unregisterObject(kPath);
    m_thread.quit();
    m_thread.wait();
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
}

// Returns false without a bus or when the object or the name can't be registered. The object moves
// to its thread before it is registered, so calls are handled there, and the name is claimed last,
// so whoever sees it finds the object in place.
bool FakeNotificationServer::start()
{
    if (!m_bus.isConnected())
        return false;
    m_thread.start();
    moveToThread(&m_thread);
    return m_bus.registerObject(kPath, this, QDBusConnection::ExportScriptableSlots)
           && m_bus.registerService(kName);
}

QList<FakeNotificationServer::Notification> FakeNotificationServer::notifications() const
{
    // Returns a copy made under the lock, as Notify may append from the server's thread at any
    // moment.
    QMutexLocker lock(&m_mutex);
    return m_notifications;
}

QList<uint> FakeNotificationServer::closed() const
{
    QMutexLocker lock(&m_mutex);
    return m_closed;
}

void FakeNotificationServer::invokeAction(uint id, const QString& actionKey)
{
    // Sent from the server's thread, so it follows the reply to every Notify call already taken.
    QMetaObject::invokeMethod(this, [this, id, actionKey] {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kName, QStringLiteral("ActionInvoked"));
        signal << id << actionKey;
        m_bus.send(signal);
    }, Qt::QueuedConnection);
}

void FakeNotificationServer::setClickBeforeAnswer(bool on)
{
    QMutexLocker lock(&m_mutex);
    m_clickBeforeAnswer = on;
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int expireTimeout)
{
    Q_UNUSED(replacesId)
    Q_UNUSED(appIcon)
    Q_UNUSED(hints)
    Q_UNUSED(expireTimeout)
    QMutexLocker lock(&m_mutex);
    // Ids count up from 100, so the first two notifications get 100 and 101. replacesId is
    // ignored: a replacement gets a new id and an entry of its own.
    const uint id = m_nextId++;
    m_notifications.append({id, appName, summary, body, actions});
    if (m_clickBeforeAnswer) {
        // Sent while the call is still being handled, so it goes out ahead of the reply and the
        // client hears of an id it has not been given yet.
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kName, QStringLiteral("ActionInvoked"));
        signal << id << QStringLiteral("default");
        m_bus.send(signal);
    }
    return id;
}

void FakeNotificationServer::CloseNotification(uint id)
{
    {
        QMutexLocker lock(&m_mutex);
        m_closed.append(id);
    }
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kName, QStringLiteral("NotificationClosed"));
    // The cast makes both arguments unsigned on the wire; a plain 3 would change the signal's
    // signature.
    signal << id << uint(3);
    m_bus.send(signal);
}

QStringList FakeNotificationServer::GetCapabilities()
{
    return {QStringLiteral("actions"), QStringLiteral("body")};
}
