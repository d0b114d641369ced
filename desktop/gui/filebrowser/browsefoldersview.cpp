/*
 * Draws the parts of a folder tree that lie outside its delegate: the expand arrows and the
 * selected row's frame and dot. Selection is painted first in drawRow and QTreeView then draws the
 * row over it, while drawBranches replaces the default branch drawing altogether. Colours are
 * cached by onSkinChanged, which runs at construction and on each skin change.
 */
#include "gui/filebrowser/browsefoldersview.h"

#include <QItemSelectionModel>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

BrowseFoldersView::BrowseFoldersView(QWidget* parent)
    : QTreeView(parent),
      m_arrowSize(GuiUtils::scaled(16), GuiUtils::scaled(16)),
      m_dotDiameter(GuiUtils::scaled(6)),
      m_dotOffset(GuiUtils::scaled(16))
{
    // The icon's On state stands for an expanded row and Off for a collapsed one; drawBranches
    // picks between them.
    m_branchIcon.addFile(QStringLiteral(":/common/down_nav_arrow_16_16.svg"), QSize(), QIcon::Normal, QIcon::On);
    m_branchIcon.addFile(QStringLiteral(":/common/right_nav_arrow_16_16.svg"), QSize(), QIcon::Normal, QIcon::Off);
    setIndentation(GuiUtils::scaled(28));
    // Holds as long as the delegate gives each row the same height, as
    // BrowseFoldersDelegate::sizeHint does.
    setUniformRowHeights(true);
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &BrowseFoldersView::onSkinChanged);
    onSkinChanged();
}

void BrowseFoldersView::setSelectionDotVisible(bool visible)
{
    // The delegate reserves the dot's room in a selected row whatever this flag says, so switching
    // it needs only a repaint.
    m_dotVisible = visible;
    viewport()->update();
}

void BrowseFoldersView::onSkinChanged()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_dotColor = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor(Qt::blue);
    m_frameColor = m_dotColor;
    m_fillColor = skin ? skin->getColor(QStringLiteral("[field_focus_border]")) : QColor(Qt::lightGray);
    viewport()->update();
}

QRect BrowseFoldersView::branchArrowRect(const QRect& branchArea) const
{
    // For an area 28 px wide and 20 high at x = 0, right() is 27, so a 16 px arrow starts at x =
    // 11 and y = 2.
    return QRect(branchArea.right() - m_arrowSize.width(),
                 branchArea.top() + (branchArea.height() - m_arrowSize.height()) / 2, m_arrowSize.width(),
                 m_arrowSize.height());
}

QRect BrowseFoldersView::selectionDotRect(const QRect& rowRect) const
{
    const QRect inner = rowRect.adjusted(1, 1, -1, -1);
    // A 200 by 20 row at the origin gives, at scale 1, x = 199 - 16 = 183 and y = 1 + 9 - 3 = 7.
    return QRect(rowRect.right() - m_dotOffset, inner.top() + inner.height() / 2 - m_dotDiameter / 2, m_dotDiameter,
                 m_dotDiameter);
}

void BrowseFoldersView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (selectionModel() && selectionModel()->isSelected(index)) {
        const QRect& r = option.rect;
        painter->save();
        painter->setOpacity(0.35);
        painter->setPen(m_frameColor);
        painter->setBrush(Qt::NoBrush);
        // An outline with a 1 px pen reaches one pixel past the rectangle's width and height; the
        // adjustment keeps it inside the row.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->fillRect(r.adjusted(1, 1, -1, -1), m_fillColor);
        if (m_dotVisible) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_dotColor);
            painter->drawEllipse(selectionDotRect(r));
        }
        // Must come before the base call, or the row's icon and text would also be drawn at 35 %
        // opacity.
        painter->restore();
    }
    QTreeView::drawRow(painter, option, index);
}

void BrowseFoldersView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    if (!model() || !model()->hasChildren(index))
        return;
    const QIcon::State state = isExpanded(index) ? QIcon::On : QIcon::Off;
    painter->drawPixmap(branchArrowRect(rect), m_branchIcon.pixmap(m_arrowSize, QIcon::Normal, state));
}
