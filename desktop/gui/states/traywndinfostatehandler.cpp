/*
 * Filters requests by the selected page's group, which setHandlersContext changes and showState
 * reads.
 */
#include "gui/states/traywndinfostatehandler.h"

#include "gui/states/infostates/iinfostate.h"
#include "states/stateids.h"

TrayWndInfoStateHandler::TrayWndInfoStateHandler(QStackedLayout* layout, QObject* parent)
    : IInfoStateHandler(layout, parent)
{
}

void TrayWndInfoStateHandler::showState(int id)
{
    IInfoState* state = takeRequest(id);
    if (!state)
        return;
    const int group = state->getStateGroup();

    if (group == StateGroup::Notices) {
        switchToState(state, true);
        m_noticeShown = true;
        return;
    }
    // After a notice, a state of the other group also ends it: with context 0, a drive state (20)
    // brings back group 0's newest state, not itself.
    if (group == m_contextGroup || m_noticeShown)
        switchToState(m_groupStates.value(m_contextGroup), true);
    m_noticeShown = false;
}

void TrayWndInfoStateHandler::setHandlersContext(int group)
{
    if (group == m_contextGroup)
        return;
    m_contextGroup = group;
    switchToState(stateForGroup(group), false);
}
