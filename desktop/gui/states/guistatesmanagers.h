#pragma once

class HeaderStatesManager;
class InfoStatesManager;
class SettingsManager;
class StatesManagersHolder;

// The GUI's side of the states holder: its info and header managers, the registry the windows
// register with, and the notification presenter with the preferences' store.
namespace gui_states {
// Before the holder's initialize().
void installManagers(StatesManagersHolder* holder, SettingsManager* settings);
// Null when the holder runs without the GUI's managers.
InfoStatesManager* infoStatesManager(const StatesManagersHolder* holder);
HeaderStatesManager* headerStatesManager(const StatesManagersHolder* holder);
} // namespace gui_states
