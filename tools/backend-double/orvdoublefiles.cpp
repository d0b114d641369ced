#include "orvdoublefiles.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <future>
#include <librsync.h>
#include <limits>
#include <memory>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "orvdoublepartfile.h"

namespace {
constexpr qint64 kBlock = 256 * 1024;
}

struct OrvDoubleFiles::Stream::Contexts
{
    EVP_MD_CTX* md5 = nullptr;
    EVP_MD_CTX* sha256 = nullptr;
};

namespace {

// One spare context per digest and thread: a part's MD5 is a stream per upload, and a context
// made and freed each time costs more than the digest of a small part. Plain pointers, so a
// stream that goes during the thread's own teardown finds them still there.
struct SpareContexts
{
    EVP_MD_CTX* md5 = nullptr;
    EVP_MD_CTX* sha256 = nullptr;
    bool gone = false;
};

thread_local SpareContexts t_spare;

// Frees the spares when the thread ends.
struct SpareOwner
{
    ~SpareOwner()
    {
        EVP_MD_CTX_free(t_spare.md5);
        EVP_MD_CTX_free(t_spare.sha256);
        t_spare = SpareContexts();
        t_spare.gone = true;
    }
};

SpareContexts& spare()
{
    if (!t_spare.gone) {
        thread_local SpareOwner owner; // made at the thread's first use, so it ends with the thread
        (void)owner;
    }
    return t_spare;
}

EVP_MD_CTX* takeContext(EVP_MD_CTX* SpareContexts::*slot)
{
    SpareContexts& s = spare();
    EVP_MD_CTX* ctx = s.*slot;
    s.*slot = nullptr;
    return ctx ? ctx : EVP_MD_CTX_new();
}

// A context given back is initialised afresh by its next user.
void giveContext(EVP_MD_CTX* SpareContexts::*slot, EVP_MD_CTX* ctx)
{
    if (!ctx)
        return;
    SpareContexts& s = spare();
    if (s.gone || s.*slot) {
        EVP_MD_CTX_free(ctx);
        return;
    }
    s.*slot = ctx;
}

// Looked up once: OpenSSL fetches an implementation at every init from EVP_md5() and the like.
const EVP_MD* md5Digest()
{
    static EVP_MD* const md = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return md ? md : EVP_md5();
}

const EVP_MD* sha256Digest()
{
    static EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    return md ? md : EVP_sha256();
}

// Blobs hold users' files: readable by the double's own user only, like the part files.
bool ownerOnly(QFile& file)
{
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

OrvDoubleFiles::Stream::Stream(bool withSha256, bool withMd5)
    : m_contexts(new Contexts)
{
    if (withMd5)
        m_contexts->md5 = takeContext(&SpareContexts::md5);
    if (withSha256)
        m_contexts->sha256 = takeContext(&SpareContexts::sha256);
    m_failed = (withMd5 && (!m_contexts->md5 || EVP_DigestInit_ex(m_contexts->md5, md5Digest(), nullptr) != 1))
        || (withSha256 && (!m_contexts->sha256 || EVP_DigestInit_ex(m_contexts->sha256, sha256Digest(), nullptr) != 1));
}

OrvDoubleFiles::Stream::~Stream()
{
    giveContext(&SpareContexts::md5, m_contexts->md5);
    giveContext(&SpareContexts::sha256, m_contexts->sha256);
    delete m_contexts;
}

void OrvDoubleFiles::Stream::add(const char* data, qint64 length)
{
    if (m_failed || length <= 0)
        return;
    m_failed = (m_contexts->md5 && EVP_DigestUpdate(m_contexts->md5, data, size_t(length)) != 1)
        || (m_contexts->sha256 && EVP_DigestUpdate(m_contexts->sha256, data, size_t(length)) != 1);
    m_size += length;
}

OrvDoubleFiles::Digests OrvDoubleFiles::Stream::finish()
{
    Digests d;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (m_failed)
        return d;
    if (m_contexts->md5) {
        if (EVP_DigestFinal_ex(m_contexts->md5, out, &length) != 1)
            return d;
        d.md5 = QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex();
    }
    if (m_contexts->sha256) {
        if (EVP_DigestFinal_ex(m_contexts->sha256, out, &length) != 1)
            return Digests();
        d.sha256 = QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex();
    }
    d.size = m_size;
    d.ok = true;
    m_failed = true;
    return d;
}

namespace {

// Blocks read once, written out and hashed by two helpers (MD5, SHA-256) each at its own pace, up
// to kRing blocks behind: the blob is written and digested in about the time of the slower digest.
// Each side is woken for a batch of blocks, not for each one: a wake-up costs the waker a system
// call, and the slower helper (MD5) is what the whole copy waits for.
class HashedCopy
{
public:
    static constexpr int kRing = 16; // a helper held back by the scheduler for a moment costs nothing
    static constexpr int kBatch = kRing / 4;

    HashedCopy()
        : m_blocks(kRing, QByteArray(int(kBlock), Qt::Uninitialized)), m_lengths(kRing, 0)
    {
    }

    // The helpers' loop; false when the digest failed. The state after each whole checkpoint of
    // the file goes into checkpoints.
    bool hash(int which, EVP_MD_CTX* ctx, std::vector<std::shared_ptr<EVP_MD_CTX>>& checkpoints)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (qint64 next = 0;; ++next) {
            if (m_produced <= next && !m_ended) {
                m_hashWanted[which] = next + kBatch;
                m_data.wait(lock, [&] { return m_produced >= next + kBatch || m_ended; });
                m_hashWanted[which] = 0;
            }
            if (m_produced <= next)
                return true;
            const int slot = int(next % kRing);
            const qint64 at = m_start + next * kBlock; // every block but the last is whole
            lock.unlock();
            bool ok = EVP_DigestUpdate(ctx, m_blocks[slot].constData(), size_t(m_lengths[slot])) == 1;
            if (ok && m_lengths[slot] == kBlock && (at + kBlock) % OrvDoubleFiles::CHECKPOINT == 0) {
                std::shared_ptr<EVP_MD_CTX> state(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
                ok = state && EVP_MD_CTX_copy_ex(state.get(), ctx) == 1;
                checkpoints.push_back(state);
            }
            lock.lock();
            // A helper that failed holds back no block: the copy goes on and the digest is refused.
            m_consumed[which] = ok ? next + 1 : std::numeric_limits<qint64>::max() / 2;
            if (m_roomWanted && m_produced - std::min(m_consumed[0], m_consumed[1]) <= kRing - kBatch) {
                m_roomWanted = false;
                m_room.notify_one();
            }
            if (!ok)
                return false;
        }
    }

    // The block to fill next, once both helpers are done with what it held.
    QByteArray& freeBlock()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_produced - std::min(m_consumed[0], m_consumed[1]) >= kRing) {
            m_roomWanted = true;
            m_room.wait(lock, [&] { return m_produced - std::min(m_consumed[0], m_consumed[1]) < kRing; });
        }
        return m_blocks[int(m_produced % kRing)];
    }

    void publish(qint64 length)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lengths[int(m_produced % kRing)] = length;
        ++m_produced;
        if ((m_hashWanted[0] && m_produced >= m_hashWanted[0]) || (m_hashWanted[1] && m_produced >= m_hashWanted[1]))
            m_data.notify_all();
    }

