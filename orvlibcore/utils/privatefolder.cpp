/*
 * Checks a folder, or makes it first, and stops at the first condition that fails. The checks use
 * lstat(), which describes a link itself, so a link to a folder is refused too.
 */
#include "utils/privatefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool refuse(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool PrivateFolder::ensure(const QString& dir, bool create, QString* error)
{
    const QByteArray path = QFile::encodeName(dir);
    struct stat st;
    if (::lstat(path.constData(), &st) != 0) {
        if (errno != ENOENT)
            return refuse(error, QStringLiteral("cannot inspect %1: %2").arg(dir, errnoText()));
        if (!create)
            return false;
        // EEXIST passes because the name may have appeared since the first lstat(); the one below
        // fetches its details for the same checks.
        if (!QDir().mkpath(QFileInfo(dir).absolutePath()) || (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST))
            return refuse(error, QStringLiteral("cannot create %1: %2").arg(dir, errnoText()));
        if (::lstat(path.constData(), &st) != 0)
            return refuse(error, QStringLiteral("cannot inspect %1: %2").arg(dir, errnoText()));
    }
    if (!S_ISDIR(st.st_mode))
        return refuse(error, QStringLiteral("refusing %1: not a plain folder").arg(dir));
    if (st.st_uid != ::geteuid())
        return refuse(error, QStringLiteral("refusing %1: owned by another user").arg(dir));
    // Mode 0755 gives 0755 & 077 = 055 and is cut to 0700; a folder already at 0700 gives 0 and
    // skips chmod().
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return refuse(error, QStringLiteral("cannot restrict %1: %2").arg(dir, errnoText()));
    return true;
}
