#pragma once

#include <QPixmap>
#include <QPushButton>

class UiScale;

// The push button of every window: it paints its own text and optional icon at exact places and
// fixes its width to W = left margin + text width + icon spacing + icon width + right margin
// (spacing and icon width count without an icon too), recomputed after every change of a size,
// the text, the font or the icon. Setters take scaled values; the type presets scale.
class OrvButton : public QPushButton
{
    Q_OBJECT
public:
    enum IconPosition { NoIcon = 0, IconLeft = 1, IconRight = 2 };

    explicit OrvButton(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setFont(int pixelSize, bool bold, bool underline);
    const QFont& buttonFont() const { return m_font; }
    // The icons at their natural scaled size; the pressed icon only with a path.
    void setIcon(int iconPosition, const QString& iconPath, const QString& pressedIconPath = QString());
    // 0 large, 1 small, 2 small with the left padding only; type 1 reads the icon position.
    void setButtonType(int type);
    void setLeftMargin(int margin);
    void setRightMargin(int margin);
    void setIconSpacing(int spacing);
    void setMinTextWidth(int width);
    void setTextAlignment(Qt::Alignment alignment) { m_textAlignment = alignment; }
    void setPressedTextColor(const QString& colorName) { m_pressedTextColor = colorName; }
    // Painted at opacity 0.8 while the mouse is over it.
    void setHoverDimmed(bool dimmed) { m_hoverDimmed = dimmed; }

    int iconPosition() const { return m_iconPosition; }
    int leftMargin() const { return m_leftMargin; }
    int rightMargin() const { return m_rightMargin; }
    int iconSpacing() const { return m_iconSpacing; }
    int textWidth() const { return m_textWidth; }
    int minTextWidth() const { return m_minTextWidth; }
    QSize iconSize() const { return m_iconSize; }
    // What is painted now: the icon, the pressed icon, an animation frame or none.
    const QPixmap* currentIcon() const { return m_currentIcon; }
    const QPixmap& normalIcon() const { return m_icon; }
    const QPixmap& pressedIcon() const { return m_pressedIcon; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void setCurrentIcon(const QPixmap* icon);
    void applyWidthRule();
    void updateTextWidth();
    int scaled(int value) const;

private slots:
    void onPressed();
    void onReleased();

private:
    int m_iconPosition = NoIcon;
    QPixmap m_icon;
    QPixmap m_pressedIcon;
    const QPixmap* m_currentIcon = nullptr;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_iconSpacing = 0;
    int m_textWidth = 0;
    int m_minTextWidth = 0;
    Qt::Alignment m_textAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    bool m_pressed = false;
    bool m_hoverDimmed = false;
    QSize m_iconSize = QSize(0, 0);
    QFont m_font;
    QString m_pressedTextColor;
    QString m_text;
    UiScale* m_scale = nullptr;
};
