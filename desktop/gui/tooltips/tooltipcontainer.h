#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

class ShadowProvider;

// Pointed pop-up next to an anchor (its parent widget, a rectangle or a point). It keeps inside
// its bounds by sliding along the anchor and flipping to the anchor's far side, and draws its
// arrow on the side facing the anchor.
class TooltipContainer : public QWidget
{
    Q_OBJECT
public:
    explicit TooltipContainer(QWidget* parent = nullptr);
    ~TooltipContainer() override;

    void setContentWidget(QWidget* widget);
    QWidget* contentWidget() const;
    // 0 texts, 1 menus, 2 lists and panels; others have no inner margins.
    void setTooltipType(int type);
    int tooltipType() const { return m_type; }
    // Scaled here.
    void setContentMargins(const QMargins& margins);
    QMargins contentMargins() const;
    void adjustContentSize();
    void setPlaceBelow(bool below) { m_placeBelow = below; }
    bool placeBelow() const { return m_placeBelow; }
    void setKeepInsideBounds(bool keep) { m_keepInside = keep; }
    bool keepInsideBounds() const { return m_keepInside; }
    // Without the arrow only the straight edge is drawn where the arrow would point.
    void setArrowVisible(bool visible);
    bool isArrowVisible() const { return m_arrowVisible; }

    // Next to the parent widget; an invalid bounds rectangle means the main window's geometry.
    void showTooltip(int overlap, int position, int arrowPos, const QRect& bounds);
    void showTooltip(int overlap = 0);
    // At a global point, never fitted into bounds.
    void showTooltip(const QPoint& globalPos, int arrowPos);
    // Next to a global anchor rectangle, the arrow centred on it.
    void showTooltip(const QRect& anchor, const QRect& bounds);

    int arrowSize() const { return m_arrowSize; }
    int arrowPosition() const { return m_arrowPos; }
    bool isFlipped() const { return m_flipped; }
    ShadowProvider* shadowProvider() const { return m_shadow; }

public slots:
    void onSkinChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showNextTo(const QRect& anchor, int overlap, int position, int arrowPos, const QRect& bounds);
    void updateArrowMargins();

    ShadowProvider* m_shadow = nullptr;
    int m_arrowSize = 5;
    int m_arrowPos = 0;
    int m_type = 0;
    bool m_flipped = false;
    bool m_keepInside = true;
    bool m_placeBelow = true;
    bool m_arrowVisible = true;
    QColor m_fill;
    QColor m_outline;
};
