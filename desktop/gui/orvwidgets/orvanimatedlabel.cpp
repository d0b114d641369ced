#include "gui/orvwidgets/orvanimatedlabel.h"

#include "platform/linux/orvsvgrenderer.h"

OrvAnimatedLabel::OrvAnimatedLabel(QWidget* parent) : QLabel(parent), m_renderer(new OrvSvgRenderer(this))
{
    connect(m_renderer, &OrvSvgRenderer::pixmapReady, this, &QLabel::setPixmap);
}

bool OrvAnimatedLabel::load(const QString& file, const QSize& size)
{
    if (!m_renderer->load(file, size))
        return false;
    setFixedSize(size);
    if (isVisible())
        m_renderer->startAnimation();
    return true;
}

void OrvAnimatedLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    m_renderer->startAnimation();
}

void OrvAnimatedLabel::hideEvent(QHideEvent* event)
{
    m_renderer->stopAnimation();
    QLabel::hideEvent(event);
}
