/*
 * Keeps state widgets by id, creating them on demand and deleting them at the end.
 */
#include "gui/states/istateswidget.h"

#include "gui/states/iorvstate.h"

IStatesWidget::IStatesWidget(QWidget* parent) : QWidget(parent) {}

IStatesWidget::~IStatesWidget()
{
    // Deleted widgets read as null, which delete ignores.
    for (const QPointer<IOrvState>& state : qAsConst(m_states))
        delete state.data();
    m_states.clear();
}

IOrvState* IStatesWidget::findOrCreateState(int stateId, bool* created)
{
    *created = false;
    // A null entry falls through, and insert() below replaces it.
    if (IOrvState* existing = m_states.value(stateId))
        return existing;
    IOrvState* state = createState(stateId);
    if (!state)
        return nullptr;
    m_states.insert(stateId, state);
    *created = true;
    return state;
}

IOrvState* IStatesWidget::state(int stateId) const
{
    return m_states.value(stateId);
}
