/*
 * Keeps the account's state and turns requests into IPC calls; the answers come back through the
 * result slots, which update the members and then emit a signal. The token taken from a login or
 * password-change answer also names the account, so loadUserData() needs a token before it can
 * open the database and settings. Token logins are kept to one at a time by m_loginInProgress and
 * two single-shot timers, one that starts the next attempt and one that stops waiting for an
 * answer.
 */
#include "account/useraccount.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include "crypto/cryptohandler.h"
#include "databasemodule/databasemanager.h"
#include "ipc/ipccommunicator.h"
#include "orvconstants.h"
#include "settings/settingsmanager.h"
#include "utils/jsonprocessor.h"
#include "utils/utils.h"

namespace {

// A reply that is not a JSON object gives an empty map, so its fields then read as empty strings
// or zeros.
QVariantMap parseObject(const QString& response)
{
    return JsonProcessor::parseData(response.toUtf8()).toMap();
}

} // namespace

UserAccount::UserAccount(IpcCommunicator* ipc, SettingsManager* settings, DatabaseManager* database, QObject* parent)
    : QObject(parent), m_ipc(ipc), m_settings(settings), m_database(database)
{
    m_userSpaceTimer.setInterval(USER_SPACE_INTERVAL_MS);
    m_reloginTimer.setInterval(RELOGIN_INTERVAL_MS);
    m_reloginTimer.setSingleShot(true);
    m_loginTryTimer.setInterval(LOGIN_TRY_INTERVAL_MS);
    m_loginTryTimer.setSingleShot(true);

    if (m_ipc) {
        connect(m_ipc, &IpcCommunicator::userSpaceResult, this, &UserAccount::onUserSpaceUpdate);
        connect(m_ipc, &IpcCommunicator::loginResult, this, &UserAccount::onLoginResult);
        connect(m_ipc, &IpcCommunicator::changePasswordResult, this, &UserAccount::onChangePasswordResult);
        connect(m_ipc, &IpcCommunicator::userDevicesResult, this, &UserAccount::onUserDevicesResult);
        connect(m_ipc, &IpcCommunicator::registerDeviceResult, this, &UserAccount::onRegisterDeviceResult);
        connect(m_ipc, &IpcCommunicator::profileUpdate, this, &UserAccount::onProfileUpdate);
    }
    connect(&m_userSpaceTimer, &QTimer::timeout, this, &UserAccount::onUserSpaceUpdateTimerTimeout);
    connect(&m_reloginTimer, &QTimer::timeout, this, &UserAccount::onReloginTimeout);
    connect(&m_loginTryTimer, &QTimer::timeout, this, &UserAccount::onLoginTryTimeout);
}

UserAccount::~UserAccount()
{
    delete m_cipher;
}

void UserAccount::login(const QString& email, const QString& password)
{
    if (m_ipc)
        m_ipc->login(email, password);
}

void UserAccount::login(const QString& authToken)
{
    if (m_ipc)
        m_ipc->login(authToken);
}

void UserAccount::login()
{
    if (m_email.isEmpty() || m_encryptedPassword.isEmpty() || !m_cipher) {
        emit loginCompleted(NO_CREDENTIALS_ERROR);
        return;
    }
    QByteArray plain;
    m_cipher->decrypt(m_encryptedPassword, plain);
    // Everything from the first zero byte on is dropped, so zeros left behind the decrypted text
    // do not become part of the password.
    const int zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);
    const QString password = QString::fromUtf8(plain);
    plain.fill('\0');
    login(m_email, password);
}

void UserAccount::relogin()
{
    if (m_loginInProgress)
        return;
    m_loginInProgress = true;
    // A retry already scheduled is dropped, since this attempt takes its place.
    m_reloginTimer.stop();
    tokenLogin();
}

void UserAccount::onReloginTimeout()
{
    if (m_loginInProgress)
        return;
    m_loginInProgress = true;
    tokenLogin();
}

void UserAccount::tokenLogin()
{
    if (m_authToken.isEmpty()) {
        // The flag stays set until a login answer arrives.
        emit loginCompleted(NO_TOKEN_ERROR);
        return;
    }
    // Bounds the wait: without an answer in this time onLoginTryTimeout() clears the flag, and a
    // later relogin is let through again.
    m_loginTryTimer.start();
    login(m_authToken);
}

