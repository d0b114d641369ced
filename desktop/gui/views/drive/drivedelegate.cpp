/*
 * Draws the drive tree's cells and runs press, hover and release over them. Mouse events enter
 * through editorEvent, which hands them to pressStep, hoverStep or releaseStep; these keep
 * m_pressedArea and m_hoveredArea up to date and write a mouse state to the model. A later paint
 * reads areas and state back through lookOf to pick the look. Painting and hit testing take their
 * rectangles from the same area helpers, so a change there moves both together. State writes reach
 * the model only after setModel.
 */
#include "gui/views/drive/drivedelegate.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/drive/drivemodel.h"

// The order matters for retranslate, which measures text in m_font and adds picture widths and
// m_linkIconSpacing: loadIcons and initMetrics must have run before it.
DriveDelegate::DriveDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
    loadIcons();
    initMetrics();
    applyColorScheme();
    retranslate();
}

void DriveDelegate::loadIcons()
{
    m_font = GuiUtils::createFont(11, false, false);
    m_arrowPicture = GuiUtils::svgToPixmap(QStringLiteral(":/common/navigate_down_16_16.svg"));
    m_datePicture = GuiUtils::svgToPixmap(QStringLiteral(":/common/date_11_11.svg"));
    m_syncedPicture = GuiUtils::svgToPixmap(QStringLiteral(":/statuses/check_15_15.svg"));
    m_syncingPicture = GuiUtils::svgToPixmap(QStringLiteral(":/statuses/sync_15_15.svg"));
    m_failedPicture = GuiUtils::svgToPixmap(QStringLiteral(":/common/warning_red_15_15.svg"));
    m_collaboratorsPicture = GuiUtils::svgToPixmap(QStringLiteral(":/pagedrive/collaborate_15_15.svg"));
    m_linkPicture = GuiUtils::svgToPixmap(QStringLiteral(":/pagedrive/link_15_15.svg"));
    const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache();
    // Without an icon cache the box keeps a scaled 16 by 16 hit area, although paint then draws
    // nothing in it.
    m_checkBoxSize = icons ? icons->checkBoxSize() : QSize(GuiUtils::scaled(16), GuiUtils::scaled(16));
}

void DriveDelegate::initMetrics()
{
    m_rowHeight = GuiUtils::scaled(40);
    m_buttonHeight = GuiUtils::scaled(25);
    m_leftMargin = GuiUtils::scaled(10);
    m_iconSpacing = GuiUtils::scaled(7);
    m_dateIconSpacing = GuiUtils::scaled(7);
    m_buttonSpacing = GuiUtils::scaled(8);
    m_linkIconSpacing = GuiUtils::scaled(7);
    m_iconSize = QSize(GuiUtils::scaled(26), GuiUtils::scaled(26));
}

// Without a skin manager the colours become invalid QColors. Nothing is repainted from here; the
// new colours show at the next paint.
void DriveDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    auto color = [skin](const char* name) { return skin ? skin->getColor(QLatin1String(name)) : QColor(); };
    m_textColor = color("[text]");
    m_secondaryColor = color("[icon_border_lighter_text]");
    m_actionColor = color("[action_blue]");
    m_buttonBorderColor = color("[unaccented_button_stroke]");
    m_buttonColor = color("[white]");
    m_buttonHoverColor = color("[unaccented_button_hover]");
    m_buttonPressedColor = color("[unaccented_button_active]");
}

