#include "gui/settings/notifysettingsdelegate.h"

#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/settings/notifysettingsmodel.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"

NotifySettingsDelegate::NotifySettingsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(GuiUtils::scaled(23))
    , m_textIndent(GuiUtils::scaled(10))
    , m_checkBoxSize(DelegateIconCache::coreCheckBoxSize())
    , m_checkBoxTop((m_rowHeight - m_checkBoxSize.height()) / 2)
    , m_font(GuiUtils::createFont(12, false, false))
{
}

void NotifySettingsDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor();
    m_highlightedTextColor = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor();
}

void NotifySettingsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.isValid())
        return;
    painter->save();
    const QRect& r = option.rect;
    const uint column = index.data(NotifySettingsRole::ColumnId).toUInt();
    if (column == NotifySettingsColumn::Description) {
        painter->setFont(m_font);
        painter->setPen(index.data(NotifySettingsRole::AnyChannelOn).toBool() ? m_highlightedTextColor : m_textColor);
        painter->drawText(QRect(r.left() + m_textIndent, r.top(), r.width(), m_rowHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(NotifySettingsRole::Text).toString());
    } else if (const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache()) {
        const int role = column == NotifySettingsColumn::TrayPopup ? NotifySettingsRole::TrayCheck
                                                                    : NotifySettingsRole::EmailCheck;
        const uint mouse = index.data(model_roles::MouseStateRole).toUInt();
        painter->drawPixmap(r.left() + (r.width() - m_checkBoxSize.width()) / 2, r.top() + m_checkBoxTop,
                            icons->checkBoxPixmap(index.data(role).toInt(), mouse));
    }
    painter->restore();
}

QSize NotifySettingsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_rowHeight);
    return size;
}

bool NotifySettingsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    const uint column = index.data(NotifySettingsRole::ColumnId).toUInt();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && column != NotifySettingsColumn::Description)
            model->setData(index, 1, model_roles::MouseStateRole);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The model takes the flip only on the cell the button went down on.
            DelegateIconCache::toggleCheckValue(model, index,
                                                column == NotifySettingsColumn::TrayPopup ? NotifySettingsRole::TrayCheck
                                                                                          : NotifySettingsRole::EmailCheck);
            model->setData(index, 0, model_roles::MouseStateRole);
        }
        break;
    case QEvent::MouseMove: model->setData(index, 2, model_roles::MouseStateRole); break;
    default: break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
