#include "gui/orvwidgets/orvanimation.h"

#include <QPainter>
#include <QTimerEvent>
#include <QtDebug>

OrvAnimation::OrvAnimation(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

OrvAnimation::~OrvAnimation()
{
    stopAnimation();
}

void OrvAnimation::setSprite(const QString& imagePath, int frameCount)
{
    const QPixmap sprite(imagePath);
    if (sprite.isNull())
        qWarning() << "OrvAnimation: the sprite" << imagePath << "does not load";
    setSprite(sprite, frameCount);
}

void OrvAnimation::setSprite(const QPixmap& sprite, int frameCount)
{
    if (frameCount < 1) {
        qWarning() << "OrvAnimation: frame count" << frameCount << "is below 1; the sprite is played as one frame";
        frameCount = 1;
    }
    m_sprite = sprite;
    m_frameCount = frameCount;
    m_frameWidth = sprite.width();
    // The remainder of a strip whose height is no multiple of the count is never shown.
    m_frameHeight = sprite.height() / frameCount;
    update();
}

void OrvAnimation::startAnimation()
{
    m_currentFrame = 0;
    m_paintedFrame = 0;
    if (m_timerId == -1)
        m_timerId = startTimer(FRAME_INTERVAL_MS, Qt::CoarseTimer);
    update();
}

void OrvAnimation::stopAnimation()
{
    if (m_timerId != -1) {
        killTimer(m_timerId);
        m_timerId = -1;
    }
}

void OrvAnimation::timerEvent(QTimerEvent* event)
{
    QWidget::timerEvent(event);
    if (event->timerId() != m_timerId || m_timerId == -1)
        return;
    if (m_currentFrame < m_frameCount) {
        ++m_currentFrame;
        m_paintedFrame = m_currentFrame;
        repaint();
    } else if (m_loop) {
        // The last frame stays painted one more tick, even through a repaint; the next shows frame 1.
        m_currentFrame = 0;
    } else {
        stopAnimation();
    }
}

void OrvAnimation::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Frame 0 lies above the strip: a freshly started animation is empty until its first tick.
    if (m_sprite.isNull() || m_paintedFrame < 1)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect source(0, (m_paintedFrame - 1) * m_frameHeight, m_frameWidth, m_frameHeight);
    painter.drawPixmap(rect(), m_sprite, source);
}
