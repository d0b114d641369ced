#pragma once

#include <QColor>

#include "gui/states/iorvstate.h"

class ActionButton;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QLabel;

// One row of the info bar and the tray window: icon, title (painted in the state's own colour),
// then the row's value and buttons, then a spacer. A state is born hidden at opacity 0.0; the
// handlers fade it through the opacity property, and opacity 0.0 hides it.
class IInfoState : public IOrvState
{
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    explicit IInfoState(QWidget* parent);
    ~IInfoState() override;

    double opacity() const;
    void setOpacity(double value);

    // The svg at its own size, scaled; an svg that does not load leaves the icon empty.
    void setIcon(const QString& svgPath);

    QString title() const;
    QColor textColor() const { return m_textColor; }

signals:
    // Declared for a manual toggle between the groups; nothing emits it yet.
    void arrowClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Just before the spacer, so widgets read in the order they are added.
    void insertWidget(QWidget* widget);
    // The title colour from the skin's colour id ("[red_color]"); invalid for an id it lacks.
    void setTextColor(const QString& skinColorId);
    // A button with its two pictures, added to the row.
    ActionButton* addActionButton(const QString& normalSvg, const QString& hoverSvg);

    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblTitle = nullptr;
    QWidget* m_wSpacer = nullptr;
    QColor m_textColor;
    QHBoxLayout* m_hlLayout = nullptr;
    QGraphicsOpacityEffect* m_opacityEffect = nullptr;
};
