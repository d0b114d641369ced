#include "orvdoublepartfile.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "orvdoublefiles.h"

namespace {

constexpr qint64 kBlock = 256 * 1024;

// Every pool thread keeps its block: a part's bytes are gathered into 256 KiB writes without an
// allocation per upload.
char* threadBlock()
{
    thread_local std::unique_ptr<char[]> block(new char[kBlock]);
    return block.get();
}

bool writeAll(int fd, const char* data, qint64 length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, size_t(length));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= n;
    }
    return true;
}

QByteArray procPath(int fd)
{
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

bool nameFile(int fd, const QByteArray& target)
{
    return ::linkat(AT_FDCWD, procPath(fd).constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0;
}

std::atomic<bool> namelessWorks{false};

} // namespace

void OrvDoublePartFile::probe(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        namelessWorks.store(false);
        return;
    }
    const QByteArray target = QFile::encodeName(folder + QStringLiteral("/.probe-%1").arg(::getpid()));
    ::unlink(target.constData());
    namelessWorks.store(nameFile(fd, target));
    ::unlink(target.constData());
    ::close(fd);
}

OrvDoublePartFile::~OrvDoublePartFile()
{
    drop();
}

bool OrvDoublePartFile::open(const QString& folder, const QString& temporaries)
{
    m_block = threadBlock();
    if (namelessWorks.load()) {
        m_fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            return true;
    }
    m_named = temporaries + QLatin1Char('/') + OrvDoubleFiles::randomId();
    m_fd = ::open(QFile::encodeName(m_named).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (m_fd < 0)
        m_named.clear();
    return m_fd >= 0;
}

bool OrvDoublePartFile::write(const char* data, qint64 length)
{
    while (!m_failed && length > 0) {
        const qint64 take = std::min(length, kBlock - m_filled);
        std::memcpy(m_block + m_filled, data, size_t(take));
        m_filled += take;
        data += take;
        length -= take;
        if (m_filled == kBlock)
            finish();
    }
    return !m_failed;
}

bool OrvDoublePartFile::finish()
{
    if (!m_failed && m_filled > 0)
        m_failed = !writeAll(m_fd, m_block, m_filled);
    m_filled = 0;
    return !m_failed && m_fd >= 0;
}

bool OrvDoublePartFile::place(const QString& target)
{
    if (!finish())
        return false;
    const QByteArray to = QFile::encodeName(target);
    if (!m_named.isEmpty()) {
        if (::rename(QFile::encodeName(m_named).constData(), to.constData()) != 0)
            return false;
        m_named.clear();
        drop();
        return true;
    }
    // A part uploaded again replaces the earlier one.
    bool linked = nameFile(m_fd, to);
    if (!linked && errno == EEXIST) {
        ::unlink(to.constData());
        linked = nameFile(m_fd, to);
    }
    drop();
    return linked;
}

void OrvDoublePartFile::drop()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_named.isEmpty())
        ::unlink(QFile::encodeName(m_named).constData());
    m_named.clear();
}
