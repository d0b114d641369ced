#include "platform/linux/systrayicon.h"

#include <QDebug>
#include <QCoreApplication>
#include <QSystemTrayIcon>

#include "platform/linux/notificationdelegate.h"

namespace platform_linux {

SysTrayIcon::SysTrayIcon(QObject* parent) : ISysTrayIcon(parent)
{
    // The delegate stays for the rest of the run so late clicks still close their notification.
    m_delegate = new NotificationDelegate(this, QCoreApplication::instance());
    connect(m_delegate, &NotificationDelegate::notifyFailed, this, &SysTrayIcon::showFallbackMessage);
}

SysTrayIcon::~SysTrayIcon()
{
    delete m_trayIcon;
}

void SysTrayIcon::show()
{
    if (!m_trayIcon) {
        m_trayIcon = new QSystemTrayIcon(this);
        connect(m_trayIcon, &QSystemTrayIcon::activated, this, &ISysTrayIcon::activated);
        connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this, &SysTrayIcon::onFallbackMessageClicked);
    }
    m_trayIcon->setIcon(m_icon);
    m_trayIcon->show();
}

void SysTrayIcon::hide()
{
    delete m_trayIcon;
    m_trayIcon = nullptr;
}

QRect SysTrayIcon::geometry() const
{
    return m_trayIcon ? m_trayIcon->geometry() : QRect();
}

void SysTrayIcon::setIcon(const QIcon& icon)
{
    m_icon = icon;
    if (m_trayIcon)
        m_trayIcon->setIcon(m_icon);
}

void SysTrayIcon::showMessage(const QString& title, const QString& text, int messageId)
{
    if (m_delegate)
        m_delegate->notify(title, text, messageId);
    else
        showFallbackMessage(title, text, messageId);
}

bool SysTrayIcon::canShowMessages() const
{
    if (m_delegate && m_delegate->serviceAvailable())
        return true;
    return m_trayIcon && QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
}

void SysTrayIcon::showFallbackMessage(const QString& title, const QString& text, int messageId)
{
    if (!m_trayIcon || !QSystemTrayIcon::supportsMessages()) {
        qInfo() << "No notification service and no tray balloon: message" << messageId << "not shown";
        return;
    }
    m_lastFallbackMessageId = messageId;
    m_trayIcon->showMessage(title, text, m_icon);
}

void SysTrayIcon::onFallbackMessageClicked()
{
    emit messageClicked(m_lastFallbackMessageId);
}

} // namespace platform_linux
