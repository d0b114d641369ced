/*
 * Shows a content widget in a pop-up window placed against its parent widget, with a
 * ShadowProvider holding the content's frame. An event filter on the content re-measures and moves
 * the pop-up when the content is resized.
 */
#include "dropdowncontainer.h"

#include <QEvent>

#include "gui/tooltips/popupplacement.h"
#include "shadowprovider.h"

DropdownContainer::DropdownContainer(QWidget* parent) : QWidget(parent, Qt::Popup)
{
    m_shadow = new ShadowProvider(this, true);
    setContentMargins(10, 7, 10, 7);
}

DropdownContainer::~DropdownContainer()
{
    // The filter goes first, so a resize of the content during teardown cannot reach the freed
    // m_shadow.
    if (m_content)
        m_content->removeEventFilter(this);
    delete m_shadow;
}

void DropdownContainer::setContentWidget(QWidget* widget)
{
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = widget;
    if (widget)
        widget->installEventFilter(this);
    m_shadow->setContentWidget(widget);
    if (isVisible())
        updateSizeAndPosition();
}

void DropdownContainer::setContentMargins(int left, int top, int right, int bottom)
{
    m_shadow->setContentMargins(QMargins(left, top, right, bottom));
}

QMargins DropdownContainer::contentMargins() const
{
    return m_shadow->contentMargins();
}

void DropdownContainer::showDropdown()
{
    // Shown first, so that pending style and layout work is done before the size is measured.
    show();
    updateSizeAndPosition();
}

void DropdownContainer::updateSizeAndPosition()
{
    QWidget* anchorWidget = parentWidget();
    if (!anchorWidget)
        return;
    // Inner frame before outer window: the position below is computed from the final size().
    if (QWidget* frame = m_shadow->frame())
        frame->adjustSize();
    adjustSize();
    const QRect anchor(anchorWidget->mapToGlobal(QPoint(0, 0)), anchorWidget->size());
    const QRect bounds = anchorWidget->window()->geometry();
    move(PopupPlacement::dropdownPosition(anchor, bounds, size(), m_alwaysBelow));
}

bool DropdownContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && event->type() == QEvent::Resize)
        updateSizeAndPosition();
    return QWidget::eventFilter(watched, event);
}