void UserAccount::onLoginTryTimeout()
{
    m_loginInProgress = false;
}

void UserAccount::scheduleRelogin()
{
    // Starting a running timer begins its interval anew, so several calls in a row lead to one
    // attempt, counted from the last call.
    if (!m_loginInProgress)
        m_reloginTimer.start();
}

void UserAccount::setCredentials(const QString& email, const QString& password)
{
    // The key is generated once per cipher object and not stored by this class, so the encrypted
    // password can be read back only while this same object lives. Later calls reuse it.
    if (!m_cipher) {
        m_cipher = new CryptoHandler;
        m_cipher->setCipher(CryptoHandler::Cipher(0));
        m_cipher->setEncryptionKey(CryptoHandler::generateEncryptionKey());
        m_cipher->reset();
    }
    m_email = email;
    m_encryptedPassword.clear();
    m_cipher->encrypt(password.toUtf8(), m_encryptedPassword);
}

void UserAccount::clearCredentials()
{
    m_email.clear();
    m_encryptedPassword.clear();
    delete m_cipher;
    // login() and setCredentials() test this pointer, and the destructor deletes it, so it must
    // not be left dangling.
    m_cipher = nullptr;
}

void UserAccount::changePassword(const QString& oldPassword, const QString& newPassword)
{
    if (m_ipc)
        m_ipc->changePassword(oldPassword, newPassword);
}

void UserAccount::registerDevice(const QString& deviceName)
{
    // Held back until the answer: onRegisterDeviceResult() makes it the device name only on
    // success. A second request before then replaces it.
    m_pendingDeviceName = deviceName;
    if (m_ipc)
        m_ipc->registerDevice(deviceName);
}

void UserAccount::updateUserSpace()
{
    if (m_ipc)
        m_ipc->getUserSpace();
}

void UserAccount::updateUserDevices()
{
    if (m_ipc)
        m_ipc->getUserDevices();
}

void UserAccount::stopUserSpaceUpdates()
{
    m_userSpaceTimer.stop();
}

// Returns false before touching the database or settings when the token yields no email, so no
// local data is opened under an empty name.
bool UserAccount::loadUserData()
{
    const QString email = getUserEmail();
    if (email.isEmpty()) {
        qWarning() << "The sign-in token names no account; its local data is not opened";
        return false;
    }
    if (m_database)
        m_database->connect(email);
    SettingsManager::setUsername(email);
    if (m_settings) {
        m_settings->loadUserSettings(email);
        m_deviceName = m_settings->encryptedValue(SettingsGroup::Account, SettingsKey::DeviceName).toString();
        // The default is written only where no value exists, so a count already stored survives
        // the next sign-in.
        if (!m_settings->value(SettingsGroup::General, SettingsKey::NumberTrayArrowShows).isValid())
            m_settings->setValue(SettingsGroup::General, SettingsKey::NumberTrayArrowShows, DEFAULT_TRAY_ARROW_SHOWS);
    }
    return true;
}

void UserAccount::setDeviceName(const QString& name)
{
    m_deviceName = name;
    if (m_settings)
        m_settings->setEncryptedValue(SettingsGroup::Account, SettingsKey::DeviceName, name);
}

void UserAccount::setHasBackup(bool hasBackup)
{
    if (m_hasBackup == hasBackup)
        return;
    m_hasBackup = hasBackup;
    emit hasBackupChanged();
}

void UserAccount::setLoggedIn(bool loggedIn)
{
    m_loggedIn = loggedIn;
}

// Forgets the token, in memory and in the settings, and what was fetched for the account. The
// email and encrypted password stay; clearCredentials() drops those.
void UserAccount::reset()
{
    m_loggedIn = false;
    m_authToken.clear();
    SettingsManager::removeAuthToken();
    m_userSpaceTimer.stop();
    m_totalSpace = DEFAULT_TOTAL_SPACE;
    m_usedSpace = 0;
    m_deviceName.clear();
    m_devices.clear();
}

QString UserAccount::getUserEmail() const
{
    return emailFromToken(m_authToken);
}

