#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>

#include "httpmodule/iorvhttpproxy.h"
#include "settings/settingsgroup.h"
#include "settings/settingskey.h"

class CryptoHandler;
class QSettings;
struct KeychainKeyLabels;

// The desktop application's persistent settings: the per-user preferences file of the signed-in
// account (group/key ids) and, through the static functions, the machine-wide global store.
class SettingsManager : public QObject
{
    Q_OBJECT

public:
    static const QString ORGANIZATION_NAME;
    static const QString APPLICATION_NAME;
    // Global key of the 3-byte mask over the device id before it is encrypted.
    static const QString DEVICE_ID_MASK_KEY;
    static const QByteArray DEFAULT_DEVICE_ID_MASK;

    explicit SettingsManager(QObject* parent = nullptr);
    ~SettingsManager() override;

    // Opens (or reopens) the store of this user and emits settingsLoaded().
    void loadUserSettings(const QString& userName);

    // Without an open store writes do nothing and reads give an invalid value / false. Every
    // call is safe from any thread.
    void setValue(SettingsGroup group, SettingsKey key, const QVariant& value);
    QVariant value(SettingsGroup group, SettingsKey key) const;
    bool contains(SettingsGroup group, SettingsKey key) const;
    void remove(SettingsGroup group, SettingsKey key);
    void setEncryptedValue(SettingsGroup group, SettingsKey key, const QVariant& value);
    QVariant encryptedValue(SettingsGroup group, SettingsKey key) const;

    // The stored form of an encrypted value: the QVariant's data-stream bytes under the cipher.
    static QVariant encryptVariant(CryptoHandler* cipher, const QVariant& value);
    // Invalid for anything that is not such a value (other key, damaged bytes). Reads back the
    // plain types the stores keep: bool, int, uint, qint64, quint64, double, QString,
    // QStringList and QByteArray.
    static QVariant decryptVariant(CryptoHandler* cipher, const QVariant& stored);

    // Documents/Orvane Limited/Orvane Backup/Restore, created when missing.
    static QString defaultRestorePath();

    // The back end's page addresses by link key; memory only.
    void setBackendLinks(const QMap<int, QString>& links);
    QMap<int, QString> backendLinks() const;

    // Global store.
    static void setUsername(const QString& username);
    static QString getUsername();
    static void setLanguage(const QString& language);
    static QString getLanguage();
    // 32 lower-case hex digits; created and stored protected on first use. Never empty.
    static QString getDeviceId();
    static void setProxySettings(const IOrvHttpProxy& proxy);
    static IOrvHttpProxy getProxySettings();
    static void removeProxySettings();
    static void setProxyEnabled(bool enabled);
    static bool isProxyEnabled();
    static void setAuthToken(const QString& token);
    static QString getAuthToken();
    static void removeAuthToken();
    static void setFreshInstallation(bool fresh);
    static bool isFreshInstallation();
    static void setHideSplashScreen(bool hide);
    static bool getHideSplashScreen();
    static void removeHideSplashScreen();
    // The password a new share link is offered with; kept encrypted, never logged. An empty one
    // brings the built-in default back.
    static void setDefaultLinkPassword(const QString& password);
    static QString getDefaultLinkPassword();
    static const QString DEFAULT_LINK_PASSWORD;

    static KeychainKeyLabels deviceKeyLabels();
    static KeychainKeyLabels tokenKeyLabels();

signals:
    void settingsLoaded();

private:
    // Callers hold m_mutex.
    QString groupName(SettingsGroup group) const;
    QString keyName(SettingsKey key) const;
    void setValueLocked(SettingsGroup group, SettingsKey key, const QVariant& value);
    QVariant valueLocked(SettingsGroup group, SettingsKey key) const;
    bool containsLocked(SettingsGroup group, SettingsKey key) const;

    static QByteArray deviceIdMask();

    CryptoHandler* m_cryptoHandler = nullptr;
    QSettings* m_userSettings = nullptr;
    QMap<int, QString> m_groupNames;
    QMap<int, QString> m_keyNames;
    QMap<int, QString> m_backendLinks;
    QString m_userSettingsPath;
    // The one QSettings object is shared: a begin-group/call/end-group must not interleave
    // with another (a work-unit thread reads restore options).
    mutable QMutex m_mutex;
};
