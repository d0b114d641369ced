/*
 * Draws each entry of a folder as a fixed-size card and turns mouse presses on it into check
 * toggles and signals. The constructor scales the whole card geometry once, and both painting and
 * hit testing read it, so what is clicked matches what is drawn. Entry state lives in the model
 * under the FileItemRole roles: paint() reads it, while editorEvent() writes the check and
 * highlight values before emitting. Colours are kept apart from the geometry and can be reloaded
 * at any time.
 */
#include "gui/filebrowser/foldercontentdelegate.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/models/fileitemrole.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/delegateiconcache.h"
#include "gui/skin/skinmanager.h"

// The link width needs the font and link text, and the arrow tip offset needs the sizes and that
// width, so these members must be declared in this order in the class. With unscaled numbers the
// tip offset is 88 + 11 + 5 + link width + 8.
FolderContentDelegate::FolderContentDelegate(QObject* parent)
    : QStyledItemDelegate(parent),
      m_font(GuiUtils::createFont(11, false, false)),
      m_cardSize(GuiUtils::scaled(230), GuiUtils::scaled(55)),
      m_iconSize(GuiUtils::scaled(48), GuiUtils::scaled(48)),
      m_checkLeft(GuiUtils::scaled(10)),
      m_checkTop(GuiUtils::scaled(16)),
      m_stripWidth(GuiUtils::scaled(35)),
      m_iconLeft(GuiUtils::scaled(35)),
      m_textLeft(GuiUtils::scaled(88)),
      m_nameBaseline(GuiUtils::scaled(15)),
      m_sizeBaseline(GuiUtils::scaled(32)),
      m_versionTop(GuiUtils::scaled(39)),
      m_arrowTop(GuiUtils::scaled(37)),
      m_dateIconSize(GuiUtils::scaled(11), GuiUtils::scaled(11)),
      m_dateIconGap(GuiUtils::scaled(5)),
      m_arrowSize(GuiUtils::scaled(16), GuiUtils::scaled(16)),
      m_linkText(tr("Previous Versions")),
      m_linkWidth(GuiUtils::textWidth(m_linkText, m_font)),
      m_arrowTipOffset(m_textLeft + m_dateIconSize.width() + m_dateIconGap + m_linkWidth + m_arrowSize.width() / 2),
      m_dateIcon(QStringLiteral(":/common/date_11_11.svg")),
      m_arrowIcon(QStringLiteral(":/common/navigate_down_16_16.svg"))
{
    applyColorScheme();
}

// Without a skin manager the plain Qt colours are used. The cards must be repainted afterwards to
// show new colours.
void FolderContentDelegate::applyColorScheme()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    const auto color = [skin](const char* id, Qt::GlobalColor fallback) {
        return skin ? skin->getColor(QLatin1String(id)) : QColor(fallback);
    };
    // Alpha must be set after the colour is fetched, since the assignment replaces it. 30 of 255
    // is a faint tint, 102 is 40 percent.
    m_highlightFill = color("[field_focus_border]", Qt::lightGray);
    m_highlightFill.setAlpha(30);
    m_highlightFrame = color("[action_blue]", Qt::blue);
    m_highlightFrame.setAlpha(102);
    m_textColor = color("[text]", Qt::black);
    m_linkColor = color("[action_blue]", Qt::blue);
}

QSize FolderContentDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    return m_cardSize;
}

// The two-point QRect includes both corners, hence the minus one: a card at x 0 with a strip of 35
// covers columns 0 to 34, and the icon starts at 35. The full card height counts as a hit, not
// just the box.
QRect FolderContentDelegate::checkStripRect(const QRect& card) const
{
    return QRect(QPoint(card.x(), card.y()), QPoint(card.x() + m_stripWidth - 1, card.bottom()));
}

// Spans date icon, gap, link text and arrow, but is only as high as the date icon: rows 39 to 49
// unscaled.
QRect FolderContentDelegate::versionRect(const QRect& card) const
{
    return QRect(card.x() + m_textLeft, card.y() + m_versionTop,
                 m_dateIconSize.width() + m_dateIconGap + m_linkWidth + m_arrowSize.width(), m_dateIconSize.height());
}

bool FolderContentDelegate::showsVersionLine(const QModelIndex& index) const
{
    return m_mode == RestoreMode && index.data(FileItemRole::HasVersionsRole).toBool();
}

void FolderContentDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (!index.isValid())
        return;
    const QRect& r = option.rect;
    const int checkKind = index.data(FileItemRole::CheckKindRole).toInt();
    const bool folder = index.data(FileItemRole::IsFolderRole).toBool();
    painter->save();
    // The outline is drawn one pixel smaller because drawRect() with a thin pen reaches one pixel
    // beyond the rectangle's width and height.
    if (!folder && index.data(FileItemRole::ContextHighlightRole).toBool()) {
        painter->fillRect(r, m_highlightFill);
        painter->setPen(m_highlightFrame);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter->setFont(m_font);
    if (const DelegateIconCache* icons = OrvDeskCore::instance()->getDelegateIconCache())
        painter->drawPixmap(r.x() + m_checkLeft, r.y() + m_checkTop, icons->checkBoxPixmap(checkKind, 0));
    const QIcon icon = qvariant_cast<QIcon>(index.data(FileItemRole::IconRole));
    if (!icon.isNull()) {
        painter->drawPixmap(r.x() + m_iconLeft, r.y() + (r.height() - m_iconSize.height()) / 2,
                            icon.pixmap(m_iconSize, QIcon::Normal, QIcon::Off));
    }
    const int textX = r.x() + m_textLeft;
    painter->setPen(m_textColor);
    // This drawText() overload takes the baseline, not the top, as y. Long names are elided to the
    // space right of the text offset, 230 - 88 = 142 unscaled.
    painter->drawText(textX, r.y() + m_nameBaseline,
                      painter->fontMetrics().elidedText(index.data(FileItemRole::NameRole).toString(),
                                                        Qt::ElideRight, r.width() - m_textLeft));
    if (!folder) {
        painter->drawText(textX, r.y() + m_sizeBaseline,
                          GuiUtils::sizeToString(index.data(FileItemRole::SizeRole).toULongLong()));
        if (showsVersionLine(index)) {
            const int top = r.y() + m_versionTop;
            painter->drawPixmap(textX, top, m_dateIcon.pixmap(m_dateIconSize, QIcon::Normal, QIcon::Off));
            const int linkX = textX + m_dateIconSize.width() + m_dateIconGap;
            painter->setPen(m_linkColor);
            painter->drawText(QRect(linkX, top, m_linkWidth, m_dateIconSize.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              m_linkText);
            painter->drawPixmap(linkX + m_linkWidth, r.y() + m_arrowTop,
                                m_arrowIcon.pixmap(m_arrowSize, QIcon::Normal, QIcon::Off));
        }
    }
    painter->restore();
}

// The signal comes after the model change, so receivers read the new check value.
void FolderContentDelegate::toggle(QAbstractItemModel* model, const QModelIndex& index)
{
    DelegateIconCache::toggleCheckValue(model, index, FileItemRole::CheckKindRole);
    emit selectionChanged(index);
}

bool FolderContentDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if (!index.isValid() || (!press && !doubleClick))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->localPos().toPoint();
    const QRect& r = option.rect;
    const bool inStrip = checkStripRect(r).contains(pos);
    // Qt delivers the second click of a quick pair as a double click instead of a press, so the
    // strip toggles here too; otherwise that click would be lost.
    if (doubleClick) {
        if (inStrip)
            toggle(model, index);
        else if (index.data(FileItemRole::IsFolderRole).toBool())
            emit folderDoubleClicked(index);
        return true;
    }
    if (mouse->button() == Qt::RightButton) {
        // The flag is set before the signal, so receivers already find the entry highlighted.
        model->setData(index, true, FileItemRole::ContextHighlightRole);
        emit itemRightClicked();
    } else if (mouse->button() == Qt::LeftButton) {
        if (inStrip) {
            toggle(model, index);
        } else if (showsVersionLine(index) && versionRect(r).contains(pos)) {
            // The point handed out is the arrow's horizontal centre on the last pixel row of the
            // version line, 39 + 11 - 1 = 49 unscaled, in the same coordinates as the card
            // rectangle.
            emit prevVersionsClicked(
                index, QPoint(r.x() + m_arrowTipOffset, r.y() + m_versionTop + m_dateIconSize.height() - 1));
        }
    }
    return true;
}
