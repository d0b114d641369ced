#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class ISysTrayIcon;

// The tray icon. The tray window comes with the main window's views.
class OrvTray : public QObject
{
    Q_OBJECT
public:
    explicit OrvTray(QObject* parent = nullptr);
    ~OrvTray() override;

    void showTrayIcon();
    void hideTray();
    bool isTrayIconShown() const { return m_shown; }

public slots:
    void loadIconSettings();
    // Pops up the tray window; until the tray window exists, shows the tray icon.
    void autoSpawnTray();

private slots:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void onMessageClicked(int messageId);

private:
    ISysTrayIcon* m_icon = nullptr;
    int m_iconTheme = 0;
    bool m_shown = false;
};
