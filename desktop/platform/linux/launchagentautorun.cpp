#include "platform/linux/launchagentautorun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "orvguiconstants.h"

namespace platform_linux {

namespace {
const QString kTemplate = QStringLiteral(":/auto_run.desktop");
const QString kAppPath = QStringLiteral("[app_path]");
const QString kArgMinimized = QStringLiteral("[arg_minimized]");
// Switch that makes the main window start hidden in the tray.
} // namespace

LaunchAgentAutorun::LaunchAgentAutorun() : m_enabled(QFileInfo::exists(plistPath())) {}

bool LaunchAgentAutorun::isEnabled() const
{
    return m_enabled;
}

bool LaunchAgentAutorun::setEnabled(bool enabled, bool minimized)
{
    const QString path = plistPath();
    // An entry that is already gone counts as removed.
    const bool done = enabled ? writePlist(minimized) : (!QFileInfo::exists(path) || QFile::remove(path));
    if (done)
        m_enabled = enabled;
    return done;
}

QString LaunchAgentAutorun::label()
{
    return QStringLiteral("com.orvane.backup.orvdesktop");
}

QString LaunchAgentAutorun::plistPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/") + label() + QStringLiteral(".desktop");
}

QString LaunchAgentAutorun::quoteExecArgument(const QString& argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 8);
    for (const QChar c : argument) {
        // Inside double quotes ", `, $ and \ take a backslash; % is doubled so it is no field code.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // The Exec value is itself a string value, whose own escaping turns each \ into \\.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool LaunchAgentAutorun::writePlist(bool minimized)
{
    QFile templ(kTemplate);
    if (!templ.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QString text = QString::fromUtf8(templ.readAll());
    templ.close();

    text.replace(kAppPath, quoteExecArgument(QCoreApplication::applicationFilePath()));
    if (minimized) {
        text.replace(kArgMinimized, cmd_args::MINIMIZED);
    } else {
        text.replace(QLatin1Char(' ') + kArgMinimized, QString());
        text.replace(kArgMinimized, QString());
    }

    const QString path = plistPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace platform_linux
