/*
 * Draws a cell of the category grid and turns mouse input into model changes, keeping no state of
 * its own per cell. paint() reads the check value, mouse state, icon, name and size from the model
 * by role; editorEvent() writes the mouse state back and has the check value toggled. Metrics are
 * scaled once in the constructor, while the text colours are copied from the skin by
 * applyColorScheme(), so a new skin shows in the texts after another call to it.
 */
#include "gui/delegates/selectbackupgroupsdelegate.h"

#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/models/modelroles.h"
#include "gui/models/selectbackupgroupsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"

namespace {

using Roles = SelectBackupGroupsModel;

} // namespace

// Members are initialised in the order the header declares them, and m_iconLeft is computed from
// m_checkBoxLeft and m_checkBoxSize, so it must stay declared after both. Before scaling, the icon
// starts 20 + 40 = 60 pixels plus the check box width from the cell's left edge.
SelectBackupGroupsDelegate::SelectBackupGroupsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_checkBoxSize(DelegateIconCache::coreCheckBoxSize())
    , m_nameFont(GuiUtils::createFont(12, true, false))
    , m_sizeFont(GuiUtils::createFont(11, false, false))
    , m_rowHeight(GuiUtils::scaled(54))
    , m_checkBoxLeft(GuiUtils::scaled(40))
    , m_iconTextGap(GuiUtils::scaled(16))
    , m_lineGap(GuiUtils::scaled(2))
    , m_iconLeft(GuiUtils::scaled(20) + m_checkBoxLeft + m_checkBoxSize.width())
{
}

void SelectBackupGroupsDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_nameColor = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor();
    m_sizeColor = skin ? skin->getColor(QStringLiteral("[icon_border_lighter_text]")) : QColor();
}

void SelectBackupGroupsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QRect& cell = option.rect;
    const int x = cell.left();
    const int y = cell.top();
    const int h = cell.height();
    painter->save();
    painter->setClipRect(cell);

    bool isInt = false;
    const QVariant checkValue = index.data(Roles::CheckKindRole);
    const int kind = checkValue.toInt(&isInt);
    const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache();
    // Without a value that converts to an integer no box is drawn, yet its space stays free, since
    // m_iconLeft does not depend on it.
    if (checkValue.isValid() && isInt && icons) {
        const uint mouse = index.data(model_roles::MouseStateRole).toUInt();
        const QRect box(QPoint(x + m_checkBoxLeft, y + (m_rowHeight - m_checkBoxSize.height()) / 2), m_checkBoxSize);
        painter->drawPixmap(box, icons->checkBoxPixmap(kind, mouse));
    }

    const QPixmap icon = index.data(Roles::IconRole).value<QPixmap>();
    if (!icon.isNull())
        painter->drawPixmap(x + m_iconLeft, y + (m_rowHeight - icon.height()) / 2, icon);

    const QVariant name = index.data(Roles::NameRole);
    if (!name.isNull()) {
        const int left = x + m_iconLeft + (icon.isNull() ? 0 : icon.width()) + m_iconTextGap;
        // QRect::right() is left + width - 1, hence the + 1: in a cell 200 wide at x = 0, right()
        // is 199 and a text starting at 100 gets 100 pixels.
        const int width = cell.right() - left + 1;
        painter->setFont(m_nameFont);
        painter->setPen(m_nameColor);
        const QString elided = QFontMetrics(m_nameFont).elidedText(name.toString(), Qt::ElideRight, width);
        painter->drawText(QRect(left, y, width, h / 2), Qt::AlignLeft | Qt::AlignBottom, elided);

        const quint64 size = index.data(Roles::SizeRole).toULongLong();
        const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
        const QString sizeText = language ? language->sizeToString(size, false) : QString::number(size);
        // For h = 54 and a line gap of 2, the name fills rows 0 to 26 and sits at their bottom,
        // and the size text starts at row 27 - 1 + 2 = 28.
        const int sizeTop = y + h / 2 - 1 + m_lineGap;
        painter->setFont(m_sizeFont);
        painter->setPen(m_sizeColor);
        painter->drawText(QRect(left, sizeTop, width, cell.bottom() - sizeTop + 1), Qt::AlignLeft | Qt::AlignTop,
                          sizeText);
    }
    painter->restore();
}

QSize SelectBackupGroupsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_rowHeight);
    return size;
}

// Mouse states written here are 1 for a left press, 0 for a left release and 2 for a move. Qt
// sends a double click in place of the second press, so it counts as a press too.
bool SelectBackupGroupsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                             const QStyleOptionViewItem& option, const QModelIndex& index)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            model->setData(index, 1, model_roles::MouseStateRole);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The model takes the change only when the press was on this very cell.
            DelegateIconCache::toggleCheckValue(model, index, Roles::CheckKindRole);
            // Reset after the toggle, so that the model still holds the mouse state from before
            // the release when it is asked to change the check value.
            model->setData(index, 0, model_roles::MouseStateRole);
        }
        break;
    case QEvent::MouseMove: model->setData(index, 2, model_roles::MouseStateRole); break;
    default: break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
