#pragma once

#include <QIcon>

#include "gui/orvwidgets/isystrayicon.h"

class QSystemTrayIcon;

namespace implqt {

// Portable tray icon over QSystemTrayIcon. The icon exists only between show() and hide();
// messages are plain tray balloons, whose clicks come back as messageClicked() without an id.
class SysTrayIcon : public ISysTrayIcon
{
    Q_OBJECT
public:
    explicit SysTrayIcon(QObject* parent = nullptr);
    ~SysTrayIcon() override;

    // Null while hidden.
    QSystemTrayIcon* trayIcon() const { return m_trayIcon; }
    QIcon icon() const { return m_icon; }

public slots:
    void show() override;
    void hide() override;
    QRect geometry() const override;
    void setIcon(const QIcon& icon) override;
    void showMessage(const QString& title, const QString& text, int messageId) override;

public:
    bool canShowMessages() const override;

private:
    QSystemTrayIcon* m_trayIcon = nullptr;
    QIcon m_icon;
};

} // namespace implqt