// Besides the texts, this recomputes the two area widths, which depend on the language. Each is
// the larger of the button form (text plus padding) and the link form (icon, gap, text), so an
// area keeps its width when a row changes from one to the other. At scale 1, a 60 wide button text
// gives 60 + 28 = 88, a 55 wide link text with a 15 wide icon gives 55 + 15 + 7 = 77, and the area
// is 88 wide.
void DriveDelegate::retranslate()
{
    m_viewUsersText = tr("View Users");
    m_viewLinkText = tr("View Link");
    m_collaborateText = tr("Collaborate");
    m_shareLinkText = tr("Share Link");
    const int buttonPadding = GuiUtils::scaled(28);
    // Pixmap widths are in device pixels, so they are divided by the ratio: 30 pixels at ratio 2
    // take 15 in the layout.
    m_collaborateWidth = qMax(GuiUtils::textWidth(m_collaborateText, m_font) + buttonPadding,
                              GuiUtils::textWidth(m_viewUsersText, m_font) +
                                  int(m_collaboratorsPicture.width() / m_collaboratorsPicture.devicePixelRatio()) +
                                  m_linkIconSpacing);
    m_linkWidth = qMax(GuiUtils::textWidth(m_shareLinkText, m_font) + buttonPadding,
                       GuiUtils::textWidth(m_viewLinkText, m_font) +
                           int(m_linkPicture.width() / m_linkPicture.devicePixelRatio()) + m_linkIconSpacing);
}

QSize DriveDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

// Integer division rounds the offset down: a 25 high button in a 40 high cell at top 80 starts at
// 80 + 15 / 2 = 87.
int DriveDelegate::centredTop(const QRect& cell, int height) const
{
    return cell.top() + (cell.height() - height) / 2;
}

QRect DriveDelegate::checkBoxArea(const QRect& cell) const
{
    return QRect(cell.left() + (cell.width() - m_checkBoxSize.width()) / 2,
                 centredTop(cell, m_checkBoxSize.height()), m_checkBoxSize.width(), m_checkBoxSize.height());
}

// The link form reacts over the full cell height, the button form only over the button's own
// height. The role read here must therefore agree with the form paint chooses.
QRect DriveDelegate::collaborateArea(const QRect& cell, const QModelIndex& index) const
{
    const bool whole = index.data(DriveModel::HasCollaboratorsRole).toBool();
    return QRect(cell.left() + m_leftMargin, whole ? cell.top() : centredTop(cell, m_buttonHeight),
                 m_collaborateWidth, whole ? cell.height() : m_buttonHeight);
}

// Placed after the collaborate area even where that one is not painted, so links line up down the
// column. With the cell at 300, margin 10, collaborate width 88 and spacing 8 it starts at 406.
QRect DriveDelegate::linkArea(const QRect& cell, const QModelIndex& index) const
{
    const QRect collaborate = collaborateArea(cell, index);
    const bool whole = index.data(DriveModel::HasLinkRole).toBool();
    return QRect(collaborate.left() + collaborate.width() + m_buttonSpacing,
                 whole ? cell.top() : centredTop(cell, m_buttonHeight), m_linkWidth,
                 whole ? cell.height() : m_buttonHeight);
}

// An area is recognised by its exact rectangle, so callers must pass what the area helpers return
// for the current cell. A held press takes precedence: its area looks pressed while the model's
// state is 1 and hovered once the pointer has left it, and other areas stay normal until the
// release.
DriveDelegate::Look DriveDelegate::lookOf(const QRect& area, const QModelIndex& index) const
{
    const bool pressed = !m_pressedArea.isNull() && m_pressedArea == area;
    if (pressed)
        return index.data(DriveModel::MouseStateRole).toInt() == 1 ? PressedLook : HoveredLook;
    if (m_pressedArea.isNull() && !m_hoveredArea.isNull() && m_hoveredArea == area)
        return HoveredLook;
    return NormalLook;
}

// Rows without earlier versions are dimmed to 0.6 and do not react to the pointer. Otherwise only
// the hovered look fades to 0.8; a pressed cell is painted at 1.0, like a normal one.
double DriveDelegate::dateOpacity(const QRect& cell, const QModelIndex& index) const
{
    if (!index.data(DriveModel::HasVersionsRole).toBool())
        return 0.6;
    return lookOf(cell, index) == HoveredLook ? 0.8 : 1.0;
}

void DriveDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const QRect& cell = option.rect;
    painter->save();
    painter->setFont(m_font);
    // The size text is not elided, so the clip is what keeps it from running into the next column.
    painter->setClipRect(cell);
    switch (index.data(DriveModel::ColumnIdRole).toUInt()) {
    case DriveModel::SizeColumn: {
        const QVariant value = index.data(DriveModel::SizeRole);
        // Only a variant that really holds a quint64 is used; anything else is shown as size 0.
        const quint64 size = value.userType() == QMetaType::ULongLong ? value.toULongLong() : 0;
        const LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
        painter->setPen(m_secondaryColor);
        painter->drawText(cell.adjusted(m_leftMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          language ? language->sizeToString(size, false) : GuiUtils::sizeToString(size));
        break;
    }
    case DriveModel::CheckColumn:
        if (const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache()) {
            const QRect area = checkBoxArea(cell);
            // The Look value goes to the cache as a plain number, so the enum's values 0, 1 and 2
            // must not be renumbered on their own.
            painter->drawPixmap(area, icons->checkBoxPixmap(index.data(DriveModel::CheckStateRole).toInt(),
                                                            uint(lookOf(area, index))));
        }
        break;
    case DriveModel::DateColumn: {
        // Applies to the icons and the text alike, and is undone by the restore at the end.
        painter->setOpacity(dateOpacity(cell, index));
        const QSize date = m_datePicture.size() / m_datePicture.devicePixelRatio();
        const QSize arrow = m_arrowPicture.size() / m_arrowPicture.devicePixelRatio();
        painter->drawPixmap(cell.left() + m_leftMargin, centredTop(cell, date.height()), m_datePicture);
        // QRect::right() is left + width - 1, hence the + 1. In a cell from 0 with width 200,
        // margin 10 and a 16 wide arrow, this gives 199 - 10 - 16 + 1 = 174, which leaves exactly
        // 10 pixels free after the arrow.
        const int arrowLeft = cell.right() - m_leftMargin - arrow.width() + 1;
        painter->drawPixmap(arrowLeft, centredTop(cell, arrow.height()), m_arrowPicture);
        const int textLeft = cell.left() + m_leftMargin + date.width() + m_dateIconSpacing;
        const QRect text(textLeft, cell.top(), qMax(0, arrowLeft - textLeft), cell.height());
        painter->setPen(m_actionColor);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data(DriveModel::DateTextRole).toString(),
                                                            Qt::ElideRight, text.width()));
        break;
    }
    case DriveModel::StatusColumn: {
        // Stays null for a status outside 0 to 2, and the cell is then left empty.
        const QPixmap* picture = nullptr;
        switch (index.data(DriveModel::StatusRole).toInt()) {
        case 0: picture = &m_syncedPicture; break;
        case 1: picture = &m_syncingPicture; break;
        case 2: picture = &m_failedPicture; break;
        default: break;
        }
        if (picture) {
            const int h = int(picture->height() / picture->devicePixelRatio());
            painter->drawPixmap(cell.left() + m_leftMargin, centredTop(cell, h), *picture);
        }
        break;
    }
    case DriveModel::NameColumn: {
        const QIcon icon = qvariant_cast<QIcon>(index.data(DriveModel::IconRole));
        const int iconLeft = cell.left() + m_leftMargin;
        if (!icon.isNull())
            painter->drawPixmap(iconLeft, centredTop(cell, m_iconSize.height()),
                                icon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off));
        // Counted from the nominal icon size, not from the pixmap drawn, so names line up even on
        // rows without an icon.
        const int textLeft = iconLeft + m_iconSize.width() + m_iconSpacing;
        const QRect text(textLeft, cell.top(), qMax(0, cell.right() + 1 - textLeft), cell.height());
        painter->setPen(m_textColor);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(index.data(DriveModel::NameRole).toString(),
                                                            Qt::ElideRight, text.width()));
        break;
    }
    case DriveModel::SharingColumn:
        // Only folders show the collaborate part; the link part below is painted for files and
        // folders alike.
        if (index.data(DriveModel::IsFolderRole).toBool())
            paintSharingArea(painter, cell, collaborateArea(cell, index), index,
                             index.data(DriveModel::HasCollaboratorsRole).toBool(), m_collaboratorsPicture,
                             m_viewUsersText, m_collaborateText);
        paintSharingArea(painter, cell, linkArea(cell, index), index, index.data(DriveModel::HasLinkRole).toBool(),
                         m_linkPicture, m_viewLinkText, m_shareLinkText);
        break;
    default: break;
    }
    painter->restore();
}

