#include "utils/utils.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVersionNumber>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <openssl/crypto.h>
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

    // Starts over with nothing added, keeping what was set up for the algorithm.
    void restart()
    {
        if (m_qt) {
            m_qt->reset();
            return;
        }
        // Without the algorithm named again: OpenSSL would look it up among its providers anew.
        m_failed = !m_ctx || EVP_DigestInit_ex(m_ctx.get(), nullptr, nullptr) != 1;
    }

    // The running state (OpenSSL digests only); null when it cannot be had.
    std::shared_ptr<EVP_MD_CTX> state() const
    {
        std::shared_ptr<EVP_MD_CTX> copy(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        if (m_failed || !m_ctx || !copy || EVP_MD_CTX_copy_ex(copy.get(), m_ctx.get()) != 1)
            return nullptr;
        return copy;
    }

    // Goes on from a state taken by state() of the same algorithm.
    void resume(const EVP_MD_CTX* from)
    {
        if (!m_failed && (!m_ctx || EVP_MD_CTX_copy_ex(m_ctx.get(), from) != 1))
            m_failed = true;
    }

    // The digest of what was added so far, raw; the digest goes on. Empty when it cannot be had.
    QByteArray peek() const
    {
        const std::shared_ptr<EVP_MD_CTX> copy = state();
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int outLength = 0;
        if (!copy || EVP_DigestFinal_ex(copy.get(), out, &outLength) != 1)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char*>(out), static_cast<int>(outLength));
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

// Blocks read once and handed to sinks on helper threads through a small ring: each helper
// works through the blocks at its own pace, up to RING_BLOCKS behind the reader, so a slow
// sink (or a helper the scheduler keeps waiting on a busy machine) does not hold up the others
// block by block.
constexpr int RING_BLOCKS = 8; // 4 MiB: five helpers of a large file each get a little slack

class BlockRing
{
public:
    BlockRing(const std::vector<Utils::BlockSink>& sinks, size_t firstHelped)
        : m_blocks(RING_BLOCKS), m_lengths(RING_BLOCKS, 0)
    {
        for (QByteArray& block : m_blocks)
            block.resize(int(Utils::FILE_READ_BLOCK_SIZE));
        m_consumed.assign(sinks.size() - firstHelped, 0);
        try {
            for (size_t i = firstHelped; i < sinks.size(); ++i)
                m_threads.emplace_back([this, &sinks, i, firstHelped] { run(sinks[i], i - firstHelped); });
        } catch (const std::system_error&) {
            stop(); // the helpers that did start end before the error goes on
            throw;
        }
    }

    ~BlockRing() { stop(); }

    // The slot for the next block, once every helper is done with what it held before.
    char* nextSlot()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_freed.wait(lock, [this] {
            for (const qint64 done : m_consumed) {
                if (done + RING_BLOCKS <= m_produced)
                    return false;
            }
            return true;
        });
        return m_blocks[size_t(m_produced % RING_BLOCKS)].data();
    }

    // The slot handed out last now holds length bytes.
    const char* publish(qint64 length)
    {
        const char* data = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const size_t slot = size_t(m_produced % RING_BLOCKS);
            m_lengths[slot] = length;
            data = m_blocks[slot].constData();
            ++m_produced;
        }
        m_filled.notify_all();
        return data;
    }

    // Waits until every helper has taken every published block.
    void drain()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_freed.wait(lock, [this] {
            for (const qint64 done : m_consumed) {
                if (done < m_produced)
                    return false;
            }
            return true;
        });
    }

private:
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_filled.notify_all();
        for (std::thread& t : m_threads)
            t.join();
        m_threads.clear();
    }

    void run(const Utils::BlockSink& sink, size_t index)
    {
        for (;;) {
            const char* data = nullptr;
            qint64 length = 0;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_filled.wait(lock, [&] { return m_ended || m_consumed[index] < m_produced; });
                if (m_consumed[index] >= m_produced)
                    return; // ended, nothing left
                const size_t slot = size_t(m_consumed[index] % RING_BLOCKS);
                data = m_blocks[slot].constData();
                length = m_lengths[slot];
            }
            sink(data, length); // the slot stays ours until consumed moves past it
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_consumed[index];
            }
            m_freed.notify_all();
        }
    }

    std::vector<QByteArray> m_blocks;
    std::vector<qint64> m_lengths;
    std::vector<qint64> m_consumed; // blocks each helper is done with
    qint64 m_produced = 0;
    bool m_ended = false;
    std::mutex m_mutex;
    std::condition_variable m_filled;
    std::condition_variable m_freed;
    std::vector<std::thread> m_threads; // last: started once the members above exist
};

