/*
 * Draws a two-colour segment meter whose setters store plain values and repaint, so they can be
 * called in any order.
 */
#pragma once

#include <QColor>
#include <QWidget>

// A row of equal segments separated by gaps; the first ones are filled.
class StrengthBar : public QWidget
{
    Q_OBJECT
public:
    explicit StrengthBar(QWidget* parent = nullptr);

    void setFilledCount(int count);
    int filledCount() const { return m_filled; }
    void setSegmentCount(int count);
    int segmentCount() const { return m_segments; }
    void setGap(int gap);
    int gap() const { return m_gap; }
    void setFillColor(const QColor& color);
    QColor fillColor() const { return m_fill; }
    void setEmptyColor(const QColor& color);
    QColor emptyColor() const { return m_empty; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_filled = 0;
    // At 0 or below paintEvent() draws no segments, so a new bar stays blank until a count is set.
    int m_segments = 0;
    int m_gap = 0;
    QColor m_fill;
    QColor m_empty;
};
