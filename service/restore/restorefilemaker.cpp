/*
 * Takes slow folder work off the restore's thread: a worker creates download files ahead of need
 * and puts finished single-version downloads in place. add() lists the jobs, topUp() queues a
 * limited number of files, and take() or forget() settles each one, while makeQueued() does the
 * work on the worker's thread. The mutex guards m_entries, m_queue, m_placing and the wake and
 * stop flags; m_upcoming, m_indexOf, m_next and m_ahead are used only on the caller's side. File
 * system work on the worker is done without the lock.
 */
#include "restore/restorefilemaker.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QMetaObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "restore/restorefilemakerworker.h"
#include "restore/restorefileplacer.h"
#include "restore/restorejob.h"
#include "restore/restoretargetfolders.h"
#include "threading/orvworkerthread.h"

RestoreFileMaker::RestoreFileMaker(RestoreTargetFolders* folders, Placed onPlaced)
    : m_folders(folders)
    , m_onPlaced(std::move(onPlaced))
    , m_thread(new OrvWorkerThread())
    , m_worker(new RestoreFileMakerWorker(this))
{
    m_thread->attach(m_worker, SLOT(onThreadStarted()), SLOT(onThreadFinished()));
    m_thread->start(QThread::InheritPriority);
}

RestoreFileMaker::~RestoreFileMaker()
{
    if (!stop()) {
        // A step still runs in a folder that hangs; what it uses must stay valid under it.
        qWarning() << "Restore file maker did not stop in time; leaving it alive";
        return;
    }
    delete m_worker;
    delete m_thread;
    // The worker is gone: what it made and nobody took goes now.
    for (const Entry& entry : qAsConst(m_entries)) {
        if (entry.state == State::Ready) {
            removeMade(entry.folderFd, entry.leaf, entry.fd);
            ::close(entry.fd);
        }
        ::close(entry.folderFd);
    }
}

// Returns false when the thread does not end in time; it can then be called again, since m_stopped
// is set only on success. The jobs still in m_placing are read here, so they must exist until this
// returns.
bool RestoreFileMaker::stop()
{
    if (m_stopped)
        return true;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Makes the worker leave after its current step; what is queued stays where it is for the
        // cleanup.
        m_stopping = true;
    }
    if (!m_thread->stopAndWait())
        return false;
    m_stopped = true;
    // Codes not delivered yet never come: their jobs end with the restore.
    QCoreApplication::removePostedEvents(&m_context);
    // Not reached: the job ends here, its download with it.
    for (const Placing& placing : m_placing) {
        // place() accepts only jobs with exactly one version, so first() is valid.
        const QString& base = placing.job->versions.first().deltaName;
        if (RestoreFilePlacer::pathTaken(base) && !QFile::remove(base))
            qWarning() << "Could not remove" << base;
        ::close(placing.folderFd);
    }
    m_placing.clear();
    return true;
}

// True means the job is taken over and its code comes later through m_onPlaced; false means
// nothing was queued and the caller has to place the file itself.
bool RestoreFileMaker::place(RestoreJob* job)
{
    if (m_stopped || !m_folders || job->versions.size() != 1 || job->error != 0)
        return false;
    const QString& target = job->targetFileName;
    // For /home/u/a.txt the cut is 7 and the folder /home/u; for /a.txt the cut is 0 and the
    // folder is the slash itself.
    const int cut = target.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return false;
    // Static because the view below only points at the characters; a temporary string would be
    // gone when the view is used.
    static const QString slash = QStringLiteral("/");
    const QStringView folder = cut == 0 ? QStringView(slash) : QStringView(target).left(cut);
    const int held = m_folders->find(job->targetRoot, folder, true);
    if (held < 0)
        return false;
    // A descriptor of our own stays valid on the worker whatever happens to the one m_folders
    // holds. It is closed after the placing, or by stop().
    const int folderFd = ::fcntl(held, F_DUPFD_CLOEXEC, 0);
    if (folderFd < 0)
        return false;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_placing.push_back({job, folderFd});
    }
    wake();
    return true;
}

// Runs on the worker. Returns true when it placed something, which makes makeQueued() look here
// again before it turns to the files ahead.
bool RestoreFileMaker::placeQueued()
{
    QVector<PlaceResult> placed;
    for (;;) {
        Placing placing;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // When stopping, the rest stays in m_placing, where stop() cleans it up.
            if (m_placing.empty() || m_stopping)
                break;
            placing = m_placing.front();
            m_placing.pop_front();
        }
        PlaceResult result;
        result.job = placing.job;
        // Done without the lock, so place() and take() do not wait for the disk.
        result.code = RestoreFilePlacer::placeIn(placing.job, placing.folderFd, &result.gone);
        ::close(placing.folderFd);
        placed.append(result);
    }
    if (placed.isEmpty())
        return false;
    // One delivery for those placed one after another.
    QMetaObject::invokeMethod(
        &m_context, [this, placed] { onPlacedBatch(placed); }, Qt::QueuedConnection);
    return true;
}

