/*
 * Serves two stores: an INI file per user, opened by loadUserSettings() and guarded by m_mutex,
 * and a global store opened anew for each operation through GlobalStore. The Locked helpers do the
 * per-user work for callers that already hold the mutex. Encrypted settings are serialised as a
 * QVariant and passed through a cipher, while the device id and the sign-in token go through
 * KeychainAesStore. The cipher for the proxy and link passwords is keyed by the device id, so
 * using it can make a new id and thereby clear the proxy settings.
 */
#include "settings/settingsmanager.h"

#include <memory>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QtDebug>

#include "crypto/cryptohandler.h"
#include "crypto/securewipe.h"
#include "device/deviceinfo.h"
#include "platform/linux/keychainaesstore.h"
#include "utils/utils.h"

// Both names take part in the global store's location, the key labels and the default restore
// folder, so after a change the values stored so far would no longer be found.
const QString SettingsManager::ORGANIZATION_NAME = QStringLiteral("Orvane Limited");
const QString SettingsManager::APPLICATION_NAME = QStringLiteral("Orvane Backup");
const QString SettingsManager::DEVICE_ID_MASK_KEY = QStringLiteral("IdMask");
const QByteArray SettingsManager::DEFAULT_DEVICE_ID_MASK = QByteArray("\x5a\xc3\x17", 3);
const QString SettingsManager::DEFAULT_LINK_PASSWORD = QStringLiteral("k7mub529");

namespace {

// Names of values in the global store. Renaming one leaves the value stored under the old name
// unread.
const QString kUsernameKey = QStringLiteral("Username");
const QString kIdKey = QStringLiteral("Id");
const QString kLanguageKey = QStringLiteral("Language");
const QString kAuthTokenKey = QStringLiteral("AuthToken");
const QString kFreshInstallationKey = QStringLiteral("IsFreshInstallation");
const QString kHideSplashScreenKey = QStringLiteral("HideSplashScreen");
// The slash puts this value into a group of the global store; it is separate from the Drive group
// of the per-user file.
const QString kDefaultLinkPasswordKey = QStringLiteral("Drive/DefaultLinkPassword");
const QString kProxyEnabledKey = QStringLiteral("ProxyEnabled");
const QString kProxyTypeKey = QStringLiteral("ProxyType");
const QString kProxyHostnameKey = QStringLiteral("ProxyHostname");
const QString kProxyPortKey = QStringLiteral("ProxyPort");
const QString kProxyUsernameKey = QStringLiteral("ProxyUsername");
const QString kProxyPasswordKey = QStringLiteral("ProxyPassword");

// The stored format is that of the 5.12 library (stream version 18); pinned so that a newer Qt
// keeps reading and writing the same bytes.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_12;

// One operation on the global store, on an object of its own.
class GlobalStore : public QSettings
{
public:
    // QSettings objects for the same organisation and application share their data within the
    // process, so a value set through one temporary is seen by the next.
    GlobalStore()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsManager::ORGANIZATION_NAME,
                    SettingsManager::APPLICATION_NAME)
    {
    }
};

// Walks a serialised QVariant before QDataStream reads it, so that damaged bytes cannot make it
// allocate by a length they merely declare. Only the plain types the stores keep are accepted.
class VariantBytesCheck
{
public:
    // Keeps a pointer into the bytes and no copy, so the array must outlive the check and stay
    // unchanged.
    explicit VariantBytesCheck(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData()))
        , m_left(bytes.size())
    {
    }

    // Expects a four-byte type, one byte for the null flag and then the value. A stored true is 00
    // 00 00 01, 00, 01: the type takes four bytes, the flag and the value one each, and nothing is
    // left.
    bool isAcceptable()
    {
        quint32 type = 0;
        if (!readU32(type) || !skip(1))
            return false;
        bool ok = false;
        switch (type) {
        case QMetaType::Bool: ok = skip(1); break;
        case QMetaType::Int:
        case QMetaType::UInt: ok = skip(4); break;
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double: ok = skip(8); break;
        case QMetaType::QString: ok = checkString(); break;
        case QMetaType::QByteArray: ok = checkBytes(); break;
        case QMetaType::QStringList: ok = checkStringList(); break;
        // The length of any other type is not known here, so it is refused rather than passed
        // over.
        default: return false;
        }
        // Left-over bytes fail too: a value followed by something else was not written by
        // encryptVariant().
        return ok && m_left == 0;
    }