    void end()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended = true;
        m_data.notify_all();
    }

    // Where in the file the first block published lies; set before any is.
    void setStart(qint64 offset)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_start = offset;
    }

private:
    std::vector<QByteArray> m_blocks;
    std::vector<qint64> m_lengths;
    std::mutex m_mutex;
    std::condition_variable m_data; // the helpers wait here
    std::condition_variable m_room; // the writer waits here
    qint64 m_start = 0;
    qint64 m_produced = 0;
    qint64 m_consumed[2] = {0, 0};
    qint64 m_hashWanted[2] = {0, 0}; // a waiting helper's wake-up mark; 0: not waiting
    bool m_roomWanted = false;
    bool m_ended = false;
};

QByteArray finalHex(EVP_MD_CTX* ctx)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, out, &length) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex();
}

// Writes a file and digests what it writes. Bytes are put straight into the ring's blocks (space()
// and commit(), or write() from elsewhere); a full block goes to the two hashing helpers and then
// to the file, so the digests never wait for the write. Without helper threads it hashes in line.
class DigestingWriter
{
public:
    // resumeFrom: the checkpoints of a file this one may begin like; its blocks are then written
    // but digested only once resume() says how much of it is that file's beginning.
    explicit DigestingWriter(QFile& out, const std::shared_ptr<const OrvDoubleFiles::Checkpoints>& resumeFrom = nullptr)
        : m_out(out)
        , m_resumeFrom(resumeFrom)
    {
        m_ok = m_md5 && m_sha256 && EVP_DigestInit_ex(m_md5.get(), md5Digest(), nullptr) == 1
            && EVP_DigestInit_ex(m_sha256.get(), sha256Digest(), nullptr) == 1;
        if (!m_ok)
            return;
        try {
            m_md5Thread = std::thread([this] { run(0, m_md5.get(), m_md5Ok); });
            m_shaThread = std::thread([this] { run(1, m_sha256.get(), m_shaOk); });
        } catch (const std::system_error&) {
            stopHelpers();
            m_inline = std::make_unique<OrvDoubleFiles::Stream>(true);
            m_inlineBlock = QByteArray(int(kBlock), Qt::Uninitialized);
        }
        m_deferred = !m_inline && m_resumeFrom && !m_resumeFrom->md5.empty();
        if (m_deferred)
            m_inlineBlock = QByteArray(int(kBlock), Qt::Uninitialized); // blocks are filled here meanwhile
    }

