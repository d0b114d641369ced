#pragma once

// A peer tool's run beside a benchmark's own figure: one bash command, timed from start to end,
// with what it printed.
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>

namespace bench_shell {

struct Run
{
    double ms = 0;
    QByteArray output; // trimmed
};

inline Run run(const QString& command)
{
    QElapsedTimer t;
    t.start();
    QProcess shell;
    shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
    shell.waitForFinished(-1);
    return {t.nsecsElapsed() / 1e6, shell.readAllStandardOutput().trimmed()};
}

} // namespace bench_shell
