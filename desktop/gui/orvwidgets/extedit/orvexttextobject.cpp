/*
 * Measures, paints and hit-tests one chip from the extension text stored in its format. The text
 * layout asks intrinsicSize() for the room and drawObject() for the picture, while the edit field
 * calls isOverRemoveIcon(). All three rely on the same margins and font, so a change to the chip's
 * geometry has to be made in each.
 */
#include "gui/orvwidgets/extedit/orvexttextobject.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/extedit/orvexttextedit.h"
#include "gui/skin/skinmanager.h"

OrvExtTextObject::OrvExtTextObject(QObject* parent)
    : QObject(parent)
    , m_textMargin(GuiUtils::scaled(5))
    , m_rightGap(GuiUtils::scaled(4))
    , m_borderInset(GuiUtils::scaled(2))
    , m_chipHeight(GuiUtils::scaled(20))
    , m_chipFont(GuiUtils::createFont(11, false, false))
    , m_removeIcon(GuiUtils::svgToPixmap(QStringLiteral(":/common/remove_selected_16_16.svg")))
{
    m_iconWidth = m_removeIcon.width();
    setColors();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &OrvExtTextObject::setColors);
}

// Each colour falls back on its own, so a skin that lacks one still supplies the other.
void OrvExtTextObject::setColors()
{
    // Without a skin the palette gives a frame and text that still read on the field.
    const QPalette palette = QGuiApplication::palette();
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_borderColor = skin ? skin->getColor(QStringLiteral("[field_focus_border]")) : QColor();
    if (!m_borderColor.isValid())
        m_borderColor = palette.color(QPalette::Mid);
    m_chipTextColor = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor();
    if (!m_chipTextColor.isValid())
        m_chipTextColor = palette.color(QPalette::Link);
}

int OrvExtTextObject::chipTextWidth(const QTextFormat& format) const
{
    return GuiUtils::textWidth(format.property(OrvExtTextEdit::kExtensionProperty).toString(), m_chipFont);
}

QSizeF OrvExtTextObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    // With a text 24 wide, an icon 16 wide and unscaled margins this is 24 + 5 + 16 + 4 = 49. The
    // last 4 stay empty as the gap to the next chip.
    return QSizeF(chipTextWidth(format) + m_textMargin + m_iconWidth + m_rightGap, m_chipHeight);
}

void OrvExtTextObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                  const QTextFormat& format)
{
    const QString text = format.property(OrvExtTextEdit::kExtensionProperty).toString();
    if (text.isEmpty() || !painter)
        return;
    const QRectF frame(rect.x(), rect.y() + m_borderInset, rect.width() - m_rightGap, rect.height() - m_borderInset);

    // The painter is shared with the rest of the text, so pen, brush and font are restored after
    // use.
    painter->save();
    painter->setPen(m_borderColor);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    painter->restore();

    painter->save();
    painter->setPen(m_chipTextColor);
    painter->setFont(m_chipFont);
    painter->drawText(frame.adjusted(m_textMargin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();

    if (!m_removeIcon.isNull()) {
        // The icon ends at the frame's right edge: in a rect 49 wide the frame is 45 wide, so the
        // icon starts at 45 - 16 = 29.
        const int iconX = static_cast<int>(frame.left() + frame.width() - m_iconWidth);
        const int iconY = static_cast<int>(frame.top()) + (m_chipHeight - m_removeIcon.height()) / 2;
        painter->drawPixmap(iconX, iconY, m_removeIcon);
    }
}

// The point and the corner must share one coordinate system. The left edge repeats the drawn
// position, 24 + 5 = 29 in the example above; the chip's full height counts, and the edges are
// included.
bool OrvExtTextObject::isOverRemoveIcon(const QPoint& point, const QTextFormat& format, int x, int y) const
{
    const int left = x + chipTextWidth(format) + m_textMargin;
    return point.x() >= left && point.x() <= left + m_iconWidth && point.y() >= y && point.y() <= y + m_chipHeight;
}
