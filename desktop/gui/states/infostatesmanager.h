#pragma once

#include "gui/states/infostatehandlerregistry.h"
#include "states/statesmanager.h"

// Key 0 of the states holder: decides the state of the main window's info bar, the tray window
// and the dashboard panel, all of which its registry reaches.
class InfoStatesManager : public StatesManager
{
public:
    InfoStatesManager();

    InfoStateHandlerRegistry* registry() { return &m_registry; }

protected:
    void createStates() override;

private:
    InfoStateHandlerRegistry m_registry;
};
