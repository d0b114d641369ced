#pragma once

#include <QDBusVariant>
#include <QObject>

#include "platform/linux/osthemes.h"

namespace platform_linux {

// Follows the desktop's light/dark preference through the settings portal
// ("org.freedesktop.appearance" / "color-scheme": 1 prefers dark). The environment variable
// ORV_APPEARANCE ("dark"/"0" or "light"/"1") overrides it.
class StyleObserver : public QObject
{
    Q_OBJECT
public:
    explicit StyleObserver(QObject* parent = nullptr);

    os_themes::Themes getCurrentTheme() const;

    // Theme for a "color-scheme" value of the portal.
    static os_themes::Themes themeFromColorScheme(const QVariant& value);

signals:
    void themeChanged(os_themes::Themes theme);

public slots:
    void onThemeChanged(os_themes::Themes theme);

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    os_themes::Themes m_theme = os_themes::Light;
    bool m_overridden = false;
};

} // namespace platform_linux
