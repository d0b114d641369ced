/*
 * Measures and paints inline icons for a text layout, which asks intrinsicSize for the room and
 * later has drawObject fill it. Icon, rectangle and margins sit in three tables by id, each
 * falling back separately to entry -1. Drawing writes the place back into the rectangle table,
 * which is how iconRect can answer where an icon is.
 */
#include "infoicontextobject.h"

#include <QPainter>
#include <QTextFormat>

#include "gui/guiutils.h"

namespace {

int keyOf(int id)
{
    // -5 becomes -1, while 0 and above stay as they are.
    return id < -1 ? -1 : id;
}

template <typename T>
T valueOrDefault(const QHash<int, T>& table, int id)
{
    const auto it = table.constFind(keyOf(id));
    if (it != table.constEnd())
        return it.value();
    // The constructor fills entry -1 in all three tables, and nothing removes it.
    return table.value(-1);
}

} // namespace

InfoIconTextObject::InfoIconTextObject(QObject* parent) : QObject(parent)
{
    QIcon icon;
    icon.addPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/small_info.svg"), QSize(-1, -1)), QIcon::Normal,
                   QIcon::Off);
    icon.addPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/small_info_disabled.svg"), QSize(-1, -1)),
                   QIcon::Disabled, QIcon::Off);
    m_icons.insert(-1, icon);
    m_rects.insert(-1, QRect(0, 0, GuiUtils::scaled(11), GuiUtils::scaled(11)));
    m_margins.insert(-1, QMargins(GuiUtils::scaled(2), 0, 0, 0));
}

void InfoIconTextObject::setIcon(const QIcon& icon, const QSize& size, int id)
{
    const int key = keyOf(id);
    m_icons.insert(key, icon);
    if (size.width() >= 0 && size.height() >= 0) {
        // operator[] adds a null rectangle for a new id; setSize then keeps the corner, so an icon
        // already drawn keeps its place.
        QRect& rect = m_rects[key];
        rect.setSize(size);
    }
}

void InfoIconTextObject::setIconMargins(const QMargins& margins, int id)
{
    m_margins.insert(keyOf(id), margins);
}

QRect InfoIconTextObject::iconRect(int id) const
{
    return valueOrDefault(m_rects, id);
}

QMargins InfoIconTextObject::iconMargins(int id) const
{
    return valueOrDefault(m_margins, id);
}

QSizeF InfoIconTextObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    // A format without the property gives 0, an id like any other, which uses the defaults until
    // it gets its own entries.
    const int id = format.property(QTextFormat::UserProperty).toInt();
    const QRect rect = iconRect(id);
    const QMargins margins = iconMargins(id);
    // With a scale of 1 the defaults take 2 + 11 = 13 by 11.
    return QSizeF(rect.width() + margins.left() + margins.right(), rect.height() + margins.top() + margins.bottom());
}

void InfoIconTextObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                    const QTextFormat& format)
{
    const int id = format.property(QTextFormat::UserProperty).toInt();
    const QIcon icon = valueOrDefault(m_icons, id);
    const QRect iconRectangle = iconRect(id);
    const QMargins margins = iconMargins(id);
    const QPixmap pixmap = icon.pixmap(iconRectangle.size(), m_enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
    // The margins are part of the room given: with the defaults at scale 1, a rect at (40, 5) puts
    // the icon at (42, 5).
    const QRect target(int(rect.x() + margins.left()), int(rect.y() + margins.top()), iconRectangle.width(),
                       iconRectangle.height());
    painter->drawPixmap(target, pixmap);
    // From here on the id has its own rectangle, so a later size change of entry -1 no longer
    // reaches it. An id used twice keeps the place drawn last.
    m_rects.insert(keyOf(id), target);
}