private:
    // Takes 64 bits so that a declared length up to 4294967295 is compared as it is and cannot
    // turn negative.
    bool skip(qint64 n)
    {
        if (n < 0 || n > m_left)
            return false;
        m_data += n;
        m_left -= n;
        return true;
    }

    bool readU32(quint32& v)
    {
        if (m_left < 4)
            return false;
        // The most significant byte comes first, as QDataStream writes by default.
        v = (quint32(m_data[0]) << 24) | (quint32(m_data[1]) << 16) | (quint32(m_data[2]) << 8) | quint32(m_data[3]);
        return skip(4);
    }

    bool checkBytes()
    {
        quint32 len = 0;
        if (!readU32(len))
            return false;
        // QDataStream marks a null array with the length 0xffffffff and writes no data after it.
        return len == 0xffffffffu || skip(len);
    }

    bool checkString()
    {
        quint32 len = 0;
        if (!readU32(len))
            return false;
        // The length counts bytes of UTF-16 and so must be even: "abc" declares 6. The null mark
        // is the same as for byte arrays.
        return len == 0xffffffffu || (len % 2 == 0 && skip(len));
    }

    bool checkStringList()
    {
        quint32 count = 0;
        // Each string takes at least its four-byte length. A count of 1000 with 100 bytes left
        // needs 4000 and is refused before the loop; the product is taken in 64 bits so it cannot
        // wrap.
        if (!readU32(count) || qint64(count) * 4 > m_left)
            return false;
        for (quint32 i = 0; i < count; ++i) {
            if (!checkString())
                return false;
        }
        return true;
    }

    const uchar* m_data;
    qint64 m_left;
};

// Accepts exactly 32 lowercase hexadecimal digits; uppercase ones are refused.
bool isDeviceId(const QString& id)
{
    if (id.size() != 32)
        return false;
    for (const QChar c : id) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

// The proxy password's key is derived from the device id; not a secret, kept because stored
// passwords are in this form.
std::unique_ptr<CryptoHandler> proxyCipher()
{
    // getDeviceId() may find no usable id, make a new one and remove the proxy settings. Building
    // this cipher can therefore change the global store.
    const QByteArray key = QCryptographicHash::hash(SettingsManager::getDeviceId().toLocal8Bit(),
                                                    QCryptographicHash::Md5).toHex();
    auto cipher = std::make_unique<CryptoHandler>();
    cipher->setCipher(CryptoHandler::Blowfish);
    cipher->setEncryptionKey(key);
    cipher->setDecryptionKey(key);
    cipher->reset();
    return cipher;
}

} // namespace

