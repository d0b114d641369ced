/*
 * Keeps a stock of open, empty files and unlinks given-back ones on one background thread, which
 * sleeps on m_wake in between. take() pops the front of m_ready, or makes a file on the caller's
 * own thread when the stock is empty; discard() only queues a path. m_mutex guards both queues,
 * m_stop and m_makeFailed, and the thread releases it around its file system calls so that callers
 * need not wait for the disk.
 */
#include "orvdoublefilesupply.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include "orvdoublefiles.h"

// m_thread is declared last, so run() starts only once the mutex, queues and flags it uses are
// constructed.
OrvDoubleFileSupply::OrvDoubleFileSupply(const QString& folder)
    : m_folder(folder)
    , m_folderFd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    , m_thread([this] { run(); })
{
}

OrvDoubleFileSupply::~OrvDoubleFileSupply()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    for (const Ready& r : m_ready) {
        ::close(r.fd);
        ::unlink(QFile::encodeName(r.path).constData());
    }
    for (const QByteArray& path : m_doomed)
        ::unlink(path.constData());
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

OrvDoubleFileSupply::Ready OrvDoubleFileSupply::make() const
{
    // O_EXCL makes a name already in use fail instead of opening that file, so each attempt draws
    // a new name.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Ready r;
        r.name = OrvDoubleFiles::randomId();
        const int flags = O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC;
        r.fd = m_folderFd >= 0 ? ::openat(m_folderFd, r.name.toLatin1().constData(), flags, 0600)
                               : ::open(QFile::encodeName(m_folder + QLatin1Char('/') + r.name).constData(), flags, 0600);
        if (r.fd >= 0) {
            r.path = m_folder + QLatin1Char('/') + r.name;
            return r;
        }
    }
    return Ready();
}

OrvDoubleFileSupply::Ready OrvDoubleFileSupply::take()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_makeFailed = false;
        if (!m_ready.empty()) {
            Ready r = m_ready.front();
            m_ready.pop_front();
            // With STOCK at 16, the take that leaves 7 files is the first to set m_low.
            if (int(m_ready.size()) < STOCK / 2)
                m_low = true;
            return r;
        }
    }
    m_low = false;
    m_wake.notify_one();
    return make();
}

void OrvDoubleFileSupply::refill()
{
    // The stock was changed under the lock: a thread not yet waiting sees it before it waits.
    if (m_low.exchange(false))
        m_wake.notify_one();
}

void OrvDoubleFileSupply::discard(const QString& path)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_doomed.push_back(QFile::encodeName(path));
    }
    m_wake.notify_one();
}

void OrvDoubleFileSupply::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        // Refilling starts below 8 files but then runs up to 16, so the thread works in batches
        // rather than once per take().
        m_wake.wait(lock, [this] { return m_stop || !m_doomed.empty() || (!m_makeFailed && int(m_ready.size()) < STOCK / 2); });
        while (!m_stop && !m_doomed.empty()) {
            const QByteArray path = m_doomed.front();
            m_doomed.pop_front();
            lock.unlock();
            ::unlink(path.constData());
            lock.lock();
        }
        while (!m_stop && int(m_ready.size()) < STOCK) {
            lock.unlock();
            const Ready r = make();
            lock.lock();
            if (r.fd < 0) {
                m_makeFailed = true; // a full or read-only disk: tried again at the next take()
                break;
            }
            m_ready.push_back(r);
        }
    }
}
