#pragma once

#include <QMetaObject>

#include "gui/settings/igeneralsettingspage.h"
#include "platform/linux/launchagentautorun.h"

class QCheckBox;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;

// "Updates and Startup": automatic update checks, start at login (optionally minimised) and the
// splash screen, each acted on and stored the moment its box is toggled while the page is active.
class PageUpdatesAndEvents : public IGeneralSettingsPage
{
    Q_OBJECT
public:
    explicit PageUpdatesAndEvents(QWidget* parent = nullptr);
    ~PageUpdatesAndEvents() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    // Loads the boxes, then listens to them; deactivate() stops listening.
    void activate() override;
    void deactivate() override;
    void restoreDefaultSettings() override;

    QCheckBox* automaticUpdatesBox() const { return m_chbEnableAutomaticUpdates; }
    QCheckBox* startWithOsBox() const { return m_chbStartOrvOnSystemStartup; }
    QCheckBox* minimizeBox() const { return m_chbMinimizeOnStartup; }
    QCheckBox* hideSplashBox() const { return m_chbHideSpashScreen; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void setCssClasses();
    void onStartWithOsToggled(bool on);
    void onStartMinimizedToggled(bool on);
    void onHideSplashScreenToggled(bool on);
    void onEnableAutoUpdatesToggled(bool on);

private:
    // Writes or removes the autostart entry as the boxes show; on failure the box the user
    // toggled goes back, silently, and the footer is reset instead of reporting the change saved.
    bool applyAutorun(QCheckBox* toggled, bool on);
    void logEvent(const QString& action) const;

    platform_linux::LaunchAgentAutorun m_launchAgent;
    QVBoxLayout* m_vlMain = nullptr;
    QCheckBox* m_chbEnableAutomaticUpdates = nullptr;
    QSpacerItem* m_spacer = nullptr;
    QCheckBox* m_chbStartOrvOnSystemStartup = nullptr;
    QHBoxLayout* m_hlMinimizeOnStartup = nullptr;
    QCheckBox* m_chbMinimizeOnStartup = nullptr;
    QCheckBox* m_chbHideSpashScreen = nullptr;
    QList<QMetaObject::Connection> m_connections;
};