SettingsManager::SettingsManager(QObject* parent)
    : QObject(parent)
{
    // The position in the list is the number of the enum value: Restore is 6 and stands seventh. A
    // new group goes at the end, as an insertion would move the later numbers to other stored
    // names.
    const QStringList groups = {
        QStringLiteral("TestGroup"), QStringLiteral("Account"), QStringLiteral("UpdatesAndEvents"),
        QStringLiteral("Notifications"), QStringLiteral("System"), QStringLiteral("Backup"),
        QStringLiteral("Restore"), QStringLiteral("Drive"), QStringLiteral("Network"),
        QStringLiteral("General"), QStringLiteral("Support"), QStringLiteral("Backend")};
    for (int i = 0; i < groups.size(); ++i)
        m_groupNames.insert(i, groups.at(i));

    // Looked up by the number of the SettingsKey in the same way. A key without an entry here gets
    // an empty name from keyName().
    const QStringList keys = {
        QStringLiteral("TestKey"), QStringLiteral("ExcludeFileTypes"), QStringLiteral("ExcludePaths"),
        QStringLiteral("Language"), QStringLiteral("DeviceName"), QStringLiteral("StartMinimized"),
        QStringLiteral("RestorePaths"), QStringLiteral("SelectedPath"), QStringLiteral("RestoreDefaultPath"),
        QStringLiteral("CheckedRadioButtonId"), QStringLiteral("PreserveFileStructure"),
        QStringLiteral("HourlyBackupEnabled"), QStringLiteral("TimeBetweenHourlyBackups"),
        QStringLiteral("ExcludeSmallerFilesEnabled"), QStringLiteral("ExcludeSmallerFilesSize"),
        QStringLiteral("ExcludeLargerFilesEnabled"), QStringLiteral("ExcludeLargerFilesSize"),
        QStringLiteral("SupportRequestReceived"), QStringLiteral("SupportRequestAnswered"),
        QStringLiteral("LowDiskSpace"), QStringLiteral("InternetConnectionLost"), QStringLiteral("BackupFailed"),
        QStringLiteral("RestoreFailed"), QStringLiteral("BackupComplete"), QStringLiteral("RestoreComplete"),
        QStringLiteral("SyncFailed"), QStringLiteral("SyncFromAnotherDevice"),
        QStringLiteral("SyncFromCurrentDevice"), QStringLiteral("InstalledButNotUsed"),
        QStringLiteral("FileExtensions"), QStringLiteral("TrayIconTheme"), QStringLiteral("NumberTrayArrowShows"),
        QStringLiteral("HideDoneDialog"), QStringLiteral("TicketsLastUpdate"), QStringLiteral("AutomaticUpdates")};
    for (int i = 0; i < keys.size(); ++i)
        m_keyNames.insert(i, keys.at(i));

    // The placeholder is filled with the digest of the user name in loadUserSettings().
    m_userSettingsPath = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QDir::separator()
        + QStringLiteral("%1.ini");
}

SettingsManager::~SettingsManager()
{
    QMutexLocker lock(&m_mutex);
    // The QSettings destructor writes out changes that are still pending.
    delete m_userSettings;
    m_userSettings = nullptr;
    delete m_cryptoHandler;
    m_cryptoHandler = nullptr;
}

// Switches the per-user store to the given user. Until the first call, setValue() does nothing and
// value() returns an invalid QVariant.
void SettingsManager::loadUserSettings(const QString& userName)
{
    {
        QMutexLocker lock(&m_mutex);
        // The previous user's pending changes reach that user's file before the new one is opened.
        delete m_userSettings;
        m_userSettings = nullptr;

        // The file's own name doubles as the cipher key: it is no secret, only the stored format.
        const QByteArray digest = QCryptographicHash::hash(userName.toLocal8Bit(), QCryptographicHash::Md5).toHex();
        if (!m_cryptoHandler) {
            m_cryptoHandler = new CryptoHandler();
            m_cryptoHandler->setCipher(CryptoHandler::Blowfish);
        }
        // The cipher object is reused but gets new keys for each user. Keys and file change under
        // one lock, so no other thread can pair one user's file with another's key.
        m_cryptoHandler->setDecryptionKey(digest);
        m_cryptoHandler->setEncryptionKey(digest);
        m_cryptoHandler->reset();

        m_userSettings = new QSettings(m_userSettingsPath.arg(QString::fromLatin1(digest)), QSettings::IniFormat);
        // The mutex is already held, hence the Locked forms. defaultRestorePath() also creates the
        // folder, and it runs only when no path is stored for this user.
        if (!containsLocked(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath))
            setValueLocked(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath, defaultRestorePath());
    }
    // Emitted after the block has released the mutex, so that a directly connected slot can call
    // value(), which takes the lock itself.
    emit settingsLoaded();
}

