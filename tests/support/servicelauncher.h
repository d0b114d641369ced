#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// Starts the real orvservice for a test: every per-user folder under a private home, its own
// socket name, the back end at backendUrl, no tracking and the built-in log key.
class ServiceLauncher
{
public:
    static QProcessEnvironment environment(const QString& home, const QString& ipcName, const QString& backendUrl);
    // Starts `program` with that environment (output forwarded); true once its socket exists.
    static bool start(QProcess& service, const QString& program, const QString& home, const QString& ipcName,
                      const QString& backendUrl);
};
