#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

class CryptoHandler;
class DatabaseManager;
class IpcCommunicator;
class SettingsManager;

// The signed-in account: signs in (password, credentials kept after a sign-up, or the stored
// token), re-signs in after a lost connection, and keeps the account's space, devices and this
// device's name. Talks to the service only through the IPC client. GUI thread only.
class UserAccount : public QObject
{
    Q_OBJECT
public:
    // Results of our own, where no request is sent.
    static constexpr uint NO_CREDENTIALS_ERROR = 0x8000001;
    static constexpr uint NO_TOKEN_ERROR = 0x8000002;
    // The token names no account e-mail: the account's files are not opened.
    static constexpr uint NO_USER_EMAIL_ERROR = 0x8000003;

    static constexpr quint64 DEFAULT_TOTAL_SPACE = 2147483648ULL;
    static constexpr int USER_SPACE_INTERVAL_MS = 900000;
    static constexpr int RELOGIN_INTERVAL_MS = 60000;
    static constexpr int LOGIN_TRY_INTERVAL_MS = 300000;
    static constexpr int DEFAULT_TRAY_ARROW_SHOWS = 5;

    using Device = QPair<QString, QString>; // (device id, device name)

    UserAccount(IpcCommunicator* ipc, SettingsManager* settings, DatabaseManager* database,
                QObject* parent = nullptr);
    ~UserAccount() override;

    void login(const QString& email, const QString& password);
    void login(const QString& authToken);
    void login();
    void relogin();
    void scheduleRelogin();
    void setCredentials(const QString& email, const QString& password);
    void clearCredentials();
    void changePassword(const QString& oldPassword, const QString& newPassword);
    void registerDevice(const QString& deviceName);
    void updateUserSpace();
    void updateUserDevices();
    void stopUserSpaceUpdates();
    // Opens the signed-in user's database and settings and loads the device name; false (and
    // nothing opened) when the token names no e-mail.
    bool loadUserData();
    void setDeviceName(const QString& name);
    void setHasBackup(bool hasBackup);
    void setLoggedIn(bool loggedIn);
    void reset();

    QString getUserEmail() const;
    // The e-mail inside a token of the form "<type> <header>.<payload>.<signature>"; empty
    // for anything else.
    static QString emailFromToken(const QString& authToken);

    bool hasBackup() const { return m_hasBackup; }
    bool isLoggedIn() const { return m_loggedIn; }
    quint64 getTotalSpace() const { return m_totalSpace; }
    quint64 getUsedSpace() const { return m_usedSpace; }
    // Unsigned: an account past its quota has none, not a wrapped-round huge amount.
    quint64 getFreeSpace() const { return freeSpace(m_totalSpace, m_usedSpace); }
    // Used at or above total (an over-quota account) leaves nothing, not a wrapped-around amount.
    static quint64 freeSpace(quint64 total, quint64 used) { return used >= total ? 0 : total - used; }
    QString getDeviceName() const { return m_deviceName; }
    QList<Device> getDevices() const { return m_devices; }
    QString getAuthToken() const { return m_authToken; }

    bool isReloginScheduled() const { return m_reloginTimer.isActive(); }
    bool isUserSpaceUpdateActive() const { return m_userSpaceTimer.isActive(); }

signals:
    void userSpaceUpdated(uint errCode);
    void loginCompleted(uint errCode);
    void changePasswordCompleted(uint errCode);
    void userDevicesUpdated(uint errCode);
    void userDeviceRegistered(uint errCode);
    void hasBackupChanged();

private slots:
    void onUserSpaceUpdate(uint error, QString response);
    void onLoginResult(uint error, QString response);
    void onChangePasswordResult(uint error, QString response);
    void onUserDevicesResult(uint error, QString response);
    void onRegisterDeviceResult(uint error, QString response);
    void onProfileUpdate();
    void onUserSpaceUpdateTimerTimeout();
    void onReloginTimeout();
    void onLoginTryTimeout();

private:
    void tokenLogin();
    QString tokenFromReply(const QString& response) const;

    IpcCommunicator* m_ipc = nullptr;
    SettingsManager* m_settings = nullptr;
    DatabaseManager* m_database = nullptr;

    quint64 m_totalSpace = DEFAULT_TOTAL_SPACE;
    quint64 m_usedSpace = 0;
    QString m_authToken;
    QString m_deviceName;
    QString m_pendingDeviceName;
    QList<Device> m_devices;
    QTimer m_userSpaceTimer;
    QTimer m_reloginTimer;
    QTimer m_loginTryTimer;
    bool m_loginInProgress = false;
    bool m_hasBackup = false;
    bool m_loggedIn = false;
    QString m_email;
    QByteArray m_encryptedPassword;
    CryptoHandler* m_cipher = nullptr;
};