    // The first same bytes of the file are those of the file resumeFrom belongs to: the digests
    // go on from its last checkpoint within them, and what was written past that checkpoint is
    // read back for them. Digests start from nothing when none applies.
    void resume(qint64 same)
    {
        if (!m_deferred)
            return;
        m_deferred = false;
        const size_t k = std::min(size_t(same / OrvDoubleFiles::CHECKPOINT),
                                  std::min(m_resumeFrom->md5.size(), m_resumeFrom->sha256.size()));
        const qint64 from = qint64(k) * OrvDoubleFiles::CHECKPOINT;
        if (k > 0) {
            m_ok = m_ok && EVP_MD_CTX_copy_ex(m_md5.get(), m_resumeFrom->md5[k - 1].get()) == 1
                && EVP_MD_CTX_copy_ex(m_sha256.get(), m_resumeFrom->sha256[k - 1].get()) == 1;
            m_prefix.md5.assign(m_resumeFrom->md5.begin(), m_resumeFrom->md5.begin() + qint64(k));
            m_prefix.sha256.assign(m_resumeFrom->sha256.begin(), m_resumeFrom->sha256.begin() + qint64(k));
        }
        m_copy.setStart(from);
        // Written already (whole blocks): read back for the digests.
        for (qint64 at = from; m_ok && at < m_size; at += kBlock) {
            m_ok = readBack(m_copy.freeBlock(), at);
            if (m_ok)
                m_copy.publish(kBlock);
        }
        // The block being filled goes on in the ring.
        if (m_block && m_ok) {
            QByteArray& block = m_copy.freeBlock();
            std::memcpy(block.data(), m_block->constData(), size_t(m_fill));
            m_block = &block;
        }
    }

