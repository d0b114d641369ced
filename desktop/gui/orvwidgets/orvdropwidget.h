#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;

// The framed area files are dropped onto. The owner handles the drag itself and switches the
// look with setHovered() from its drag-enter and drag-leave handling.
class OrvDropWidget : public QFrame
{
    Q_OBJECT
public:
    explicit OrvDropWidget(QWidget* parent = nullptr);

    // Unscaled values: they are scaled here.
    void setLayoutMargins(int left, int top, int right, int bottom);
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }
    void setText(const QString& text);
    QString text() const;

private:
    bool m_hovered = false;
    QLabel* m_lblText = nullptr;
    QHBoxLayout* m_hlMain = nullptr;
};
