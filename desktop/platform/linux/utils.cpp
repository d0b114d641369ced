#include "platform/linux/utils.h"

#include <QDebug>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <mutex>

namespace platform_linux {

namespace {

// Desktop id of the default application for a MIME type; empty when xdg-mime is missing,
// fails, or does not answer in time.
QString queryDefaultDesktopId(const QString& mimeType)
{
    QProcess proc;
    proc.setProcessChannelMode(QProcess::SeparateChannels);
    proc.setStandardInputFile(QProcess::nullDevice());
    const QDeadlineTimer deadline(Utils::XDG_MIME_TIMEOUT_MS);
    proc.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!proc.waitForStarted(int(deadline.remainingTime())))
        return QString();
    if (!proc.waitForFinished(int(qMax<qint64>(deadline.remainingTime(), 0)))) {
        proc.kill();
        proc.waitForFinished(1000);
        return QString();
    }
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
        return QString();
    const QString id = QString::fromUtf8(proc.readAllStandardOutput()).trimmed();
    // One plain desktop id is expected; anything else is not a usable answer.
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\n'))
        || !id.endsWith(QLatin1String(".desktop")))
        return QString();
    return id;
}

QString defaultDesktopEntry(const QString& path)
{
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    if (!mime.isValid())
        return QString();
    const QString id = queryDefaultDesktopId(mime.name());
    return id.isEmpty() ? QString() : Utils::findDesktopEntry(id);
}

// Value of `key` in the [Desktop Entry] group, with the string escapes undone.
QString desktopEntryValue(const QString& file, const QString& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    in.setCodec("UTF-8");
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inGroup)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.left(eq).trimmed() != key)
            continue;
        const QString raw = line.mid(eq + 1).trimmed();
        QString value;
        for (int i = 0; i < raw.size(); ++i) {
            if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
                const QChar n = raw[++i];
                value += n == QLatin1Char('s') ? QLatin1Char(' ')
                       : n == QLatin1Char('n') ? QLatin1Char('\n')
                       : n == QLatin1Char('t') ? QLatin1Char('\t')
                       : n == QLatin1Char('r') ? QLatin1Char('\r') : n;
            } else {
                value += raw[i];
            }
        }
        return value;
    }
    return QString();
}

} // namespace

QString Utils::findDesktopEntry(const QString& desktopId)
{
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return QString();
    // "vendor-app.desktop" may also live as vendor/app.desktop.
    QStringList candidates{desktopId};
    QString nested = desktopId;
    for (int dash = nested.indexOf(QLatin1Char('-')); dash > 0; dash = nested.indexOf(QLatin1Char('-'), dash + 1)) {
        QString c = nested;
        c[dash] = QLatin1Char('/');
        candidates.append(c);
    }
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        for (const QString& c : candidates) {
            const QString file = dir + QLatin1Char('/') + c;
            if (QFileInfo(file).isFile())
                return file;
        }
    }
    return QString();
}

QString Utils::getDefaultAppPath(const QString& path)
{
    return defaultDesktopEntry(path);
}

QString Utils::getDefaultAppName(const QString& path)
{
    const QString entry = defaultDesktopEntry(path);
    return entry.isEmpty() ? QString() : desktopEntryValue(entry, QStringLiteral("Name"));
}

QString Utils::getFileKind(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    if (!mime.isValid() || mime.isDefault())
        return QString();
    return mime.comment();
}

QString Utils::getDisplayName(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    const QString name = QFileInfo(clean).fileName();
    return name.isEmpty() ? clean : name;
}

QString Utils::getStandardLocationName(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? QString() : getDisplayName(path);
}

bool Utils::formatSearchPath(QString& path)
{
    path = QDir::toNativeSeparators(path);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir())
        return false;
    if (!info.isRoot())
        path.prepend(QStringLiteral("file://"));
    return true;
}

void Utils::lockLightMode()
{
    static std::once_flag logged;
    std::call_once(logged, [] { qInfo() << "Light appearance lock: the desktop's own appearance is kept"; });
}

} // namespace platform_linux