    // Before anything is written: the file is written from the k-th checkpoint of resumeFrom on
    // and its digests go on from there at once; the bytes before it, the same as those of the file
    // resumeFrom belongs to, are put in place apart. False when that cannot be.
    bool startAt(size_t k)
    {
        if (!m_deferred || m_size != 0 || m_block || k == 0 || k > std::min(m_resumeFrom->md5.size(), m_resumeFrom->sha256.size()))
            return false;
        m_deferred = false;
        const qint64 from = qint64(k) * OrvDoubleFiles::CHECKPOINT;
        m_ok = m_ok && EVP_MD_CTX_copy_ex(m_md5.get(), m_resumeFrom->md5[k - 1].get()) == 1
            && EVP_MD_CTX_copy_ex(m_sha256.get(), m_resumeFrom->sha256[k - 1].get()) == 1 && m_out.seek(from);
        m_prefix.md5.assign(m_resumeFrom->md5.begin(), m_resumeFrom->md5.begin() + qint64(k));
        m_prefix.sha256.assign(m_resumeFrom->sha256.begin(), m_resumeFrom->sha256.begin() + qint64(k));
        m_copy.setStart(from);
        m_size = from;
        return m_ok;
    }

    ~DigestingWriter() { stopHelpers(); }

    bool ok() const { return m_ok; }

    // Room left in the block being filled (never 0 while ok); commit() what was put there.
    char* space(qint64& room)
    {
        if (!m_block) {
            m_block = m_inline || m_deferred ? &m_inlineBlock : &m_copy.freeBlock();
            m_fill = 0;
        }
        room = kBlock - m_fill;
        return m_block->data() + m_fill;
    }

    bool commit(qint64 length)
    {
        m_fill += length;
        if (m_fill == kBlock)
            flushBlock();
        return m_ok;
    }

    bool write(const char* data, qint64 length)
    {
        while (m_ok && length > 0) {
            qint64 room = 0;
            char* to = space(room);
            const qint64 take = std::min(room, length);
            std::memcpy(to, data, size_t(take));
            data += take;
            length -= take;
            commit(take);
        }
        return m_ok;
    }

    // Digests of everything written; not ok on any failure.
    OrvDoubleFiles::Digests finish()
    {
        if (m_deferred)
            resume(m_size + (m_block ? m_fill : 0)); // all of it is the other file's beginning
        if (m_block && m_fill > 0)
            flushBlock();
        if (m_inline) {
            OrvDoubleFiles::Digests d = m_inline->finish();
            d.ok = d.ok && m_ok;
            return d;
        }
        stopHelpers();
        OrvDoubleFiles::Digests d;
        if (!m_ok || !m_md5Ok || !m_shaOk)
            return d;
        d.md5 = finalHex(m_md5.get());
        d.sha256 = finalHex(m_sha256.get());
        d.size = m_size;
        d.ok = !d.md5.isEmpty() && !d.sha256.isEmpty();
        if (m_checkpoints[0].size() == m_checkpoints[1].size()) {
            auto checkpoints = std::make_shared<OrvDoubleFiles::Checkpoints>(std::move(m_prefix));
            checkpoints->md5.insert(checkpoints->md5.end(), m_checkpoints[0].begin(), m_checkpoints[0].end());
            checkpoints->sha256.insert(checkpoints->sha256.end(), m_checkpoints[1].begin(), m_checkpoints[1].end());
            d.checkpoints = checkpoints;
        }
        return d;
    }

private:
    using Ctx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

