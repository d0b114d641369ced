#pragma once

#include <QPoint>
#include <QSize>
#include <QSizePolicy>

class QBoxLayout;
class QFormLayout;
class QGridLayout;
class QLayout;
class QSpacerItem;
class QWidget;

// The display scale: one factor for every pixel size of the GUI. At exactly 1.0 every
// operation hands its input back or returns at once, which is the common case.
class UiScale
{
public:
    // A factor that is not greater than 0 (or NaN) leaves 1.0.
    explicit UiScale(float factor = 1.0f);

    // The hint is not used: the factor does not change.
    void initialize(int hint);
    // Stores factors greater than 0 only; 0, negative values and NaN are ignored.
    void setFactor(float factor);
    float factor() const { return m_factor; }
    float dpi() const;

    // Single-precision product rounded half away from zero; results from 16777216 up become
    // QWIDGETSIZE_MAX, negative results pass.
    int scale(int value) const;
    QSize scale(int width, int height) const;
    QSize scale(const QSize& size) const;
    QPoint scale(const QPoint& point) const;

    // Each call multiplies the current values again: call once, after the design-size layout.
    void scaleWidth(QWidget* widget) const;
    void scaleHeight(QWidget* widget) const;
    void scaleSize(QWidget* widget) const;
    void scaleGeometry(QWidget* widget) const;
    void scaleMargins(QLayout* layout) const;
    void scaleSpacing(QBoxLayout* layout) const;
    void scaleSpacing(QGridLayout* layout) const;
    void scaleSpacing(QFormLayout* layout) const;
    void scaleSpacer(QSpacerItem* spacer, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical) const;

private:
    bool isIdentity() const { return m_factor == 1.0f; }

    float m_factor = 1.0f;
};
