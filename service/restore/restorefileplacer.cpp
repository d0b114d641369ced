#include "restore/restorefileplacer.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "restore/restorefilemaker.h"
#include "restore/restorejob.h"
#include "restore/restoreresultcode.h"
#include "restore/restoretargetfolders.h"
#include "utils/utils.h"

namespace {

// The folder that holds a job's target, opened by walking down from the root with O_NOFOLLOW.
class TargetFolder
{
public:
    // unchecked: a folder held by the folders of the restore is taken without a look at whether
    // it was removed since; the caller reaches it anew (see gone()) when a step in it finds
    // nothing there, which is what a removed folder gives.
    TargetFolder(const RestoreJob* job, bool create, RestoreTargetFolders* folders, bool unchecked = false)
        : m_target(job->targetFileName)
    {
        const int cut = m_target.lastIndexOf(QLatin1Char('/'));
        if (cut < 0) {
            m_problem = m_target;
            return;
        }
        m_cut = cut;
        static const QString slash = QStringLiteral("/");
        const QStringView folderView = cut == 0 ? QStringView(slash) : QStringView(m_target).left(cut);
        // Made, the set-up's pass: every folder was reached within it, not to be looked at again.
        if (folders && (m_fd = folders->find(job->targetRoot, folderView, create || unchecked)) >= 0) {
            m_kept = true;
            m_unsure = unchecked && !create;
            return;
        }
        const QString folder = folderView.toString();
        QString root = job->targetRoot.isEmpty() ? folder : QDir::cleanPath(job->targetRoot);
        QString below;
        if (folder != root) {
            const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
            if (!folder.startsWith(prefix)) {
                m_problem = m_target;
                return;
            }
            below = folder.mid(prefix.size());
        }
        // The root itself was resolved when the restore began; only a link put in its place now is refused.
        m_fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC
                                                             | (job->targetRoot.isEmpty() ? 0 : O_NOFOLLOW));
        if (m_fd < 0) {
            fail(root);
            return;
        }
        QString reached = root;
        const QStringList parts = below.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            reached = reached.endsWith(QLatin1Char('/')) ? reached + part : reached + QLatin1Char('/') + part;
            const QByteArray name = QFile::encodeName(part);
            if (create && ::mkdirat(m_fd, name.constData(), 0777) != 0 && errno != EEXIST) {
                fail(reached);
                return;
            }
            const int next = ::openat(m_fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0) {
                fail(reached);
                return;
            }
            ::close(m_fd);
            m_fd = next;
        }
        if (folders) {
            folders->keep(job->targetRoot, folderView, m_fd);
            m_kept = true;
        }
    }
    // The target's folder open as heldFd (not taken over), used without a look as a held one is.
    TargetFolder(const RestoreJob* job, int heldFd)
        : m_target(job->targetFileName)
    {
        m_cut = m_target.lastIndexOf(QLatin1Char('/'));
        if (m_cut < 0) {
            m_problem = m_target;
            return;
        }
        m_fd = heldFd;
        m_kept = true;
        m_unsure = true;
    }
    ~TargetFolder()
    {
        if (m_fd >= 0 && !m_kept)
            ::close(m_fd);
    }
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Held and not looked at, and removed since: whatever was asked of it must be asked again of
    // the folder reached anew (or refused, as a link or nothing in its place is).
    // A step asked of it found the folder removed: nothing was done in it.
    bool wasGone() const { return m_wasGone; }
    bool gone() const
    {
        struct stat st;
        return m_unsure && errno == ENOENT && ::fstat(m_fd, &st) == 0 && st.st_nlink == 0;
    }
    int fd() const { return m_fd; }
    // The target's own name, encoded for the system.
    const QByteArray& name() const
    {
        if (m_name.isNull() && m_cut >= 0)
            m_name = QStringView(m_target).mid(m_cut + 1).toLocal8Bit();
        return m_name;
    }
    // Whether path is right in the target's folder.
    bool holds(const QString& path) const
    {
        const int cut = path.lastIndexOf(QLatin1Char('/'));
        return m_cut >= 0 && cut == m_cut && QStringView(path).left(cut) == QStringView(m_target).left(m_cut);
    }

    // Logs why the target cannot be reached; the path named is the part in the way.
    void warn() const
    {
        qWarning().noquote() << "Restore target refused for file: " + m_target + " (" + m_problem
                + (m_error.isEmpty() ? QString() : QStringLiteral(": ") + m_error) + ")";
    }

    bool taken(const QByteArray& name) const
    {
        struct stat st;
        return ::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }

    bool rename(const QByteArray& from, const QByteArray& to) const
    {
        if (::renameat(m_fd, from.constData(), m_fd, to.constData()) == 0)
            return true;
        qWarning() << "Could not move" << QFile::decodeName(from) << "to" << QFile::decodeName(to) << "in the folder of"
                   << m_target << ":" << std::strerror(errno);
        return false;
    }

    // rename(2): the target is replaced in one step, so it is never missing in between. The
    // source must be a plain file: a link in its place would become the restored file. A file
    // checked from the bytes its download wrote must still be that long.
    bool moveIn(const QString& from, const QByteArray& to, qint64 checkedSize) const
    {
        // A base downloaded beside its target is reached through the target's folder too: no
        // walk down the whole path, twice, per file.
        const bool beside = holds(from);
        const int sourceFolder = beside ? m_fd : AT_FDCWD;
        const QByteArray source = beside ? QStringView(from).mid(m_cut + 1).toLocal8Bit() : QFile::encodeName(from);
        struct stat st;
        const bool found = ::fstatat(sourceFolder, source.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!found && beside && gone()) {
            m_wasGone = true;
            return false;
        }
        if (!found || !S_ISREG(st.st_mode)) {
            qWarning() << "Restored data is not a plain file:" << from;
            return false;
        }
        if (checkedSize >= 0 && st.st_size != checkedSize) {
            qWarning() << "Restored data changed after its check:" << from;
            return false;
        }
        if (::renameat(sourceFolder, source.constData(), m_fd, to.constData()) == 0)
            return true;
        if (gone()) {
            m_wasGone = true;
            return false;
        }
        qWarning() << "Could not move" << from << "over" << m_target << ":" << std::strerror(errno);
        return false;
    }

    void removeIfThere(const QByteArray& name) const
    {
        if (taken(name) && ::unlinkat(m_fd, name.constData(), 0) != 0)
            qWarning() << "Could not remove" << QFile::decodeName(name) << "in the folder of" << m_target;
    }

    // A free numbered name beside the target ("a(1).txt", ...); empty when none.
    QByteArray freeName() const
    {
        for (int n = 1; n < 1000000; ++n) {
            const QByteArray candidate = QFile::encodeName(Utils::genNumberedFileName(QFile::decodeName(name()), n));
            if (candidate.isEmpty())
                return QByteArray();
            if (!taken(candidate))
                return candidate;
        }
        return QByteArray();
    }

    QString pathOf(const QByteArray& name) const
    {
        const int cut = m_target.lastIndexOf(QLatin1Char('/'));
        return m_target.left(cut + 1) + QFile::decodeName(name);
    }

