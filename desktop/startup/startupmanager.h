#pragma once

#include <QObject>
#include <QString>

#include "ipc/ipcmessagetypes.h"

class BackupGroupsManager;
class IStartUpUi;
class IpcCommunicator;
class OrvJobsManager;
class ProcessingManager;
class SettingsManager;
class StatesManagersHolder;
class TagManager;
class TotalTrackerHitter;
class TrackingManager;
class UpdateManager;
class UserAccount;

// Brings the application from its start to signed in and shown: connects to the service,
// sends client id and proxy, fetches the back end's links, counts a fresh installation, signs
// in with the stored token (or opens the setup wizard), then loads categories, space, default
// shortcuts, devices and the has-backup state, shows the main window and loads the job
// history. Every later sign-in runs the chain again from the login result on; only the first
// run shows the splash screen and the error box. GUI thread only.
class StartUpManager : public QObject
{
    Q_OBJECT
public:
    // Installation settings of the fresh-installation count (CoreSettings keys).
    static const QString THANK_YOU_URL_SETTING;   // "startup/thank_you_url"
    static const QString DEFAULT_THANK_YOU_URL;
    static const QString INSTALL_PID_SETTING;     // "tracker/install_pid"
    static const QString DEFAULT_INSTALL_PID;     // "3007"

    struct Context
    {
        IpcCommunicator* ipc = nullptr;
        SettingsManager* settings = nullptr;
        UserAccount* account = nullptr;
        BackupGroupsManager* backupGroups = nullptr;
        OrvJobsManager* jobs = nullptr;
        ProcessingManager* processing = nullptr;
        StatesManagersHolder* states = nullptr;
        TrackingManager* tracking = nullptr; // may be null
        TagManager* tags = nullptr;
        UpdateManager* updates = nullptr; // may be null: jobs resume at once
        IStartUpUi* ui = nullptr;
    };

    explicit StartUpManager(const Context& context, QObject* parent = nullptr);
    ~StartUpManager() override;

    // The managers created after this one; start() needs them all.
    void setContext(const Context& context);
    void start();
    bool isRunning() const { return m_running; }

    // The standard folders, then the home folder, in tag form.
    static BackupShortcutDataList defaultBackupShortcuts(const TagManager& tags);
    // The same without the home entry: desktop, downloads, documents, music, pictures, movies.
    static BackupShortcutDataList standardFolderShortcuts(const TagManager& tags);

signals:
    void finished(uint errCode);

private slots:
    void onIpcConnected();
    void onIpcError(uchar error);
    void onLoginCompleted(uint errCode);
    void onUserDevicesUpdated(uint errCode);
    void onBackupGroupsUpdated(uint errCode);
    void onUserSpaceUpdated(uint errCode);
    void onJobsRetrieved();
    void onVersionChecked(bool hasUpdate);
    void onBackendSettingsResult(uint errorCode, QString response);
    void onBackupAddShortcutsResult(uint error, QString response);
    void onHasBackupCheckDone(uint errCode, bool hasBackup);

private:
    void signIn();
    void handleFreshInstallation();
    void addDefaultShortcuts();
    void checkHasBackup();
    void finishStartup();
    void finish(uint errCode);
    void handleError(uint errCode);
    void showSplash(const QString& text);
    void setCondition(quint8 condition);
    void requestBackendSettings();
    void requestBackupGroups();
    void requestUserSpace();
    void requestUserDevices();
    void requestJobs();

    Context m_ctx;
    bool m_errorDlgOpen = false;
    bool m_running = false;
    TotalTrackerHitter* m_trackerHitter = nullptr;
};