// Runs in the thread of m_context, not on the worker, and reports the jobs in the order they were
// placed.
void RestoreFileMaker::onPlacedBatch(const QVector<PlaceResult>& placed)
{
    for (const PlaceResult& result : placed) {
        // Its folder was removed since: reached anew, as the restore thread does it.
        const quint32 code = result.gone ? RestoreFilePlacer::finish(result.job, false, m_folders) : result.code;
        m_onPlaced(result.job, code);
    }
}

QString RestoreFileMaker::downloadName(const QString& targetFileName, quint64 serial)
{
    return downloadName(targetFileName, QString::number(serial));
}

// Target /r/a.txt with number 7 gives /r/a.txt.7.tmp. The 5 extra characters reserved are the dot
// and ".tmp".
QString RestoreFileMaker::downloadName(const QString& targetFileName, const QString& number)
{
    QString name;
    name.reserve(targetFileName.size() + number.size() + 5);
    name += targetFileName;
    name += QLatin1Char('.');
    name += number;
    name += QLatin1String(".tmp");
    return name;
}

// The order of the calls is the order in which files are made. The index stays valid because
// nothing is ever taken out of m_upcoming. topUp() reads the job later, so forget() has to be
// called before a listed job is deleted.
void RestoreFileMaker::add(const RestoreJob* job, quint64 serial)
{
    m_indexOf.insert(job, m_upcoming.size());
    m_upcoming.append({job, serial, false});
}

// Were AHEAD 32 and GROUP 8, nothing would happen until m_ahead had dropped to 24, and then it
// would be filled up to 32. A file that is skipped here is not an error: take() returns -1 for it
// and the caller makes it.
void RestoreFileMaker::topUp()
{
    // In groups: one wake-up of the worker for several files.
    if (m_stopped || m_ahead > AHEAD - GROUP || m_next >= m_upcoming.size())
        return;
    bool queued = false;
    while (m_ahead < AHEAD && m_next < m_upcoming.size()) {
        Upcoming& next = m_upcoming[m_next++];
        if (next.ended)
            continue;
        const QString& target = next.job->targetFileName;
        const int cut = target.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            continue;
        static const QString slash = QStringLiteral("/");
        const QStringView folder = cut == 0 ? QStringView(slash) : QStringView(target).left(cut);
        // Only in a folder the restore holds, reached without a link when the restore began.
        const int held = m_folders ? m_folders->find(next.job->targetRoot, folder, true) : -1;
        if (held < 0)
            continue;
        Entry entry;
        entry.folderFd = ::fcntl(held, F_DUPFD_CLOEXEC, 0);
        if (entry.folderFd < 0)
            continue;
        const QString name = downloadName(target, next.serial);
        // The download name starts with the whole target name, so the same cut separates its
        // folder from its last part.
        entry.leaf = QStringView(name).mid(cut + 1).toLocal8Bit();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // An entry given up while it was being made can still hold the name; it is left to the
            // worker.
            if (m_entries.contains(name)) {
                ::close(entry.folderFd);
                continue;
            }
            m_entries.insert(name, entry);
            m_queue.push_back(name);
        }
        // Counts files asked for and not settled yet, failed ones included; resolve() takes them
        // off again.
        ++m_ahead;
        queued = true;
    }
    if (queued)
        wake();
}

// One pending call serves whatever is queued before the worker goes idle, so further calls are not
// posted. Must be called after the work is queued, without holding the mutex.
void RestoreFileMaker::wake()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_wakePending)
            return;
        m_wakePending = true;
    }
    QMetaObject::invokeMethod(m_worker, "makeQueued", Qt::QueuedConnection);
}