QString SettingsManager::groupName(SettingsGroup group) const
{
    return m_groupNames.value(int(group));
}

QString SettingsManager::keyName(SettingsKey key) const
{
    return m_keyNames.value(int(key));
}

// The caller holds m_mutex. Without a loaded user the value is dropped without a message.
void SettingsManager::setValueLocked(SettingsGroup group, SettingsKey key, const QVariant& value)
{
    if (!m_userSettings)
        return;
    // The group is state of the shared QSettings object. Without the matching endGroup() the next
    // access would land in a nested group.
    m_userSettings->beginGroup(groupName(group));
    m_userSettings->setValue(keyName(key), value);
    m_userSettings->endGroup();
}

QVariant SettingsManager::valueLocked(SettingsGroup group, SettingsKey key) const
{
    if (!m_userSettings)
        return QVariant();
    // Reading changes the current group too, so readers need the mutex as much as writers do.
    m_userSettings->beginGroup(groupName(group));
    const QVariant v = m_userSettings->value(keyName(key), QVariant());
    m_userSettings->endGroup();
    return v;
}

bool SettingsManager::containsLocked(SettingsGroup group, SettingsKey key) const
{
    // False stands for a missing value as well as for no loaded user.
    if (!m_userSettings)
        return false;
    m_userSettings->beginGroup(groupName(group));
    const bool found = m_userSettings->contains(keyName(key));
    m_userSettings->endGroup();
    return found;
}

void SettingsManager::setValue(SettingsGroup group, SettingsKey key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    setValueLocked(group, key, value);
}

QVariant SettingsManager::value(SettingsGroup group, SettingsKey key) const
{
    QMutexLocker lock(&m_mutex);
    return valueLocked(group, key);
}

bool SettingsManager::contains(SettingsGroup group, SettingsKey key) const
{
    QMutexLocker lock(&m_mutex);
    return containsLocked(group, key);
}

void SettingsManager::remove(SettingsGroup group, SettingsKey key)
{
    QMutexLocker lock(&m_mutex);
    if (!m_userSettings)
        return;
    m_userSettings->beginGroup(groupName(group));
    m_userSettings->remove(keyName(key));
    m_userSettings->endGroup();
}

void SettingsManager::setEncryptedValue(SettingsGroup group, SettingsKey key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    if (!m_userSettings)
        return;
    // When encryption fails the result is invalid, and a value stored earlier under this key stays
    // as it was.
    const QVariant stored = encryptVariant(m_cryptoHandler, value);
    // Never fall back to the plain value.
    if (stored.isValid())
        setValueLocked(group, key, stored);
}

QVariant SettingsManager::encryptedValue(SettingsGroup group, SettingsKey key) const
{
    // The lock covers the cipher as well as the store, since loadUserSettings() replaces the
    // cipher's keys. An absent value and an unreadable one both come back as an invalid QVariant.
    QMutexLocker lock(&m_mutex);
    return decryptVariant(m_cryptoHandler, valueLocked(group, key));
}

// Serialising the whole QVariant keeps its type, so decryptVariant() returns a bool as a bool and
// a string list as a string list. Any failure gives an invalid QVariant.
QVariant SettingsManager::encryptVariant(CryptoHandler* cipher, const QVariant& value)
{
    if (!cipher)
        return QVariant();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Has to be set before the value is written, and to the same version as on reading.
        out.setVersion(kStreamVersion);
        out << value;
    }
    QByteArray encrypted;
    const bool ok = cipher->encrypt(bytes, encrypted);
    // The serialised plain value is overwritten before the result is looked at, so this happens
    // after a failed encryption too.
    secureWipe(bytes.data(), std::size_t(bytes.size()));
    if (!ok || encrypted.isEmpty())
        return QVariant();
    return QVariant(encrypted);
}

