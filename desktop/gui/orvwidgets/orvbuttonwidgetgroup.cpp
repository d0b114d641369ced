/*
 * Routes the clicks of several buttons through one slot, which looks up the sender in a hash from
 * id to button and emits the matching id.
 */
#include "orvbuttonwidgetgroup.h"

#include <algorithm>

#include "gui/orvwidgets/orvbuttonwidget.h"

OrvButtonWidgetGroup::OrvButtonWidgetGroup(QObject* parent) : QObject(parent) {}

void OrvButtonWidgetGroup::addButton(int id, OrvButtonWidget* button)
{
    if (!button || m_buttons.contains(id) || std::find(m_buttons.cbegin(), m_buttons.cend(), button) != m_buttons.cend())
        return;
    connect(button, &OrvButtonWidget::clicked, this, &OrvButtonWidgetGroup::onBtnClicked);
    m_buttons.insert(id, button);
}

OrvButtonWidget* OrvButtonWidgetGroup::button(int id) const
{
    return m_buttons.value(id, nullptr);
}

void OrvButtonWidgetGroup::onBtnClicked()
{
    auto* sender = qobject_cast<OrvButtonWidget*>(QObject::sender());
    if (!sender)
        return;
    // The hash is keyed by id, so the sender is searched by value; addButton() refuses a second
    // entry for one button, which leaves a single match.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        if (it.value() == sender) {
            emit btnClicked(it.key());
            return;
        }
    }
    emit btnClicked(0);
}
