/*
 * Makes the stack report the size of its current page instead of the largest one.
 */
#include "resizablestackedwidget.h"

ResizableStackedWidget::ResizableStackedWidget(QWidget* parent) : QStackedWidget(parent)
{
    // Layouts cache size hints; without this a page switch would keep the old page's size.
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize ResizableStackedWidget::sizeHint() const
{
    const QWidget* page = currentWidget();
    return page ? page->sizeHint() : QFrame::sizeHint();
}

QSize ResizableStackedWidget::minimumSizeHint() const
{
    const QWidget* page = currentWidget();
    return page ? page->minimumSizeHint() : QFrame::minimumSizeHint();
}
