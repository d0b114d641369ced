/*
 * Lets QPainter draw as on any other device, while the nested engine turns the draw calls into
 * list entries and counters on its owner. The painter reports state changes through updateState,
 * which keeps the latest opacity, and each later pixmap is stored with that value. Positions go
 * through the painter's transform, so the lists hold device coordinates. They keep growing until
 * clear().
 */
#pragma once

// A paint device that keeps what was painted on it (pixmaps with their rectangles, texts with
// their positions, filled shapes), so tests check what a delegate or view drew, never pixels.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRect>
#include <QStringList>
#include <QTextItem>

class PaintRecorder : public QPaintDevice
{
public:
    struct Text
    {
        QString text;
        QPoint pos;
    };

    explicit PaintRecorder(const QSize& size = QSize(800, 600)) : m_size(size), m_engine(this) {}

    // paintEngine() is const in QPaintDevice but hands out a writable engine, hence the cast on
    // the member.
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&m_engine); }

    // Entry i belongs to entry i of pixmapOpacities, as drawPixmap appends to both.
    QList<QRect> pixmaps;
    // The painter's opacity at each pixmap.
    QList<qreal> pixmapOpacities;
    QList<Text> texts;
    // Counts shapes, not calls: one drawRects with three rectangles adds 3, a path adds 1.
    int shapes = 0;
    qreal lastOpacity = 1.0;

    QStringList textStrings() const
    {
        QStringList list;
        for (const Text& t : texts)
            list << t.text;
        return list;
    }
    void clear()
    {
        pixmaps.clear();
        pixmapOpacities.clear();
        texts.clear();
        shapes = 0;
        lastOpacity = 1.0;
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        // One device pixel per logical pixel, so recorded rectangles compare directly with layout
        // numbers.
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        // AllFeatures keeps QPainter from emulating transforms or opacity, so the calls arrive in
        // logical coordinates and are mapped below.
        explicit Engine(PaintRecorder* owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyOpacity)
                m_owner->lastOpacity = state.opacity();
        }
        void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
        {
            // A rectangle at (10,16) under a translation by (100,50) is stored at (110,66); toRect
            // rounds fractions.
            m_owner->pixmaps << painter()->transform().mapRect(r).toRect();
            m_owner->pixmapOpacities << m_owner->lastOpacity;
        }
        void drawTextItem(const QPointF& p, const QTextItem& textItem) override
        {
            m_owner->texts << Text{textItem.text(), painter()->transform().map(p).toPoint()};
        }
        void drawPath(const QPainterPath&) override { ++m_owner->shapes; }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++m_owner->shapes; }
        void drawRects(const QRectF*, int count) override { m_owner->shapes += count; }
        void drawRects(const QRect*, int count) override { m_owner->shapes += count; }
        void drawEllipse(const QRectF&) override { ++m_owner->shapes; }
        void drawEllipse(const QRect&) override { ++m_owner->shapes; }
        Type type() const override { return User; }

    private:
        PaintRecorder* m_owner;
    };

    QSize m_size;
    Engine m_engine;
};
