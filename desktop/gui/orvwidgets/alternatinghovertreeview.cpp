/*
 * Tree view that paints its own row backgrounds: one colour for the row under the mouse and two
 * alternating ones for the rest. The hover state lives in the model under HOVER_ROLE; mouse moves
 * write it, and drawRow() reads it back. m_hoveredIndex remembers which row was marked, so that
 * the mark can be removed when the mouse moves on or leaves. Colours are cached and reloaded when
 * the skin changes.
 */
#include "gui/orvwidgets/alternatinghovertreeview.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

AlternatingHoverTreeView::AlternatingHoverTreeView(QWidget* parent) : QTreeView(parent)
{
    loadColors();
    // Moves without a pressed button reach mouseMoveEvent only with tracking on.
    setMouseTracking(true);
    // The viewport covers the rows and receives the Leave event, so the filter has to sit there
    // and not on the tree itself.
    m_watchedViewport = viewport();
    m_watchedViewport->installEventFilter(this);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &AlternatingHoverTreeView::onSkinChanged);
}

void AlternatingHoverTreeView::loadColors()
{
    // An invalid colour means "paint nothing", so without a skin manager no colours from an
    // earlier load remain.
    m_hoverColor = QColor();
    m_evenColor = QColor();
    m_oddColor = QColor();
    if (const SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        m_hoverColor = skin->getColor(QStringLiteral("[table_hover]"));
        m_evenColor = skin->getColor(QStringLiteral("[white]"));
        m_oddColor = skin->getColor(QStringLiteral("[table_odd]"));
    }
}

void AlternatingHoverTreeView::onSkinChanged()
{
    loadColors();
    viewport()->update();
}

void AlternatingHoverTreeView::clearHover()
{
    if (model())
        model()->setData(m_hoveredIndex, false, HOVER_ROLE);
    m_hoveredIndex = QPersistentModelIndex();
    viewport()->update();
    emit treeViewLeft();
}

void AlternatingHoverTreeView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex hit = indexAt(event->localPos().toPoint());
    if (hit.isValid()) {
        // Reducing the hit to column 0 gives a row one identity: moving from column 0 to column 2
        // of the same row changes nothing and causes no repaint.
        const QModelIndex rowIndex = model()->index(hit.row(), 0, hit.parent());
        if (rowIndex != m_hoveredIndex) {
            // The old row is cleared before the new one is set, so a model sees one hovered row.
            if (m_hoveredIndex.isValid())
                model()->setData(m_hoveredIndex, false, HOVER_ROLE);
            model()->setData(rowIndex, true, HOVER_ROLE);
            m_hoveredIndex = rowIndex;
            viewport()->update();
        }
    } else if (m_hoveredIndex.isValid()) {
        clearHover();
    }
    QTreeView::mouseMoveEvent(event);
}

bool AlternatingHoverTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Leave && m_hoveredIndex.isValid()) {
        // A leave onto something lying over the rows (a pop-up) keeps the hover.
        const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
        if (!indexAt(pos).isValid())
            clearHover();
    }
    return QTreeView::eventFilter(watched, event);
}

void AlternatingHoverTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    painter->save();
    const QRect rowRect = option.rect;
    QColor fill;
    if (index.data(HOVER_ROLE).toBool()) {
        fill = m_hoverColor;
    } else {
        bool known = false;
        int n = 0;
        if (m_alternateByTopLevelRow) {
            QModelIndex top = index;
            // Climbs to the top-level ancestor, so a whole branch shares the colour of its root
            // row.
            while (top.parent().isValid())
                top = top.parent();
            n = top.row();
            known = true;
        } else {
            const QRect visual = visualRect(index);
            if (visual.isValid() && visual.height() > 0) {
                // With rows 24 pixels high, a row at 48 gives 2 and the even colour, and one at 72
                // gives 3 and the odd colour.
                n = visual.top() / visual.height();
                known = true;
            }
        }
        if (known)
            fill = (n % 2 != 0) ? m_oddColor : m_evenColor;
    }
    // A colour the skin does not have paints no background.
    if (fill.isValid())
        painter->fillRect(rowRect, fill);
    painter->restore();
    // The base class draws last, so that text and icons land on top of the fill.
    QTreeView::drawRow(painter, option, index);
}
