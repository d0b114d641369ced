#pragma once

#include <QString>

// One notification preference: whether it pops up in the tray and whether it is mailed.
class NotificationSetting
{
public:
    NotificationSetting() = default;

    bool getTrayPopup() const { return m_trayPopup; }
    void setTrayPopup(bool on) { m_trayPopup = on; }
    bool getEmail() const { return m_email; }
    void setEmail(bool on) { m_email = on; }
    // The row's description.
    const QString& getText() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

private:
    bool m_trayPopup = false;
    bool m_email = false;
    QString m_text;
};
