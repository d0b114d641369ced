/*
 * Maps job conditions to header states and passes the chosen header id to the registered widgets.
 * createStates fills the list of decision states, and setState forwards an id to each widget that
 * still exists.
 */
#include "gui/states/headerstatesmanager.h"

#include "gui/states/headerdecisionstate.h"
#include "gui/states/istateswidget.h"
#include "states/statecondition.h"

namespace {
quint8 key(StateCondition c)
{
    // Condition values must fit in 0 to 255, or two of them could share a map key.
    return quint8(c);
}
} // namespace

HeaderStatesManager::HeaderStatesManager() : StatesManager(state_conditions::header())
{
}

void HeaderStatesManager::addStatesWidget(IStatesWidget* widget)
{
    // A widget registered twice would be switched twice on every setState.
    if (widget && !m_widgets.contains(widget))
        m_widgets.append(widget);
}

void HeaderStatesManager::setState(int headerStateId)
{
    // Looping over a copy keeps the iteration valid if a switch registers another widget; one
    // destroyed on the way reads as null.
    const QList<QPointer<IStatesWidget>> widgets = m_widgets;
    for (IStatesWidget* widget : widgets) {
        if (widget)
            widget->setCurrentState(headerStateId);
    }
}

void HeaderStatesManager::createStates()
{
    // Conditions 6 to 8 are not listed: the headers keep their job states while offline.
    auto pair = [](StateCondition isTrue, StateCondition isFalse) {
        return QMap<quint8, bool>{{key(isTrue), true}, {key(isFalse), false}};
    };
    DecisionState* states[] = {new HdrStateBackupIndexing(this), new HdrStateBackupInProgress(this),
                               new HdrStateBackupCompleted(this), new HdrStateRestoreIndexing(this),
                               new HdrStateRestoreInProgress(this), new HdrStateRestoreCompleted(this)};
    // The indexes follow the array order above, so both must change together. Each state excludes
    // the phase before it: with BackupIndexing and BackupInProgress both true and BackupCompleted
    // false, only the indexing state of the backup three matches.
    states[0]->setRequiredConditions(pair(StateCondition::BackupIndexing, StateCondition::BackupCompleted));
    states[1]->setRequiredConditions(pair(StateCondition::BackupInProgress, StateCondition::BackupIndexing));
    states[2]->setRequiredConditions(pair(StateCondition::BackupCompleted, StateCondition::BackupInProgress));
    states[3]->setRequiredConditions(pair(StateCondition::RestoreIndexing, StateCondition::RestoreCompleted));
    states[4]->setRequiredConditions(pair(StateCondition::RestoreInProgress, StateCondition::RestoreIndexing));
    states[5]->setRequiredConditions(pair(StateCondition::RestoreCompleted, StateCondition::RestoreInProgress));
    for (DecisionState* state : states)
        appendState(state);
}
