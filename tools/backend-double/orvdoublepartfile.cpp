/*
 * Gathers the bytes of one part in memory blocks and writes them to a file from the supply, with a
 * SHA-256 beside it if wanted. Data comes in through space() and commit(), or through write(),
 * which loops over those two; when too much is held, space() writes the blocks out itself. store()
 * then moves the file descriptor, blocks and digest into a shared Body, where one task writes and
 * another hashes, and the last to finish fulfils the promise.
 */
#include "orvdoublepartfile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>

#include "orvdoublefiles.h"
#include "orvdoublefilesupply.h"
#include "orvdoubleworkers.h"

namespace {

constexpr qint64 kBlock = 256 * 1024;

// pwrite may store less than asked, so the loop goes on from where it stopped. The offset is
// passed along explicitly, and the descriptor's own position plays no part.
bool writeAll(int fd, const char* data, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= n;
        offset += n;
    }
    return true;
}

} // namespace

struct OrvDoublePartFile::Digest
{
    OrvDoubleFiles::Stream stream{true, false};
};

namespace {

// What the workers share of one stored part; the last of them to finish gives the outcome.
struct Body
{
    int fd = -1;
    std::vector<std::unique_ptr<char[]>> blocks;
    qint64 offset = 0; // of the first block in the file
    qint64 size = 0;   // of the blocks
    bool written = false; // what came before them
    std::unique_ptr<OrvDoublePartFile::Digest> sha256;
    std::atomic<int> left{0};
    std::mutex mutex;
    OrvDoublePartFile::Outcome outcome;
    std::promise<OrvDoublePartFile::Outcome> promise;

    ~Body()
    {
        // Only acts when the write task has not closed the file, as that task sets fd to -1.
        if (fd >= 0)
            ::close(fd);
    }
    // Every block is full but perhaps the last: 600000 bytes make two of 262144 and one of 75712.
    qint64 length(size_t i) const { return std::min(kBlock, size - qint64(i) * kBlock); }
    void done()
    {
        // Each task must have put its result into outcome before calling this, since the one that
        // brings the count to 0 publishes it.
        if (--left == 0) {
            std::lock_guard<std::mutex> lock(mutex);
            promise.set_value(outcome);
        }
    }
};

} // namespace

OrvDoublePartFile::OrvDoublePartFile(OrvDoubleFileSupply& supply, bool withSha256)
    : m_supply(supply)
    , m_withSha256(withSha256)
{
    const OrvDoubleFileSupply::Ready ready = supply.take();
    m_fd = ready.fd;
    // Without a file the object still accepts data; the outcome of store() then says that nothing
    // was written.
    if (m_fd < 0)
        return;
    m_blobId = ready.name;
    m_path = ready.path;
}

OrvDoublePartFile::~OrvDoublePartFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_kept && !m_path.isEmpty())
        m_supply.discard(m_path);
}

void OrvDoublePartFile::expect(qint64 length)
{
    // Only a length below one block, told before any data, has an effect: the first block is then
    // allocated at just that size.
    if (m_blocks.empty() && m_size == 0 && length > 0 && length < kBlock)
        m_short = length;
}

