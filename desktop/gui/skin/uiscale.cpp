/*
 * Turns design-size pixels into display pixels with one stored factor. The integer scale() does
 * the arithmetic; the size and point overloads and the widget, layout and spacer helpers pass
 * their numbers through it one by one. The helpers read the current value, scale it and write it
 * back, and they do nothing on a null pointer.
 */
#include "gui/skin/uiscale.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWidget>

#include "utils/utils.h"

namespace {

constexpr int SCALED_MAX = 16777215; // QWIDGETSIZE_MAX

} // namespace

UiScale::UiScale(float factor)
{
    setFactor(factor);
}

void UiScale::initialize(int) {}

void UiScale::setFactor(float factor)
{
    // Written so that NaN fails the test as well.
    if (factor > 0.0f)
        m_factor = factor;
}

float UiScale::dpi() const
{
    // 96 is the density at factor 1.0, so a factor of 1.5 gives 144.
    return m_factor * 96.0f;
}

int UiScale::scale(int value) const
{
    // Besides saving work, this keeps large values intact: at factor 1.0 there is no limit to
    // SCALED_MAX and no trip through float, which cannot hold each integer above 2^24.
    if (isIdentity())
        return value;
    // With factor 1.5 an input of 15 gives 22.5, which rounds to 23.
    const float product = m_factor * float(value);
    // Compared in float: a product beyond the int range must not reach the conversion.
    if (product >= float(SCALED_MAX) + 0.5f)
        return SCALED_MAX;
    if (product <= float(INT_MIN))
        return INT_MIN;
    const int rounded = Utils::roundFtoI(product);
    return rounded > SCALED_MAX ? SCALED_MAX : rounded;
}

QSize UiScale::scale(int width, int height) const
{
    return QSize(scale(width), scale(height));
}

QSize UiScale::scale(const QSize& size) const
{
    return QSize(scale(size.width()), scale(size.height()));
}

QPoint UiScale::scale(const QPoint& point) const
{
    return QPoint(scale(point.x()), scale(point.y()));
}

void UiScale::scaleWidth(QWidget* widget) const
{
    if (isIdentity() || !widget)
        return;
    // Read before the limits change, because raising the minimum can resize the widget at once.
    // With factor 2, width 100 and minimum 80, the new minimum forces 160, and reading the width
    // afterwards would give 320 instead of 200.
    const int width = scale(widget->width());
    widget->setMinimumWidth(scale(widget->minimumWidth()));
    // An unlimited maximum of 16777215 stays unlimited under factors above 1, since scale() stops
    // at that value.
    widget->setMaximumWidth(scale(widget->maximumWidth()));
    // Comes last: resize() is held within the limits, and the old maximum could cut the new width
    // short.
    widget->resize(width, widget->height());
}

void UiScale::scaleHeight(QWidget* widget) const
{
    if (isIdentity() || !widget)
        return;
    const int height = scale(widget->height());
    widget->setMinimumHeight(scale(widget->minimumHeight()));
    widget->setMaximumHeight(scale(widget->maximumHeight()));
    widget->resize(widget->width(), height);
}

void UiScale::scaleSize(QWidget* widget) const
{
    if (isIdentity() || !widget)
        return;
    // Same order as in scaleWidth(): read the size, move both limits, then resize.
    const QSize size = scale(widget->size());
    widget->setMinimumSize(scale(widget->minimumSize()));
    widget->setMaximumSize(scale(widget->maximumSize()));
    widget->resize(size);
}

void UiScale::scaleGeometry(QWidget* widget) const
{
    if (isIdentity() || !widget)
        return;
    scaleSize(widget);
    // The position is relative to the parent, so it only fits if the parent's content is scaled by
    // the same factor.
    widget->move(scale(widget->pos()));
}

void UiScale::scaleMargins(QLayout* layout) const
{
    if (isIdentity() || !layout)
        return;
    const QMargins m = layout->contentsMargins();
    layout->setContentsMargins(scale(m.left()), scale(m.top()), scale(m.right()), scale(m.bottom()));
}

void UiScale::scaleSpacing(QBoxLayout* layout) const
{
    if (isIdentity() || !layout)
        return;
    layout->setSpacing(scale(layout->spacing()));
}

void UiScale::scaleSpacing(QGridLayout* layout) const
{
    if (isIdentity() || !layout)
        return;
    layout->setHorizontalSpacing(scale(layout->horizontalSpacing()));
    layout->setVerticalSpacing(scale(layout->verticalSpacing()));
}

void UiScale::scaleSpacing(QFormLayout* layout) const
{
    if (isIdentity() || !layout)
        return;
    layout->setHorizontalSpacing(scale(layout->horizontalSpacing()));
    layout->setVerticalSpacing(scale(layout->verticalSpacing()));
}

void UiScale::scaleSpacer(QSpacerItem* spacer, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical) const
{
    if (isIdentity() || !spacer)
        return;
    const QSize hint = spacer->sizeHint();
    // changeSize() sets the policies along with the size and falls back to Minimum if they are
    // left out, so the caller has to pass the ones the spacer should keep.
    spacer->changeSize(scale(hint.width()), scale(hint.height()), horizontal, vertical);
}
