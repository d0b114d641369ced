#pragma once

#include <QSize>

class QBoxLayout;
class QLayout;
class QWidget;

// The display scale: one factor for every pixel size of the GUI.
class UiScale
{
public:
    explicit UiScale(float factor = 1.0f);

    // The factor is left as it is.
    void initialize(int);
    float factor() const { return m_factor; }

    int scale(int value) const;
    QSize scale(int width, int height) const;
    void scaleSize(QWidget* widget) const;
    void scaleHeight(QWidget* widget) const;
    void scaleMargins(QLayout* layout) const;
    void scaleSpacing(QBoxLayout* layout) const;

private:
    float m_factor;
};
