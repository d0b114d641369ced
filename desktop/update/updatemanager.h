#pragma once

#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "httpmodule/implqt/orvnetworkaccessmanager.h"

class IUpdateHost;
class QNetworkReply;
class QTemporaryDir;
class QWidget;
class SettingsManager;

// The desktop application's self-updater: version check, change log, offer once no job runs,
// download, signature check, hand-over of the package to the system's opener, quit.
class UpdateManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int DEFAULT_INTERVAL_MS = 3600000;
    static constexpr int POSTPONED_INTERVAL_MS = 43200000;

    static const QString BASE_URL_SETTING;      // "update/base_url"
    static const QString DEFAULT_BASE_URL;
    static const QString PUBLIC_KEY_SETTING;    // "update/publisher_key"
    static const QString OPENER_SETTING;        // "update/opener"
    static const QString DEFAULT_OPENER;        // "xdg-open"
    static const QString PLATFORM;              // "linux"
    static const QString PACKAGE_FILE_NAME;     // "OrvUpdater.deb"

    // host and settings are not owned; settings may be null (the stored flag is then not read).
    UpdateManager(IUpdateHost* host, SettingsManager* settings, QObject* parent = nullptr);
    ~UpdateManager() override;

    void startUpCheck();
    void checkForUpdates();
    void showUpdateDialog(QWidget* parent);
    void setAutomaticUpdatesEnabled(bool enabled);
    void reset();

    // The job manager's readyToUpdate(bool) and the IPC client's startUpdaterResult(bool).
    void attachJobsManager(QObject* jobsManager);
    void attachIpcClient(QObject* ipcClient);

    QUrl checkUrl() const { return m_checkUrl; }
    int checkInterval() const { return m_checkTimer.interval(); }
    bool isCheckTimerActive() const { return m_checkTimer.isActive(); }
    bool isUpdateInProgress() const { return m_updateInProgress; }
    bool isPostponed() const { return m_postponed; }
    QString latestVersion() const { return m_latestVersion; }
    QString changeLog() const { return m_changeLog; }
    QString packagePath() const { return m_packagePath; }

signals:
    void versionChecked(bool hasUpdate = false);
    void updateAvailable(bool available);

private slots:
    void onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void onVersionReply();
    void onChangeLogReply();
    void getUpdateInformation();
    void onDlgUpdateAccepted();
    void onDlgUpdateRejected();
    void onReadyToUpdate(bool ready);
    void onStartUpdaterResult(bool success);
    void onSignatureReply();

private:
    void getChangeLog(const QUrl& url);
    bool startUpdate();
    void showUpdateError();
    void cancelUpdate();
    void installVerifiedPackage(const QByteArray& signatureFile);
    void removePackage();

    IUpdateHost* m_host = nullptr;
    SettingsManager* m_settings = nullptr;

    bool m_automaticUpdates = true;
    bool m_postponed = false;
    bool m_automaticCheck = true;
    OrvNetworkAccessManager m_networkManager;
    QNetworkReply* m_versionReply = nullptr;
    QNetworkReply* m_changeLogReply = nullptr;
    QNetworkReply* m_signatureReply = nullptr;
    bool m_updateInProgress = false;
    QUrl m_downloadUrl;
    QTimer m_checkTimer;
    QString m_packagePath;
    QString m_latestVersion;
    QString m_changeLog;
    bool m_windowsHidden = false;
    // The job queue waits for our answer to a requestReadyToUpdate().
    bool m_holdingJobs = false;

    QUrl m_checkUrl;
    // Private (0700) folder of the downloaded package: nothing else can plant or swap it.
    std::unique_ptr<QTemporaryDir> m_packageDir;
};
