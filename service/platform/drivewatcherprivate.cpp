#include "platform/drivewatcherprivate.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "drive/fsscanner.h"

namespace platform_linux {

namespace {

constexpr quint32 kWatchMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO
                               | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr unsigned long kStopWaitMs = 60000;

void addToBatch(DriveWatcherPrivate::EventBatch& batch, const QString& folder, quint32 flags)
{
    for (auto& event : batch) {
        if (event.first == folder) {
            event.second |= flags;
            return;
        }
    }
    batch.append({folder, flags});
}

} // namespace

DriveWatcherPrivate::DriveWatcherPrivate() = default;

DriveWatcherPrivate::~DriveWatcherPrivate()
{
    cleanUp();
    delete m_snapshot;
}

void DriveWatcherPrivate::startUp()
{
    if (!m_snapshot || isWatching())
        return;
    m_failureReported = false;
    m_inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    const QString root = QString::fromUtf8(m_snapshot->name);
    if (m_inotifyFd < 0 || m_wakeFd < 0) {
        const int err = errno;
        qWarning() << "Drive watcher cannot open inotify:" << std::strerror(err);
        closeStream();
        emit error(StartUpFailed);
        return;
    }
    watchTree(root);
    if (!m_watches.contains(root)) {
        if (!m_failureReported) {
            qWarning() << "Drive watcher cannot watch" << root;
            emit error(StartUpFailed);
        }
        closeStream();
        return;
    }
    m_starting = true;
    start(QThread::InheritPriority);
    while (m_starting && isRunning())
        QThread::msleep(20);
    if (m_starting) {
        qWarning() << "Drive watcher thread did not start";
        closeStream();
        emit error(StartUpFailed);
    }
}

void DriveWatcherPrivate::cleanUp()
{
    if (!isWatching())
        return;
    if (isRunning()) {
        const quint64 one = 1;
        if (::write(m_wakeFd, &one, sizeof one) != sizeof one)
            qWarning() << "Drive watcher cannot wake its thread:" << std::strerror(errno);
        // The snapshot is the thread's until it has ended: never freed under it.
        while (!wait(kStopWaitMs))
            qWarning() << "Drive watcher thread has not ended yet, still waiting";
    }
    closeStream();
    delete m_snapshot;
    m_snapshot = nullptr;
}

void DriveWatcherPrivate::addFolder(const QString& path)
{
    takeSnapshot(path);
    startUp();
}

void DriveWatcherPrivate::removeFolder(const QString& path)
{
    Q_UNUSED(path)
    cleanUp();
    startUp();
}

void DriveWatcherPrivate::takeSnapshot(const QString& path)
{
    cleanUp();
    delete m_snapshot;
    m_snapshot = FsScanner::createFullSnapshot(path);
}

void DriveWatcherPrivate::processBatch(const EventBatch& batch)
{
    if (!m_snapshot)
        return;
    // Lost events leave no trace of where they happened: compare the whole watched folder.
    for (const FolderEvent& event : batch) {
        if (event.second & IN_Q_OVERFLOW) {
            changesList({QString::fromUtf8(m_snapshot->name)});
            return;
        }
    }
    QStringList paths;
    for (const FolderEvent& event : batch)
        paths << event.first;
    changesList(paths);
}

void DriveWatcherPrivate::changesList(const QStringList& paths)
{
    for (QString path : paths) {
        if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        OrvFsEntry* entry = FsScanner::findEntry(m_snapshot, path);
        if (!entry)
            continue;
        OrvFsEntry* fresh = FsScanner::createFullSnapshot(path);
        const OrvFsChangeList changes = FsScanner::getTreeDiffAndUpdate(entry, fresh);
        emit newChanges(changes);
        delete fresh;
    }
}

void DriveWatcherPrivate::run()
{
    m_starting = false;
    EventBatch batch;
    QElapsedTimer since;
    for (;;) {
        const int timeout = batch.isEmpty() ? -1 : int(qMax<qint64>(0, LATENCY_MS - since.elapsed()));
        pollfd fds[2] = {{m_inotifyFd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, timeout) < 0) {
            if (errno == EINTR)
                continue;
            qWarning() << "Drive watcher stops, poll failed:" << std::strerror(errno);
            break;
        }
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLIN) {
            const bool first = batch.isEmpty();
            readEvents(batch);
            if (first && !batch.isEmpty())
                since.start();
        }
        if (!batch.isEmpty() && since.elapsed() >= LATENCY_MS) {
            processBatch(batch);
            batch.clear();
        }
    }
}

