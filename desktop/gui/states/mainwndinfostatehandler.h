#pragma once

#include "gui/states/iinfostatehandler.h"

// The main window's info-bar presenter. It keeps the id last asked for; the state widgets
// themselves come with the info-bar states.
class MainWndInfoStateHandler : public IInfoStateHandler
{
    Q_OBJECT
public:
    MainWndInfoStateHandler(QStackedLayout* layout, QObject* parent);

    void showState(int id) override;
    bool isMainWindowHandler() const override { return true; }

    // -1 until a state was asked for.
    int requestedState() const { return m_requestedState; }

private:
    int m_requestedState = -1;
};