// Returns an open descriptor that the caller now owns and must close, or -1 when the caller has to
// make the file itself.
int RestoreFileMaker::take(const RestoreJob* job, const QString& localName)
{
    // From now on the caller's: not made here later, and one made under another name goes.
    const auto index = m_indexOf.constFind(job);
    if (index != m_indexOf.cend()) {
        Upcoming& upcoming = m_upcoming[index.value()];
        // Asked for under another name than the one made: that one is of no use.
        if (index.value() < m_next && !upcoming.resolved) {
            const QString made = downloadName(job->targetFileName, upcoming.serial);
            if (made != localName)
                resolve(made, false);
        }
        // ended keeps topUp() from making the file later; resolved keeps a following forget() from
        // removing the file just handed out.
        upcoming.ended = true;
        upcoming.resolved = true;
    }
    const int fd = resolve(localName, true);
    // Only after resolve(), which lowers m_ahead and so makes room for more.
    topUp();
    if (fd < 0)
        return -1;
    // Removed since it was made (its folder with it, say): the caller goes the usual way, which
    // finds out what is there now.
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_nlink == 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void RestoreFileMaker::forget(const RestoreJob* job)
{
    const auto it = m_indexOf.find(job);
    if (it == m_indexOf.end())
        return;
    Upcoming& upcoming = m_upcoming[it.value()];
    // Worked out before the flags are set: true only if topUp() has passed this job and nobody has
    // settled it.
    const bool asked = it.value() < m_next && !upcoming.resolved;
    m_indexOf.erase(it);
    upcoming.ended = true;
    upcoming.resolved = true;
    if (!asked)
        return;
    resolve(downloadName(job->targetFileName, upcoming.serial), false);
    topUp();
}

// Settles one entry. Ready gives its descriptor to a taker or removes the file; Queued and Failed
// are just dropped, and the worker skips a queued name whose entry is gone. An unknown name, or
// one already given up, returns -1 without lowering m_ahead a second time.
int RestoreFileMaker::resolve(const QString& name, bool taken)
{
    int fd = -1;
    int folderFd = -1;
    QByteArray leaf;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(name);
        if (it == m_entries.end() || it->abandoned)
            return -1;
        --m_ahead;
        if (it->state == State::Making) {
            // Not waited for: a taker makes the file itself, and finds this one if it is there by
            // then, so it is never removed under it.
            it->abandoned = true;
            it->remove = !taken;
            return -1;
        }
        folderFd = it->folderFd;
        if (it->state == State::Ready) {
            fd = it->fd;
            leaf = it->leaf;
        }
        m_entries.erase(it);
    }
    if (fd >= 0 && !taken) {
        removeMade(folderFd, leaf, fd);
        ::close(fd);
        fd = -1;
    }
    ::close(folderFd);
    return fd;
}

// The worker's loop, ended only when there is nothing left to place or make, or when stopping.
void RestoreFileMaker::makeQueued()
{
    for (;;) {
        // Placing first: the restore waits for its end, not for the files ahead.
        if (placeQueued())
            continue;
        QString name;
        int folderFd = -1;
        QByteArray leaf;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // Names settled in the meantime have no matching entry and are passed over. When
            // stopping, none is accepted and the queue runs empty.
            while (!m_queue.empty()) {
                name = m_queue.front();
                m_queue.pop_front();
                const auto it = m_entries.find(name);
                if (it != m_entries.end() && it->state == State::Queued && !m_stopping) {
                    it->state = State::Making;
                    folderFd = it->folderFd;
                    leaf = it->leaf;
                    break;
                }
            }
            // Finding no work and clearing m_wakePending happen under one lock. Work queued after
            // that sees the cleared flag and posts a new call, so no wake-up is lost.
            if (folderFd < 0 && (m_placing.empty() || m_stopping)) {
                m_queue.clear();
                m_wakePending = false;
                return;
            }
        }
        if (folderFd < 0)
            continue;
        // The Making state protects this unlocked step: resolve() does not erase such an entry or
        // close its folder, so the lookup below finds it.
        const int fd = RestoreFilePlacer::createFresh(folderFd, leaf);
        bool removeIt = false;
        bool closeIt = false;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_entries.find(name);
            // Given up meanwhile, so the entry is cleaned up here. After forget() the file is
            // removed; after take() it stays, as the taker may be using it by name.
            if (it->abandoned) {
                removeIt = fd >= 0 && it->remove;
                closeIt = true;
                m_entries.erase(it);
            } else {
                it->fd = fd;
                it->state = fd >= 0 ? State::Ready : State::Failed;
                // The entry keeps both descriptors; whoever settles it closes the folder's.
                folderFd = -1;
            }
        }
        // Before the closing below, since the check in removeMade() needs both descriptors open.
        if (removeIt)
            removeMade(folderFd, leaf, fd);
        if (closeIt) {
            if (fd >= 0)
                ::close(fd);
            ::close(folderFd);
        }
    }
}

int RestoreFileMaker::readyCount()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const Entry& entry : qAsConst(m_entries))
        n += entry.state == State::Ready ? 1 : 0;
    return n;
}

// Counts a file given up while being made until the worker is done with it; failed ones count
// neither here nor in readyCount().
int RestoreFileMaker::pendingCount()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const Entry& entry : qAsConst(m_entries))
        n += entry.state == State::Queued || entry.state == State::Making ? 1 : 0;
    return n;
}

// Device and inode must match those of the open descriptor. While it is open the inode cannot be
// reused, so a match means the same file. A link count of 0 means the file is gone already.
void RestoreFileMaker::removeMade(int folderFd, const QByteArray& leaf, int fd)
{
    // Only the file made here: whatever else took the name since stays.
    struct stat made;
    struct stat there;
    if (::fstat(fd, &made) != 0 || made.st_nlink == 0)
        return;
    if (::fstatat(folderFd, leaf.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0 || there.st_dev != made.st_dev
        || there.st_ino != made.st_ino)
        return;
    if (::unlinkat(folderFd, leaf.constData(), 0) != 0)
        qWarning() << "Could not remove an unused download file" << QFile::decodeName(leaf) << ":" << std::strerror(errno);
}
