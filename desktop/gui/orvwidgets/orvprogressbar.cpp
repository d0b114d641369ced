#include "orvprogressbar.h"

#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

OrvProgressBar::OrvProgressBar(QWidget* parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(500);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_shown = v.toDouble();
        update();
    });
}

void OrvProgressBar::setColors(const QColor& track, const QColor& fill)
{
    m_track = track;
    m_fill = fill;
    update();
}

void OrvProgressBar::setValue(double percent, bool animate)
{
    m_target = std::clamp(percent, 0.0, 100.0);
    m_animation->stop();
    if (animate) {
        m_animation->setStartValue(m_shown);
        m_animation->setEndValue(m_target);
        m_animation->start();
    } else {
        m_shown = m_target;
        update();
    }
}

void OrvProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_track);
    QRect filled = rect();
    filled.setWidth(static_cast<int>(width() * m_shown / 100.0 + 0.5));
    painter.fillRect(filled, m_fill);
}
