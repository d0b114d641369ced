#include "gui/delegates/filetypesdelegate.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/models/filetypesmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

FileTypesDelegate::FileTypesDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_checkOff(GuiUtils::svgToPixmap(QStringLiteral(":/common/dashed_check_off_15_15.svg")))
    , m_checkOffHover(GuiUtils::svgToPixmap(QStringLiteral(":/common/dashed_check_off_hover.svg")))
    , m_checkOffPressed(GuiUtils::svgToPixmap(QStringLiteral(":/common/dashed_check_off_active.svg")))
    , m_checkOn(GuiUtils::svgToPixmap(QStringLiteral(":/common/dashed_check_on_15_15.svg")))
    , m_checkOnHover(GuiUtils::svgToPixmap(QStringLiteral(":/common/dashed_check_onhover.svg")))
    , m_checkOnPressed(GuiUtils::svgToPixmap(QStringLiteral(":/common/dashed_check_on_active.svg")))
    , m_remove(GuiUtils::svgToPixmap(QStringLiteral(":/common/remove_selected_16_16.svg")))
    , m_font(GuiUtils::createFont(11, false, false))
    , m_iconSize(GuiUtils::scaled(16), GuiUtils::scaled(16))
{
    m_iconLeft = GuiUtils::scaled(10) + m_checkOn.width();
    m_textLeft = m_iconLeft + m_iconSize.width() + GuiUtils::scaled(9);
    m_textReserve = m_textLeft + GuiUtils::scaled(10);
    m_removeReserve = m_remove.width() + GuiUtils::scaled(10);
}

QRect FileTypesDelegate::removeRect(const QRect& row) const
{
    return QRect(row.left() + row.width() - m_removeReserve, row.top() + (row.height() - m_remove.height()) / 2, m_remove.width(),
                 m_remove.height());
}

void FileTypesDelegate::applyColorScheme()
{
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor();
    m_checkedTextColor = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor();
}

void FileTypesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const QRect row = option.rect;
    const bool checked = index.data(FileTypesModel::CheckedRole).toBool();
    const QPixmap* check = checked ? &m_checkOn : &m_checkOff;
    if (index.data(FileTypesModel::PressedRole).toBool())
        check = checked ? &m_checkOnPressed : &m_checkOffPressed;
    else if (option.state & QStyle::State_MouseOver)
        check = checked ? &m_checkOnHover : &m_checkOffHover;

    painter->save();
    painter->drawPixmap(row.left(), row.top() + (row.height() - check->height()) / 2, *check);
    const QPixmap icon = index.data(FileTypesModel::IconRole).value<QIcon>().pixmap(m_iconSize, QIcon::Normal, QIcon::On);
    if (!icon.isNull())
        painter->drawPixmap(row.left() + m_iconLeft, row.top() + (row.height() - m_iconSize.height()) / 2,
                            icon.scaled(m_iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    int textWidth = qMax(0, row.width() - m_textReserve);
    if (index.data(FileTypesModel::RemovableRole).toBool()) {
        painter->drawPixmap(removeRect(row).topLeft(), m_remove);
        textWidth = qMax(0, textWidth - m_removeReserve);
    }
    painter->setFont(m_font);
    const QColor color = checked ? m_checkedTextColor : m_textColor;
    if (color.isValid())
        painter->setPen(color);
    const QString text = index.data(FileTypesModel::TextRole).toString();
    const QRect textRect(row.left() + m_textLeft, row.top(), textWidth, row.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(text, Qt::ElideRight, textWidth));
    painter->restore();
}

bool FileTypesDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    if (index.isValid() && model
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const bool onRemove = index.data(FileTypesModel::RemovableRole).toBool()
                              && removeRect(option.rect).contains(static_cast<QMouseEvent*>(event)->pos());
        model->setData(index, event->type() == QEvent::MouseButtonPress,
                       onRemove ? FileTypesModel::RemoveRole : FileTypesModel::PressedRole);
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