// The MD5 states of large files at every MARK_STEP bytes of their last read, each with the
// SHA-256 of the bytes up to there, by path. A file read again whose SHA-256 up to a mark is the
// one recorded begins with the very bytes read then: its MD5 takes the recorded state there
// instead of digesting them again. MD5 is much the slower of the two, so a large file changed
// after its start, or not at all, is digested in about the time of its SHA-256.
class PrefixMarks
{
public:
    static constexpr qint64 MARK_STEP = 1024 * 1024;
    static constexpr qint64 MIN_FILE_SIZE = 16 * MARK_STEP;
    static constexpr size_t MAX_MARKS = 8192; // of all files together: about 2 MiB
    static constexpr int VERDICT_WAIT_MS = 5;
    static_assert(MARK_STEP % Utils::FILE_READ_BLOCK_SIZE == 0, "marks fall between blocks");

    struct Marks
    {
        std::vector<QByteArray> sha256;                  // [k]: of the first (k + 1) steps
        std::vector<std::shared_ptr<EVP_MD_CTX>> md5;    // [k]: after them
    };

    static PrefixMarks& instance()
    {
        static PrefixMarks marks;
        return marks;
    }

    std::shared_ptr<const Marks> take(const QString& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_byPath.value(path);
    }

    void store(const QString& path, std::shared_ptr<const Marks> marks)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (const std::shared_ptr<const Marks> old = m_byPath.take(path)) {
            m_count -= old->md5.size();
            m_order.removeOne(path);
        }
        if (!marks || marks->md5.empty() || marks->md5.size() > MAX_MARKS)
            return;
        // The oldest go first.
        while (m_count + marks->md5.size() > MAX_MARKS && !m_order.isEmpty())
            m_count -= m_byPath.take(m_order.takeFirst())->md5.size();
        m_count += marks->md5.size();
        m_byPath.insert(path, marks);
        m_order.append(path);
    }

private:
    std::mutex m_mutex;
    QHash<QString, std::shared_ptr<const Marks>> m_byPath;
    QStringList m_order;
    size_t m_count = 0;
};

// Files smaller than this are hashed on the calling thread: a helper thread costs more
// than it saves on them.
constexpr qint64 PARALLEL_DIGEST_MIN_SIZE = 2 * Utils::FILE_READ_BLOCK_SIZE;

// Reads the file once in fixed blocks and feeds every sink, in order: on the calling thread,
// or, for large files, each sink on a helper of its own while this thread only reads, so the
// next blocks are read while the slowest digest works.
bool digestFile(const QString& path, const std::vector<Utils::BlockSink>& digests)
{
    // One open and one look at what it opened (its size, and that it is a regular file).
    struct stat info;
    const int fd = Utils::openRegularFd(path, info);
    if (fd < 0)
        return false;
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const qint64 size = info.st_size;
    // Read-ahead advice only pays where more than one block is read.
    const bool oneBlock = size < Utils::FILE_READ_BLOCK_SIZE;
    if (!oneBlock)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::unique_ptr<BlockRing> ring;
    if (digests.size() > 1 && size >= PARALLEL_DIGEST_MIN_SIZE) {
        try {
            ring = std::make_unique<BlockRing>(digests, 0);
        } catch (const std::system_error&) {
            ring.reset(); // no thread to be had: hash everything here
        }
    }

    // A file that fits in a block gets a buffer of its size and the byte that shows its end; it
    // grows to a whole block only should the file have grown meanwhile.
    QByteArray buffer;
    if (!ring)
        buffer.resize(int(oneBlock ? size + 1 : Utils::FILE_READ_BLOCK_SIZE));
    qint64 offset = 0;
    bool ok = true;
    bool ended = false;
    while (ok && !ended) {
        char* slot = ring ? ring->nextSlot() : buffer.data();
        // Whole blocks but the last, should a read come back short.
        qint64 got = 0;
        for (;;) {
            if (!ring && got == qint64(buffer.size()) && got < Utils::FILE_READ_BLOCK_SIZE) {
                buffer.resize(int(Utils::FILE_READ_BLOCK_SIZE));
                slot = buffer.data();
            }
            const qint64 room = (ring ? Utils::FILE_READ_BLOCK_SIZE : qint64(buffer.size())) - got;
            if (room == 0)
                break;
            const ssize_t n = ::read(fd, slot + got, size_t(room));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                ok = false;
            if (n == 0)
                ended = true;
            if (n <= 0)
                break;
            got += n;
        }
        if (!ok || got == 0)
            break;
        offset += got;
        // Ask the kernel for the next blocks now, so the disk works while we hash.
        if (!ended && !oneBlock)
            ::posix_fadvise(fd, offset, 2 * Utils::FILE_READ_BLOCK_SIZE, POSIX_FADV_WILLNEED);
        if (!ring) {
            for (const Utils::BlockSink& digest : digests)
                digest(slot, got);
            continue;
        }
        ring->publish(got);
    }
    if (ring)
        ring->drain();
    return ok;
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
    if (!digestFile(path, {[&](const char* data, qint64 length) { digest.add(data, length); }}))
        return false;
    checksum = digest.hexResult();
    return !checksum.isEmpty();
}

