#pragma once

#include <QColor>
#include <QFont>

#include "orvnavbtn.h"

// A navigation button with a round counter badge right of its centre; 0 shows no badge and
// values from 100 up read "99".
class OrvOverlayNavBtn : public OrvNavBtn
{
    Q_OBJECT
public:
    OrvOverlayNavBtn(int type, int alignment);

    void setOverlayValue(int value) override;
    int overlayValue() const { return m_overlayValue; }
    // Where the badge goes for the current width.
    QRect badgeRect() const;
    // The text the badge shows for a value.
    static QString badgeText(int value);

    QColor fillColor() const { return m_fill; }
    QColor textColor() const { return m_text; }
    QColor outlineColor() const { return m_outline; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void applyColorScheme();

private:
    int m_overlayValue = 0;
    int m_diameter = 15;
    int m_offset = 10;
    int m_top = 5;
    QFont m_font;
    QColor m_fill;
    QColor m_text;
    QColor m_outline;
};