QVariant SettingsManager::decryptVariant(CryptoHandler* cipher, const QVariant& stored)
{
    if (!cipher || !stored.isValid() || !stored.canConvert<QByteArray>())
        return QVariant();
    const QByteArray bytes = stored.toByteArray();
    if (bytes.isEmpty())
        return QVariant();
    QByteArray plain;
    if (!cipher->decrypt(bytes, plain) || plain.isEmpty())
        return QVariant();

    QVariant result;
    // Bytes that fail the check, for instance after decryption with another key, leave the result
    // invalid and still reach the wipe below.
    if (VariantBytesCheck(plain).isAcceptable()) {
        QDataStream in(plain);
        in.setVersion(kStreamVersion);
        in >> result;
        // A failed read may leave a partly filled value, so it is replaced by an invalid one.
        if (in.status() != QDataStream::Ok)
            result = QVariant();
    }
    // The stream shares the buffer of plain and must be gone by now, as it is at the end of the
    // block above; otherwise data() would detach and the wipe would hit a copy.
    secureWipe(plain.data(), std::size_t(plain.size()));
    return result;
}

QString SettingsManager::defaultRestorePath()
{
    const QString sep = QDir::separator();
    const QString path = QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        + sep + ORGANIZATION_NAME + sep + APPLICATION_NAME + sep + QStringLiteral("Restore");
    // A failure is only logged, and the path is returned all the same, so callers cannot take it
    // as proof that the folder exists.
    if (!QDir(path).exists() && !QDir().mkpath(path))
        qWarning().noquote() << "Cannot create the default restore folder" << path;
    return path;
}

void SettingsManager::setBackendLinks(const QMap<int, QString>& links)
{
    // Kept in this object and in neither store, so the links have to be set again in each run.
    m_backendLinks = links;
}

QMap<int, QString> SettingsManager::backendLinks() const
{
    return m_backendLinks;
}

void SettingsManager::setUsername(const QString& username)
{
    // The temporary lives until the end of the statement, and its destructor writes the change
    // out.
    GlobalStore().setValue(kUsernameKey, username);
}

QString SettingsManager::getUsername()
{
    return GlobalStore().value(kUsernameKey).toString();
}

void SettingsManager::setLanguage(const QString& language)
{
    GlobalStore().setValue(kLanguageKey, language);
}

QString SettingsManager::getLanguage()
{
    return GlobalStore().value(kLanguageKey).toString();
}

// encrypt() and decrypt() of the device id must be given the same labels, so both take them from
// here.
KeychainKeyLabels SettingsManager::deviceKeyLabels()
{
    return {QStringLiteral("com.%1.%2.keys.device").arg(ORGANIZATION_NAME, APPLICATION_NAME),
            QStringLiteral("%1 Key").arg(APPLICATION_NAME)};
}

// Labels of their own keep the token's key entry apart from that of the device id.
KeychainKeyLabels SettingsManager::tokenKeyLabels()
{
    return {QStringLiteral("com.%1.%2.keys.token").arg(ORGANIZATION_NAME, APPLICATION_NAME),
            QStringLiteral("%1 Token").arg(APPLICATION_NAME)};
}

QByteArray SettingsManager::deviceIdMask()
{
    // A stored mask takes precedence over the built-in one. If it changes, the stored id no longer
    // passes isDeviceId() and is made again.
    const QByteArray mask = GlobalStore().value(DEVICE_ID_MASK_KEY).toByteArray();
    return mask.isEmpty() ? DEFAULT_DEVICE_ID_MASK : mask;
}

