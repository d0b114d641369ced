#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QPixmap>
#include <QSize>
#include <QString>

// One look of a dashboard tile: icons for the normal, mouse-over and pressed states, three
// backgrounds and a text colour from the skin (reloaded on a skin change), and its text.
// Ids: 0 backup, 1 backup red, 2 restore, 3 sync, 4 message, 5 new ticket, 6 view ticket;
// other ids have no icons.
class ButtonState : public QObject
{
    Q_OBJECT
public:
    ButtonState(int id, QObject* parent);

    int id() const { return m_id; }
    void setText(const QString& text) { m_text = text; }
    QString text() const { return m_text; }
    // Mouse states: 0 normal, 1 over, 2 pressed; others read as 0.
    QPixmap icon(int mouseState) const;
    QColor background(int mouseState) const;
    QColor textColor() const { return m_textColor; }
    QSize iconSize() const { return m_iconSize; }

private slots:
    void applyColorScheme();

private:
    int m_id = 0;
    QString m_text;
    QPixmap m_icon;
    QPixmap m_overIcon;
    QPixmap m_activeIcon;
    QPalette m_palette;
    QColor m_textColor;
    QSize m_iconSize;
};
