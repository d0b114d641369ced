/*
 * Draws a two-colour bar and moves its value at once or through a property animation. The
 * animation writes the value property, which comes back into setValue without animate, so a step
 * stores the value and schedules a repaint. Painting goes through the static paintProgress, which
 * takes all it needs as arguments.
 */
#include "orvprogressbar.h"

#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

OrvProgressBar::OrvProgressBar(QWidget* parent) : QFrame(parent) {}

void OrvProgressBar::setColors(const QColor& trackColor, const QColor& progressColor)
{
    m_trackColor = trackColor;
    m_progressColor = progressColor;
    update();
}

void OrvProgressBar::setValue(double value, bool animate)
{
    // NaN needs its own test: it compares false with everything, so value < 0.0 would let it
    // through.
    if (std::isnan(value) || value < 0.0 || value == m_value)
        return;
    if (!animate) {
        m_value = value;
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QPropertyAnimation(this, "value", this);
        m_animation->setDuration(500);
    }
    // A running animation starts again from where the bar is now.
    m_animation->stop();
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(value);
    m_animation->start();
}

void OrvProgressBar::paintProgress(QPainter* painter, const QRect& rect, const QColor& trackColor,
                                   const QColor& progressColor, double value)
{
    if (!painter || std::isnan(value) || value < 0.0)
        return;
    const double x = rect.left();
    const double y = rect.top();
    const double w = rect.width();
    const double h = rect.height();
    // Above 100 the fill would run past the rectangle into a delegate's neighbouring cells.
    const double fill = std::min(value * w / 100.0, w);
    painter->save();
    // At 25 in a 200 px wide rectangle the fill is 50 px and the track 150; at 130 the fill is
    // capped at 200 and the track has no width.
    painter->fillRect(QRectF(x, y, fill, h), progressColor);
    painter->fillRect(QRectF(x + fill, y, w - fill, h), trackColor);
    painter->restore();
}

void OrvProgressBar::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    paintProgress(&painter, QRect(0, 0, width(), height()), m_trackColor, m_progressColor, m_value);
}
