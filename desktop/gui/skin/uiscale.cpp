#include "gui/skin/uiscale.h"

#include <QBoxLayout>
#include <QWidget>

#include <cmath>

UiScale::UiScale(float factor) : m_factor(factor) {}

void UiScale::initialize(int) {}

int UiScale::scale(int value) const
{
    return int(std::lround(double(value) * double(m_factor)));
}

QSize UiScale::scale(int width, int height) const
{
    return QSize(scale(width), scale(height));
}

void UiScale::scaleSize(QWidget* widget) const
{
    if (widget)
        widget->setFixedSize(scale(widget->width(), widget->height()));
}

void UiScale::scaleHeight(QWidget* widget) const
{
    if (widget)
        widget->setFixedHeight(scale(widget->height()));
}

void UiScale::scaleMargins(QLayout* layout) const
{
    if (!layout)
        return;
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(scale(m.left()), scale(m.top()), scale(m.right()), scale(m.bottom()));
}

void UiScale::scaleSpacing(QBoxLayout* layout) const
{
    if (layout)
        layout->setSpacing(scale(layout->spacing()));
}
