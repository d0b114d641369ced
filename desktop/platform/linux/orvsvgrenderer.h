#pragma once

#include <QPixmap>
#include <QSize>
#include <QSvgRenderer>

// Renders an (animated) SVG at a fixed size and hands out every frame as a pixmap.
class OrvSvgRenderer : public QSvgRenderer
{
    Q_OBJECT
public:
    explicit OrvSvgRenderer(QObject* parent = nullptr);

    // On success the size becomes the target size and the first frame is rendered at once;
    // a failed load changes nothing of ours.
    bool load(const QString& file, const QSize& size);
    void startAnimation();
    void stopAnimation();

signals:
    void pixmapReady(QPixmap pixmap);

public slots:
    void renderPixmap();

private:
    QSize m_size;
};
