#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "crypto/cryptohandler.h"
#include "device/deviceinfo.h"
#include "platform/linux/keychainaesstore.h"
#include "settings/settingsmanager.h"

namespace {

const QStringList kProxyKeys = {QStringLiteral("ProxyEnabled"), QStringLiteral("ProxyType"),
                                QStringLiteral("ProxyHostname"), QStringLiteral("ProxyPort"),
                                QStringLiteral("ProxyUsername"), QStringLiteral("ProxyPassword")};

class RawGlobal : public QSettings
{
public:
    RawGlobal()
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsManager::ORGANIZATION_NAME,
                    SettingsManager::APPLICATION_NAME)
    {
    }
};

QVariant raw(const QString& key)
{
    return RawGlobal().value(key);
}

void setRaw(const QString& key, const QVariant& value)
{
    RawGlobal().setValue(key, value);
}

QStringList presentProxyKeys()
{
    RawGlobal s;
    QStringList present;
    for (const QString& k : kProxyKeys) {
        if (s.contains(k))
            present << k;
    }
    return present;
}

void storeProxyKeys()
{
    SettingsManager::setProxyEnabled(true);
    setRaw(QStringLiteral("ProxyType"), 0);
    setRaw(QStringLiteral("ProxyHostname"), QStringLiteral("old.proxy"));
    setRaw(QStringLiteral("ProxyPort"), 3128);
    setRaw(QStringLiteral("ProxyUsername"), QStringLiteral("bob"));
    setRaw(QStringLiteral("ProxyPassword"), QByteArray("stale"));
}

mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : mode_t(~0u);
}

// Files under root whose bytes contain needle.
QStringList filesContaining(const QString& root, const QByteArray& needle)
{
    QStringList hits;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            hits << f.fileName();
    }
    return hits;
}

} // namespace

class TestGlobalSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        useHome(m_home.path());
        QCoreApplication::setOrganizationName(SettingsManager::ORGANIZATION_NAME);
        QCoreApplication::setApplicationName(SettingsManager::APPLICATION_NAME);
        QVERIFY(RawGlobal().fileName().startsWith(m_home.path()));
        QVERIFY(KeychainAesStore::keysFolderPath().startsWith(m_home.path()));
    }

    void init()
    {
        RawGlobal().clear();
        QDir(KeychainAesStore::keysFolderPath()).removeRecursively();
    }

    void emptyStateReaders()
    {
        QCOMPARE(SettingsManager::getUsername(), QString());
        QCOMPARE(SettingsManager::getAuthToken(), QString());
        QCOMPARE(SettingsManager::getLanguage(), QString());
        QCOMPARE(SettingsManager::getHideSplashScreen(), false);
        QCOMPARE(SettingsManager::isProxyEnabled(), false);
        QCOMPARE(SettingsManager::isFreshInstallation(), false);
    }

    void valuesSurviveRestart()
    {
        SettingsManager::setUsername(QStringLiteral("last@example.com"));
        QCOMPARE(probe({QStringLiteral("username")}), QStringList{QStringLiteral("last@example.com")});
    }

    void firstDeviceIdIsStoredProtected()
    {
        storeProxyKeys();
        const QString id = SettingsManager::getDeviceId();
        QCOMPARE(id, DeviceInfo::getUniqueId());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch());

        const QVariant stored = raw(QStringLiteral("Id"));
        QCOMPARE(stored.userType(), int(QMetaType::QByteArray));
        QVERIFY(!stored.toByteArray().isEmpty());
        QVERIFY(!stored.toByteArray().contains(id.toUtf8()));
        QVERIFY(filesContaining(m_home.path(), id.toUtf8()).isEmpty());

        const QString keyFile = KeychainAesStore::keyFilePath(SettingsManager::deviceKeyLabels());
        QCOMPARE(modeOf(keyFile), mode_t(0600));
        QCOMPARE(modeOf(KeychainAesStore::keysFolderPath()), mode_t(0700));
        QCOMPARE(presentProxyKeys(), QStringList());

        // The next start reads the same id and leaves key, id and proxy alone.
        const QDateTime keyTime = QFileInfo(keyFile).lastModified();
        const QByteArray keyBytes = readFile(keyFile);
        SettingsManager::setProxySettings(socksProxy());
        QCOMPARE(probe({QStringLiteral("device-id"), QStringLiteral("2")}), (QStringList{id, id}));
        QCOMPARE(QFileInfo(keyFile).lastModified(), keyTime);
        QCOMPARE(readFile(keyFile), keyBytes);
        QCOMPARE(raw(QStringLiteral("Id")), stored);
        QCOMPARE(SettingsManager::getProxySettings().getHostName(), socksProxy().getHostName());
    }

    void lostKeyGivesSameIdAgain()
    {
        const QString id = SettingsManager::getDeviceId();
        const QByteArray before = raw(QStringLiteral("Id")).toByteArray();
        SettingsManager::setProxySettings(socksProxy());
        SettingsManager::setProxyEnabled(true);
        const QString keyFile = KeychainAesStore::keyFilePath(SettingsManager::deviceKeyLabels());
        QVERIFY(QFile::remove(keyFile));

        QCOMPARE(SettingsManager::getDeviceId(), id);
        QVERIFY(QFileInfo::exists(keyFile));
        const QByteArray after = raw(QStringLiteral("Id")).toByteArray();
        QVERIFY(!after.isEmpty());
        QVERIFY(after != before);
        QCOMPARE(presentProxyKeys(), QStringList());
        QCOMPARE(SettingsManager::getDeviceId(), id);
        QCOMPARE(raw(QStringLiteral("Id")).toByteArray(), after);
    }

    void maskSettingIsUsedBothWays()
    {
        const QString id = SettingsManager::getDeviceId();
        const QByteArray before = raw(QStringLiteral("Id")).toByteArray();
        setRaw(SettingsManager::DEVICE_ID_MASK_KEY, QByteArray("\x01\x02\x03", 3));
        // Stored under the old mask: the id is made again, under the new one.
        QCOMPARE(SettingsManager::getDeviceId(), id);
        const QByteArray after = raw(QStringLiteral("Id")).toByteArray();
        QVERIFY(after != before);
        QCOMPARE(SettingsManager::getDeviceId(), id);
        QCOMPARE(raw(QStringLiteral("Id")).toByteArray(), after);
    }

    void unavailableKeyStoreStillGivesIdAndWarnsOnce()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString keys = home.filePath(QStringLiteral(".config/Orvane Limited/Orvane Backup/keys"));
        QVERIFY(QDir().mkpath(QFileInfo(keys).path()));
        QFile blocker(keys);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();

        QString errors;
        const QStringList ids = probe({QStringLiteral("device-id"), QStringLiteral("3")}, home.path(), &errors);
        const QString id = DeviceInfo::getUniqueId();
        QCOMPARE(ids, (QStringList{id, id, id}));
        QCOMPARE(errors.count(QStringLiteral("Key store unavailable")), 1);
        QVERIFY(!errors.contains(id));
    }

    void tokenIsNeverInTheClear()
    {
        SettingsManager::setAuthToken(QStringLiteral("Bearer x.y.z"));
        QCOMPARE(raw(QStringLiteral("AuthToken")).userType(), int(QMetaType::QByteArray));
        QCOMPARE(filesContaining(m_home.path(), "x.y.z"), QStringList());
        QCOMPARE(probe({QStringLiteral("token")}), QStringList{QStringLiteral("Bearer x.y.z")});
        QCOMPARE(SettingsManager::getAuthToken(), QStringLiteral("Bearer x.y.z"));

        SettingsManager::removeAuthToken();
        QCOMPARE(SettingsManager::getAuthToken(), QString());
        QVERIFY(!RawGlobal().contains(QStringLiteral("AuthToken")));
    }

    void tokenKeyIsNotTheDeviceKey()
    {
        const QString id = SettingsManager::getDeviceId();
        SettingsManager::setAuthToken(QStringLiteral("tok"));
        QCOMPARE(SettingsManager::getDeviceId(), id);
        const QByteArray idBefore = raw(QStringLiteral("Id")).toByteArray();
        SettingsManager::setAuthToken(QStringLiteral("tok2"));
        QCOMPARE(SettingsManager::getDeviceId(), id);
        QCOMPARE(raw(QStringLiteral("Id")).toByteArray(), idBefore); // not made again
        QCOMPARE(SettingsManager::getAuthToken(), QStringLiteral("tok2"));
    }

    void legacyPlainTokenIsRewritten()
    {
        setRaw(QStringLiteral("AuthToken"), QStringLiteral("legacy-token-123"));
        QCOMPARE(SettingsManager::getAuthToken(), QStringLiteral("legacy-token-123"));
        QCOMPARE(raw(QStringLiteral("AuthToken")).userType(), int(QMetaType::QByteArray));
        QCOMPARE(filesContaining(m_home.path(), "legacy-token-123"), QStringList());
        QCOMPARE(SettingsManager::getAuthToken(), QStringLiteral("legacy-token-123"));
    }

    void unreadableTokenReadsEmpty()
    {
        setRaw(QStringLiteral("AuthToken"), QByteArray(40, 'z'));
        QCOMPARE(SettingsManager::getAuthToken(), QString());
    }

    void proxyRoundTrip()
    {
        SettingsManager::setProxySettings(socksProxy());
        const IOrvHttpProxy read = SettingsManager::getProxySettings();
        QCOMPARE(read.getType(), quint8(IOrvHttpProxy::Socks5Proxy));
        QCOMPARE(read.getHostName(), QStringLiteral("proxy.example"));
        QCOMPARE(read.getPort(), quint16(1080));
        QCOMPARE(read.getUsername(), QStringLiteral("alice"));
        QCOMPARE(read.getPassword(), QStringLiteral("pa55 word"));
        QCOMPARE(raw(QStringLiteral("ProxyPassword")).userType(), int(QMetaType::QByteArray));
        QCOMPARE(filesContaining(m_home.path(), "pa55 word"), QStringList());
        QVERIFY(!RawGlobal().contains(QStringLiteral("ProxyEnabled"))); // left to its own setter
    }

    void unreadableProxyIsRemoved_data()
    {
        QTest::addColumn<QVariant>("password");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("damaged") << QVariant(QByteArray(24, '\x07'));
        QTest::newRow("other device id") << otherDevicePassword();
    }

    void unreadableProxyIsRemoved()
    {
        QFETCH(QVariant, password);
        SettingsManager::getDeviceId();
        storeProxyKeys();
        if (password.isValid())
            setRaw(QStringLiteral("ProxyPassword"), password);
        else
            RawGlobal().remove(QStringLiteral("ProxyPassword"));

        const IOrvHttpProxy read = SettingsManager::getProxySettings();
        QCOMPARE(read.getType(), quint8(IOrvHttpProxy::NoProxy));
        QCOMPARE(read.getHostName(), QString());
        QCOMPARE(read.getPort(), quint16(0));
        QCOMPARE(read.getUsername(), QString());
        QCOMPARE(read.getPassword(), QString());
        QCOMPARE(presentProxyKeys(), QStringList());
    }

    void missingTypeAndPortReadAsZero()
    {
        SettingsManager::setProxySettings(socksProxy());
        RawGlobal().remove(QStringLiteral("ProxyType"));
        setRaw(QStringLiteral("ProxyPort"), QStringLiteral("not a port"));
        const IOrvHttpProxy read = SettingsManager::getProxySettings();
        QCOMPARE(read.getType(), quint8(IOrvHttpProxy::HttpProxy));
        QCOMPARE(read.getPort(), quint16(0));
        QCOMPARE(read.getPassword(), QStringLiteral("pa55 word"));
    }

