/*
 * Draws the source's pixmap and then fills four bands of one colour along its inner edges, each
 * set back by its own inset. The setters store their values and request a redraw; draw() works out
 * the geometry afresh from the current bounds.
 */
#include "innershadoweffect.h"

#include <QPainter>
#include <QtMath>

InnerShadowEffect::InnerShadowEffect(QObject* parent) : QGraphicsEffect(parent) {}

void InnerShadowEffect::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void InnerShadowEffect::setBandWidths(int top, int right, int bottom, int left)
{
    m_bandTop = top;
    m_bandRight = right;
    m_bandBottom = bottom;
    m_bandLeft = left;
    update();
}

void InnerShadowEffect::setInsets(int top, int right, int bottom, int left)
{
    m_insetTop = top;
    m_insetRight = right;
    m_insetBottom = bottom;
    m_insetLeft = left;
    update();
}

void InnerShadowEffect::draw(QPainter* painter)
{
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    const QRectF bounds = boundingRect();
    const int left = qRound(bounds.left());
    const int top = qRound(bounds.top());
    const int right = qRound(bounds.left() + bounds.width());
    const int bottom = qRound(bounds.top() + bounds.height());
    // Inclusive inner area.
    const int x0 = left + m_insetLeft;
    // Last column inside the inset: bounds from 0 to 100 with an inset of 1 give x0 = 1, x1 = 98
    // and a width of 98, so a right band of 3 covers columns 96 to 98.
    const int x1 = right - 1 - m_insetRight;
    const int y0 = top + m_insetTop;
    const int y1 = bottom - 1 - m_insetBottom;
    const int innerWidth = x1 - x0 + 1;
    const int innerHeight = y1 - y0 + 1;

    painter->save();
    // The pixmap is in device coordinates; the bands are in the source's own.
    const QTransform world = painter->worldTransform();
    // With the world transform left in place, the pixmap would be moved or scaled a second time.
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, pixmap);
    painter->setWorldTransform(world);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    // The bands overlap in the corners, where a translucent colour would be laid on twice.
    painter->drawRect(QRect(x0, y0, innerWidth, m_bandTop));
    painter->drawRect(QRect(x1 - m_bandRight + 1, y0, m_bandRight, innerHeight));
    painter->drawRect(QRect(x0, y1 - m_bandBottom + 1, innerWidth, m_bandBottom));
    painter->drawRect(QRect(x0, y0, m_bandLeft, innerHeight));
    painter->restore();
}
