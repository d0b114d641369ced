#include "orvanimatedbutton.h"

#include "platform/linux/orvsvgrenderer.h"

OrvAnimatedButton::OrvAnimatedButton(QWidget* parent) : OrvButton(parent), m_renderer(new OrvSvgRenderer(this))
{
    connect(m_renderer, &OrvSvgRenderer::pixmapReady, this, &OrvAnimatedButton::onPixmapReady);
}

bool OrvAnimatedButton::load(const QString& svgPath, const QSize& size)
{
    return m_renderer->load(svgPath, size);
}

void OrvAnimatedButton::setAnimated(bool animated)
{
    if (animated == m_animated)
        return;
    m_animated = animated;
    if (animated) {
        if (isVisible())
            m_renderer->startAnimation();
        setCurrentIcon(&m_frame);
    } else {
        if (isVisible())
            m_renderer->stopAnimation();
        setCurrentIcon(&normalIcon());
    }
    update();
}

void OrvAnimatedButton::showEvent(QShowEvent* event)
{
    OrvButton::showEvent(event);
    if (m_animated)
        m_renderer->startAnimation();
}

void OrvAnimatedButton::hideEvent(QHideEvent* event)
{
    OrvButton::hideEvent(event);
    if (m_animated)
        m_renderer->stopAnimation();
}

void OrvAnimatedButton::onPixmapReady(QPixmap pixmap)
{
    m_frame = pixmap;
    if (m_animated) {
        setCurrentIcon(&m_frame);
        update();
    }
}
