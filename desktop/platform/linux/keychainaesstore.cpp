/*
 * Encrypts and decrypts small values with AES-256-GCM, keeping each key in a file of its own in a
 * private folder. encrypt() and decrypt() both go through transform(), which gets the key from
 * createKey() or findKey() and passes it to sealData() or openData(). Each encryption writes a new
 * key over the old one, so for a pair of labels only the most recently encrypted value can be
 * decrypted. Failures come back as an empty array, and those of the key store are logged once per
 * run.
 */
#include "platform/linux/keychainaesstore.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "crypto/securewipe.h"
#include "utils/privatefolder.h"

namespace {

// These sizes fix the layout of the sealed data and the key file; changing one makes existing
// values unreadable.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;

std::atomic<bool> s_warned{false};

// The store is asked on every start and every token write; one line per run is enough to
// explain why values are not kept.
void warnOnce(const QString& what)
{
    // exchange() lets exactly one caller through, also across threads. Later failures stay silent
    // even if their cause is different.
    if (!s_warned.exchange(true))
        qWarning().noquote() << "Key store unavailable:" << what;
}

struct CipherCtxDeleter
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// A real folder of ours with no access for anybody else; created when asked to.
bool checkFolder(const QString& dir, bool create)
{
    QString error;
    if (PrivateFolder::ensure(dir, create, &error))
        return true;
    if (!error.isEmpty())
        warnOnce(error);
    return false;
}

// The result is nonce, ciphertext, tag: 5 bytes of data give 12 + 5 + 16 = 33. GCM does not pad,
// so the ciphertext is as long as the data.
QByteArray sealData(const SecretBuffer& key, const QByteArray& data)
{
    // Keeps the sum of the three sizes within int.
    if (data.size() > INT_MAX - kNonceSize - kTagSize)
        return {};
    QByteArray out(kNonceSize + data.size() + kTagSize, Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    unsigned char* body = nonce + kNonceSize;
    if (RAND_bytes(nonce, kNonceSize) != 1)
        return {};
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    // The order matters: first the cipher, then the nonce length, and only then the key and nonce,
    // which are read with that length.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.constData(), nonce) != 1
        || EVP_EncryptUpdate(ctx.get(), body, &len, reinterpret_cast<const unsigned char*>(data.constData()),
                             data.size()) != 1)
        return {};
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), body + total, &len) != 1)
        return {};
    total += len;
    // The tag exists only after the final step; it goes right behind the ciphertext.
    if (total != data.size()
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, body + total) != 1)
        return {};
    return out;
}

QByteArray openData(const SecretBuffer& key, const QByteArray& data)
{
    // Anything under 28 bytes cannot hold a nonce and a tag, and bodySize would turn negative.
    if (data.size() < kNonceSize + kTagSize)
        return {};
    const auto* nonce = reinterpret_cast<const unsigned char*>(data.constData());
    const unsigned char* body = nonce + kNonceSize;
    const int bodySize = data.size() - kNonceSize - kTagSize;
    // A copy, because OpenSSL takes the tag through a non-const pointer.
    QByteArray tag(reinterpret_cast<const char*>(body + bodySize), kTagSize);
    QByteArray out(bodySize, Qt::Uninitialized);
    auto* plain = reinterpret_cast<unsigned char*>(out.data());
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.constData(), nonce) == 1
        && EVP_DecryptUpdate(ctx.get(), plain, &len, body, bodySize) == 1;
    total = len;
    // The tag has to be set before the final step, which compares it. Until that succeeds, the
    // bytes already in out are unverified.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), plain + total, &len) == 1;
    if (!ok) {
        // Bytes that failed the tag check are not handed out, not even in freed memory.
        secureWipe(out.data(), std::size_t(out.size()));
        return {};
    }
    return out;
}

} // namespace

namespace KeychainAesStore {

// The path contains the organisation and application names, so both must be set before the first
// call; changing them later leads to another folder.
QString keysFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/keys");
}

QString keyFilePath(const KeychainKeyLabels& labels)
{
    // The line break keeps label pairs apart: "ab" with "c" and "a" with "bc" would otherwise give
    // the same name. Hashing makes a valid file name of whatever the labels contain. Existing keys
    // are found only while this formula stays the same.
    const QByteArray name = (labels.applicationLabel + QLatin1Char('\n') + labels.label).toUtf8();
    const QByteArray digest = QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex();
    return keysFolderPath() + QLatin1Char('/') + QString::fromLatin1(digest) + QStringLiteral(".key");
}

// Replaces any key already stored under these labels, and returns it only once it is on disk;
// otherwise data could be sealed with a key that is lost afterwards.
SecretBuffer createKey(const KeychainKeyLabels& labels)
{
    if (!checkFolder(keysFolderPath(), true))
        return {};
    const QString path = keyFilePath(labels);
    struct stat st;
    // lstat() looks at a link itself, not its target. A failure, as when no file exists yet, lets
    // the write go ahead.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0
        && (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        // Writing would follow a link or take over another user's file.
        warnOnce(QStringLiteral("refusing %1: not a plain file of ours").arg(path));
        return {};
    }

    SecretBuffer key(kKeySize);
    if (RAND_bytes(key.data(), kKeySize) != 1) {
        warnOnce(QStringLiteral("no random bytes"));
        return {};
    }
    // QSaveFile writes a temporary file and renames it on commit, so a reader finds the old key or
    // the new one, never half of one. Permissions are narrowed before the key bytes are written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(reinterpret_cast<const char*>(key.constData()), kKeySize) != kKeySize
        || !file.commit()) {
        file.cancelWriting();
        warnOnce(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return {};
    }
    return key;
}

SecretBuffer findKey(const KeychainKeyLabels& labels)
{
    if (!checkFolder(keysFolderPath(), false))
        return {};
    const QString path = keyFilePath(labels);
    // O_NOFOLLOW makes the open fail if the last path component is a link.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing file only means that no key was stored yet, so it is not logged.
        if (errno != ENOENT)
            warnOnce(QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return {};
    }
    SecretBuffer key;
    struct stat st;
    // Checks the open descriptor, not the path, so the file examined is the very one read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_size != kKeySize) {
        warnOnce(QStringLiteral("refusing %1: not a key file of ours").arg(path));
    } else {
        key = SecretBuffer(kKeySize);
        int got = 0;
        // read() may deliver fewer bytes than asked for or be interrupted by a signal; only an
        // error or an early end stops the loop.
        while (got < kKeySize) {
            const ssize_t n = ::read(fd, key.data() + got, std::size_t(kKeySize - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += int(n);
        }
        if (got != kKeySize) {
            warnOnce(QStringLiteral("cannot read %1").arg(path));
            key = SecretBuffer();
        }
    }
    ::close(fd);
    return key;
}

// Empty input returns before createKey() is reached, so it does not replace a stored key. An empty
// result can thus mean empty input, no key or a failed check; callers cannot tell which.
QByteArray transform(const QByteArray& data, const KeychainKeyLabels& labels, bool encrypt)
{
    if (data.isEmpty())
        return {};
    const SecretBuffer key = encrypt ? createKey(labels) : findKey(labels);
    if (key.size() != kKeySize)
        return {};
    return encrypt ? sealData(key, data) : openData(key, data);
}

QByteArray encrypt(const QByteArray& data, const KeychainKeyLabels& labels)
{
    return transform(data, labels, true);
}

QByteArray decrypt(const QByteArray& data, const KeychainKeyLabels& labels)
{
    return transform(data, labels, false);
}

} // namespace KeychainAesStore