void DriveWatcherPrivate::readEvents(EventBatch& batch)
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(m_inotifyFd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t at = 0; at < n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + ev->len);
            if (ev->mask & IN_Q_OVERFLOW) {
                // Folders made while events were lost have no watch yet.
                const QString root = QString::fromUtf8(m_snapshot->name);
                watchTree(root);
                addToBatch(batch, root, IN_Q_OVERFLOW);
                continue;
            }
            const auto it = m_folders.constFind(ev->wd);
            if (it == m_folders.constEnd())
                continue;
            const QString folder = it.value();
            if (ev->mask & IN_IGNORED) {
                m_folders.remove(ev->wd);
                if (m_watches.value(folder, -1) == ev->wd)
                    m_watches.remove(folder);
                continue;
            }
            if ((ev->mask & IN_ISDIR) && ev->len) {
                const QString child = folder + QLatin1Char('/') + QFile::decodeName(ev->name);
                if (ev->mask & (IN_MOVED_FROM | IN_DELETE))
                    unwatchTree(child);
                if (ev->mask & (IN_CREATE | IN_MOVED_TO))
                    watchTree(child);
            }
            addToBatch(batch, folder, ev->mask);
        }
    }
}

void DriveWatcherPrivate::watchTree(const QString& path)
{
    QStringList folders{path};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeLast();
        // The drive folder itself may be a link; nothing below it is followed.
        const quint32 mask = folder == path && path.toUtf8() == m_snapshot->name ? kWatchMask
                                                                                : kWatchMask | IN_DONT_FOLLOW;
        const int wd = inotify_add_watch(m_inotifyFd, QFile::encodeName(folder).constData(), mask);
        if (wd < 0) {
            // A folder already gone again needs no watch; its parent's rescan tells of it.
            const int err = errno;
            if (err != ENOENT && err != ENOTDIR)
                reportWatchFailure(folder, err);
            continue;
        }
        const QString known = m_folders.value(wd);
        if (!known.isEmpty() && known != folder)
            m_watches.remove(known);
        m_folders.insert(wd, folder);
        m_watches.insert(folder, wd);
        const QFileInfoList subfolders = QDir(folder).entryInfoList(
            QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
        for (const QFileInfo& sub : subfolders)
            folders << folder + QLatin1Char('/') + sub.fileName();
    }
}

void DriveWatcherPrivate::unwatchTree(const QString& path)
{
    const QString below = path + QLatin1Char('/');
    for (auto it = m_watches.begin(); it != m_watches.end();) {
        if (it.key() == path || it.key().startsWith(below)) {
            inotify_rm_watch(m_inotifyFd, it.value());
            m_folders.remove(it.value());
            it = m_watches.erase(it);
        } else {
            ++it;
        }
    }
}

void DriveWatcherPrivate::reportWatchFailure(const QString& path, int err)
{
    qWarning() << "Drive watcher cannot watch" << path << ":" << std::strerror(err);
    if (m_failureReported)
        return;
    m_failureReported = true;
    emit error(StartUpFailed);
}

void DriveWatcherPrivate::closeStream()
{
    if (m_inotifyFd >= 0)
        ::close(m_inotifyFd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    m_inotifyFd = -1;
    m_wakeFd = -1;
    m_folders.clear();
    m_watches.clear();
}

} // namespace platform_linux
