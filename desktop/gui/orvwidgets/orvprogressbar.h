#pragma once

#include <QColor>
#include <QFrame>

class QPainter;
class QPropertyAnimation;

// Flat two-colour progress bar (filled part and track) for job progress. Its painter is static,
// so item delegates draw the same bar inside list rows.
class OrvProgressBar : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
public:
    explicit OrvProgressBar(QWidget* parent = nullptr);

    // Both invalid until set; callers pass skin colours.
    void setColors(const QColor& trackColor, const QColor& progressColor);
    QColor trackColor() const { return m_trackColor; }
    QColor progressColor() const { return m_progressColor; }

    // Percent. Negative values, NaN and the current value are ignored. With animate the bar
    // moves to the value over 500 ms, writing the property at every step.
    void setValue(double value, bool animate = false);
    double value() const { return m_value; }

    // Progress colour up to value percent of the rectangle, track colour after it; nothing for
    // a negative value. The filled part never leaves the rectangle.
    static void paintProgress(QPainter* painter, const QRect& rect, const QColor& trackColor,
                              const QColor& progressColor, double value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0.0;
    QColor m_trackColor;
    QColor m_progressColor;
    QPropertyAnimation* m_animation = nullptr;
};