private:
    void fail(const QString& where)
    {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        m_problem = where;
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    QString m_target;
    int m_cut = -1; // of the target's name
    mutable QByteArray m_name;
    QString m_problem;
    QString m_error;
    int m_fd = -1;
    bool m_kept = false;   // the folders of the restore hold m_fd
    bool m_unsure = false; // held, taken unchecked
    mutable bool m_wasGone = false;
};

void removeIfThere(const QString& path)
{
    if (RestoreFilePlacer::pathTaken(path) && !QFile::remove(path))
        qWarning() << "Could not remove" << path;
}

QByteArray nameOf(const QString& path)
{
    return QFile::encodeName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}


// Puts the one downloaded part of a job at its target in folder: 0, or 3001 when it cannot be;
// a file the user had there (action 0) is kept under a free numbered name. Nothing is done when
// a held folder turns out removed (folder.wasGone()).
quint32 placeBase(const TargetFolder& folder, const RestoreJob* job, bool& movedIn)
{
    const QByteArray& target = folder.name();
    const QString& base = job->versions.first().deltaName;
    const qint64 checkedSize = job->versions.first().downloadedSize;
    if (job->action == 0 && folder.taken(target)) {
        const QByteArray kept = folder.freeName();
        if (kept.isEmpty() || !folder.rename(target, kept))
            return RestoreResultCode::MoveFailed;
        if (!folder.moveIn(base, target, checkedSize)) {
            if (!folder.rename(kept, target))
                qWarning() << "The existing file stays at" << folder.pathOf(kept);
            return RestoreResultCode::MoveFailed;
        }
    } else if (!folder.moveIn(base, target, checkedSize)) {
        return RestoreResultCode::MoveFailed;
    }
    movedIn = true;
    return RestoreResultCode::Ok;
}

} // namespace

bool RestoreFilePlacer::pathTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

quint32 RestoreFilePlacer::prepareTarget(const RestoreJob* job, RestoreTargetFolders* folders)
{
    const TargetFolder folder(job, true, folders);
    if (folder.isOpen())
        return RestoreResultCode::Ok;
    folder.warn();
    return RestoreResultCode::BadTarget;
}

