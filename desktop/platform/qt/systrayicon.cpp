#include "platform/qt/systrayicon.h"

#include <QSystemTrayIcon>

namespace {
const int MESSAGE_TIMEOUT_MS = 10000;
} // namespace

namespace implqt {

SysTrayIcon::SysTrayIcon(QObject* parent) : ISysTrayIcon(parent) {}

SysTrayIcon::~SysTrayIcon()
{
    delete m_trayIcon;
}

void SysTrayIcon::show()
{
    if (!m_trayIcon) {
        m_trayIcon = new QSystemTrayIcon(this);
        connect(m_trayIcon, &QSystemTrayIcon::activated, this, &ISysTrayIcon::activated);
        connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this,
                static_cast<void (ISysTrayIcon::*)()>(&ISysTrayIcon::messageClicked));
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

bool SysTrayIcon::canShowMessages() const
{
    return m_trayIcon && QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages();
}

void SysTrayIcon::showMessage(const QString& title, const QString& text, int)
{
    if (m_trayIcon)
        m_trayIcon->showMessage(title, text, QSystemTrayIcon::NoIcon, MESSAGE_TIMEOUT_MS);
}

} // namespace implqt
