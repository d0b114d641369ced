/*
 * Finds or makes a per-user folder and guards its contents with flock on a lock file inside it.
 * Both ways in go through ensurePrivateDir, which creates the folder and has checkOwnDir vet it.
 * After that serviceTempDir takes a shared lock, while clearLeftovers tries for an exclusive one,
 * empties the folder and then drops to the shared lock. The descriptors sit in one table guarded
 * by s_lockMutex; once a folder is in it, clearLeftovers returns -1, so the clean-up has to come
 * before the first serviceTempDir call.
 */
#include "servicetempdir.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QMutex s_lockMutex;

// Lock files this process holds, by folder: opened once and kept open (the lock ends with the
// process, however it ends). Not inherited by the programs the service starts.
QHash<QString, int>& heldLocks()
{
    static QHash<QString, int> locks;
    return locks;
}

int openLock(const QString& dir)
{
    const QByteArray path = QFile::encodeName(dir + QLatin1Char('/') + QLatin1String(ServiceTempDir::LOCK_FILE));
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// A shared lock on the folder for the rest of this process's life; once per folder.
void holdSharedLock(const QString& dir)
{
    QMutexLocker lock(&s_lockMutex);
    if (heldLocks().contains(dir))
        return;
    const int fd = openLock(dir);
    if (fd < 0) {
        qWarning() << "Cannot open the lock of the private temporary folder:" << std::strerror(errno);
        return;
    }
    int rc;
    // Waits while another process cleans under the exclusive lock; a signal that interrupts the
    // wait just starts it again.
    do
        rc = ::flock(fd, LOCK_SH);
    while (rc != 0 && errno == EINTR);
    heldLocks().insert(dir, fd);
}

// QFileInfo::isDir() is also true for a link to a directory, hence the extra isSymLink() test. An
// entry that has vanished meanwhile (ENOENT) is no error.
void removeEntry(const QFileInfo& entry)
{
    const QByteArray path = QFile::encodeName(entry.absoluteFilePath());
    // A link is removed, never followed.
    if (entry.isDir() && !entry.isSymLink())
        QDir(entry.absoluteFilePath()).removeRecursively();
    else if (::unlink(path.constData()) != 0 && errno != ENOENT)
        qWarning() << "Cannot remove a leftover temporary file:" << entry.fileName() << std::strerror(errno);
}

bool checkOwnDir(const QByteArray& path, QString* error)
{
    struct stat info;
    // lstat describes a link itself, so a link to a directory fails the S_ISDIR test below; stat
    // would let it pass.
    if (::lstat(path.constData(), &info) != 0) {
        if (error)
            *error = QStringLiteral("cannot inspect %1: %2").arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        if (error)
            *error = QStringLiteral("%1 is not a directory (a link or a file)").arg(QString::fromLocal8Bit(path));
        return false;
    }
    if (info.st_uid != ::getuid()) {
        if (error)
            *error = QStringLiteral("%1 belongs to another user").arg(QString::fromLocal8Bit(path));
        return false;
    }
    // Any group or other bit triggers the chmod: 0755 & 077 is 055, so the mode becomes 0700,
    // while 0700 gives 0 and is left alone.
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        if (error)
            *error = QStringLiteral("cannot close %1 to other users").arg(QString::fromLocal8Bit(path));
        return false;
    }
    return true;
}

} // namespace

QString ServiceTempDir::ensurePrivateDir(const QString& base, QString* error)
{
    if (base.isEmpty()) {
        if (error)
            *error = QStringLiteral("no temporary location");
        return QString();
    }
    // With base /tmp/ and uid 1000 this gives /tmp/orvservice-1000. Cleaning the base makes /tmp
    // and /tmp/ the same key in the lock table.
    const QString dir = QDir::cleanPath(base) + QStringLiteral("/orvservice-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(dir);
    // A folder that exists already is accepted here; checkOwnDir decides whether it can be used.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("cannot create %1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }
    if (!checkOwnDir(path, error))
        return QString();
    return QDir::toNativeSeparators(dir);
}

QString ServiceTempDir::serviceTempDir()
{
    QString error;
    const QString dir = ensurePrivateDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation), &error);
    if (dir.isEmpty())
        qWarning() << "Private temporary folder refused:" << error;
    else
        holdSharedLock(dir);
    return dir;
}

int ServiceTempDir::clearLeftovers()
{
    return clearLeftovers(QStandardPaths::writableLocation(QStandardPaths::TempLocation));
}

int ServiceTempDir::clearLeftovers(const QString& base)
{
    QString error;
    const QString dir = ensurePrivateDir(base, &error);
    if (dir.isEmpty()) {
        qWarning() << "Private temporary folder refused:" << error;
        return -1;
    }
    // Held to the end, so a holdSharedLock on another thread waits until the clean-up is over.
    QMutexLocker lock(&s_lockMutex);
    if (heldLocks().contains(dir))
        return -1; // this process already works in it
    const int fd = openLock(dir);
    if (fd < 0) {
        qWarning() << "Cannot open the lock of the private temporary folder:" << std::strerror(errno);
        return -1;
    }
    int removed = -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        removed = 0;
        QDirIterator entries(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            entries.next();
            // Unlinking the lock file would let a later process create and lock a new one while
            // this process still holds the old, and neither would notice the other.
            if (entries.fileName() == QLatin1String(LOCK_FILE))
                continue;
            removeEntry(entries.fileInfo());
            ++removed;
        }
        if (removed > 0)
            qInfo() << "Removed" << removed << "temporary files an earlier run left";
    } else {
        qInfo() << "Private temporary folder in use by another process; left as it is";
    }
    // From exclusive to shared: later processes see the folder in use.
    int rc;
    do
        rc = ::flock(fd, LOCK_SH);
    while (rc != 0 && errno == EINTR);
    heldLocks().insert(dir, fd);
    return removed;
}
