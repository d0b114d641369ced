#pragma once

#include <QPixmap>
#include <QPushButton>

class UiScale;

// Checkable push button for a drop-down panel: an optional icon at the left, an up arrow while
// checked (down otherwise, or always with keepArrowDown) at the right edge. Its setters scale.
class OrvArrowedButton : public QPushButton
{
    Q_OBJECT
public:
    explicit OrvArrowedButton(QWidget* parent = nullptr);

    void setIcon(const QString& svgPath);
    void setLeftMargin(int margin);
    void setRightMargin(int margin);
    void setIconSpacing(int spacing);
    // Painted beside the icon; the owners in this application leave it empty.
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setKeepArrowDown(bool keep);
    bool keepArrowDown() const { return m_keepArrowDown; }

    int leftMargin() const { return m_leftMargin; }
    int rightMargin() const { return m_rightMargin; }
    int iconSpacing() const { return m_iconSpacing; }
    // The arrow painted now.
    const QPixmap& currentArrow() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int scaled(int value) const;

    UiScale* m_scale = nullptr;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_iconSpacing = 0;
    bool m_keepArrowDown = false;
    QPixmap m_icon;
    QPixmap m_upArrow;
    QPixmap m_downArrow;
    QString m_text;
};
