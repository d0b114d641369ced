#pragma once

#include <QColor>
#include <QProxyStyle>

// Style of the drive tree only: the drop indicator runs across the whole row, whatever column
// the mouse is over, in the skin's focus-border colour at half opacity.
class OrvDropIndicatorStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit OrvDropIndicatorStyle(const QString& baseStyleKey);

    void applyColorScheme();
    int penWidth() const { return m_penWidth; }
    QColor penColor() const { return m_penColor; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    int m_penWidth;
    QColor m_penColor;
};
