/*
 * Draws cells by column id rather than by column position and passes mouse events back to the
 * model, which holds the choices and the mouse state. paint() reads the id, paintCell() picks the
 * radio or the file painter, and paintFile() ends in paintText(). A left click runs the other way:
 * the press marks the cell, the release writes the choice, and the model's change signal leads to
 * a repaint. Sizes are fixed at construction, while the text colour can be read again through
 * applyColorScheme().
 */
#include "gui/dialogs/conflictingfiles/conflictingfilesdelegate.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "gui/dialogs/conflictingfiles/conflictingfilesmodel.h"
#include "gui/guiutils.h"
#include "gui/models/modelroles.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"

using Model = ConflictingFilesModel;

ConflictingFilesDelegate::ConflictingFilesDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_rowHeight(GuiUtils::scaled(27)),
      m_leftMargin(GuiUtils::scaled(20)),
      m_iconSpacing(GuiUtils::scaled(15)),
      m_iconSize(GuiUtils::scaled(15), GuiUtils::scaled(15)),
      m_font(GuiUtils::createFont(12, true, false))
{
    // The icon cache may be missing. A scaled 16 by 16 then stands in for the radio size, and
    // paintRadio() draws nothing.
    const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache();
    m_radioSize = icons ? icons->radioButtonSize() : QSize(GuiUtils::scaled(16), GuiUtils::scaled(16));
    applyColorScheme();
}

void ConflictingFilesDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor();
}

void ConflictingFilesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    painter->save();
    paintCell(painter, option.rect, index, index.data(Model::ColumnIdRole).toUInt());
    painter->restore();
}

void ConflictingFilesDelegate::paintCell(QPainter* painter, const QRect& cell, const QModelIndex& index,
                                         uint columnId) const
{
    switch (columnId) {
    case Model::KeepBothColumn:
    case Model::ReplaceColumn:
    case Model::DontRestoreColumn: paintRadio(painter, cell, index); break;
    case Model::FileColumn: paintFile(painter, cell, index, Model::ExpandedPathRole); break;
    // An id not listed here leaves the cell blank; a derived delegate can override this method to
    // draw further columns.
    default: break;
    }
}

void ConflictingFilesDelegate::paintRadio(QPainter* painter, const QRect& cell, const QModelIndex& index) const
{
    const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache();
    if (!icons)
        return;
    const QPixmap radio = icons->radioButtonPixmap(index.data(Model::RadioStateRole).toInt(),
                                                   index.data(model_roles::MouseStateRole).toUInt());
    // Centred across the cell, but vertically over the fixed row height and not the cell's own. In
    // an 80 wide cell a 16 wide radio starts 32 from the left edge.
    painter->drawPixmap(cell.left() + (cell.width() - m_radioSize.width()) / 2,
                        cell.top() + (m_rowHeight - m_radioSize.height()) / 2, radio);
}

void ConflictingFilesDelegate::paintFile(QPainter* painter, const QRect& cell, const QModelIndex& index,
                                         int textRole) const
{
    const int iconLeft = cell.left() + m_leftMargin;
    const QIcon icon = qvariant_cast<QIcon>(index.data(Model::FileIconRole));
    if (!icon.isNull()) {
        painter->drawPixmap(iconLeft, cell.top() + (m_rowHeight - m_iconSize.height()) / 2,
                            icon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off));
    }
    // The text starts at the same place with or without an icon, which keeps the paths lined up.
    // Unscaled, that is 20 + 15 + 15 = 50 from the cell's left edge.
    paintText(painter, cell, iconLeft + m_iconSize.width() + m_iconSpacing, index.data(textRole).toString());
}

void ConflictingFilesDelegate::paintText(QPainter* painter, const QRect& cell, int left, const QString& text) const
{
    // QRect::right() is the last pixel column inside the cell, hence the + 1. A 242 wide cell at 0
    // with its text at 50 leaves 242 - 50 = 192. A cell too narrow for the icon part gives zero or
    // less, and no text is drawn.
    const QRect textRect(left, cell.top(), cell.right() + 1 - left, m_rowHeight);
    if (textRect.width() <= 0)
        return;
    painter->setFont(m_font);
    painter->setPen(m_textColor);
    // Measured with the same font the painter uses, so the cut fits the drawn width.
    const QString shown = QFontMetrics(m_font).elidedText(text, Qt::ElideLeft, textRect.width());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

QSize ConflictingFilesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

bool ConflictingFilesDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press on the file column sets no mark, as there is no radio to press.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            index.data(Model::ColumnIdRole).toUInt() != Model::FileColumn) {
            model->setData(index, 1, model_roles::MouseStateRole);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The choice must be written before the mouse state is reset, because the model takes
            // it only for its pressedIndex(). The value is the column position, which the model
            // turns into an action.
            model->setData(index, index.column(), Model::ChoiceRole);
            model->setData(index, 0, model_roles::MouseStateRole);
        }
        break;
    case QEvent::MouseMove: model->setData(index, 2, model_roles::MouseStateRole); break;
    default: break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
