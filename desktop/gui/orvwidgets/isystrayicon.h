#pragma once

#include <QIcon>
#include <QObject>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>

// The tray icon as the tray controller sees it; each platform provides one implementation.
// Its meta-object code is built into the platform library, which implements it.
class ISysTrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit ISysTrayIcon(QObject* parent = nullptr) : QObject(parent) {}
    ~ISysTrayIcon() override = default;

    // Whether the desktop has a status bar that can show the icon now.
    virtual bool isSystemTrayAvailable() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

public slots:
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual QRect geometry() const = 0;
    virtual void setIcon(const QIcon& icon) = 0;
    // title, text, the id that a click on the message reports back
    virtual void showMessage(const QString& title, const QString& text, int messageId) = 0;

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);
    void messageClicked(int messageId);
    void messageClicked();
};
