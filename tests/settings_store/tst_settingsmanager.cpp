#include <atomic>

#include <QBitArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "crypto/cryptohandler.h"
#include "settings/settingsmanager.h"

namespace {

QString userFile(const QString& user)
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(user.toLocal8Bit(), QCryptographicHash::Md5).toHex())
        + QStringLiteral(".ini");
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList iniFiles()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .entryList({QStringLiteral("*.ini")}, QDir::Files);
}

std::unique_ptr<CryptoHandler> cipherWithKey(const QByteArray& key)
{
    auto cipher = std::make_unique<CryptoHandler>();
    cipher->setCipher(CryptoHandler::Blowfish);
    cipher->setEncryptionKey(key);
    cipher->setDecryptionKey(key);
    cipher->reset();
    return cipher;
}

QByteArray be32(quint32 v)
{
    QByteArray b;
    QDataStream(&b, QIODevice::WriteOnly) << v;
    return b;
}

} // namespace

class TestSettingsManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral(".local/share")).toUtf8());
        QCoreApplication::setOrganizationName(SettingsManager::ORGANIZATION_NAME);
        QCoreApplication::setApplicationName(SettingsManager::APPLICATION_NAME);
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).startsWith(m_home.path()));
    }

    void writesBeforeAnyStoreLeaveNothing()
    {
        const QStringList before = iniFiles();
        SettingsManager manager;
        manager.setValue(SettingsGroup::General, SettingsKey::TrayIconTheme, 1);
        manager.setEncryptedValue(SettingsGroup::Account, SettingsKey::DeviceName, QStringLiteral("x"));
        manager.remove(SettingsGroup::General, SettingsKey::TrayIconTheme);
        QVERIFY(!manager.contains(SettingsGroup::General, SettingsKey::TrayIconTheme));
        QVERIFY(!manager.value(SettingsGroup::General, SettingsKey::TrayIconTheme).isValid());
        QVERIFY(!manager.encryptedValue(SettingsGroup::Account, SettingsKey::DeviceName).isValid());
        QCOMPARE(iniFiles(), before);
    }

    void storeIsNamedByUserDigest()
    {
        {
            SettingsManager manager;
            manager.loadUserSettings(QStringLiteral("Case@Example.com"));
            manager.setValue(SettingsGroup::General, SettingsKey::TrayIconTheme, 1);
            manager.loadUserSettings(QStringLiteral("case@example.com"));
            QVERIFY(!manager.contains(SettingsGroup::General, SettingsKey::TrayIconTheme));
        }
        QVERIFY(QFile::exists(userFile(QStringLiteral("Case@Example.com"))));
        QVERIFY(QFile::exists(userFile(QStringLiteral("case@example.com"))));
        QVERIFY(userFile(QStringLiteral("Case@Example.com")) != userFile(QStringLiteral("case@example.com")));
    }

    void newStoreHoldsOnlyDefaultRestorePath()
    {
        const QString user = QStringLiteral("new@example.com");
        QVERIFY(!QFile::exists(userFile(user)));
        {
            SettingsManager manager;
            int loaded = 0;
            connect(&manager, &SettingsManager::settingsLoaded, this, [&] {
                ++loaded;
                const QVariant path = manager.value(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath);
                QCOMPARE(path.toString(), SettingsManager::defaultRestorePath());
                QVERIFY(QDir(path.toString()).exists());
                QVERIFY(!manager.contains(SettingsGroup::Restore, SettingsKey::PreserveFileStructure));
                QVERIFY(!manager.value(SettingsGroup::General, SettingsKey::TrayIconTheme).isValid());
            });
            manager.loadUserSettings(user);
            manager.loadUserSettings(user);
            QCOMPARE(loaded, 2);
        }
        const QString expectedPath = QDir(m_home.path()).filePath(
            QStringLiteral("Documents/Orvane Limited/Orvane Backup/Restore"));
        QCOMPARE(SettingsManager::defaultRestorePath(), expectedPath);
        QSettings file(userFile(user), QSettings::IniFormat);
        QCOMPARE(file.allKeys(), QStringList{QStringLiteral("Restore/RestoreDefaultPath")});
        QCOMPARE(file.value(QStringLiteral("Restore/RestoreDefaultPath")).toString(), expectedPath);
    }

    void removeReadsInvalid()
    {
        SettingsManager manager;
        manager.loadUserSettings(QStringLiteral("remove@example.com"));
        manager.setValue(SettingsGroup::Notifications, SettingsKey::BackupFailed, QBitArray(2, true));
        QCOMPARE(manager.value(SettingsGroup::Notifications, SettingsKey::BackupFailed).toBitArray(), QBitArray(2, true));
        manager.remove(SettingsGroup::Notifications, SettingsKey::BackupFailed);
        QVERIFY(!manager.contains(SettingsGroup::Notifications, SettingsKey::BackupFailed));
        QVERIFY(!manager.value(SettingsGroup::Notifications, SettingsKey::BackupFailed).isValid());
    }

    void encryptedDeviceNameIsStoredAsBytes()
    {
        const QString user = QStringLiteral("device@example.com");
        const QString name = QStringLiteral("Kitchen Workstation");
        {
            SettingsManager manager;
            manager.loadUserSettings(user);
            manager.setEncryptedValue(SettingsGroup::Account, SettingsKey::DeviceName, name);
            const QVariant raw = manager.value(SettingsGroup::Account, SettingsKey::DeviceName);
            QCOMPARE(raw.userType(), int(QMetaType::QByteArray));
            QCOMPARE(manager.encryptedValue(SettingsGroup::Account, SettingsKey::DeviceName).toString(), name);
        }
        QVERIFY(!readFile(userFile(user)).contains("Kitchen"));
        QVERIFY(readFile(userFile(user)).contains("@ByteArray("));

        SettingsManager again;
        again.loadUserSettings(user);
        const QVariant read = again.encryptedValue(SettingsGroup::Account, SettingsKey::DeviceName);
        QCOMPARE(read.userType(), int(QMetaType::QString));
        QCOMPARE(read.toString(), name);
    }

    void encryptedRoundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("string") << QVariant(QStringLiteral("Büro-Rechner"));
        QTest::newRow("empty string") << QVariant(QString(""));
        QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b,c")});
        QTest::newRow("int") << QVariant(-42);
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("bytes") << QVariant(QByteArray("\0\x01\x02", 3));
    }

    void encryptedRoundTrip()
    {
        QFETCH(QVariant, value);
        const auto cipher = cipherWithKey("0123456789abcdef0123456789abcdef");
        const QVariant stored = SettingsManager::encryptVariant(cipher.get(), value);
        QCOMPARE(stored.userType(), int(QMetaType::QByteArray));
        const QVariant back = SettingsManager::decryptVariant(cipher.get(), stored);
        QCOMPARE(back.userType(), value.userType());
        QCOMPARE(back, value);
    }

    void damagedEncryptedValueReadsInvalid_data()
    {
        QTest::addColumn<QVariant>("stored"); // already in stored (encrypted) form
        const auto cipher = cipherWithKey("0123456789abcdef0123456789abcdef");
        auto seal = [&](const QByteArray& plain) {
            QByteArray out;
            cipher->encrypt(plain, out);
            return QVariant(out);
        };
        QByteArray random(64, Qt::Uninitialized);
        for (char& c : random)
            c = char(QRandomGenerator::global()->bounded(256));
        QByteArray goodString;
        {
            QDataStream s(&goodString, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_5_12);
            s << QVariant(QStringLiteral("a fairly long device name"));
        }
        const QByteArray header11 = be32(QMetaType::QStringList) + QByteArray(1, '\0');
        const QByteArray header10 = be32(QMetaType::QString) + QByteArray(1, '\0');

        QTest::newRow("invalid") << QVariant();
        QTest::newRow("plain text") << QVariant(QStringLiteral("Kitchen"));
        QTest::newRow("random bytes") << QVariant(random);
        QTest::newRow("random bytes sealed") << seal(random);
        QTest::newRow("truncated") << seal(goodString.left(goodString.size() / 2));
        QTest::newRow("string longer than data") << seal(header10 + be32(0x7ffffffe) + "abcd");
        QTest::newRow("list count beyond data") << seal(header11 + be32(0x0fffffff) + be32(0));
        QTest::newRow("unknown type") << seal(be32(0x7fff) + QByteArray(1, '\0') + be32(0));
        QTest::newRow("trailing garbage") << seal(goodString + "zz");
    }

    void damagedEncryptedValueReadsInvalid()
    {
        QFETCH(QVariant, stored);
        const auto cipher = cipherWithKey("0123456789abcdef0123456789abcdef");
        QVERIFY(!SettingsManager::decryptVariant(cipher.get(), stored).isValid());
    }

    void groupScopedReadsDoNotInterleave()
    {
        SettingsManager manager;
        manager.loadUserSettings(QStringLiteral("threads@example.com"));
        manager.setValue(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId, 2);
        // The same entry name in other groups: a read that ends up in the wrong group sees 7.
        const QList<SettingsGroup> others = {SettingsGroup::General, SettingsGroup::Backup,
                                             SettingsGroup::Notifications, SettingsGroup::Support};
        for (SettingsGroup g : others)
            manager.setValue(g, SettingsKey::CheckedRadioButtonId, 7);

        std::atomic<int> wrong{0};
        std::atomic<bool> done{false};
        QThread* reader = QThread::create([&] {
            for (int i = 0; i < 1000; ++i) {
                if (manager.value(SettingsGroup::Restore, SettingsKey::CheckedRadioButtonId).toInt() != 2)
                    ++wrong;
            }
            done = true;
        });
        reader->start();
        int writes = 0;
        while (!done || writes < 1000) {
            const SettingsGroup g = others.at(writes % others.size());
            manager.setValue(g, SettingsKey::CheckedRadioButtonId, 7);
            manager.setValue(g, SettingsKey::HideDoneDialog, writes);
            manager.contains(g, SettingsKey::TrayIconTheme);
            ++writes;
        }
        QVERIFY(reader->wait(60000));
        delete reader;
        QCOMPARE(wrong.load(), 0);
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestSettingsManager)
#include "tst_settingsmanager.moc"
