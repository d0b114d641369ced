#pragma once

#include <QHash>
#include <QIcon>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QTextObjectInterface>

// Draws the info icons of a rich text: object characters of type UserObject whose UserProperty
// holds the icon id. Id -1 holds the defaults; ids below -1 count as -1.
class InfoIconTextObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit InfoIconTextObject(QObject* parent = nullptr);

    // A size with both dimensions 0 or more also sets the id's rectangle size.
    void setIcon(const QIcon& icon, const QSize& size, int id);
    void setIconMargins(const QMargins& margins, int id);
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Where the id's icon was last drawn (document coordinates), else the default's, else null.
    QRect iconRect(int id) const;
    QMargins iconMargins(int id) const;

    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;

private:
    bool m_enabled = true;
    QHash<int, QIcon> m_icons;
    QHash<int, QRect> m_rects;
    QHash<int, QMargins> m_margins;
};
