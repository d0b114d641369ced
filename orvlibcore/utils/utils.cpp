#include "utils/utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVersionNumber>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <openssl/evp.h>

#include "device/deviceinfo.h"

namespace {

struct EvpCtxDeleter
{
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using EvpCtx = std::unique_ptr<EVP_MD_CTX, EvpCtxDeleter>;

const EVP_MD* evpFor(QCryptographicHash::Algorithm algorithm)
{
    switch (algorithm) {
    case QCryptographicHash::Md5: return EVP_md5();
    case QCryptographicHash::Sha1: return EVP_sha1();
    case QCryptographicHash::Sha224: return EVP_sha224();
    case QCryptographicHash::Sha256: return EVP_sha256();
    case QCryptographicHash::Sha384: return EVP_sha384();
    case QCryptographicHash::Sha512: return EVP_sha512();
    case QCryptographicHash::RealSha3_224: return EVP_sha3_224();
    case QCryptographicHash::RealSha3_256: return EVP_sha3_256();
    case QCryptographicHash::RealSha3_384: return EVP_sha3_384();
    case QCryptographicHash::RealSha3_512: return EVP_sha3_512();
    default: return nullptr;
    }
}

// One running digest: OpenSSL where it has the algorithm (much faster SHA-2), Qt otherwise.
class Digest
{
public:
    explicit Digest(QCryptographicHash::Algorithm algorithm)
        : m_md(evpFor(algorithm))
    {
        if (m_md) {
            m_ctx.reset(EVP_MD_CTX_new());
            if (!m_ctx || EVP_DigestInit_ex(m_ctx.get(), m_md, nullptr) != 1)
                m_failed = true;
        } else {
            m_qt = std::make_unique<QCryptographicHash>(algorithm);
        }
    }

    void add(const char* data, qint64 length)
    {
        if (m_failed || length <= 0)
            return;
        if (m_qt)
            m_qt->addData(data, static_cast<int>(length));
        else if (EVP_DigestUpdate(m_ctx.get(), data, static_cast<size_t>(length)) != 1)
            m_failed = true;
    }