private:
    static void useHome(const QString& home)
    {
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    }

    static IOrvHttpProxy socksProxy()
    {
        IOrvHttpProxy proxy;
        proxy.setType(IOrvHttpProxy::Socks5Proxy);
        proxy.setHostName(QStringLiteral("proxy.example"));
        proxy.setPort(1080);
        proxy.setUsername(QStringLiteral("alice"));
        proxy.setPassword(QStringLiteral("pa55 word"));
        return proxy;
    }

    static QVariant otherDevicePassword()
    {
        const QByteArray key = QCryptographicHash::hash("ffffffffffffffffffffffffffffffff", QCryptographicHash::Md5).toHex();
        CryptoHandler cipher;
        cipher.setCipher(CryptoHandler::Blowfish);
        cipher.setEncryptionKey(key);
        cipher.reset();
        return SettingsManager::encryptVariant(&cipher, QStringLiteral("pa55 word"));
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Output lines of the probe run as a new start of the application in home (default: ours).
    QStringList probe(const QStringList& args, const QString& home = QString(), QString* errors = nullptr)
    {
        QProcess process;
        if (!home.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("HOME"), home);
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
            process.setProcessEnvironment(env);
        }
        process.start(QStringLiteral(SETTINGS_PROBE), args);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            qWarning() << "probe failed" << process.readAllStandardError();
            return {QStringLiteral("<probe failed>")};
        }
        if (errors)
            *errors = QString::fromUtf8(process.readAllStandardError());
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestGlobalSettings)
#include "tst_globalsettings.moc"