    // A whole block of what was written, from at.
    bool readBack(QByteArray& block, qint64 at)
    {
        for (qint64 got = 0; got < kBlock;) {
            const ssize_t n = ::pread(m_out.handle(), block.data() + got, size_t(kBlock - got), off_t(at + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += n;
        }
        return true;
    }

    void run(int which, EVP_MD_CTX* ctx, bool& ok)
    {
        ok = m_copy.hash(which, ctx, m_checkpoints[which]);
        OPENSSL_thread_stop(); // its per-thread state goes before join() returns
    }

    // The helpers read the block while it is written: nobody changes it before both are done.
    void flushBlock()
    {
        if (m_inline)
            m_inline->add(m_block->constData(), m_fill);
        else if (m_ok && !m_deferred)
            m_copy.publish(m_fill);
        m_ok = m_ok && m_out.write(m_block->constData(), m_fill) == m_fill;
        m_size += m_fill;
        m_block = nullptr;
    }

    void stopHelpers()
    {
        m_copy.end();
        if (m_md5Thread.joinable())
            m_md5Thread.join();
        if (m_shaThread.joinable())
            m_shaThread.join();
    }

    QFile& m_out;
    HashedCopy m_copy;
    Ctx m_md5{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    Ctx m_sha256{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    std::thread m_md5Thread, m_shaThread;
    std::unique_ptr<OrvDoubleFiles::Stream> m_inline;
    QByteArray m_inlineBlock;
    std::shared_ptr<const OrvDoubleFiles::Checkpoints> m_resumeFrom;
    OrvDoubleFiles::Checkpoints m_prefix; // those of resumeFrom that hold for this file too
    std::vector<std::shared_ptr<EVP_MD_CTX>> m_checkpoints[2]; // taken by the helpers
    bool m_deferred = false;
    QByteArray* m_block = nullptr;
    qint64 m_fill = 0;
    qint64 m_size = 0;
    bool m_ok = false;
    bool m_md5Ok = false, m_shaOk = false;
};

} // namespace

namespace {

// Copies the file at path through writer, read straight into its blocks; false on any error.
bool append(const QString& path, DigestingWriter& writer)
{
    QFile in(path);
    bool ok = in.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    for (qint64 got = 1; ok && got > 0;) {
        qint64 room = 0;
        char* to = writer.space(room);
        got = in.read(to, room);
        ok = got >= 0 && writer.commit(got);
    }
    return ok;
}

// A worker's word that a part is on disk; false too when the double stops before it is.
bool isTrue(const std::shared_future<OrvDoublePartFile::Outcome>& written)
{
    try {
        return written.valid() && written.get().written;
    } catch (const std::future_error&) {
        return false;
    }
}

} // namespace

OrvDoubleFiles::Joiner::Joiner(const QString& target, quint32 count)
    : m_target(target)
    , m_count(count)
    , m_thread([this] { run(); })
{
}

OrvDoubleFiles::Joiner::~Joiner()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    if (!m_kept)
        QFile::remove(m_target);
}

void OrvDoubleFiles::Joiner::offer(quint32 part, const std::shared_ptr<OrvDoublePartFile>& file, const std::shared_future<OrvDoublePartFile::Outcome>& written)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_offered[part] = {file, written};
    }
    m_wake.notify_all();
}

void OrvDoubleFiles::Joiner::run()
{
    QFile out(m_target);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) && ownerOnly(out);
    Digests d;
    {
        DigestingWriter writer(out);
        for (quint32 next = 1; ok && next <= m_count; ++next) {
            std::shared_ptr<OrvDoublePartFile> file;
            std::shared_future<OrvDoublePartFile::Outcome> written;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [&] { return m_stop || m_offered.count(next) > 0; });
                if (m_stop)
                    return;
                file = m_offered[next].first;
                written = m_offered[next].second;
                m_joined.push_back(file);
            }
            ok = isTrue(written) && append(file->path(), writer);
        }
        d = writer.finish();
    }
    out.close();
    d.ok = d.ok && ok && out.error() == QFile::NoError;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_result = d;
    m_done = true;
    m_offered.clear(); // the job holds the parts; only the joined ones are remembered
    m_wake.notify_all();
}

bool OrvDoubleFiles::Joiner::ended(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_wake.wait_for(lock, wait, [this] { return m_done; });
}