    // Lower-case hex of the digest; empty when the digest failed.
    QByteArray hexResult()
    {
        if (m_failed)
            return QByteArray();
        if (m_qt)
            return m_qt->result().toHex();
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int outLength = 0;
        if (EVP_DigestFinal_ex(m_ctx.get(), out, &outLength) != 1)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char*>(out), static_cast<int>(outLength)).toHex();
    }

private:
    const EVP_MD* m_md = nullptr;
    EvpCtx m_ctx;
    std::unique_ptr<QCryptographicHash> m_qt;
    bool m_failed = false;
};

// Yields while it waits for `ready`, for at most SPIN_LIMIT, before the caller sleeps:
// waking a sleeping thread can cost as much as hashing a block on some machines, while the
// wait between blocks is much shorter. Yielding keeps the wait polite on a busy machine.
constexpr std::chrono::microseconds SPIN_LIMIT(2000);

template <typename Ready>
bool spinUntil(Ready ready)
{
    const auto deadline = std::chrono::steady_clock::now() + SPIN_LIMIT;
    for (int i = 0;; ++i) {
        if (ready())
            return true;
        std::this_thread::yield();
        if ((i & 15) == 15 && std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

// Runs one digest on a helper thread in step with the caller: the caller hands it a block,
// hashes the same block itself with another digest, and waits before refilling the buffer.
// MD5 cannot be split, so this is what brings MD5+SHA-256 close to the speed of MD5 alone.
class DigestHelper
{
public:
    explicit DigestHelper(Digest& digest) : m_digest(digest), m_thread([this] { run(); }) {}

    ~DigestHelper()
    {
        setState(Stop, m_wake);
        m_thread.join();
    }

    void start(const char* data, qint64 length)
    {
        m_data = data;
        m_length = length;
        setState(Busy, m_wake); // the release store publishes m_data/m_length
    }

    void wait() { waitFor([this] { return m_state.load(std::memory_order_acquire) == Idle; }, m_done); }

private:
    enum State { Idle, Busy, Stop };

    void setState(State state, std::condition_variable& cv)
    {
        m_state.store(state, std::memory_order_release);
        // Taking the mutex orders the store before a sleeper's predicate check.
        { std::lock_guard<std::mutex> lock(m_mutex); }
        cv.notify_one();
    }

    template <typename Ready>
    void waitFor(Ready ready, std::condition_variable& cv)
    {
        if (spinUntil(ready))
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        cv.wait(lock, ready);
    }

    void run()
    {
        for (;;) {
            waitFor([this] { return m_state.load(std::memory_order_acquire) != Idle; }, m_wake);
            if (m_state.load(std::memory_order_acquire) == Stop)
                return;
            m_digest.add(m_data, m_length);
            setState(Idle, m_done);
        }
    }

    Digest& m_digest;
    std::atomic<int> m_state {Idle};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    const char* m_data = nullptr;
    qint64 m_length = 0;
    std::thread m_thread; // last: starts once the members above exist
};

// Files smaller than this are hashed on the calling thread: a helper thread costs more
// than it saves on them.
constexpr qint64 PARALLEL_DIGEST_MIN_SIZE = 2 * Utils::FILE_READ_BLOCK_SIZE;

// Reads the file once in fixed blocks into one reused buffer and feeds every digest.
bool digestFile(const QString& path, const std::vector<Digest*>& digests)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const int fd = file.handle();
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::vector<std::unique_ptr<DigestHelper>> helpers;
    if (digests.size() > 1 && file.size() >= PARALLEL_DIGEST_MIN_SIZE) {
        try {
            for (size_t i = 1; i < digests.size(); ++i)
                helpers.push_back(std::make_unique<DigestHelper>(*digests[i]));
        } catch (const std::system_error&) {
            helpers.clear(); // no thread to be had: hash everything here
        }
    }

    QByteArray buffer(static_cast<int>(Utils::FILE_READ_BLOCK_SIZE), Qt::Uninitialized);
    qint64 offset = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), Utils::FILE_READ_BLOCK_SIZE);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        offset += got;
        // Ask the kernel for the next blocks now, so the disk works while we hash.
        ::posix_fadvise(fd, offset, 2 * Utils::FILE_READ_BLOCK_SIZE, POSIX_FADV_WILLNEED);
        if (helpers.empty()) {
            for (Digest* digest : digests)
                digest->add(buffer.constData(), got);
            continue;
        }
        for (auto& helper : helpers)
            helper->start(buffer.constData(), got);
        digests.front()->add(buffer.constData(), got);
        for (auto& helper : helpers)
            helper->wait();
    }
    return file.error() == QFileDevice::NoError;
}

QByteArray percentEncode(const QString& text)
{
    // Unreserved characters of RFC 3986 stay; everything else, blanks included, becomes %XX.
    return text.toUtf8().toPercentEncoding(QByteArray(), QByteArray(), '%');
}

} // namespace

int Utils::roundFtoI(float value)
{
    return static_cast<int>(value >= 0.0f ? std::floor(value + 0.5f) : std::ceil(value - 0.5f));
}

