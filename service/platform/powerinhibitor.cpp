#include "platform/powerinhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDebug>

const QString PowerInhibitor::WHAT = QStringLiteral("idle:sleep");
const QString PowerInhibitor::WHO = QStringLiteral("Orvane Backup");
const QString PowerInhibitor::MODE = QStringLiteral("block");

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kInterface = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace

bool PowerInhibitor::acquire(const QString& reason)
{
    if (isHeld())
        return true;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        if (!m_unavailableLogged) {
            qWarning() << "No system bus: the machine may sleep during backups and restores";
            m_unavailableLogged = true;
        }
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Inhibit"));
    call << WHAT << WHO << reason << MODE;
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call);
    if (!reply.isValid() || !reply.value().isValid()) {
        if (!m_unavailableLogged) {
            qWarning() << "Sleep inhibitor not available:" << reply.error().message();
            m_unavailableLogged = true;
        }
        return false;
    }
    m_fd = reply.value();
    return true;
}

void PowerInhibitor::release()
{
    // Closing our copy of the descriptor ends the lock.
    m_fd = QDBusUnixFileDescriptor();
}

bool PowerInhibitor::isHeld() const
{
    return m_fd.isValid();
}
