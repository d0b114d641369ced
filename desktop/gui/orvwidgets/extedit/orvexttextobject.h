#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QTextObjectInterface>

// Paints the extension chips of OrvExtTextEdit: a framed label with the extension text and a
// remove icon. Sizes come through the core's scale and colours from its skin; without them
// the design sizes, the application font and the palette stand in.
class OrvExtTextObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit OrvExtTextObject(QObject* parent = nullptr);

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int posInDocument,
                    const QTextFormat& format) override;
    QSizeF intrinsicSize(QTextDocument* doc, int posInDocument, const QTextFormat& format) override;

    // Whether the point lies on the remove icon of the chip whose left top corner is at x, y.
    bool isOverRemoveIcon(const QPoint& point, const QTextFormat& format, int x, int y) const;

public slots:
    void setColors();

private:
    int chipTextWidth(const QTextFormat& format) const;

    int m_textMargin = 5;
    int m_rightGap = 4;
    int m_borderInset = 2;
    int m_chipHeight = 20;
    int m_iconWidth = 0;
    QFont m_chipFont;
    QColor m_borderColor;
    QColor m_chipTextColor;
    QPixmap m_removeIcon;
};