namespace {

QString typeName(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("something other than a file");
}

} // namespace

int Utils::openRegularFd(const QString& path, struct stat& info, QString* why)
{
    // Non-blocking: opening a pipe without a writer would otherwise wait for one, for ever. On a
    // regular file the flag changes nothing, so it is left set.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (why)
            *why = notRegularFileReason(path);
        return -1;
    }
    // The type of what was opened, not of what the path named a moment before.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (why)
            *why = notRegularFileReason(path);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool Utils::openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* why)
{
    struct stat info;
    const int fd = openRegularFd(path, info, why);
    if (fd < 0)
        return false;
    if (!file.open(fd, mode & ~QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (why)
            *why = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool Utils::pathTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString Utils::notRegularFileReason(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat own;
    if (::lstat(name.constData(), &own) != 0)
        return QStringLiteral("missing");
    if (S_ISLNK(own.st_mode)) {
        struct stat target;
        if (::stat(name.constData(), &target) != 0)
            return QStringLiteral("a link to nothing");
        if (!S_ISREG(target.st_mode))
            return QStringLiteral("a link to ") + typeName(target.st_mode);
        own = target;
    } else if (!S_ISREG(own.st_mode)) {
        return typeName(own.st_mode);
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return QString();
}

bool Utils::calcFileMd5AndSha256(const QString& path, QByteArray& md5, QByteArray& sha256, const BlockSink& alsoFeed)
{
    return calcFileMd5AndSha256(path, md5, sha256, alsoFeed ? std::vector<BlockSink>{alsoFeed} : std::vector<BlockSink>());
}

bool Utils::calcFileMd5AndSha256(const QString& path, QByteArray& md5, QByteArray& sha256,
                                 const std::vector<BlockSink>& alsoFeed)
{
    md5.clear();
    sha256.clear();
    Digest md5Digest(QCryptographicHash::Md5);
    Digest shaDigest(QCryptographicHash::Sha256);
    // SHA-256 checks the marks of the file's last read as it passes them, MD5 takes the state of
    // each one found the same (and skips what it has not digested of that step yet); each on its
    // own thread on a large file. MD5 waits a moment at a step for SHA-256's word on it; should
    // that not come in time (SHA-256 held back), it digests on without waiting again.
    const std::shared_ptr<const PrefixMarks::Marks> before = PrefixMarks::instance().take(path);
    const size_t known = before ? std::min(before->md5.size(), before->sha256.size()) : 0;
    std::unique_ptr<std::atomic<int>[]> same(known > 0 ? new std::atomic<int>[known] : nullptr);
    for (size_t k = 0; k < known; ++k)
        same[k].store(0);
    auto marks = std::make_shared<PrefixMarks::Marks>();
    qint64 shaAt = 0;
    qint64 md5At = 0;
    std::mutex verdictMutex;
    std::condition_variable verdict;
    bool md5Waits = known > 0;
    const auto sameAs = [&](size_t k) { return k < known && same[k].load(std::memory_order_acquire) == 1; };
    std::vector<BlockSink> sinks{
        [&](const char* data, qint64 length) {
            shaDigest.add(data, length);
            shaAt += length;
            if (length <= 0 || shaAt % PrefixMarks::MARK_STEP != 0)
                return;
            const size_t k = size_t(shaAt / PrefixMarks::MARK_STEP) - 1;
            marks->sha256.push_back(shaDigest.peek());
            if (k < known) {
                {
                    std::lock_guard<std::mutex> lock(verdictMutex);
                    same[k].store(!marks->sha256.back().isEmpty() && marks->sha256.back() == before->sha256[k] ? 1 : 2,
                                  std::memory_order_release);
                }
                verdict.notify_one();
            }
        },
        [&](const char* data, qint64 length) {
            const size_t k = size_t(md5At / PrefixMarks::MARK_STEP);
            if (md5Waits && k < known && md5At % PrefixMarks::MARK_STEP == 0) {
                std::unique_lock<std::mutex> lock(verdictMutex);
                md5Waits = verdict.wait_for(lock, std::chrono::milliseconds(PrefixMarks::VERDICT_WAIT_MS),
                                            [&] { return same[k].load(std::memory_order_acquire) != 0; });
            }
            if (!sameAs(k))
                md5Digest.add(data, length);
            md5At += length;
            if (length <= 0 || md5At % PrefixMarks::MARK_STEP != 0)
                return;
            // A step found the same, also after part of it was digested: its recorded state.
            if (sameAs(k))
                md5Digest.resume(before->md5[k].get());
            marks->md5.push_back(md5Digest.state());
        }};
    for (const BlockSink& sink : alsoFeed) {
        if (sink)
            sinks.push_back(sink);
    }
    if (!digestFile(path, sinks))
        return false;
    QByteArray md5Hex = md5Digest.hexResult();
    QByteArray shaHex = shaDigest.hexResult();
    if (md5Hex.isEmpty() || shaHex.isEmpty())
        return false;
    md5 = md5Hex;
    sha256 = shaHex;
    const bool marked = md5At >= PrefixMarks::MIN_FILE_SIZE && marks->md5.size() == marks->sha256.size()
        && std::none_of(marks->md5.begin(), marks->md5.end(), [](const auto& m) { return !m; });
    PrefixMarks::instance().store(path, marked ? marks : nullptr);
    return true;
}

bool Utils::calcMd5AndSha256(const QByteArray& data, QByteArray& md5, QByteArray& sha256)
{
    Digest md5Digest(QCryptographicHash::Md5);
    Digest shaDigest(QCryptographicHash::Sha256);
    md5Digest.add(data.constData(), data.size());
    shaDigest.add(data.constData(), data.size());
    md5 = md5Digest.hexResult();
    sha256 = shaDigest.hexResult();
    return !md5.isEmpty() && !sha256.isEmpty();
}

void Utils::releaseThreadDigestState()
{
    OPENSSL_thread_stop();
}

struct Utils::StreamDigest::State
{
    explicit State(QCryptographicHash::Algorithm algorithm) : digest(algorithm) {}
    Digest digest;
};

Utils::StreamDigest::StreamDigest(QCryptographicHash::Algorithm algorithm)
    : m_state(std::make_unique<State>(algorithm))
{
}

Utils::StreamDigest::~StreamDigest() = default;

void Utils::StreamDigest::add(const char* data, qint64 length)
{
    m_state->digest.add(data, length);
}

void Utils::StreamDigest::restart()
{
    m_state->digest.restart();
}

QByteArray Utils::StreamDigest::hexResult()
{
    return m_state->digest.hexResult();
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

QString Utils::loggableBody(const QByteArray& body)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    QString shown;
    const int count = qMin(body.size(), LOGGED_BODY_BYTES);
    shown.reserve(count * 4);
    for (int i = 0; i < count; ++i) {
        const uchar c = uchar(body.at(i));
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            shown.append(QLatin1Char(char(c)));
        } else {
            shown.append(QLatin1String("\\x"));
            shown.append(QLatin1Char(hexDigits[c >> 4]));
            shown.append(QLatin1Char(hexDigits[c & 0xF]));
        }
    }
    return QStringLiteral("%1 bytes \"%2\"%3")
        .arg(body.size())
        .arg(shown, body.size() > count ? QStringLiteral("...") : QString());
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
        if (!pathTaken(candidate))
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
