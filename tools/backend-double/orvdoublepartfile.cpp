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

// What the workers share of one stored part; the last of them to finish gives the outcome.
struct Body
{
    int fd = -1;
    std::vector<std::unique_ptr<char[]>> blocks;
    qint64 size = 0;
    std::atomic<int> left{0};
    std::mutex mutex;
    OrvDoublePartFile::Outcome outcome;
    std::promise<OrvDoublePartFile::Outcome> promise;

    ~Body()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void done()
    {
        if (--left == 0) {
            std::lock_guard<std::mutex> lock(mutex);
            promise.set_value(outcome);
        }
    }
};

} // namespace

OrvDoublePartFile::OrvDoublePartFile(OrvDoubleFileSupply& supply)
    : m_supply(supply)
{
    const OrvDoubleFileSupply::Ready ready = supply.take();
    m_fd = ready.fd;
    if (m_fd < 0)
        return;
    m_blobId = ready.name;
    m_path = supply.folder() + QLatin1Char('/') + ready.name;
}

OrvDoublePartFile::~OrvDoublePartFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_kept && !m_path.isEmpty())
        m_supply.discard(m_path);
}

char* OrvDoublePartFile::space(qint64& room)
{
    const qint64 filled = m_size % kBlock;
    if (filled == 0 && qint64(m_blocks.size()) * kBlock == m_size)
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

std::shared_future<OrvDoublePartFile::Outcome> OrvDoublePartFile::store(OrvDoubleWorkers& workers, bool withSha256)
{
    auto body = std::make_shared<Body>();
    body->fd = m_fd;
    m_fd = -1;
    body->blocks = std::move(m_blocks);
    body->size = m_size;
    body->left = withSha256 ? 2 : 1;
    std::shared_future<Outcome> outcome = body->promise.get_future().share();
    workers.post([body] {
        bool ok = body->fd >= 0;
        for (size_t i = 0; ok && qint64(i) * kBlock < body->size; ++i)
            ok = writeAll(body->fd, body->blocks[i].get(), std::min(kBlock, body->size - qint64(i) * kBlock), qint64(i) * kBlock);
        if (body->fd >= 0)
            ok = ::close(body->fd) == 0 && ok;
        body->fd = -1;
        {
            std::lock_guard<std::mutex> lock(body->mutex);
            body->outcome.written = ok;
        }
        body->done();
    });
    if (withSha256) {
        workers.post([body] {
            OrvDoubleFiles::Stream digest(true, false);
            for (size_t i = 0; qint64(i) * kBlock < body->size; ++i)
                digest.add(body->blocks[i].get(), std::min(kBlock, body->size - qint64(i) * kBlock));
            const OrvDoubleFiles::Digests d = digest.finish();
            const QByteArray sha256 = d.ok ? d.sha256 : QByteArray();
            {
                std::lock_guard<std::mutex> lock(body->mutex);
                body->outcome.sha256 = sha256;
            }
            body->done();
        });
    }
    return outcome;
}
