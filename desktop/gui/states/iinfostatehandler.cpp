/*
 * Makes info state widgets on demand and fades between them in one stacked area. takeRequest turns
 * an id into a widget and files it under its group, and switchToState then fades the current
 * widget out and the new one in. All states of a handler share one show and one hide animation,
 * which drive the widget's opacity property, so both are stopped before they get a new target. The
 * stateChanged slots set the end opacity whenever a fade stops, so an interrupted one leaves no
 * half-transparent row.
 */
#include "gui/states/iinfostatehandler.h"

#include <QPropertyAnimation>

#include "gui/states/infostates/infostatebackup.h"
#include "gui/states/infostates/infostatebackuperror.h"
#include "gui/states/infostates/infostatebackupindexing.h"
#include "gui/states/infostates/infostatebackuppaused.h"
#include "gui/states/infostates/infostateconnectionlost.h"
#include "gui/states/infostates/infostatedriveempty.h"
#include "gui/states/infostates/infostatedriveuptodate.h"
#include "gui/states/infostates/infostatemessage.h"
#include "gui/states/infostates/infostatenobackup.h"
#include "gui/states/infostates/infostatenospace.h"
#include "gui/states/infostates/infostaterestore.h"
#include "gui/states/infostates/infostaterestoreerror.h"
#include "gui/states/infostates/infostaterestoreindexing.h"
#include "gui/states/infostates/infostaterestorepaused.h"
#include "gui/states/infostates/infostatesync.h"
#include "gui/states/infostates/infostatesyncerror.h"
#include "gui/states/infostates/infostatesyncpaused.h"
#include "gui/states/infostates/infostatetaskscomplete.h"
#include "states/stateids.h"

IInfoStateHandler::IInfoStateHandler(QStackedLayout* layout, QObject* parent)
    : QObject(parent)
    , m_stackedLayout(layout)
{
    m_showAnim = new QPropertyAnimation(this);
    m_showAnim->setPropertyName("opacity");
    m_showAnim->setDuration(10000);
    // Key times are fractions of the duration: 0.01 of 10000 ms is 100 ms and 0.06 is 600 ms, so a
    // new duration stretches the fade as well. From 600 ms on the row is opaque, yet the animation
    // still counts as running.
    m_showAnim->setKeyValueAt(0.0, 0.0);
    m_showAnim->setKeyValueAt(0.01, 0.0);
    m_showAnim->setKeyValueAt(0.06, 1.0);
    m_showAnim->setKeyValueAt(1.0, 1.0);

    m_hideAnim = new QPropertyAnimation(this);
    m_hideAnim->setPropertyName("opacity");
    m_hideAnim->setDuration(1000);
    m_hideAnim->setStartValue(1.0);
    m_hideAnim->setEndValue(0.0);

    // stateChanged also fires when stop() cuts a fade short, which finished does not, so both ways
    // of ending pass through the slots.
    connect(m_hideAnim, &QAbstractAnimation::stateChanged, this, &IInfoStateHandler::onHideAnimStateChanged);
    connect(m_showAnim, &QAbstractAnimation::stateChanged, this, &IInfoStateHandler::onShowAnimStateChanged);
}

void IInfoStateHandler::setHandlersContext(int group)
{
    Q_UNUSED(group)
}

void IInfoStateHandler::onToggleArrowClicked()
{
}

void IInfoStateHandler::onHideAnimStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState)
{
    // Lets through just the end of a run; the change from stopped to running at a start is
    // ignored.
    if (oldState != QAbstractAnimation::Running || newState != QAbstractAnimation::Stopped)
        return;
    // The target reads null once its widget is deleted, and then there is nothing to finish.
    if (IInfoState* target = animationTarget(m_hideAnim))
        target->setOpacity(0.0);
}

void IInfoStateHandler::onShowAnimStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState)
{
    if (oldState != QAbstractAnimation::Running || newState != QAbstractAnimation::Stopped)
        return;
    // Example: a fade stopped at 350 ms stands at opacity 0.5. This lifts it to 1.0, the value at
    // which the hide fade begins if the row is now to go.
    if (IInfoState* target = animationTarget(m_showAnim))
        target->setOpacity(1.0);
}

