#include "gui/filebrowser/pathdelegate.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "gui/guiutils.h"
#include "gui/models/pathmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

PathDelegate::PathDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_leftInset(GuiUtils::scaled(5)),
      m_textBottomInset(GuiUtils::scaled(2)),
      m_arrowWidth(GuiUtils::scaled(3)),
      m_arrowHeight(GuiUtils::scaled(6)),
      m_iconSize(GuiUtils::scaled(16), GuiUtils::scaled(16))
{
    applyColorScheme();
}

void PathDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_arrowColor = skin ? skin->getColor(QStringLiteral("[field_focus_border]")) : QColor(Qt::gray);
    m_hoverColor = m_arrowColor;
    m_hoverColor.setAlpha(30);
    m_textColor = skin ? skin->getColor(QStringLiteral("[text]")) : QColor(Qt::black);
}

void PathDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect& r = option.rect;
    if (!index.isValid() || r.width() <= 0)
        return;
    painter->save();
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(r, m_hoverColor);
    if (index.row() == 0) {
        const QIcon icon = qvariant_cast<QIcon>(index.data(PathModel::PathIconRole));
        painter->drawPixmap(r.x() + m_leftInset, r.y() + (r.height() - m_iconSize.height()) / 2,
                            icon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off));
    } else {
        const QVariant font = index.data(Qt::FontRole);
        if (font.isValid())
            painter->setFont(qvariant_cast<QFont>(font));
        const int width = index.data(PathModel::PathWidthRole).toInt();
        const QString full = index.data(PathModel::NameRole).toString();
        QString name = painter->fontMetrics().elidedText(full, Qt::ElideRight, width);
        // A folded entry is narrower than the ellipsis itself in most fonts; it still shows one.
        if (name.isEmpty() && !full.isEmpty())
            name = QString(QChar(0x2026));
        painter->setPen(m_textColor);
        painter->drawText(QRect(r.x() + m_leftInset, r.y(), width, r.height() - m_textBottomInset), Qt::AlignCenter,
                          name);
    }
    const QPointF tip(r.x() + r.width() - m_leftInset, r.y() + r.height() / 2.0);
    const qreal top = r.y() + (r.height() - m_arrowHeight) / 2.0;
    QPainterPath arrow;
    arrow.moveTo(tip);
    arrow.lineTo(tip.x() - m_arrowWidth, top);
    arrow.lineTo(tip.x() - m_arrowWidth, top + m_arrowHeight);
    arrow.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(arrow, m_arrowColor);
    painter->restore();
}

bool PathDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonPress && index.isValid() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit currentFolderChanged(index);
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
