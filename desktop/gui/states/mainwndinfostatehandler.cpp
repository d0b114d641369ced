/*
 * Drives the cross-fade as an endless chain of single turns. showState takes a request, then shows
 * a notice or lone state directly or starts the first turn; each turn that ends by itself makes
 * onParallelAnimStateChanged swap the two fades' targets and start the next. Both work on
 * m_groupStates, m_currentState and m_crossFadeStopped, the flag that tells a deliberate stop from
 * a finished turn.
 */
#include "gui/states/mainwndinfostatehandler.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include "gui/states/infostates/iinfostate.h"
#include "states/stateids.h"

MainWndInfoStateHandler::MainWndInfoStateHandler(QStackedLayout* layout, QObject* parent)
    : IInfoStateHandler(layout, parent)
{
    m_crossFade = new QParallelAnimationGroup(this);
    m_crossFade->addAnimation(m_showAnim);
    m_crossFade->addAnimation(m_hideAnim);
    connect(m_crossFade, &QAbstractAnimation::stateChanged, this, &MainWndInfoStateHandler::onParallelAnimStateChanged);
}

void MainWndInfoStateHandler::showState(int id)
{
    IInfoState* state = takeRequest(id);
    if (!state)
        return;
    const int group = state->getStateGroup();

    if (group == StateGroup::Notices) {
        if (!m_crossFadeStopped) {
            // Set before stop(), which emits stateChanged at once: with the flag still false, the
            // slot would take the stop for a finished turn and start another.
            m_crossFadeStopped = true;
            m_crossFade->stop();
        }
        switchToState(state, true);
        m_noticeShown = true;
        return;
    }

    IInfoState* other = m_groupStates.value(otherGroup(group));
    if (!other) {
        switchToState(state, true);
    } else if (m_crossFadeStopped) {
        m_crossFadeStopped = false;
        m_hideAnim->stop();
        m_showAnim->stop();
        // The first turn fades out whatever is current, which need not be the other group's state;
        // that one only proves there are two sides to alternate.
        m_hideAnim->setTargetObject(m_currentState.data());
        m_showAnim->setTargetObject(state);
        m_crossFade->start();
    }
    // While the turns run, the next one takes the group's newest state.
    m_noticeShown = false;
}

void MainWndInfoStateHandler::onParallelAnimStateChanged(QAbstractAnimation::State newState,
                                                         QAbstractAnimation::State oldState)
{
    if (oldState != QAbstractAnimation::Running || newState != QAbstractAnimation::Stopped)
        return;
    IInfoState* shown = animationTarget(m_showAnim);
    if (m_crossFadeStopped) {
        m_currentState = shown;
        return;
    }
    if (!shown)
        return;
    const int group = shown->getStateGroup();
    // Example: job state A is fading in when A2 arrives. At the end of the turn current is A2, so
    // A2 fades out against the drive state and A is hidden.
    IInfoState* current = m_groupStates.value(group);
    IInfoState* next = m_groupStates.value(otherGroup(group));
    m_showAnim->setTargetObject(next);
    m_hideAnim->setTargetObject(current);
    m_currentState = current;
    // The group got a newer state during the turn: the one faded in goes at once.
    if (current != shown)
        hideState(shown, false);
    m_crossFade->start();
}

int MainWndInfoStateHandler::otherGroup(int group)
{
    return group == StateGroup::Jobs ? StateGroup::Drive : StateGroup::Jobs;
}