QString UserAccount::emailFromToken(const QString& authToken)
{
    if (authToken.isEmpty())
        return QString();
    // Only the middle of the three parts is read, so a type word in front of the first dot does no
    // harm.
    const QStringList parts = authToken.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return QString();
    // JWT parts are base64url without padding; the standard alphabet is accepted as well.
    QByteArray payload = parts.at(1).toLatin1();
    payload.replace('-', '+').replace('_', '/');
    // Fills up to a multiple of four: a payload of 22 characters gets two '=' and one of 23 gets
    // one.
    while (payload.size() % 4 != 0)
        payload.append('=');
    // Without the abort option Qt would skip illegal characters and return damaged bytes; this way
    // a malformed token yields an empty email.
    const auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded);
    if (!doc.isObject())
        return QString();
    // A missing or non-string field also gives an empty string, which loadUserData() treats as no
    // account.
    return doc.object().value(QStringLiteral("authentication")).toString();
}

QString UserAccount::tokenFromReply(const QString& response) const
{
    const QVariantMap reply = parseObject(response);
    return Utils::formatAuthToken(reply.value(login::VALUE_JWT_TOKEN).toString(),
                                  reply.value(login::VALUE_TOKEN_TYPE).toString());
}

void UserAccount::onLoginResult(uint error, QString response)
{
    if (error == 0) {
        m_authToken = tokenFromReply(response);
        SettingsManager::setAuthToken(m_authToken);
        m_reloginTimer.stop();
    } else if (!m_loginInProgress) {
        // A refused login outside a relogin discards the token, whereas a failed relogin in the
        // branch below keeps it and tries again after the relogin interval.
        m_authToken.clear();
        SettingsManager::removeAuthToken();
    } else {
        m_reloginTimer.start();
    }
    m_loginTryTimer.stop();
    // Cleared before the signal, because a slot of loginCompleted that calls relogin() would
    // otherwise be turned away.
    m_loginInProgress = false;
    emit loginCompleted(error);
}

void UserAccount::onChangePasswordResult(uint error, QString response)
{
    // A successful change brings a new token that replaces the old one; after an error the old one
    // stays in use.
    if (error == 0) {
        m_authToken = tokenFromReply(response);
        SettingsManager::setAuthToken(m_authToken);
    }
    emit changePasswordCompleted(error);
}

void UserAccount::onUserSpaceUpdate(uint error, QString response)
{
    if (error == 0) {
        const QVariantMap reply = parseObject(response);
        m_totalSpace = reply.value(QStringLiteral("total")).toULongLong();
        m_usedSpace = reply.value(QStringLiteral("used")).toULongLong();
    }
    // Restarted after failed answers too, so one error does not end the polling, and the next
    // request is timed from the latest answer.
    m_userSpaceTimer.start();
    emit userSpaceUpdated(error);
}

void UserAccount::onUserDevicesResult(uint error, QString response)
{
    // On an error the previous device list is kept; it is cleared only once a new reply is there
    // to fill it.
    if (error != 0) {
        emit userDevicesUpdated(error);
        return;
    }
    m_devices.clear();
    const QVariantList list = JsonProcessor::parseData(response.toUtf8()).toList();
    for (const QVariant& entry : list) {
        const QStringList pair = entry.toStringList();
        if (pair.size() < 2) {
            qWarning() << "Skipping a device entry without name and id";
            continue;
        }
        // The reply's order is the reverse of the constructor's: an entry ["a", "b"] becomes
        // Device("b", "a").
        m_devices.append(Device(pair.at(1), pair.at(0)));
    }
    emit userDevicesUpdated(0);
}

void UserAccount::onRegisterDeviceResult(uint error, QString)
{
    // A second answer (to a registration a page stopped waiting for, then the next one) finds the
    // pending name already taken: the name stays as it is rather than becoming empty.
    if (error == 0 && !m_pendingDeviceName.isEmpty())
        setDeviceName(m_pendingDeviceName);
    else if (m_pendingDeviceName.isEmpty())
        qWarning() << "A device registration answer came while no registration was pending";
    // Emptied before the signal, so a slot that registers again at once does not have its new name
    // wiped.
    m_pendingDeviceName.clear();
    emit userDeviceRegistered(error);
}

// The notice carries no figures, so they are requested and arrive later through
// onUserSpaceUpdate().
void UserAccount::onProfileUpdate()
{
    updateUserSpace();
}

void UserAccount::onUserSpaceUpdateTimerTimeout()
{
    updateUserSpace();
}