OrvDoubleFiles::Digests OrvDoubleFiles::Joiner::finish(const std::map<quint32, std::shared_ptr<OrvDoublePartFile>>& current)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Every part was offered before a completion gets here; the bound only keeps a fault from
    // hanging it (the completion then joins the parts itself).
    if (!m_wake.wait_for(lock, std::chrono::minutes(2), [this] { return m_done; }) || !m_result.ok || m_joined.size() != current.size())
        return Digests();
    for (quint32 part = 1; part <= m_count; ++part) {
        const auto it = current.find(part);
        if (it == current.end() || it->second != m_joined[part - 1])
            return Digests();
    }
    return m_result;
}

OrvDoubleFiles::Patcher::Patcher(const QString& base, std::function<QString(const std::atomic<bool>&)> delta, const QString& target,
                                 const std::shared_ptr<const Checkpoints>& baseCheckpoints)
    : m_target(target)
{
    auto promise = std::make_shared<std::promise<Digests>>();
    m_result = promise->get_future().share();
    try {
        m_thread = std::thread([this, base, delta, promise, baseCheckpoints] {
            const QString deltaPath = delta(m_stop);
            promise->set_value(deltaPath.isEmpty() || m_stop ? Digests() : patch(base, deltaPath, m_target, &m_stop, baseCheckpoints));
            OPENSSL_thread_stop();
        });
    } catch (const std::system_error&) {
        promise->set_value(Digests()); // the completion patches itself
    }
}

OrvDoubleFiles::Patcher::~Patcher()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (!m_kept)
        QFile::remove(m_target);
}

OrvDoubleFiles::Digests OrvDoubleFiles::Patcher::finish()
{
    return m_result.get();
}

OrvDoubleFiles::Digests OrvDoubleFiles::concatenate(const QStringList& parts, const QString& target)
{
    // Written under a temporary name and renamed: never a half blob under its real name. No sync
    // to disk: the double's blobs need not survive a power cut, and a sync per file paced uploads.
    const QString temporary = target + QStringLiteral(".part");
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) || !ownerOnly(out))
        return Digests();
    Digests d;
    {
        DigestingWriter writer(out);
        bool ok = true;
        for (int i = 0; ok && i < parts.size(); ++i)
            ok = append(parts.at(i), writer);
        d = writer.finish();
        d.ok = d.ok && ok;
    }
    out.close();
    d.ok = d.ok && out.error() == QFile::NoError && QFile::rename(temporary, target);
    if (!d.ok) {
        QFile::remove(temporary);
        return Digests();
    }
    return d;
}

