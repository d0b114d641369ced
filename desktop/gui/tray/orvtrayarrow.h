#pragma once

#include <QLabel>
#include <QPixmap>

class QParallelAnimationGroup;
class QPropertyAnimation;
class QSequentialAnimationGroup;

// The first-run hint: an arrow that slides towards the tray window, stays a moment and fades.
class OrvTrayArrow : public QLabel
{
    Q_OBJECT
public:
    explicit OrvTrayArrow(QWidget* parent = nullptr);
    ~OrvTrayArrow() override;

    // Next to the rectangle (global corners) of the window; edge of the system bar, 1 top.
    void showArrow(int edge, const QPoint& topLeft, const QPoint& bottomRight);
    void hideArrow();

    QPoint startPos() const;
    QPoint endPos() const;
    bool isRotated() const { return m_rotated; }
    QSequentialAnimationGroup* sequence() const { return m_sequence; }

private:
    int m_gap = 15;
    int m_slideDistance = 80;
    bool m_rotated = false;
    QPixmap m_pixArrow;
    QPropertyAnimation* m_posAnimation = nullptr;
    QPropertyAnimation* m_fadeIn = nullptr;
    QPropertyAnimation* m_fadeOut = nullptr;
    QParallelAnimationGroup* m_showGroup = nullptr;
    QSequentialAnimationGroup* m_sequence = nullptr;
};
