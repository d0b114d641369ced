#pragma once

#include <QMargins>

#include "iconwidget.h"
#include "popupbounds.h"

class TooltipContainer;

// A small information icon whose pop-up explains a field while the mouse is over it. The
// pop-up follows its window's moves and resizes only while it is shown.
class InfoIcon : public IconWidget
{
    Q_OBJECT
public:
    explicit InfoIcon(QWidget* parent = nullptr);

    void setTooltipWidget(QWidget* widget);
    // Another picture in place of the standard one, at the pixmap's size.
    void setIconPixmap(const QPixmap& pixmap);
    // 1 (default) below the icon, 0 to its right.
    void setTooltipOrientation(int orientation);
    void setTooltipContentMargins(const QMargins& margins);
    TooltipContainer* popup() const { return m_popup; }

public slots:
    // Only while the icon's window is the active one.
    void showTooltip();
    void hideTooltip();

signals:
    void mouseEntered();
    void mouseLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showPopup();

    TooltipContainer* m_popup = nullptr;
    PopupBounds m_bounds;
};
