#pragma once

#include "gui/orvwidgets/orvbutton.h"

class OrvSvgRenderer;

// An OrvButton whose icon can be replaced by the frames of an animated SVG, drawn in the normal
// icon's place (so give it a normal icon first). The animation runs only while the button is
// animated and visible.
class OrvAnimatedButton : public OrvButton
{
    Q_OBJECT
public:
    explicit OrvAnimatedButton(QWidget* parent = nullptr);

    bool load(const QString& svgPath, const QSize& size);
    void setAnimated(bool animated);
    bool isAnimated() const { return m_animated; }
    OrvSvgRenderer* renderer() const { return m_renderer; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void onPixmapReady(QPixmap pixmap);

private:
    bool m_animated = false;
    QPixmap m_frame;
    OrvSvgRenderer* m_renderer = nullptr;
};
