#pragma once

#include "gui/states/iinfostatehandler.h"

// The tray window's presenter: it shows only the group of states of the tray page selected
// (0 backup and restore, 20 drive). It keeps the id last asked for; the state widgets
// themselves come with the info-bar states.
class TrayWndInfoStateHandler : public IInfoStateHandler
{
    Q_OBJECT
public:
    TrayWndInfoStateHandler(QStackedLayout* layout, QObject* parent);

    void showState(int id) override;
    bool isMainWindowHandler() const override { return false; }
    void setHandlersContext(int group) override;

    // -1 until a state was asked for.
    int requestedState() const { return m_requestedState; }
    // -1 until the tray window chose its page.
    int contextGroup() const { return m_contextGroup; }

private:
    int m_requestedState = -1;
    int m_contextGroup = -1;
};
