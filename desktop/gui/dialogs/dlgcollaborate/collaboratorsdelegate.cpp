/*
 * Paints a list of names, each with a user icon on the left and a "Remove" link with its icon on
 * the right, and removes a row when that link is clicked. paint() and removeArea() work from the
 * same gap and widths, so the clickable area matches what is drawn; a change to one must be made
 * in the other. The widths depend on the font, the icons and the translated text, and
 * updateRemoveWidths() must run after any of them changes. A click counts only if press and
 * release hit the link of the same row, with m_pressedRow carrying the row between the two events.
 */
#include "gui/dialogs/dlgcollaborate/collaboratorsdelegate.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

namespace {

QString removeText()
{
    return QCoreApplication::translate("CollaboratorsDelegate", "Remove");
}

} // namespace

CollaboratorsDelegate::CollaboratorsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_font(GuiUtils::createFont(12, false, false))
    , m_userIcon(GuiUtils::svgToPixmap(QStringLiteral(":/dialogs/user_grey_15_15.svg")))
    , m_removeIcon(GuiUtils::svgToPixmap(QStringLiteral(":/common/remove_selected_16_16.svg")))
{
    applyColorScheme();
    // updateScale() already computes the remove widths, but the text is still empty at this point,
    // so they are computed again once it is set.
    updateScale();
    m_removeText = removeText();
    updateRemoveWidths();
}

void CollaboratorsDelegate::applyColorScheme()
{
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    // Without a skin the colours are invalid, and paint() then skips the row fill or keeps the pen
    // it has.
    m_actionColor = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor();
    m_oddRowColor = skin ? skin->getColor(QStringLiteral("[table_odd]")) : QColor();
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor();
}

void CollaboratorsDelegate::updateScale()
{
    m_rowHeight = GuiUtils::scaled(27);
    m_gap = GuiUtils::scaled(10);
    // Dividing by the pixel ratio gives the size in layout units: a 30 by 30 pixmap with ratio 2
    // takes up 15 by 15.
    m_userIconSize = m_userIcon.size() / m_userIcon.devicePixelRatio();
    m_removeIconSize = m_removeIcon.size() / m_removeIcon.devicePixelRatio();
    updateRemoveWidths();
}

void CollaboratorsDelegate::retranslateUi()
{
    m_removeText = removeText();
    updateRemoveWidths();
}

void CollaboratorsDelegate::updateRemoveWidths()
{
    m_removeTextWidth = GuiUtils::textWidth(m_removeText, m_font);
    m_removeAreaWidth = m_removeTextWidth + m_removeIconSize.width() + m_gap;
}

QRect CollaboratorsDelegate::removeArea(const QRect& rowRect) const
{
    // Both corners are inclusive, hence the - 1. For a row at 0 that is 300 wide, with gap 10,
    // text 40 and icon 16, the area is 40 + 16 + 10 = 66 wide and runs from 300 - 66 - 10 = 224 to
    // 289.
    const int right = rowRect.left() + rowRect.width() - m_gap - 1;
    const int left = rowRect.left() + rowRect.width() - m_removeAreaWidth - m_gap;
    return QRect(QPoint(left, rowRect.top()), QPoint(right, rowRect.top() + m_rowHeight - 1));
}

void CollaboratorsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    painter->save();
    painter->setFont(m_font);
    const QRect rect = option.rect;
    const int x0 = rect.left();
    const int w = rect.width();
    const int top = rect.top();
    const int h = m_rowHeight;
    if (index.row() % 2 == 1 && m_oddRowColor.isValid())
        painter->fillRect(rect, m_oddRowColor);

    // The inner save and restore keep the half opacity to the user icon; otherwise the name and
    // the link would fade too.
    painter->save();
    painter->setOpacity(0.5);
    painter->drawPixmap(x0 + m_gap, top + (h - m_userIconSize.height()) / 2, m_userIcon);
    painter->restore();

    const int nameLeft = m_userIconSize.width() + 2 * m_gap;
    // The four gaps are those before and after the user icon, before the link and at the right
    // edge. With the 300 wide row and a 15 wide user icon, the name gets 300 - 40 - 15 - 66 = 179
    // and ends at 214, one gap before the link. In a very narrow row the width stops at 0.
    const int nameWidth = qMax(0, w - 4 * m_gap - m_userIconSize.width() - m_removeAreaWidth);
    const QString name = painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                           nameWidth);
    if (m_textColor.isValid())
        painter->setPen(m_textColor);
    painter->drawText(QRect(x0 + nameLeft, top, nameWidth, h), Qt::AlignLeft | Qt::AlignVCenter, name);

    if (m_actionColor.isValid())
        painter->setPen(m_actionColor);
    // In the same row the text box runs from 250 to 289 and the icon starts at 224, so both lie
    // inside removeArea().
    const QRect textBox(QPoint(x0 + w - m_removeTextWidth - m_gap, top), QPoint(x0 + w - m_gap - 1, top + h - 1));
    painter->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, m_removeText);
    painter->drawPixmap(x0 + w - m_removeTextWidth - 2 * m_gap - m_removeIconSize.width(),
                        top + (h - m_removeIconSize.height()) / 2, m_removeIcon);
    painter->restore();
}

QSize CollaboratorsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

bool CollaboratorsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const QPoint pos = static_cast<QMouseEvent*>(event)->localPos().toPoint();
    const bool inside = index.isValid() && removeArea(option.rect).contains(pos);
    if (type == QEvent::MouseButtonPress) {
        // A press outside the link clears the row, so dragging onto a link and releasing there
        // removes nothing.
        m_pressedRow = inside ? index.row() : -1;
        return true;
    }
    // A release ends the press, whatever it does: a later bare release removes nothing.
    const int pressed = m_pressedRow;
    // Reset before removeRows(), because the rows below move up and the old number would then mean
    // another entry.
    m_pressedRow = -1;
    if (inside && pressed == index.row() && model)
        model->removeRows(index.row(), 1, index.parent());
    // Presses and releases are reported as handled even when nothing was removed, so the base
    // class does not get them.
    return true;
}