// The caller fills at most room bytes and then calls commit(), which alone moves the position. The
// pointer holds until the next call, which may replace or reuse the block.
char* OrvDoublePartFile::space(qint64& room)
{
    const qint64 held = m_size - m_written;
    if (m_short > 0) {
        if (m_blocks.empty())
            m_blocks.emplace_back(new char[size_t(m_short)]);
        if (held < m_short) {
            room = m_short - held;
            return m_blocks.front().get() + held;
        }
        // More came than announced: a whole block after all.
        std::unique_ptr<char[]> whole(new char[kBlock]);
        // With 1000 bytes announced and 1000 held, these are copied into a full block and room
        // becomes 262144 - 1000 = 261144.
        std::memcpy(whole.get(), m_blocks.front().get(), size_t(held));
        m_blocks.front() = std::move(whole);
        m_short = 0;
    }
    const qint64 filled = held % kBlock;
    if (filled == 0 && held >= HELD) {
        // Too much to hold: what is gathered goes to the file now, and its digest with it.
        if (m_withSha256 && !m_sha256)
            m_sha256 = std::make_unique<Digest>();
        for (size_t i = 0; i < m_blocks.size(); ++i) {
            // After a first failure no more is written, but the digest still takes in every block.
            m_failed = m_failed || m_fd < 0 || !writeAll(m_fd, m_blocks[i].get(), kBlock, m_written + qint64(i) * kBlock);
            if (m_sha256)
                m_sha256->stream.add(m_blocks[i].get(), kBlock);
        }
        m_written = m_size;
        // One block is kept for reuse, its content being in the file and the digest by now.
        m_blocks.resize(1);
        room = kBlock;
        return m_blocks.front().get();
    }
    // The second condition avoids adding another block when an earlier call already added one that
    // is still unused.
    if (filled == 0 && qint64(m_blocks.size()) * kBlock == held)
        m_blocks.emplace_back(new char[kBlock]);
    room = kBlock - filled;
    return m_blocks.back().get() + filled;
}
void OrvDoublePartFile::commit(qint64 length)
{
    m_size += length;
}

void OrvDoublePartFile::write(const char* data, qint64 length)
{
    while (length > 0) {
        qint64 room = 0;
        char* to = space(room);
        const qint64 take = std::min(length, room);
        std::memcpy(to, data, size_t(take));
        data += take;
        length -= take;
        commit(take);
    }
}

// Hands everything gathered over to the tasks, so it is meant to be called once, after the last
// commit().
std::shared_future<OrvDoublePartFile::Outcome> OrvDoublePartFile::store(OrvDoubleWorkers& workers)
{
    auto body = std::make_shared<Body>();
    body->fd = m_fd;
    m_fd = -1;
    body->offset = m_written;
    body->size = m_size - m_written;
    body->blocks = std::move(m_blocks);
    body->written = !m_failed;
    body->sha256 = std::move(m_sha256);
    // Set before anything is posted, or the first task could finish and publish an outcome lacking
    // the other's result.
    body->left = m_withSha256 ? 2 : 1;
    std::shared_future<Outcome> outcome = body->promise.get_future().share();
    const bool small = body->size <= SMALL;
    // The supplier's thread is woken here, once the answer went out, rather than when the file was
    // taken.
    workers.post([body, &supply = m_supply] {
        // The supply is held by reference and must outlive this task, even if the part file itself
        // is gone.
        supply.refill();
        bool ok = body->written && body->fd >= 0;
        for (size_t i = 0; ok && qint64(i) * kBlock < body->size; ++i)
            ok = writeAll(body->fd, body->blocks[i].get(), body->length(i), body->offset + qint64(i) * kBlock);
        // Closed even after a failed write, and an error from close counts as a failed write too.
        if (body->fd >= 0)
            ok = ::close(body->fd) == 0 && ok;
        body->fd = -1;
        {
            std::lock_guard<std::mutex> lock(body->mutex);
            body->outcome.written = ok;
        }
        body->done();
    }, small);
    if (m_withSha256) {
        workers.post([body] {
            // A digest exists already if space() wrote blocks out earlier, and must be continued
            // from there. Both tasks only read the blocks, so they need no lock for them.
            if (!body->sha256)
                body->sha256 = std::make_unique<Digest>();
            for (size_t i = 0; qint64(i) * kBlock < body->size; ++i)
                body->sha256->stream.add(body->blocks[i].get(), body->length(i));
            const OrvDoubleFiles::Digests d = body->sha256->stream.finish();
            {
                std::lock_guard<std::mutex> lock(body->mutex);
                body->outcome.sha256 = d.ok ? d.sha256 : QByteArray();
            }
            body->done();
        }, small);
    }
    return outcome;
}
