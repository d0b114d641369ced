#include "gui/states/ipagestateswidget.h"

#include <QHBoxLayout>

#include "gui/states/iorvstate.h"

IPageStatesWidget::IPageStatesWidget(QWidget* parent) : IStatesWidget(parent), m_hlLayout(new QHBoxLayout(this))
{
    m_hlLayout->setContentsMargins(0, 0, 0, 0);
    m_hlLayout->setSpacing(0);
}

IPageStatesWidget::~IPageStatesWidget()
{
    // The states go first (the base would delete them after the layout is gone anyway), then the
    // layout the states were placed in.
    for (const QPointer<IOrvState>& state : qAsConst(m_states))
        delete state.data();
    m_states.clear();
    delete m_hlLayout;
}

IOrvState* IPageStatesWidget::getOrCreateState(int stateId)
{
    bool created = false;
    IOrvState* state = findOrCreateState(stateId, &created);
    if (state && created)
        m_hlLayout->addWidget(state);
    return state;
}

void IPageStatesWidget::setCurrentState(int stateId)
{
    IOrvState* state = getOrCreateState(stateId);
    if (!state)
        return;
    if (m_currentState)
        m_currentState->hide();
    state->show();
    m_currentState = state;
    emit currentStateChanged(stateId);
}
