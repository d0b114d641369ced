#pragma once

#include <QColor>
#include <QGraphicsEffect>

// Light bands just inside the edges of a field, drawn over the field itself.
class InnerShadowEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit InnerShadowEffect(QObject* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    // Both in the order top, right, bottom, left.
    void setBandWidths(int top, int right, int bottom, int left);
    void setInsets(int top, int right, int bottom, int left);

protected:
    void draw(QPainter* painter) override;

private:
    QColor m_color = QColor(0xFA, 0xFA, 0xFA);
    int m_bandTop = 3;
    int m_bandRight = 3;
    int m_bandBottom = 3;
    int m_bandLeft = 3;
    int m_insetTop = 1;
    int m_insetRight = 1;
    int m_insetBottom = 1;
    int m_insetLeft = 1;
};