IInfoState* IInfoStateHandler::takeRequest(int id)
{
    // Stored before the id is checked, so requestedState() also reports ids that have no state
    // class.
    m_requestedState = id;
    IInfoState* state = getOrCreateState(id);
    if (!state || state == m_currentState)
        return nullptr;
    // Recorded ahead of any switch, so stateForGroup finds the state whether or not it gets shown.
    m_groupStates[state->getStateGroup()] = state;
    return state;
}

IInfoState* IInfoStateHandler::getOrCreateState(int id)
{
    // Null both for an id not seen yet and for a widget deleted since; in the second case a new
    // widget replaces the dead entry below.
    if (IInfoState* made = m_states.value(id))
        return made;
    // A state put into an area without a widget would be a window of its own.
    if (!m_stackedLayout || !m_stackedLayout->parentWidget())
        return nullptr;
    IInfoState* state = createState(id);
    if (!state)
        return nullptr;
    m_states.insert(id, state);
    m_stackedLayout->addWidget(state);
    // The area shows the first widget it gets; a state stays hidden until it is faded in.
    state->setOpacity(state->opacity());
    return state;
}

IInfoState* IInfoStateHandler::createState(int id)
{
    switch (id) {
    case InfoStateId::Backup:
        return new InfoStateBackup;
    case InfoStateId::BackupIndexing:
        return new InfoStateBackupIndexing;
    case InfoStateId::BackupPaused:
        return new InfoStateBackupPaused;
    case InfoStateId::BackupError:
        return new InfoStateBackupError;
    // One class serves both ids and learns its id from the constructor; m_states is keyed by id,
    // so each still gets its own widget.
    case InfoStateId::BackupTasksComplete:
    case InfoStateId::RestoreTasksComplete:
        return new InfoStateTasksComplete(quint8(id));
    case InfoStateId::Restore:
        return new InfoStateRestore;
    case InfoStateId::RestoreIndexing:
        return new InfoStateRestoreIndexing;
    case InfoStateId::RestorePaused:
        return new InfoStateRestorePaused;
    case InfoStateId::RestoreError:
        return new InfoStateRestoreError;
    case InfoStateId::NoBackup:
        return new InfoStateNoBackup;
    case InfoStateId::Sync:
        return new InfoStateSync;
    case InfoStateId::SyncPaused:
        return new InfoStateSyncPaused;
    case InfoStateId::SyncError:
        return new InfoStateSyncError;
    case InfoStateId::DriveUpToDate:
        return new InfoStateDriveUpToDate;
    case InfoStateId::DriveEmpty:
        return new InfoStateDriveEmpty;
    case InfoStateId::Message:
        return new InfoStateMessage;
    case InfoStateId::NoSpace:
        return new InfoStateNoSpace;
    case InfoStateId::ConnectionLost:
        return new InfoStateConnectionLost;
    default:
        return nullptr;
    }
}

// Must not be given the state that is already current, since both fades would then run on the same
// widget; takeRequest filters that case out by returning null.
void IInfoStateHandler::switchToState(IInfoState* state, bool animate)
{
    if (!state)
        return;
    // Their stop handlers finish the last fade at once.
    m_hideAnim->stop();
    // A running property animation refuses a new target, so both have to be stopped before the
    // setTargetObject calls that follow.
    m_showAnim->stop();
    if (m_currentState)
        hideState(m_currentState, animate);
    if (animate) {
        m_showAnim->setTargetObject(state);
        m_showAnim->start();
    } else {
        state->setOpacity(1.0);
    }
    // Set when the fade starts, not when it ends, so a request arriving during the fade is
    // compared with the incoming state.
    m_currentState = state;
}

void IInfoStateHandler::hideState(IInfoState* state, bool animate)
{
    if (!state)
        return;
    if (animate) {
        m_hideAnim->setTargetObject(state);
        m_hideAnim->start();
    } else {
        state->setOpacity(0.0);
    }
}

IInfoState* IInfoStateHandler::stateForGroup(int group) const
{
    // A group without an entry gives null, which switchToState accepts and ignores.
    return m_noticeShown ? m_groupStates.value(StateGroup::Notices) : m_groupStates.value(group);
}

IInfoState* IInfoStateHandler::animationTarget(const QPropertyAnimation* animation)
{
    return qobject_cast<IInfoState*>(animation->targetObject());
}
