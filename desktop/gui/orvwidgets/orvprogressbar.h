#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// Thin percentage bar: a track and a fill, optionally animated towards a new value.
class OrvProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit OrvProgressBar(QWidget* parent = nullptr);

    void setColors(const QColor& track, const QColor& fill);
    QColor trackColor() const { return m_track; }
    QColor fillColor() const { return m_fill; }
    // percent 0..100; animated over 500 ms when animate is true.
    void setValue(double percent, bool animate = false);
    double value() const { return m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_track = QColor(0xe0, 0xe4, 0xea);
    QColor m_fill = QColor(0x1f, 0x7a, 0xe0);
    double m_shown = 0;
    double m_target = 0;
    QVariantAnimation* m_animation = nullptr;
};
