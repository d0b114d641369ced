/*
 * Paints the bar by dividing its width evenly; each setter stores its value and schedules a
 * repaint.
 */
#include "strengthbar.h"

#include <QPainter>

StrengthBar::StrengthBar(QWidget* parent) : QWidget(parent) {}

void StrengthBar::setFilledCount(int count)
{
    m_filled = count;
    update();
}

void StrengthBar::setSegmentCount(int count)
{
    m_segments = count;
    update();
}

void StrengthBar::setGap(int gap)
{
    m_gap = gap;
    update();
}

void StrengthBar::setFillColor(const QColor& color)
{
    m_fill = color;
    update();
}

void StrengthBar::setEmptyColor(const QColor& color)
{
    m_empty = color;
    update();
}

void StrengthBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_segments <= 0)
        return;
    // Integer division drops the remainder: 100 pixels, 4 segments and gap 2 give (100 - 6) / 4 =
    // 23, so segments start at 0, 25, 50 and 75 and the last 2 pixels stay bare.
    const int segmentWidth = (width() - (m_segments - 1) * m_gap) / m_segments;
    QPainter painter(this);
    for (int i = 0; i < m_segments; ++i) {
        const int x = (m_gap + segmentWidth) * i;
        painter.fillRect(QRect(x, 0, segmentWidth, height()), i < m_filled ? m_fill : m_empty);
    }
}
