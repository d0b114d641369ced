#pragma once

#include <QAbstractAnimation>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStackedLayout>

#include "gui/states/infostates/iinfostate.h"

class QPropertyAnimation;

// Base of the presenters that show the info states in one stacked area (the main window's info
// bar, the tray window). InfoStateHandlerRegistry creates and owns them. A presenter makes one
// state widget per id on first request, puts it into the area (whose widget then owns it) and
// fades states in and out through their opacity; the area's current index never changes, since in
// StackAll mode the opacities alone decide what is seen. The area belongs to its window and may go
// first, so it and the states are held weakly.
class IInfoStateHandler : public QObject
{
    Q_OBJECT
public:
    IInfoStateHandler(QStackedLayout* layout, QObject* parent);

    // Shows the state with this id (an InfoStateId), created on first request; ids without a
    // state class change nothing.
    virtual void showState(int id) = 0;
    virtual bool isMainWindowHandler() const = 0;
    // Which group of states the area shows (0 backup and restore, 20 drive); ignored by default.
    virtual void setHandlersContext(int group);

    // -1 until a state was asked for.
    int requestedState() const { return m_requestedState; }
    // The state shown or fading in; null before the first one.
    IInfoState* currentState() const { return m_currentState; }
    // The widget made for this id; null when none was made.
    IInfoState* state(int id) const { return m_states.value(id); }
    bool isNoticeShown() const { return m_noticeShown; }

public slots:
    virtual void onToggleArrowClicked();
    void onHideAnimStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState);
    void onShowAnimStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState);

protected:
    QStackedLayout* stackedLayout() const { return m_stackedLayout; }

    // The state of a request that changes something, taken as its group's newest; null for an id
    // without a class and for the state already current.
    IInfoState* takeRequest(int id);
    // Null for an id without a class, and while the area is gone or in no widget yet.
    IInfoState* getOrCreateState(int id);
    static IInfoState* createState(int id);
    // Fades the current state out and this one in (or switches at once); null does nothing.
    void switchToState(IInfoState* state, bool animate);
    void hideState(IInfoState* state, bool animate);
    // The shown notice while there is one, else the newest state of the group.
    IInfoState* stateForGroup(int group) const;
    static IInfoState* animationTarget(const QPropertyAnimation* animation);

    bool m_noticeShown = false;
    QPointer<IInfoState> m_currentState;
    // The newest state asked for in each group; entries are replaced, never removed.
    QMap<int, QPointer<IInfoState>> m_groupStates;
    // Holds at 0.0 for 100 ms, opaque at 600 ms, runs on to 10 s.
    QPropertyAnimation* m_showAnim = nullptr;
    QPropertyAnimation* m_hideAnim = nullptr;
    QMap<int, QPointer<IInfoState>> m_states;
    int m_requestedState = -1;

private:
    QPointer<QStackedLayout> m_stackedLayout;
};
