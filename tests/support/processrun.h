#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One program run to its end, with what it wrote: for tests of command lines and exit codes.
struct ProcessRun {
    int exitCode = -1; // -1 when it crashed or did not end in time
    QByteArray out;
    QByteArray err;

    static ProcessRun run(const QString& program, const QStringList& args,
                          const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                          int timeoutMs = 60000);
};
