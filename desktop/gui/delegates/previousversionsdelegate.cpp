#include "gui/delegates/previousversionsdelegate.h"

#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/models/previousversionsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"

using Model = PreviousVersionsModel;

PreviousVersionsDelegate::PreviousVersionsDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_dateIcon(GuiUtils::svgToPixmap(QStringLiteral(":/common/date_11_11.svg"))),
      m_mainFont(GuiUtils::createFont(12, false, false)),
      m_dateFont(GuiUtils::createFont(11, false, false)),
      m_rowHeight(GuiUtils::scaled(27)),
      m_sizeLeft(GuiUtils::scaled(10)),
      m_actionsLeft(GuiUtils::scaled(10)),
      m_selectorLeft(GuiUtils::scaled(20)),
      m_gap(GuiUtils::scaled(10))
{
    const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache();
    m_radioSize = icons ? icons->radioButtonSize() : QSize(GuiUtils::scaled(16), GuiUtils::scaled(16));
    applyColorScheme();
}

void PreviousVersionsDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor();
    m_dateColor = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor();
}

QSize PreviousVersionsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

void PreviousVersionsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    QStyledItemDelegate::paint(painter, option, index); // the style sheet's item background
    const QRect& cell = option.rect;
    painter->save();
    painter->setFont(m_mainFont);
    painter->setPen(m_textColor);
    switch (index.data(model_roles::ColumnIdRole).toUInt()) {
    case Model::SizeColumn: {
        const quint64 size = index.data(Model::SizeRole).toULongLong();
        const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
        painter->drawText(cell.adjusted(m_sizeLeft, 0, 0, 0), Qt::AlignVCenter,
                          language ? language->sizeToString(size, false) : QString::number(size));
        break;
    }
    case Model::VersionsColumn: paintVersion(painter, cell, index); break;
    case Model::ActionsColumn:
        painter->drawText(cell.adjusted(m_actionsLeft, 0, 0, 0), Qt::AlignVCenter,
                          index.data(Model::ActionsTextRole).toString());
        break;
    default: break;
    }
    painter->restore();
}

void PreviousVersionsDelegate::paintVersion(QPainter* painter, const QRect& cell, const QModelIndex& index) const
{
    const int radioLeft = cell.left() + m_selectorLeft;
    if (index.data(Model::SelectableRole).toBool()) {
        if (const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache()) {
            const QPixmap radio = icons->radioButtonPixmap(index.data(model_roles::CheckRole).toInt(),
                                                           index.data(model_roles::MouseStateRole).toUInt());
            painter->drawPixmap(QRect(QPoint(radioLeft, cell.top() + (m_rowHeight - m_radioSize.height()) / 2), m_radioSize),
                                radio);
        }
    }
    // Rows without a radio button keep their date in the same place.
    painter->setClipRect(cell);
    painter->setFont(m_dateFont);
    painter->setPen(m_dateColor);
    const int iconLeft = radioLeft + m_radioSize.width() + m_gap;
    painter->drawPixmap(iconLeft, cell.top() + (m_rowHeight - m_dateIcon.height()) / 2, m_dateIcon);
    const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    const QDateTime date = index.data(Model::VersionDateRole).toDateTime();
    const QString text = language ? language->dateTimeToRelativeString(date) : date.toString();
    painter->drawText(QRect(iconLeft + m_dateIcon.width() + m_gap, cell.top(), GuiUtils::textWidth(text, m_dateFont),
                            m_rowHeight),
                      Qt::AlignVCenter, text);
}

bool PreviousVersionsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (model && index.isValid()) {
        const bool versionsCell = index.data(model_roles::ColumnIdRole).toUInt() == Model::VersionsColumn;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (versionsCell && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                model->setData(index, 1, model_roles::MouseStateRole);
            break;
        case QEvent::MouseButtonRelease:
            if (versionsCell && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                DelegateIconCache::toggleCheckValue(model, index, model_roles::CheckRole);
                model->setData(index, 0, model_roles::MouseStateRole);
            }
            break;
        case QEvent::MouseMove: model->setData(index, 2, model_roles::MouseStateRole); break;
        default: break;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
