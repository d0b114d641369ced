/*
 * Tests a store that encrypts data with AES keys kept as files in a folder below the user's home.
 * The tests redirect that home to a temporary folder and start each run without a key folder. They
 * check the layout of the encrypted data, how keys are named, replaced and kept apart by label
 * pair, and that damaged data, symlinks and foreign owners lead to an empty result. An empty byte
 * array is the store's sign of failure throughout.
 */
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/linux/keychainaesstore.h"

namespace {

// The two label pairs differ in both parts, and each leads to a key file of its own.
const KeychainKeyLabels kLabels{QStringLiteral("com.test.keys.one"), QStringLiteral("One Key")};
const KeychainKeyLabels kOtherLabels{QStringLiteral("com.test.keys.two"), QStringLiteral("Two Key")};

// Uses lstat, so a symlink is reported with its own mode and not with that of its target. On
// failure the result has bits outside 0777 and cannot equal any expected mode.
mode_t modeOf(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : mode_t(~0u);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestKeychainAesStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The environment and the application names are set before the store is first asked for
        // its path. The last check matters for more than this test: init() deletes the key folder
        // recursively, and a failure here keeps the other tests from running against a folder
        // outside the temporary home.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")).toUtf8());
        QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
        QCoreApplication::setApplicationName(QStringLiteral("Orvane Backup"));
        QVERIFY(KeychainAesStore::keysFolderPath().startsWith(m_home.path()));
    }

