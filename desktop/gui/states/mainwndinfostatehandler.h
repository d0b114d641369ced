#pragma once

#include "gui/states/iinfostatehandler.h"

class QParallelAnimationGroup;

// The main window's info-bar presenter. While both a backup/restore state and a drive state are
// known it cross-fades between the newest of each every 10 s; a notice stops that and stays until
// the next backup/restore or drive state.
class MainWndInfoStateHandler : public IInfoStateHandler
{
    Q_OBJECT
public:
    MainWndInfoStateHandler(QStackedLayout* layout, QObject* parent);

    void showState(int id) override;
    bool isMainWindowHandler() const override { return true; }

    bool isAlternating() const { return !m_crossFadeStopped; }

public slots:
    void onParallelAnimStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState);

private:
    static int otherGroup(int group);

    bool m_crossFadeStopped = true;
    // The show and the hide fade side by side: one turn of 10 s.
    QParallelAnimationGroup* m_crossFade = nullptr;
};
