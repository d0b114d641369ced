#pragma once

#include <QIcon>
#include <QMap>
#include <QObject>
#include <QSystemTrayIcon>

#include "platform/linux/osthemes.h"

class ISysTrayIcon;
class OrvTrayWindowBase;

// The application's presence in the status bar: the icon, its image per state and theme, and the
// tray window that drops down from it.
class OrvTray : public QObject
{
    Q_OBJECT
public:
    explicit OrvTray(QObject* parent = nullptr);
    // With an icon of the caller's (taken over), for tests.
    OrvTray(ISysTrayIcon* icon, QObject* parent);
    ~OrvTray() override;

    // 0 monochrome, 1 coloured; other values leave the icon without images.
    void setIconTheme(int theme, bool save);
    void setState(int state);
    void showTrayIcon();
    void hideTray();
    void showMessage(const QString& title, const QString& text, int messageId);
    void setConnectionAvailable(bool available);

    bool isTrayIconShown() const { return m_shown; }
    // The desktop has a status bar to show the icon in: closing the windows leaves a way back.
    bool isTrayAvailable() const;
    int iconTheme() const { return m_iconTheme; }
    int state() const { return m_state; }
    // The resource of the image the icon shows; empty without one.
    QString currentIconPath() const { return m_iconPaths.value(m_state); }
    OrvTrayWindowBase* trayWindow() const { return m_trayWindow; }
    ISysTrayIcon* sysTrayIcon() const { return m_sysTrayIcon; }

public slots:
    void loadIconSettings();
    // Pops the tray window up under the icon, with the first-run arrow.
    void autoSpawnTray();

private slots:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void onMessageClicked(int messageId);
    void onThemeChanged(os_themes::Themes theme);

private:
    void init();
    void refreshIcon();

    QMap<int, QIcon> m_icons;
    QMap<int, QString> m_iconPaths;
    int m_iconTheme = 0;
    int m_state = 0;
    bool m_shown = false;
    OrvTrayWindowBase* m_trayWindow = nullptr;
    ISysTrayIcon* m_sysTrayIcon = nullptr;
};
