/*
 * Covers a widget with a veil and follows its size through an event filter that is installed on
 * show and removed on hide, so a hidden veil tracks nothing.
 */
#include "gui/restore/overlaybase.h"

#include <QResizeEvent>
#include <QShowEvent>

#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

OverlayBase::OverlayBase(QWidget* parent) : QWidget(parent), m_covered(parent)
{
    QColor veil(Qt::white);
    if (const SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        const QColor white = skin->getColor(QStringLiteral("[white]"));
        if (white.isValid())
            veil = white;
    }
    veil.setAlphaF(0.8);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, veil);
    setPalette(pal);
    setAutoFillBackground(true);
    hide();
}

void OverlayBase::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, such as a minimised window being restored,
    // and leave the filter as it is. The size is copied here because resizes made while the veil
    // was hidden went unseen.
    if (!event->spontaneous() && m_covered) {
        m_covered->installEventFilter(this);
        setFixedSize(m_covered->size());
    }
    QWidget::showEvent(event);
}

void OverlayBase::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous() && m_covered)
        m_covered->removeEventFilter(this);
    QWidget::hideEvent(event);
}

bool OverlayBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_covered && event->type() == QEvent::Resize)
        setFixedSize(static_cast<QResizeEvent*>(event)->size());
    return QWidget::eventFilter(watched, event);
}