// Has three outcomes: a linked row shows icon and text whether hovered or not, an unlinked row
// shows a button while the row is hovered, and any other row shows nothing. The nested save keeps
// the opacity, pen and brush of one area from leaking into the next.
void DriveDelegate::paintSharingArea(QPainter* painter, const QRect& cell, const QRect& area,
                                     const QModelIndex& index, bool linked, const QPixmap& picture,
                                     const QString& linkText, const QString& buttonText) const
{
    const Look look = lookOf(area, index);
    painter->save();
    if (linked) {
        const QSize size = picture.size() / picture.devicePixelRatio();
        painter->setOpacity(look == HoveredLook ? 0.8 : 1.0);
        painter->drawPixmap(area.left(), centredTop(cell, size.height()), picture);
        const int textLeft = area.left() + size.width() + m_linkIconSpacing;
        painter->setPen(m_actionColor);
        painter->drawText(QRect(textLeft, cell.top(), qMax(0, area.right() + 1 - textLeft), cell.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, linkText);
    } else if (index.data(DriveModel::HoveredRowRole).toBool()) {
        const QColor fill = look == PressedLook ? m_buttonPressedColor
                            : look == HoveredLook ? m_buttonHoverColor
                                                  : m_buttonColor;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(m_buttonBorderColor);
        painter->setBrush(fill);
        // The half pixel inset puts the one pixel border on whole pixels: an edge at 10 is drawn
        // along 10.5 and covers 10 to 11, so antialiasing does not blur it.
        painter->drawRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->setPen(m_actionColor);
        painter->drawText(area, Qt::AlignCenter, buttonText);
    }
    painter->restore();
}

// Goes through m_model because an index gives only const access to its model. Before setModel the
// write is dropped, while the areas are still tracked.
void DriveDelegate::writeMouseState(const QModelIndex& index, int state)
{
    if (m_model)
        m_model->setData(index, state, DriveModel::MouseStateRole);
}

bool DriveDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (index.isValid()) {
        // The pointer is dereferenced only in the three mouse cases, since other event types
        // arrive here too. Positions and option.rect share the viewport's coordinates, so they can
        // be compared directly.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseMove: hoverStep(option.rect, mouse->localPos().toPoint(), index); break;
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton)
                pressStep(option.rect, mouse->localPos().toPoint(), index);
            break;
        case QEvent::MouseButtonRelease:
            if (mouse->button() == Qt::LeftButton)
                releaseStep(option.rect, mouse->localPos().toPoint(), index);
            break;
        default: break;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Remembers the area under the pointer for releaseStep to compare with. A press beside the areas
// writes state 0 and starts no click; a column without areas writes nothing.
void DriveDelegate::pressStep(const QRect& cell, const QPoint& pos, const QModelIndex& index)
{
    QList<QRect> areas;
    switch (index.data(DriveModel::ColumnIdRole).toUInt()) {
    case DriveModel::CheckColumn: areas << checkBoxArea(cell); break;
    case DriveModel::DateColumn: areas << cell; break;
    case DriveModel::SharingColumn: areas << collaborateArea(cell, index) << linkArea(cell, index); break;
    default: return;
    }
    for (const QRect& area : qAsConst(areas)) {
        if (area.contains(pos)) {
            m_pressedArea = area;
            writeMouseState(index, 1);
            return;
        }
    }
    writeMouseState(index, 0);
}

bool DriveDelegate::hoverArea(const QRect& area, const QPoint& pos, const QModelIndex& index)
{
    if (!area.contains(pos))
        return false;
    m_hoveredArea = area;
    // State 1 means the pointer is over the area being pressed, 2 that it is over some other one.
    // Dragging from a pressed area to its neighbour writes 2, which makes lookOf turn the pressed
    // area to the hovered look.
    writeMouseState(index, !m_pressedArea.isNull() && m_pressedArea == area ? 1 : 2);
    return true;
}

void DriveDelegate::hoverStep(const QRect& cell, const QPoint& pos, const QModelIndex& index)
{
    bool inside = false;
    switch (index.data(DriveModel::ColumnIdRole).toUInt()) {
    case DriveModel::CheckColumn: inside = hoverArea(checkBoxArea(cell), pos, index); break;
    case DriveModel::DateColumn: inside = hoverArea(cell, pos, index); break;
    case DriveModel::SharingColumn:
        // The second area is tried only when the first misses; otherwise its miss would count as
        // leaving both.
        inside = hoverArea(collaborateArea(cell, index), pos, index) || hoverArea(linkArea(cell, index), pos, index);
        break;
    default: m_hoveredArea = QRect(); return;
    }
    if (!inside) {
        m_hoveredArea = QRect();
        writeMouseState(index, 0);
    }
}

// Ends the press in whatever column the button comes up. A click needs the same rectangle at press
// and release: pressing "Collaborate" and releasing on "Share Link" emits nothing and leaves
// "Share Link" hovered.
void DriveDelegate::releaseStep(const QRect& cell, const QPoint& pos, const QModelIndex& index)
{
    const QRect pressed = m_pressedArea;
    // Cleared before any signal goes out, so a directly connected slot that causes a repaint finds
    // no press still held.
    m_pressedArea = QRect();
    // Also marks the area as hovered, whether or not the click completes, because the pointer now
    // rests on it.
    auto completes = [&](const QRect& area) {
        m_hoveredArea = area;
        return !pressed.isNull() && pressed == area;
    };
    switch (index.data(DriveModel::ColumnIdRole).toUInt()) {
    case DriveModel::CheckColumn: {
        const QRect area = checkBoxArea(cell);
        if (!area.contains(pos))
            break;
        if (completes(area)) {
            // Comes before the signal, so directly connected slots run after the toggle.
            DelegateIconCache::toggleCheckValue(m_model, index, DriveModel::CheckStateRole);
            emit selectionChanged(index);
        }
        writeMouseState(index, 2);
        return;
    }
    case DriveModel::DateColumn:
        if (!cell.contains(pos))
            break;
        // The signal does not depend on HasVersionsRole, which only affects the opacity.
        if (completes(cell))
            emit prevVersionsClicked(index);
        writeMouseState(index, 2);
        return;
    case DriveModel::SharingColumn: {
        const QRect collaborate = collaborateArea(cell, index);
        const QRect link = linkArea(cell, index);
        if (index.data(DriveModel::IsFolderRole).toBool() && collaborate.contains(pos)) {
            if (completes(collaborate)) {
                // The role that chose between link and button in paint also chooses the signal, so
                // the two must change together.
                if (index.data(DriveModel::HasCollaboratorsRole).toBool())
                    emit viewUsersClicked(index);
                else
                    emit collaborateClicked(index);
            }
            writeMouseState(index, 2);
            return;
        }
        if (link.contains(pos)) {
            if (completes(link)) {
                if (index.data(DriveModel::HasLinkRole).toBool())
                    emit viewLinkClicked(index);
                else
                    emit shareLinkClicked(index);
            }
            writeMouseState(index, 2);
            return;
        }
        break;
    }
    default: return;
    }
    writeMouseState(index, 0);
}

// Clears only the delegate's own areas. The model's mouse state stays, but with both areas null
// lookOf gives the normal look for every real area.
void DriveDelegate::resetHoverStates()
{
    m_pressedArea = QRect();
    m_hoveredArea = QRect();
}
