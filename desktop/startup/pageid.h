#pragma once

// Ids of the pages: the key of a page in its view and the id of its sub-navigation button.
namespace PageId {
enum Id : int {
    // Sub-pages inside the general settings page.
    UpdatesAndEvents = 0,
    Notifications = 1,
    SystemSettings = 2,

    // Pages of the main window's views.
    Backup = 11,
    Restore = 21,
    Drive = 31,
    DriveActivity = 32,
    SharedLinks = 33,
    SharedFolders = 34,
    DriveEmpty = 35,
    DeletedFiles = 36,
    Dashboard = 41,

    // Job lists.
    JobsBackupRestore = 51,
    JobsDriveSync = 52,

    // Settings window.
    GeneralSettings = 61,
    Account = 71,
    Network = 81,
    DriveSettings = 91,
    RestoreSettings = 101,
    About = 111,
    BackupSettings = 171,
    WizardSettings = 191,

    // Setup wizard.
    CreateAccount = 121,
    Login = 122,
    ConfirmAccount = 123,
    NameYourPc = 124,
    ScanningFiles = 125,
    SetupSchedule = 126,
    NotEnoughSpaceBackup = 127,
    StartProtecting = 128,
    WhatDoYouWantToBackup = 129,
    FinishBackup = 130,

    // Disaster-recovery wizard.
    RecoveryDetails = 141,
    Warning = 142,
    EstimatingRecovery = 143,
    FinishRestore = 144,
    SelectRecoveryLocation = 145,
    NotEnoughSpaceRestore = 146,

    // Support window.
    SubmitTicket = 151,
    SubmittingTicket = 152,
    SendingFailed = 153,
    TicketReceived = 154,
    HelpDesk = 161,
    MyTickets = 181,
    TicketDetails = 182,
};
}

// Ids of the views: the key of a view in its views stack and the id of its navigation button.
namespace ViewId {
enum Id : int {
    JobsTray = 0,
    JobsDashboard = 1,
    Dashboard = 11,
    Backup = 12,
    Restore = 13,
    Drive = 14,
    InitialWizard = 31,
    DisasterRecovery = 32,
    HelpDesk = 41,
    SubmitTicket = 42,
    MyTickets = 43,
    Account = 51,
    GeneralSettings = 52,
    BackupSettings = 53,
    RestoreSettings = 54,
    DriveSettings = 55,
    Network = 56,
    About = 110,
    WizardSettings = 190,
};
}

// Action buttons of a views stack's bar: their clicks are passed to the window and switch no view.
namespace NavActionId {
enum Id : int {
    Settings = 21,
    Support = 22,
    Help = 23,
    About = 24,
    SettingsHelp = 61,
};
}
