#pragma once

#include <QIcon>
#include <QPointer>

#include "gui/orvwidgets/isystrayicon.h"

class QSystemTrayIcon;

namespace platform_linux {

class NotificationDelegate;

// Tray icon of the Linux desktop: the icon itself through QSystemTrayIcon, messages through the
// desktop notification service, whose clicks come back as messageClicked(int).
class SysTrayIcon : public ISysTrayIcon
{
    Q_OBJECT
public:
    explicit SysTrayIcon(QObject* parent = nullptr);
    ~SysTrayIcon() override;

public slots:
    void show() override;
    void hide() override;
    QRect geometry() const override;
    void setIcon(const QIcon& icon) override;
    void showMessage(const QString& title, const QString& text, int messageId) override;

public:
    bool canShowMessages() const override;

private slots:
    void showFallbackMessage(const QString& title, const QString& text, int messageId);
    void onFallbackMessageClicked();

private:
    QSystemTrayIcon* m_trayIcon = nullptr; // null while hidden
    QIcon m_icon;
    QPointer<NotificationDelegate> m_delegate;
    int m_lastFallbackMessageId = 0; // without a notification service only the last one is known
};

} // namespace platform_linux
