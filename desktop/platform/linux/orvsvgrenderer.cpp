#include "platform/linux/orvsvgrenderer.h"

#include <QPainter>

OrvSvgRenderer::OrvSvgRenderer(QObject* parent) : QSvgRenderer(parent) {}

bool OrvSvgRenderer::load(const QString& file, const QSize& size)
{
    if (!QSvgRenderer::load(file))
        return false;
    m_size = size;
    renderPixmap();
    return true;
}

void OrvSvgRenderer::startAnimation()
{
    stopAnimation();
    connect(this, &QSvgRenderer::repaintNeeded, this, &OrvSvgRenderer::renderPixmap);
}

void OrvSvgRenderer::stopAnimation()
{
    disconnect(this, &QSvgRenderer::repaintNeeded, this, &OrvSvgRenderer::renderPixmap);
}

void OrvSvgRenderer::renderPixmap()
{
    QPixmap pixmap(m_size);
    if (!pixmap.isNull()) {
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        render(&painter);
    }
    emit pixmapReady(pixmap);
}