// Returns the stored id if it can be read back, and otherwise makes one, stores it and clears the
// proxy settings. A call may therefore write to the global store.
QString SettingsManager::getDeviceId()
{
    const KeychainKeyLabels labels = deviceKeyLabels();
    const QByteArray mask = deviceIdMask();
    const QByteArray stored = GlobalStore().value(kIdKey).toByteArray();
    // Undoes the steps of writing in reverse order: decryption first, then the mask.
    QByteArray plain = Utils::xorData(KeychainAesStore::decrypt(stored, labels), mask);
    if (!plain.isNull()) {
        // The text ends at the first zero byte, so an id of 32 characters followed by zeros still
        // passes isDeviceId().
        const int end = plain.indexOf('\0');
        if (end >= 0)
            plain.truncate(end);
        const QString id = QString::fromUtf8(plain);
        // Anything else came from another mask or damaged data: make the id again.
        if (isDeviceId(id))
            return id;
    }

    const QString id = DeviceInfo::getUniqueId();
    // The proxy password was encrypted under the previous id.
    removeProxySettings();
    const QByteArray protectedId = KeychainAesStore::encrypt(Utils::xorData(id.toUtf8(), mask), labels);
    GlobalStore store;
    if (protectedId.isEmpty())
        store.remove(kIdKey); // the key store logged why; the id is made again next time
    else
        store.setValue(kIdKey, protectedId);
    // The id is returned even when it could not be stored.
    return id;
}

void SettingsManager::setProxySettings(const IOrvHttpProxy& proxy)
{
    // Comes before the first write: building the cipher may call removeProxySettings(), which
    // would otherwise delete the values just stored.
    const std::unique_ptr<CryptoHandler> cipher = proxyCipher();
    const QVariant password = encryptVariant(cipher.get(), proxy.getPassword());
    GlobalStore store;
    store.setValue(kProxyTypeKey, int(proxy.getType()));
    store.setValue(kProxyHostnameKey, proxy.getHostName());
    store.setValue(kProxyPortKey, int(proxy.getPort()));
    store.setValue(kProxyUsernameKey, proxy.getUsername());
    // An older password must not stay beside the new host. Once it is removed, getProxySettings()
    // finds none and clears the other proxy values too.
    if (password.isValid())
        store.setValue(kProxyPasswordKey, password);
    else
        store.remove(kProxyPasswordKey);
}

IOrvHttpProxy SettingsManager::getProxySettings()
{
    const std::unique_ptr<CryptoHandler> cipher = proxyCipher();
    QVariant password;
    QVariant type;
    QVariant port;
    QString host;
    QString user;
    {
        GlobalStore store;
        password = decryptVariant(cipher.get(), store.value(kProxyPasswordKey));
        type = store.value(kProxyTypeKey);
        port = store.value(kProxyPortKey);
        host = store.value(kProxyHostnameKey).toString();
        user = store.value(kProxyUsernameKey).toString();
    }
    // This tests whether the password could be read, not whether it is empty: an empty one is
    // stored encrypted as well and comes back valid. Without a readable password the whole set is
    // dropped and a default proxy returned.
    if (!password.isValid()) {
        removeProxySettings();
        return IOrvHttpProxy();
    }
    IOrvHttpProxy proxy;
    bool ok = false;
    const uint typeValue = type.toUInt(&ok);
    // A number that does not fit becomes 0 instead of wrapping: 300 would otherwise turn into 44.
    proxy.setType(ok && typeValue <= 0xff ? quint8(typeValue) : quint8(0));
    const uint portValue = port.toUInt(&ok);
    // The same for the port: 70000 gives 0, not 4464.
    proxy.setPort(ok && portValue <= 0xffff ? quint16(portValue) : quint16(0));
    proxy.setHostName(host);
    proxy.setUsername(user);
    proxy.setPassword(password.toString());
    return proxy;
}

void SettingsManager::removeProxySettings()
{
    GlobalStore store;
    // The enabled flag goes too, so isProxyEnabled() returns false afterwards.
    store.remove(kProxyEnabledKey);
    store.remove(kProxyTypeKey);
    store.remove(kProxyHostnameKey);
    store.remove(kProxyPortKey);
    store.remove(kProxyUsernameKey);
    store.remove(kProxyPasswordKey);
}

void SettingsManager::setProxyEnabled(bool enabled)
{
    // setProxySettings() does not touch this flag; it has to be set separately.
    GlobalStore().setValue(kProxyEnabledKey, enabled);
}

