#include "gui/settings/gensettingsdelegate.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"

namespace {
const int kGap = 10;

QColor skinColor(const QString& id)
{
    QColor color;
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        color = skin->getColor(id);
    return color;
}
} // namespace

GenSettingsDelegate::GenSettingsDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_rowHeight(GuiUtils::scaled(40))
    , m_leftInset(GuiUtils::scaled(kGap))
    , m_rightInset(GuiUtils::scaled(kGap))
    , m_font(GuiUtils::createFont(12, false, false))
    , m_iconSize(GuiUtils::scaled(22), GuiUtils::scaled(22))
    , m_arrow(GuiUtils::svgToPixmap(QStringLiteral(":/settings/navigate_right_white_center_16_16.svg")))
{
    m_arrowOffset = m_arrow.width() + GuiUtils::scaled(kGap);
    m_arrowHalfHeight = m_arrow.height() / 2;
    m_textOffset = m_iconSize.width() + GuiUtils::scaled(kGap);
    applyColorScheme();
}

void GenSettingsDelegate::applyColorScheme()
{
    m_accentColor = skinColor(QStringLiteral("[action_blue]"));
    m_selectedTextColor = skinColor(QStringLiteral("[white]"));
}

void GenSettingsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid() || !index.model())
        return;
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    painter->save();

    const QRect r = opt.rect;
    const int iconX = r.left() + m_leftInset;
    const int textX = iconX + m_textOffset;
    int textWidth = r.right() - textX - m_rightInset + 1;
    const int centreY = (r.top() + r.bottom()) / 2;
    QColor pen = m_accentColor;
    const bool selected = opt.state & QStyle::State_Selected;
    if (selected) {
        painter->fillRect(r, m_accentColor);
        painter->drawPixmap(r.width() - m_arrowOffset, centreY - m_arrowHalfHeight, m_arrow);
        pen = m_selectedTextColor;
        textWidth -= m_arrow.width();
    }
    const QPixmap icon = opt.icon.pixmap(m_iconSize, selected ? QIcon::Selected : QIcon::Normal, QIcon::Off);
    painter->drawPixmap(iconX, centreY - icon.height() / 2, icon);

    painter->setFont(m_font);
    painter->setPen(pen);
    const QString text = QFontMetrics(m_font).elidedText(opt.text, Qt::ElideRight, textWidth);
    painter->drawText(QRect(textX, r.top(), textWidth, m_rowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

QSize GenSettingsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}