int Utils::roundDtoI(double value)
{
    return static_cast<int>(value >= 0.0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}

quint64 Utils::toBytes(quint64 size, int unit)
{
    if (unit < 1 || unit > 4)
        return size;
    return size << (10 * unit);
}

QString Utils::getExtension(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    return fileName.mid(dot + 1);
}

QString Utils::fromRawExtension(const QString& ext)
{
    if (ext.isEmpty() || ext.startsWith(QLatin1Char('.')))
        return ext;
    return QLatin1Char('.') + ext;
}

QString Utils::toRawExtension(const QString& ext)
{
    if (ext.startsWith(QLatin1Char('.')))
        return ext.mid(1);
    return ext;
}

bool Utils::calcFileChecksum(const QString& path, QByteArray& checksum,
                             QCryptographicHash::Algorithm algorithm)
{
    checksum.clear();
    Digest digest(algorithm);
    if (!digestFile(path, {&digest}))
        return false;
    checksum = digest.hexResult();
    return !checksum.isEmpty();
}

bool Utils::calcFileMd5AndSha256(const QString& path, QByteArray& md5, QByteArray& sha256)
{
    md5.clear();
    sha256.clear();
    Digest md5Digest(QCryptographicHash::Md5);
    Digest shaDigest(QCryptographicHash::Sha256);
    if (!digestFile(path, {&md5Digest, &shaDigest}))
        return false;
    QByteArray md5Hex = md5Digest.hexResult();
    QByteArray shaHex = shaDigest.hexResult();
    if (md5Hex.isEmpty() || shaHex.isEmpty())
        return false;
    md5 = md5Hex;
    sha256 = shaHex;
    return true;
}

QString Utils::getItemRoot(const QString& path)
{
    return getItemRoot(path, DeviceInfo::getMountedVolumes());
}

QString Utils::getItemRoot(const QString& path, const QList<OrvVolumeInfo>& volumes)
{
    for (const OrvVolumeInfo& volume : volumes) {
        const QString root = volume.getPath();
        if (root.isEmpty() || !path.startsWith(root, Qt::CaseSensitive))
            continue;
        // Whole components only: "/media/u/STICK2" does not lie on "/media/u/STICK".
        if (path.size() == root.size() || root.endsWith(QLatin1Char('/'))
            || path.at(root.size()) == QLatin1Char('/'))
            return root;
    }
    return QString();
}

QString Utils::getItemName(const QString& path)
{
    QString native = QDir::toNativeSeparators(path);
    if (native.endsWith(QLatin1Char('/')) || native.endsWith(QLatin1Char('\\')))
        native.chop(1);
    const int sep = native.lastIndexOf(QDir::separator());
    if (sep < 0)
        return native;
    return native.mid(sep + 1);
}

QString Utils::genNumberedFileName(const QString& path, int n)
{
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    QString native = QDir::toNativeSeparators(path);
    const QString marker = QStringLiteral("(%1)").arg(n);
    const int sep = native.lastIndexOf(QDir::separator());
    const int dot = native.lastIndexOf(QLatin1Char('.'));
    if (dot > sep)
        native.insert(dot, marker);
    else
        native.append(marker);
    return native;
}

QString Utils::genUniqueFileName(const QString& path)
{
    // A path ending in a separator cannot be numbered; stop rather than loop forever.
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return QString();
    for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
        const QString candidate = genNumberedFileName(path, n);
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
    return QString();
}

void Utils::expandEnvVarsInList(QStringList& paths)
{
    if (paths.isEmpty())
        return;
    static const QRegularExpression varExpr(QStringLiteral("\\$([a-zA-Z0-9_]+)"));
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (QString& entry : paths) {
        // Replaced where each name stands, so $HOME never eats the front of $HOMEDIR and a
        // value that itself holds a '$' is not expanded again.
        QRegularExpressionMatchIterator it = varExpr.globalMatch(entry);
        if (!it.hasNext())
            continue;
        QString expanded;
        int copied = 0;
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            expanded += entry.midRef(copied, match.capturedStart(0) - copied);
            expanded += env.value(match.captured(1));
            copied = match.capturedEnd(0);
        }
        expanded += entry.midRef(copied);
        entry = QDir::toNativeSeparators(expanded);
    }
}

QString Utils::formatAuthToken(const QString& token, const QString& tokenType)
{
    return QStringLiteral("%1 %2").arg(tokenType, token);
}

QByteArray Utils::xorData(const QByteArray& data, const QByteArray& key)
{
    QByteArray out = data;
    if (key.isEmpty())
        return out;
    const int keyLength = key.size();
    for (int i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out.at(i) ^ key.at(i % keyLength));
    return out;
}

QByteArray Utils::retrieveLogsTitle(const QString& appVersion)
{
    const QByteArray rule(80, '=');
    QString os = QStringLiteral("OS: ") + QSysInfo::productType() + QLatin1Char(' ');
    const QVersionNumber version = QVersionNumber::fromString(QSysInfo::productVersion());
    const int parts = qMin(version.segmentCount(), 3);
    for (int i = 0; i < parts; ++i) {
        if (i > 0)
            os += QLatin1Char('.');
        os += QString::number(version.segmentAt(i));
    }
    QByteArray title;
    title += rule + '\n';
    title += os.toUtf8() + '\n';
    title += QByteArrayLiteral("Version: ") + appVersion.toUtf8() + '\n';
    title += rule + '\n';
    return title;
}

QByteArray Utils::percentEncodedParam(const QString& name, const QVariant& value, bool more)
{
    QByteArray out = percentEncode(name);
    out += '=';
    if (value.isValid())
        out += percentEncode(value.toString());
    if (more)
        out += '&';
    return out;
}