namespace {

// The base as the patch reads it, and how many of the first bytes made are the base's own (the
// delta copied them from the same place).
struct Base
{
    int fd = -1;
    qint64 iterOffset = 0;      // where the output of the current step begins in the result
    const char* iterStart = nullptr;
    qint64 same = 0;
    bool differs = false;
};

// Reads what a copy command of the delta takes from the base straight into librsync's output,
// which is the writer's block: the base is read once, by the kernel into the block.
rs_result copyFromBase(void* arg, rs_long_t pos, size_t* length, void** buffer)
{
    Base& base = *static_cast<Base*>(arg);
    const qint64 at = base.iterOffset + (static_cast<const char*>(*buffer) - base.iterStart);
    for (;;) {
        const ssize_t got = ::pread(base.fd, *buffer, *length, off_t(pos));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return RS_IO_ERROR;
        if (got == 0)
            return RS_INPUT_ENDED; // the delta copies past the base's end
        *length = size_t(got);
        if (!base.differs && (qint64(pos) != at || at != base.same))
            base.differs = true;
        if (!base.differs)
            base.same += got;
        return RS_DONE;
    }
}

constexpr unsigned char kDeltaMagic[4] = {0x72, 0x73, 0x02, 0x36};
constexpr unsigned char kFirstCopy = 0x45, kLastCopy = 0x54; // 4 widths of where times 4 of length

// Where a delta's first command copies the base's first bytes in place: how many, and where the
// command ends in the delta. 0 when it begins otherwise.
qint64 leadingCopy(int deltaFd, qint64& commandEnd)
{
    unsigned char head[sizeof kDeltaMagic + 1 + 16];
    const ssize_t got = ::pread(deltaFd, head, sizeof head, 0);
    if (got < qint64(sizeof kDeltaMagic + 1) || std::memcmp(head, kDeltaMagic, sizeof kDeltaMagic) != 0)
        return 0;
    const unsigned char op = head[sizeof kDeltaMagic];
    if (op < kFirstCopy || op > kLastCopy)
        return 0;
    const int whereWidth = 1 << ((op - kFirstCopy) / 4);
    const int lengthWidth = 1 << ((op - kFirstCopy) % 4);
    commandEnd = qint64(sizeof kDeltaMagic) + 1 + whereWidth + lengthWidth;
    if (got < commandEnd)
        return 0;
    const auto number = [&head](qint64 at, int width) {
        quint64 value = 0;
        for (int i = 0; i < width; ++i)
            value = value << 8 | head[at + i];
        return value;
    };
    const quint64 where = number(sizeof kDeltaMagic + 1, whereWidth);
    const quint64 length = number(sizeof kDeltaMagic + 1 + whereWidth, lengthWidth);
    return where == 0 && length <= quint64(std::numeric_limits<qint64>::max()) ? qint64(length) : 0;
}

// A delta's start that copies length bytes of the base from where.
QByteArray copyCommand(qint64 where, qint64 length)
{
    QByteArray command(reinterpret_cast<const char*>(kDeltaMagic), int(sizeof kDeltaMagic));
    if (length <= 0)
        return command;
    command.append(char(kLastCopy)); // both numbers 8 bytes wide
    for (const qint64 value : {where, length}) {
        for (int byte = 7; byte >= 0; --byte)
            command.append(char(quint64(value) >> (8 * byte)));
    }
    return command;
}

// The first length bytes of the base, in place in the output; false when the base is shorter or
// on any error.
bool copyStart(int baseFd, int outFd, qint64 length)
{
    off_t in = 0, out = 0;
    std::vector<char> block(static_cast<size_t>(kBlock));
    while (in < length) {
        const ssize_t n = ::pread(baseFd, block.data(), size_t(std::min<qint64>(length - in, kBlock)), in);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(outFd, block.data() + done, size_t(n - done), out + done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            done += w;
        }
        in += n;
        out += n;
    }
    return true;
}

// Runs librsync's patch job: the delta read block by block (after prologue, should one be given
// in place of its first deltaFrom bytes), the result made in the writer's blocks from output
// offset `at` on. False when librsync rejects the delta, on any I/O error, or once stop is set.
bool runPatch(int baseFd, int deltaFd, DigestingWriter& writer, const std::atomic<bool>* stop,
              const QByteArray& prologue = QByteArray(), qint64 deltaFrom = 0, qint64 at = 0)
{
    Base base;
    base.fd = baseFd;
    base.iterOffset = at;
    base.same = at;
    if (deltaFrom > 0 && ::lseek(deltaFd, off_t(deltaFrom), SEEK_SET) != off_t(deltaFrom))
        return false;
    rs_job_t* job = rs_patch_begin(copyFromBase, &base);
    if (!job)
        return false;
    std::unique_ptr<char[]> input(new char[size_t(kBlock)]);
    rs_buffers_t buffers{};
    if (!prologue.isEmpty()) {
        buffers.next_in = const_cast<char*>(prologue.constData());
        buffers.avail_in = size_t(prologue.size());
    }
    rs_result result = RS_BLOCKED;
    while (result == RS_BLOCKED && writer.ok() && !(stop && stop->load(std::memory_order_relaxed))) {
        if (buffers.avail_in == 0 && !buffers.eof_in) {
            const ssize_t got = ::read(deltaFd, input.get(), size_t(kBlock));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                break;
            buffers.next_in = input.get();
            buffers.avail_in = size_t(got);
            buffers.eof_in = got == 0;
        }
        qint64 room = 0;
        buffers.next_out = writer.space(room);
        buffers.avail_out = size_t(room);
        base.iterStart = buffers.next_out;
        result = rs_job_iter(job, &buffers);
        const qint64 made = room - qint64(buffers.avail_out);
        base.iterOffset += made;
        writer.commit(made);
        if (!base.differs && base.iterOffset > base.same)
            base.differs = true; // literal bytes
        if (base.differs)
            writer.resume(base.same);
    }
    rs_job_free(job);
    return result == RS_DONE && writer.ok();
}

} // namespace