    // Runs before each test and each data row, so no key is carried over. A symlink is removed
    // first, as the recursive removal would otherwise work on the folder it points to; on a real
    // folder QFile::remove() has no effect.
    void init()
    {
        const QString keys = KeychainAesStore::keysFolderPath();
        QFile::remove(keys); // a symlink left by a test
        QDir(keys).removeRecursively();
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("text") << QByteArray("Bearer a.b.c");
        // The length is given because the data starts with a zero byte, at which a plain C string
        // would end.
        QTest::newRow("zero bytes") << QByteArray("\0\x01\0\xff", 4);
        QTest::newRow("one byte") << QByteArray("x");
        QTest::newRow("1 MiB") << QByteArray(1 << 20, 'q');
    }

    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        const QByteArray sealed = KeychainAesStore::encrypt(plain, kLabels);
        // The encrypted form is the data plus 28 bytes: a 12-byte nonce in front and a 16-byte tag
        // at the end. One byte of input therefore gives 29.
        QCOMPARE(sealed.size(), plain.size() + 12 + 16);
        // Random output holds any given short string by chance (one byte: about one run in nine),
        // so only inputs long enough for that to be negligible are looked for.
        if (plain.size() >= 4)
            QVERIFY(!sealed.contains(plain));
        QCOMPARE(KeychainAesStore::decrypt(sealed, kLabels), plain);
    }

    void keyFileIsPrivateAndNamedByLabels()
    {
        QVERIFY(!KeychainAesStore::encrypt("data", kLabels).isEmpty());
        const QString folder = KeychainAesStore::keysFolderPath();
        // The file name is the SHA-256 of both labels joined by a line break, in hex. A change to
        // this scheme would make existing keys impossible to find.
        const QString expected = folder + QLatin1Char('/')
            + QCryptographicHash::hash("com.test.keys.one\nOne Key", QCryptographicHash::Sha256).toHex()
            + QStringLiteral(".key");
        QCOMPARE(KeychainAesStore::keyFilePath(kLabels), expected);
        QCOMPARE(QFileInfo(expected).size(), qint64(32));
        QCOMPARE(modeOf(expected), mode_t(0600));
        QCOMPARE(modeOf(folder), mode_t(0700));
        // Exactly one entry, hidden files included, so writing the key leaves nothing else behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
    }

    void encryptReplacesKey()
    {
        const QByteArray first = KeychainAesStore::encrypt("same", kLabels);
        const QByteArray keyBefore = readFile(KeychainAesStore::keyFilePath(kLabels));
        const QByteArray second = KeychainAesStore::encrypt("same", kLabels);
        QVERIFY(first != second);
        QVERIFY(keyBefore != readFile(KeychainAesStore::keyFilePath(kLabels)));
        // Each encryption makes a new key for its labels and overwrites the old one. Only the
        // latest result for a label pair can be decrypted, and callers cannot keep two under the
        // same labels.
        QVERIFY(KeychainAesStore::decrypt(first, kLabels).isEmpty());
        QCOMPARE(KeychainAesStore::decrypt(second, kLabels), QByteArray("same"));
    }

    void damagedInputGivesEmpty_data()
    {
        QTest::addColumn<int>("flipAt"); // -1: cut to 27 bytes
        QTest::newRow("nonce") << 0;
        QTest::newRow("ciphertext") << 12;
        // With six bytes of data the tag covers bytes 18 to 33, and 12 + 6 + 15 = 33 is its last
        // byte.
        QTest::newRow("tag") << 12 + 6 + 15;
        // 27 bytes are one fewer than nonce and tag need together, so this input is too short even
        // for empty data.
        QTest::newRow("truncated") << -1;
    }

    void damagedInputGivesEmpty()
    {
        QFETCH(int, flipAt);
        QByteArray sealed = KeychainAesStore::encrypt("secret", kLabels);
        QCOMPARE(sealed.size(), 6 + 28);
        if (flipAt < 0)
            sealed.truncate(27);
        else
            sealed[flipAt] = char(sealed.at(flipAt) ^ 0x01);
        QVERIFY(KeychainAesStore::decrypt(sealed, kLabels).isEmpty());
    }

    void emptyInputTouchesNoKey()
    {
        QVERIFY(KeychainAesStore::encrypt(QByteArray(), kLabels).isEmpty());
        QVERIFY(KeychainAesStore::decrypt(QByteArray(), kLabels).isEmpty());
        // init() removed the key folder, so a key file found here could only come from these two
        // calls.
        QVERIFY(!QFileInfo::exists(KeychainAesStore::keyFilePath(kLabels)));
    }

    void keysArePerLabelPair()
    {
        const QByteArray sealed = KeychainAesStore::encrypt("one", kLabels);
        // Looking up a key does not create one: the other pair has none until something is
        // encrypted under it, and doing so leaves the first pair's key as it was.
        QVERIFY(KeychainAesStore::findKey(kOtherLabels).isEmpty());
        QVERIFY(KeychainAesStore::decrypt(sealed, kOtherLabels).isEmpty());
        QVERIFY(!KeychainAesStore::encrypt("two", kOtherLabels).isEmpty());
        QCOMPARE(KeychainAesStore::decrypt(sealed, kLabels), QByteArray("one"));
    }

    void symlinkedFolderRefused()
    {
        const QByteArray sealed = KeychainAesStore::encrypt("data", kLabels);
        const QString folder = KeychainAesStore::keysFolderPath();
        const QString elsewhere = m_home.filePath(QStringLiteral("elsewhere"));
        // Renaming keeps the folder's content, owner and mode, so the link is the only thing that
        // differs from the working state.
        QVERIFY(QDir().rename(folder, elsewhere));
        QVERIFY(QFile::link(elsewhere, folder));

        QVERIFY(KeychainAesStore::findKey(kLabels).isEmpty());
        QVERIFY(KeychainAesStore::decrypt(sealed, kLabels).isEmpty());
        const QByteArray keyBefore = readFile(elsewhere + QLatin1Char('/') + QFileInfo(KeychainAesStore::keyFilePath(kLabels)).fileName());
        QVERIFY(KeychainAesStore::encrypt("data", kLabels).isEmpty());
        QVERIFY(KeychainAesStore::encrypt("data", kOtherLabels).isEmpty());
        // Encryption normally writes a key, so the refusal must also hold for writing: no second
        // file appears through the link and the existing key keeps its bytes.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(readFile(elsewhere + QLatin1Char('/') + QFileInfo(KeychainAesStore::keyFilePath(kLabels)).fileName()),
                 keyBefore);
        // The link goes first, then the real folder. A failed check returns before this point, in
        // which case init() removes the link.
        QFile::remove(folder);
        QDir(elsewhere).removeRecursively();
    }

    void symlinkedKeyFileRefused()
    {
        const QByteArray sealed = KeychainAesStore::encrypt("data", kLabels);
        const QString keyFile = KeychainAesStore::keyFilePath(kLabels);
        const QString target = m_home.filePath(QStringLiteral("target.key"));
        QVERIFY(QFile::rename(keyFile, target));
        QVERIFY(QFile::link(target, keyFile));
        const QByteArray keyBytes = readFile(target);

        QVERIFY(KeychainAesStore::findKey(kLabels).isEmpty());
        QVERIFY(KeychainAesStore::decrypt(sealed, kLabels).isEmpty());
        // Replacing the key must neither write through the link nor put a new file in its place;
        // the checks below cover the target's bytes and the link itself.
        QVERIFY(KeychainAesStore::encrypt("data", kLabels).isEmpty());
        QCOMPARE(readFile(target), keyBytes);
        QVERIFY(QFileInfo(keyFile).isSymLink());
        QFile::remove(target);
    }

    void foreignOwnedRefused_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("folder") << true;
        QTest::newRow("key file") << false;
    }

    void foreignOwnedRefused()
    {
        QFETCH(bool, folder);
        // Root is needed for chown, and it also makes the test sharper: root could read the file
        // whatever its owner, so an empty result comes from the owner check and not from a denied
        // access.
        if (::geteuid() != 0)
            QSKIP("needs root to hand a file to another user");
        const QByteArray sealed = KeychainAesStore::encrypt("data", kLabels);
        const QString path = folder ? KeychainAesStore::keysFolderPath() : KeychainAesStore::keyFilePath(kLabels);
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QVERIFY(KeychainAesStore::decrypt(sealed, kLabels).isEmpty());
        QVERIFY(KeychainAesStore::encrypt("data", kLabels).isEmpty());
    }

private:
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestKeychainAesStore)
#include "tst_keychainaesstore.moc"
