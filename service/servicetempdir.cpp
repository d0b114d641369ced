#include "servicetempdir.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool checkOwnDir(const QByteArray& path, QString* error)
{
    struct stat info;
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
    const QString dir = QDir::cleanPath(base) + QStringLiteral("/orvservice-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(dir);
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
    return dir;
}