OrvDoubleFiles::Digests OrvDoubleFiles::patch(const QString& base, const QString& delta, const QString& target,
                                              const std::atomic<bool>* stop, const std::shared_ptr<const Checkpoints>& baseCheckpoints)
{
    const int baseFd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_CLOEXEC);
    const int deltaFd = ::open(QFile::encodeName(delta).constData(), O_RDONLY | O_CLOEXEC);
    QFile out(target);
    Digests d;
    // Read and write: digests resumed part-way read back what was written before.
    if (baseFd >= 0 && deltaFd >= 0 && out.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered) && ownerOnly(out)) {
        DigestingWriter writer(out, baseCheckpoints);
        // A delta that keeps the base's first MiBs: the digests start at the last checkpoint
        // within them at once, and those bytes are copied beside the patch, on a thread of their own.
        qint64 commandEnd = 0;
        const qint64 kept = baseCheckpoints ? leadingCopy(deltaFd, commandEnd) : 0;
        const size_t k = kept > 0 ? std::min({size_t(kept / CHECKPOINT), baseCheckpoints->md5.size(), baseCheckpoints->sha256.size()}) : 0;
        bool ok = true;
        if (k > 0 && writer.startAt(k)) {
            const qint64 from = qint64(k) * CHECKPOINT;
            const int outFd = out.handle();
            std::future<bool> start;
            try {
                start = std::async(std::launch::async, [baseFd, outFd, from] { return copyStart(baseFd, outFd, from); });
            } catch (const std::system_error&) {
                start = std::async(std::launch::deferred, [baseFd, outFd, from] { return copyStart(baseFd, outFd, from); });
            }
            ok = runPatch(baseFd, deltaFd, writer, stop, copyCommand(from, kept - from), commandEnd, from);
            ok = start.get() && ok;
        } else {
            ok = writer.ok() && runPatch(baseFd, deltaFd, writer, stop);
        }
        d = writer.finish();
        d.ok = d.ok && ok;
        out.close();
        d.ok = d.ok && out.error() == QFile::NoError;
    }
    if (baseFd >= 0)
        ::close(baseFd);
    if (deltaFd >= 0)
        ::close(deltaFd);
    if (!d.ok) {
        QFile::remove(target);
        return Digests();
    }
    return d;
}

QString OrvDoubleFiles::randomId(int bytes)
{
    // OpenSSL's generator, drawn 4 KiB at a time per thread: as unpredictable as the system's,
    // without a hardware draw per byte or a generator call per identifier. Written as hex
    // straight into the identifier: it is made for every address handed out.
    struct Pool
    {
        unsigned char bytes[4096];
        int used = int(sizeof(bytes));
    };
    thread_local Pool pool;
    static const char hex[] = "0123456789abcdef";
    QString id(bytes * 2, Qt::Uninitialized);
    QChar* out = id.data();
    for (int i = 0; i < bytes; ++i) {
        if (pool.used == int(sizeof(pool.bytes))) {
            if (RAND_bytes(pool.bytes, int(sizeof(pool.bytes))) != 1)
                QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(pool.bytes), sizeof(pool.bytes) / 4);
            pool.used = 0;
        }
        const unsigned char b = pool.bytes[pool.used++];
        *out++ = QLatin1Char(hex[b >> 4]);
        *out++ = QLatin1Char(hex[b & 0xf]);
    }
    return id;
}
