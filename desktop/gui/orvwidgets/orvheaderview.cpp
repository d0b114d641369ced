#include "gui/orvwidgets/orvheaderview.h"

#include <QPainter>

#include "gui/guiutils.h"
#include "gui/models/modelroles.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"

OrvHeaderView::OrvHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent),
      m_borderInsetA(GuiUtils::scaled(1)),
      m_borderInsetB(GuiUtils::scaled(1)),
      m_arrowGap(GuiUtils::scaled(8)),
      m_rightMargin(GuiUtils::scaled(9)),
      m_arrowSize(GuiUtils::scaled(7)),
      m_firstSectionIndent(GuiUtils::scaled(30)),
      m_sectionIndent(GuiUtils::scaled(10)),
      m_font(GuiUtils::createFont(11, false, false))
{
    setSectionsClickable(true);
    m_arrowIcon.addFile(QStringLiteral(":/common/up_arrow_7_7.svg"), QSize(), QIcon::Normal, QIcon::On);
    m_arrowIcon.addFile(QStringLiteral(":/common/down_arrow_7_7.svg"), QSize(), QIcon::Normal, QIcon::Off);
    const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache();
    m_checkBoxSize = icons ? icons->checkBoxSize().width() : GuiUtils::scaled(16);
    applyColorScheme();
    connect(this, &QHeaderView::sectionClicked, this, &OrvHeaderView::onSectionClicked);
}

void OrvHeaderView::applyColorScheme()
{
    if (const SkinManager* skin = OrvDeskCore::instance()->getSkinManager()) {
        m_borderColor = skin->getColor(QStringLiteral("[border]"));
        m_titleColor = skin->getColor(QStringLiteral("[text]"));
    }
    m_titleColor.setAlpha(m_titleAlpha);
    viewport()->update();
}

void OrvHeaderView::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    m_textFlags = wrap ? int(Qt::TextWordWrap | Qt::AlignVCenter) : int(Qt::AlignCenter);
}

void OrvHeaderView::setFirstSectionIndent(int indent)
{
    m_firstSectionIndent = GuiUtils::scaled(indent);
}

void OrvHeaderView::setHeaderType(int type)
{
    if (type != 0 && type != 1)
        return;
    m_headerType = type;
    m_font = GuiUtils::createFont(11, type == 1, false);
    m_titleAlpha = type == 1 ? 255 : 178;
}

void OrvHeaderView::showEvent(QShowEvent* event)
{
    // QTreeView::setHeader turns clicks off unless the view sorts by itself; this header sorts
    // through the model, so it takes clicks again.
    setSectionsClickable(true);
    QHeaderView::showEvent(event);
}

void OrvHeaderView::onSectionClicked(int logicalIndex)
{
    QAbstractItemModel* source = model();
    if (!source)
        return;
    if (sectionData(logicalIndex, model_roles::ColumnIdRole).toUInt() == model_roles::CheckBoxColumnId) {
        const int check = sectionData(logicalIndex, model_roles::CheckRole).toInt();
        source->setHeaderData(logicalIndex, Qt::Horizontal, check != 0 ? 0 : 2, model_roles::CheckRole);
        return;
    }
    if (!sectionData(logicalIndex, model_roles::SortableRole).toBool())
        return;
    const bool descending = sectionData(logicalIndex, model_roles::SortColumnRole).toBool() &&
                            sectionData(logicalIndex, model_roles::AscendingRole).toBool();
    source->setHeaderData(logicalIndex, Qt::Horizontal, !descending, model_roles::AscendingRole);
}

QVariant OrvHeaderView::sectionData(int logicalIndex, int role) const
{
    return model() ? model()->headerData(logicalIndex, Qt::Horizontal, role) : QVariant();
}

QRect OrvHeaderView::borderRect(const QRect& rect, int logicalIndex) const
{
    const int b = m_borderInsetA;
    const bool last = model() && logicalIndex == model()->columnCount(rootIndex()) - 1;
    if (m_headerType == 1) {
        const int right = last ? rect.right() - b : rect.right() - 2 * b;
        return QRect(QPoint(rect.left(), rect.top()), QPoint(right, rect.bottom() - m_borderInsetB));
    }
    int left = rect.left();
    int right = rect.right() - 2 * b;
    if (last)
        right = rect.right();
    else if (logicalIndex == 0)
        left = rect.left() - b;
    return QRect(QPoint(left, rect.top() - m_borderInsetB), QPoint(right, rect.bottom() - b));
}

void OrvHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    painter->setPen(m_borderColor);
    painter->setBrush(Qt::NoBrush);
    const QRect border = borderRect(rect, logicalIndex);
    painter->drawRects(&border, 1);
    painter->restore();

    if (sectionData(logicalIndex, model_roles::ColumnIdRole).toUInt() == model_roles::CheckBoxColumnId) {
        if (const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache()) {
            const QPixmap box = icons->checkBoxPixmap(sectionData(logicalIndex, model_roles::CheckRole).toInt(), 0);
            painter->drawPixmap(rect.left() + (rect.width() - m_checkBoxSize) / 2,
                                rect.top() + (rect.height() - m_checkBoxSize) / 2, box);
        }
        return;
    }

    const bool sortable = sectionData(logicalIndex, model_roles::SortableRole).toBool();
    const int indent = logicalIndex == 0 ? m_firstSectionIndent : m_sectionIndent;
    const int reserve = m_rightMargin + (sortable ? m_arrowGap + m_arrowSize : 0);
    const QString title = sectionData(logicalIndex, Qt::DisplayRole).toString();
    const int titleWidth = qMax(0, qMin(rect.width() - indent - reserve, GuiUtils::textWidth(title, m_font)));
    const QRect textRect(rect.left() + indent, rect.top(), titleWidth, rect.height());
    painter->save();
    painter->setFont(m_font);
    painter->setPen(m_titleColor);
    const QString shown = m_wordWrap ? title : QFontMetrics(m_font).elidedText(title, Qt::ElideRight, titleWidth);
    painter->drawText(textRect, m_textFlags, shown);
    painter->restore();

    if (sortable && sectionData(logicalIndex, model_roles::SortColumnRole).toBool()) {
        const bool ascending = sectionData(logicalIndex, model_roles::AscendingRole).toBool();
        const QPixmap arrow = m_arrowIcon.pixmap(QSize(m_arrowSize, m_arrowSize), QIcon::Normal,
                                                 ascending ? QIcon::On : QIcon::Off);
        painter->drawPixmap(rect.left() + indent + titleWidth + m_arrowGap,
                            rect.top() + (rect.height() - m_arrowSize) / 2, arrow);
    }
}