bool SettingsManager::isProxyEnabled()
{
    return GlobalStore().value(kProxyEnabledKey, false).toBool();
}

void SettingsManager::setAuthToken(const QString& token)
{
    QByteArray plain = token.toUtf8();
    const QByteArray protectedToken = KeychainAesStore::encrypt(plain, tokenKeyLabels());
    // Overwrites the UTF-8 copy before the result is examined, so on the failure path as well.
    secureWipe(plain.data(), std::size_t(plain.size()));
    GlobalStore store;
    if (protectedToken.isEmpty()) {
        // Not kept rather than kept in the clear; the user signs in again next time.
        store.remove(kAuthTokenKey);
        // Storing an empty token is no failure worth a warning.
        if (!token.isEmpty())
            qWarning() << "The sign-in token could not be protected and is not kept";
        return;
    }
    store.setValue(kAuthTokenKey, protectedToken);
}

QString SettingsManager::getAuthToken()
{
    const QVariant stored = GlobalStore().value(kAuthTokenKey);
    if (stored.userType() == QMetaType::QString) {
        // Earlier releases kept the token in the clear.
        const QString token = stored.toString();
        // Replaces the plain value with a protected one. If that fails, setAuthToken() removes it,
        // and the returned token serves for this run only.
        setAuthToken(token);
        return token;
    }
    // The protected form is a byte array. Any other type, including an absent value, means there
    // is no token.
    if (stored.userType() != QMetaType::QByteArray)
        return QString();
    QByteArray plain = KeychainAesStore::decrypt(stored.toByteArray(), tokenKeyLabels());
    const QString token = QString::fromUtf8(plain);
    secureWipe(plain.data(), std::size_t(plain.size()));
    return token;
}

void SettingsManager::removeAuthToken()
{
    GlobalStore().remove(kAuthTokenKey);
}

void SettingsManager::setFreshInstallation(bool fresh)
{
    GlobalStore().setValue(kFreshInstallationKey, fresh);
}

bool SettingsManager::isFreshInstallation()
{
    // A flag that was never written reads as false.
    return GlobalStore().value(kFreshInstallationKey, false).toBool();
}

void SettingsManager::setHideSplashScreen(bool hide)
{
    GlobalStore().setValue(kHideSplashScreenKey, hide);
}

bool SettingsManager::getHideSplashScreen()
{
    return GlobalStore().value(kHideSplashScreenKey, false).toBool();
}

void SettingsManager::removeHideSplashScreen()
{
    // Afterwards getHideSplashScreen() returns its default, false.
    GlobalStore().remove(kHideSplashScreenKey);
}

void SettingsManager::setDefaultLinkPassword(const QString& password)
{
    // Empty: back to the built-in default.
    const std::unique_ptr<CryptoHandler> cipher = proxyCipher();
    // An empty password and a failed encryption both give an invalid value, which removes the
    // stored one below.
    const QVariant stored = password.isEmpty() ? QVariant() : encryptVariant(cipher.get(), password);
    GlobalStore store;
    if (stored.isValid())
        store.setValue(kDefaultLinkPasswordKey, stored);
    else
        store.remove(kDefaultLinkPasswordKey);
}

QString SettingsManager::getDefaultLinkPassword()
{
    const QVariant stored = GlobalStore().value(kDefaultLinkPasswordKey);
    // Returns before a cipher is built, so the built-in default needs no device id.
    if (!stored.isValid())
        return DEFAULT_LINK_PASSWORD;
    const std::unique_ptr<CryptoHandler> cipher = proxyCipher();
    // An invalid result has a type other than QString, so the type check below covers a failed
    // decryption as well as a value of the wrong kind.
    const QVariant password = decryptVariant(cipher.get(), stored);
    // A value from another device id or damaged bytes: the default again.
    return password.userType() == QMetaType::QString ? password.toString() : DEFAULT_LINK_PASSWORD;
}
