#pragma once

#include <QColor>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

// Narrow strip over the left (0) or right (1) edge of its parent, with a button that asks the
// owner to collapse or expand the panel. No layout places it: it follows the parent itself.
class CollapseWidget : public QWidget
{
    Q_OBJECT
public:
    enum Side { Left = 0, Right = 1 };

    CollapseWidget(QWidget* parent, int side);

    void setSide(int side);
    int side() const { return m_side; }
    // Full height of the parent, at its left or right edge.
    void updatePosition();

    int barWidth() const { return m_barWidth; }
    int barStart() const { return m_barStart; }
    int outerColumn() const { return m_outerColumn; }
    QPushButton* collapseButton() const { return m_btnCollapse; }

signals:
    void pressed();

public slots:
    void applyColorScheme();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyButtonClass();

    int m_side = Left;
    int m_barWidth = 4;
    QColor m_barColor;
    int m_barStart = 0;
    int m_outerColumn = 0;
    QVBoxLayout* m_mainLayout = nullptr;
    QPushButton* m_btnCollapse = nullptr;
};