int RestoreFilePlacer::createDownloadFile(const RestoreJob* job, const QString& localName, RestoreTargetFolders* folders)
{
    const int cut = localName.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return -1;
    const QByteArray name = QStringView(localName).mid(cut + 1).toLocal8Bit();
    // A held folder is used without a look first: a removed one refuses the new file (ENOENT) and
    // is then reached anew, so a link put in its place is refused as before.
    const TargetFolder held(job, false, folders, true);
    if (!held.isOpen() || !held.holds(localName))
        return -1;
    // Mostly made ahead on the maker's thread in that same folder.
    if (RestoreFileMaker* maker = folders ? folders->fileMaker() : nullptr) {
        const int made = maker->take(job, localName);
        if (made >= 0)
            return made;
    }
    // Made new, the usual case, it is a plain empty file of its own without a look.
    int fd = createFresh(held.fd(), name);
    if (fd >= 0)
        return fd;
    if (!held.gone())
        return createIn(held.fd(), name, localName);
    const TargetFolder folder(job, false, folders);
    if (!folder.isOpen()) {
        folder.warn();
        return -1;
    }
    fd = createFresh(folder.fd(), name);
    if (fd >= 0)
        return fd;
    return createIn(folder.fd(), name, localName);
}

int RestoreFilePlacer::createFresh(int folderFd, const QByteArray& name)
{
    return ::openat(folderFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int RestoreFilePlacer::createIn(int folderFd, const QByteArray& name, const QString& localName)
{
    // Something is at the name. Not blocking: a pipe planted there must not hold the restore.
    // Emptied only once it is known to be a plain file of its own: a hard link planted there
    // would empty another file.
    int fd = -1;
    if (errno == EEXIST)
        fd = ::openat(folderFd, name.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        qWarning() << "Could not create" << localName << ":" << std::strerror(errno);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1
        || (st.st_size != 0 && ::ftruncate(fd, 0) != 0)) {
        qWarning() << "Not a plain file of its own in the way of a download:" << localName;
        ::close(fd);
        return -1;
    }
    return fd; // O_NONBLOCK means nothing to a plain file
}

quint32 RestoreFilePlacer::placeIn(const RestoreJob* job, int folderFd, bool* gone)
{
    // finish()'s usual case, through the folder given instead of the held one.
    *gone = false;
    bool movedIn = false;
    const TargetFolder held(job, folderFd);
    if (!held.isOpen()) {
        *gone = true;
        return RestoreResultCode::Ok;
    }
    const quint32 code = placeBase(held, job, movedIn);
    if (held.wasGone()) {
        *gone = true;
        return code;
    }
    if (!movedIn)
        removeIfThere(job->versions.first().deltaName);
    return code;
}

quint32 RestoreFilePlacer::moveAside(RestoreJob* job, RestoreTargetFolders* folders)
{
    const TargetFolder folder(job, false, folders);
    if (!folder.isOpen()) {
        folder.warn();
        return RestoreResultCode::BadTarget;
    }
    if (!folder.taken(folder.name()))
        return RestoreResultCode::Ok;
    const QByteArray aside = folder.freeName();
    if (aside.isEmpty() || !folder.rename(folder.name(), aside))
        return RestoreResultCode::MoveFailed;
    job->oldFileName = folder.pathOf(aside);
    return RestoreResultCode::Ok;
}

quint32 RestoreFilePlacer::finish(RestoreJob* job, bool afterPatch, RestoreTargetFolders* folders)
{
    const int n = job->versions.size();
    quint32 code = job->error;
    bool baseMovedIn = false;
    if (code == 0 && n == 0) {
        qWarning() << "RestoreJob does not have versions when there is no error. This should not have happened!!!";
        code = RestoreResultCode::NoVersions;
    } else if (code == 0 && n == 1) {
        // The usual case, a file of one part, through its held folder without a look first: its
        // download lies in that folder, so a folder removed since shows as the download missing
        // there, and the file is then placed through the folder reached anew, as before.
        bool gone = false;
        {
            const TargetFolder held(job, false, folders, true);
            if (held.isOpen()) {
                code = placeBase(held, job, baseMovedIn);
                gone = held.wasGone();
            } else {
                held.warn();
                code = RestoreResultCode::BadTarget;
            }
        }
        if (gone) {
            const TargetFolder folder(job, false, folders);
            if (folder.isOpen()) {
                code = placeBase(folder, job, baseMovedIn);
            } else {
                folder.warn();
                code = RestoreResultCode::BadTarget;
            }
        }
    } else if (code == 0 || afterPatch) {
        const TargetFolder folder(job, false, folders);
        const QByteArray& target = folder.name();
        if (!folder.isOpen()) {
            folder.warn();
            if (code == 0)
                code = RestoreResultCode::BadTarget;
        } else if (code == 0) {
            if (job->action == 1 && !job->oldFileName.isEmpty())
                folder.removeIfThere(nameOf(job->oldFileName));
        } else {
            // The target holds the unfinished or rejected result; what stood there comes back.
            folder.removeIfThere(target);
            const QByteArray old = nameOf(job->oldFileName);
            if (!job->oldFileName.isEmpty() && folder.taken(old) && !folder.rename(old, target))
                qWarning() << "The existing file stays at" << job->oldFileName;
        }
    }
    // The base moved in is the restored file: there is nothing of it left to remove.
    for (int i = baseMovedIn ? 1 : 0; i < n; ++i)
        removeIfThere(job->versions.at(i).deltaName);
    return code;
}
