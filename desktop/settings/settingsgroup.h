#pragma once

// Sections of the per-user preferences file. The numbers are part of the callers' vocabulary;
// the stored names are kept by SettingsManager.
enum class SettingsGroup : int {
    TestGroup = 0,
    Account = 1,
    UpdatesAndEvents = 2,
    Notifications = 3,
    System = 4,
    Backup = 5,
    Restore = 6,
    Drive = 7,
    Network = 8,
    General = 9,
    Support = 10,
    Backend = 11,
};
