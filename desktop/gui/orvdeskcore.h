#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <ctime>

#include "records/coinvitationdata.h"

class BackupGroupsManager;
class CoInvitationsModel;
class DatabaseManager;
class DelegateIconCache;
class DeskJobsUi;
class DeskStartUpUi;
class DlgGeneralError;
class ExcludeItemsManager;
class InvitationManager;
class IpcCommunicator;
class LanguageManager;
class MainWindow;
class OrvJobsManager;
class OrvTray;
class ProcessingManager;
class ResFileVersionsRunner;
class SettingsManager;
class SettingsWindow;
class SkinManager;
class SpriteCache;
class StartUpManager;
class StatesManagersHolder;
class SupportManager;
class SupportWindow;
class TagManager;
class TrackingManager;
class UiScale;
class UpdateDialogsHost;
class UpdateManager;
class UserAccount;
class WizardDisasterRecovery;
class WizardInitial;

// The desktop application's central object: creates, owns and finally deletes every manager
// and top-level window in a fixed order and hands them out by accessor. It reacts to a lost
// service, a lost back end and a refused sign-in, to the messages of a second start, and runs
// the orderly shutdown once usage tracking has sent what is queued. GUI thread only.
// A manager whose class has not been built yet stays null; its accessor returns null.
class OrvDeskCore : public QObject
{
    Q_OBJECT
public:
    static OrvDeskCore* instance();
    // Clears the singleton; deletes no owned object (onReadyToClose() did).
    ~OrvDeskCore() override;

    void initialize();

    MainWindow* getMainWindow() const { return m_mainWindow; }
    TrackingManager* getTrackingManager() const { return m_trackingManager; }
    UiScale* getUiScale() const { return m_uiScale; }
    SkinManager* getSkinManager() const { return m_skinManager; }
    LanguageManager* getLanguageManager() const { return m_languageManager; }
    OrvTray* getTray() const { return m_tray; }
    InvitationManager* getInvitationManager() const { return m_invitationManager; }
    WizardDisasterRecovery* getWizardDisasterRecovery() const { return m_wizardDisasterRecovery; }
    WizardInitial* getWizardInitial() const { return m_wizardInitial; }
    SupportManager* getSupportManager() const { return m_supportManager; }
    SupportWindow* getSupportWindow() const { return m_supportWindow; }
    SettingsWindow* getSettingsWindow() const { return m_settingsWindow; }
    CoInvitationsModel* getCoInvitationsModel() const { return m_coInvitationsModel; }
    IpcCommunicator* getIpcCommunicator() const { return m_ipcCommunicator; }
    DelegateIconCache* getDelegateIconCache() const { return m_delegateIconCache; }
    SettingsManager* getSettingsManager() const { return m_settingsManager; }
    ExcludeItemsManager* getExcludeItemsManager() const { return m_excludeItemsManager; }
    ProcessingManager* getProcessingManager() const { return m_processingManager; }
    TagManager* getTagManager() const { return m_tagManager; }
    // Runs the file-versions listings of every window one after another.
    ResFileVersionsRunner* getFileVersionsRunner() const { return m_fileVersionsRunner; }
    BackupGroupsManager* getBackupGroupsManager() const { return m_backupGroupsManager; }
    OrvJobsManager* getJobsManager() const { return m_jobsManager; }
    UserAccount* getUserAccount() const { return m_userAccount; }
    StatesManagersHolder* getStatesManagersHolder() const { return m_statesManagersHolder; }
    StartUpManager* getStartUpManager() const { return m_startUpManager; }
    DatabaseManager* getDatabaseManager() const { return m_databaseManager; }
    UpdateManager* getUpdateManager() const { return m_updateManager; }
    SpriteCache* getSpriteCache() const { return m_spriteCache; }
    bool isClosing() const { return m_closing; }

    QRect getMainWindowGeometry() const;
    void retranslate();
    // The signed-out state of the GUI.
    void reset();
    // The user's "Sign Out": the service signs out, the GUI resets, and the setup wizard shows
    // its log-in page; the main window comes back at its default geometry after the next sign-in.
    void signOut();

public slots:
    void closeApp();
    void setCoInvitationsModelData(CoInvitationDataList data);
    // Single-instance message of a second start: "-raise" or "-terminate".
    void onMessageReceived(QString msg);

private slots:
    void onReadyToClose();
    void onIpcDisconnected();
    void onIpcError(uchar error);
    void onNoConnection();
    void onAuthenticationError();
    void onStartupFinished(uint error);

private:
    // The tests' one way to install look objects (tests/gui_support); production has no setter.
    friend class OrvDeskCoreTestAccess;

    OrvDeskCore();
    // Closes the dialog windows; the setup wizard is hidden instead, as closing it on its
    // sign-in pages would quit the application.
    // Every visible dialog window; keepSetupWizard leaves the setup wizard on screen.
    void closeDialogWindows(bool keepSetupWizard = false);

    MainWindow* m_mainWindow = nullptr;
    TrackingManager* m_trackingManager = nullptr;
    UiScale* m_uiScale = nullptr;
    SkinManager* m_skinManager = nullptr;
    LanguageManager* m_languageManager = nullptr;
    OrvTray* m_tray = nullptr;
    InvitationManager* m_invitationManager = nullptr;
    WizardDisasterRecovery* m_wizardDisasterRecovery = nullptr;
    WizardInitial* m_wizardInitial = nullptr;
    SupportManager* m_supportManager = nullptr;
    SupportWindow* m_supportWindow = nullptr;
    SettingsWindow* m_settingsWindow = nullptr;
    CoInvitationsModel* m_coInvitationsModel = nullptr;
    IpcCommunicator* m_ipcCommunicator = nullptr;
    DelegateIconCache* m_delegateIconCache = nullptr;
    SettingsManager* m_settingsManager = nullptr;
    ExcludeItemsManager* m_excludeItemsManager = nullptr;
    ProcessingManager* m_processingManager = nullptr;
    TagManager* m_tagManager = nullptr;
    ResFileVersionsRunner* m_fileVersionsRunner = nullptr;
    BackupGroupsManager* m_backupGroupsManager = nullptr;
    OrvJobsManager* m_jobsManager = nullptr;
    UserAccount* m_userAccount = nullptr;
    StatesManagersHolder* m_statesManagersHolder = nullptr;
    StartUpManager* m_startUpManager = nullptr;
    DatabaseManager* m_databaseManager = nullptr;
    UpdateManager* m_updateManager = nullptr;
    SpriteCache* m_spriteCache = nullptr;
    // The start-up sequence's windows (splash, error box, wizard calls).
    DeskStartUpUi* m_startUpUi = nullptr;
    DeskJobsUi* m_jobsUi = nullptr;
    // The update manager's dialogs and hooks into the core.
    UpdateDialogsHost* m_updateHost = nullptr;
    time_t m_startTime = 0;
    bool m_closing = false;
    bool m_tornDown = false;
    // Guarded: a close while a box is open deletes the box with its parent window.
    QPointer<DlgGeneralError> m_serviceProblemDlg;
    QPointer<DlgGeneralError> m_authErrorDlg;
};
