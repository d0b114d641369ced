/*
 * Starts a program, waits for it and collects its output; after a crash the output is kept but
 * exitCode stays -1.
 */
#include "processrun.h"

#include <QProcess>

ProcessRun ProcessRun::run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                           int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ProcessRun result;
    // Also false when the program could not be started; the result then has no output.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return result;
    }
    result.out = p.readAllStandardOutput();
    result.err = p.readAllStandardError();
    if (p.exitStatus() == QProcess::NormalExit)
        result.exitCode = p.exitCode();
    return result;
}
