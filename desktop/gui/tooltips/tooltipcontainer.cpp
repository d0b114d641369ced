#include "tooltipcontainer.h"

#include <QPainter>
#include <QPolygon>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/shadowprovider.h"
#include "gui/skin/skinmanager.h"
#include "popupplacement.h"

TooltipContainer::TooltipContainer(QWidget* parent) : QWidget(parent, Qt::Popup)
{
    m_shadow = new ShadowProvider(this, true);
    m_arrowSize = GuiUtils::scaled(5);
    setTooltipType(0);
    onSkinChanged();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &TooltipContainer::onSkinChanged);
    updateArrowMargins();
}

TooltipContainer::~TooltipContainer()
{
    delete m_shadow;
}

void TooltipContainer::setContentWidget(QWidget* widget)
{
    m_shadow->setContentWidget(widget);
}

QWidget* TooltipContainer::contentWidget() const
{
    return m_shadow->contentWidget();
}

void TooltipContainer::setTooltipType(int type)
{
    m_type = type;
    switch (type) {
    case 0:
        setContentMargins(QMargins(10, 7, 10, 7));
        break;
    case 1:
        setContentMargins(QMargins(1, 7, 1, 7));
        break;
    case 2:
        setContentMargins(QMargins(1, 1, 1, 1));
        break;
    default:
        setContentMargins(QMargins());
        break;
    }
}

void TooltipContainer::setContentMargins(const QMargins& margins)
{
    m_shadow->setContentMargins(margins);
}

QMargins TooltipContainer::contentMargins() const
{
    return m_shadow->contentMargins();
}

void TooltipContainer::adjustContentSize()
{
    if (QWidget* frame = m_shadow->frame())
        frame->adjustSize();
}

void TooltipContainer::showTooltip(int overlap, int position, int arrowPos, const QRect& bounds)
{
    QWidget* anchor = parentWidget();
    if (!anchor) {
        qWarning("Cannot cast parent to QWidget*");
        return;
    }
    showNextTo(QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()), overlap, position, arrowPos, bounds);
}

void TooltipContainer::showTooltip(int overlap)
{
    showTooltip(overlap, -1, -1, QRect());
}

void TooltipContainer::showTooltip(const QPoint& globalPos, int arrowPos)
{
    const PopupPlacement::TooltipPlace place = PopupPlacement::placeAtPoint(globalPos, size(), arrowPos, m_placeBelow);
    m_arrowPos = place.arrow;
    m_flipped = false;
    move(place.pos);
    updateArrowMargins();
    show();
}

void TooltipContainer::showTooltip(const QRect& anchor, const QRect& bounds)
{
    showNextTo(anchor, 0, -1, -1, bounds);
}

void TooltipContainer::showNextTo(const QRect& anchor, int overlap, int position, int arrowPos, const QRect& bounds)
{
    PopupPlacement::TooltipPlace place =
        PopupPlacement::placeNextTo(anchor, size(), overlap, position, arrowPos, m_placeBelow);
    if (m_keepInside) {
        const QRect fitBounds =
            PopupPlacement::effectiveBounds(bounds, OrvDeskCore::instance()->getMainWindowGeometry());
        place = PopupPlacement::fitIntoBounds(fitBounds, place, size(), anchor, overlap, m_placeBelow);
    }
    m_arrowPos = place.arrow;
    m_flipped = place.flipped;
    move(place.pos);
    updateArrowMargins();
    show();
}

void TooltipContainer::setArrowVisible(bool visible)
{
    m_arrowVisible = visible;
    update();
}

void TooltipContainer::updateArrowMargins()
{
    const int a = m_arrowSize;
    QMargins margins;
    if (m_placeBelow)
        margins = m_flipped ? QMargins(0, 0, 0, a) : QMargins(0, a, 0, 0);
    else
        margins = m_flipped ? QMargins(0, 0, a, 0) : QMargins(a, 0, 0, 0);
    m_shadow->setShadowMargins(margins);
}

void TooltipContainer::onSkinChanged()
{
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        m_fill = skin->getColor(QStringLiteral("[white]"));
        m_outline = skin->getColor(QStringLiteral("[border]"));
    } else {
        m_fill = QColor();
        m_outline = QColor();
    }
    update();
}

void TooltipContainer::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const int a = m_arrowSize;
    const int p = m_arrowPos;
    const int w = width();
    const int h = height();
    QPoint tip, baseStart, baseEnd, lineStart, lineEnd;
    if (m_placeBelow) {
        const int edge = m_flipped ? h - a : a;
        tip = QPoint(p, m_flipped ? h : 0);
        baseStart = QPoint(p - a, edge);
        baseEnd = QPoint(p + a, edge);
        lineStart = QPoint(0, edge);
        lineEnd = QPoint(w, edge);
    } else {
        const int edge = m_flipped ? w - a : a;
        tip = QPoint(m_flipped ? w : 0, p);
        baseStart = QPoint(edge, p - a);
        baseEnd = QPoint(edge, p + a);
        lineStart = QPoint(edge, 0);
        lineEnd = QPoint(edge, h);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!m_arrowVisible) {
        painter.setPen(QPen(m_outline, 1, Qt::SolidLine));
        painter.drawLine(lineStart, lineEnd);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawPolygon(QPolygon({tip, baseEnd, baseStart}));
    painter.setPen(QPen(m_outline, 1, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygon({lineStart, baseStart, tip, baseEnd, lineEnd}));
}
