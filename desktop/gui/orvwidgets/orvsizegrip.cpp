/*
 * Watches the target through an event filter and turns mouse drags on its corner image into
 * resizes. A left press on the image stores the press point and the current size, moves compute a
 * new size from these two, and the release of the left button resets the stored size. That size is
 * also the drag flag: valid means a drag is under way. The filter consumes no event, so the target
 * still handles them itself.
 */
#include "gui/orvwidgets/orvsizegrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "gui/guiutils.h"

OrvSizeGrip::OrvSizeGrip(QWidget* target)
    : QObject(target), m_target(target),
      m_gripImage(GuiUtils::svgToPixmap(QStringLiteral(":/common/resize_16_16.svg"))), m_sizeAtPress(-1, -1)
{
    // Mouse tracking delivers moves with no button held, which the cursor change over the image
    // needs.
    m_target->setAttribute(Qt::WA_MouseTracking);
    m_target->installEventFilter(this);
}

void OrvSizeGrip::setGripEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_target->update(gripRect());
}

QRect OrvSizeGrip::gripRect() const
{
    const QSize image = m_gripImage.size();
    return QRect(QPoint(m_target->width() - image.width(), m_target->height() - image.height()), image);
}

bool OrvSizeGrip::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_enabled || watched != m_target)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->localPos().toPoint();
        if (mouse->button() == Qt::LeftButton && gripRect().contains(pos)) {
            m_pressPoint = pos;
            m_sizeAtPress = m_target->size();
        }
        break;
    }
    case QEvent::MouseMove: {
        const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
        const bool dragging = m_sizeAtPress.isValid();
        m_target->setCursor(dragging || gripRect().contains(pos) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        if (dragging) {
            // Measured from the press point, so rounding or clamping in earlier steps does not add
            // up. A 300x200 target pressed at (295, 195) and dragged to (315, 185) is asked for
            // 320x190, then held within its minimum and maximum size.
            const QPoint delta = pos - m_pressPoint;
            const QSize wanted = m_sizeAtPress + QSize(delta.x(), delta.y());
            m_target->resize(wanted.expandedTo(m_target->minimumSize()).boundedTo(m_target->maximumSize()));
            m_target->updateGeometry();
            emit sizeChanged();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_sizeAtPress = QSize(-1, -1);
            m_target->setCursor(Qt::ArrowCursor);
        }
        break;
    case QEvent::Leave:
        // A drag under way goes on: the mouse may leave the target while it grows.
        m_target->setCursor(Qt::ArrowCursor);
        break;
    case QEvent::Paint: {
        // Before the target paints itself.
        QPainter painter(m_target);
        // The painter ends with this block, before the target's own paint event starts; a widget
        // allows one active painter at a time.
        painter.drawPixmap(gripRect(), m_gripImage);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
