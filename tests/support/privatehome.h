#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary home for one test process: HOME, the XDG folders and the installation overrides
// (IPC name, core configuration, tracking, update and tracker addresses, appearance) point into
// it or at nothing, so no store reaches the user's files, the network or the session bus.
// Make it before the application object exists.
class PrivateHome
{
public:
    PrivateHome();
    QString path() const { return m_dir.path(); }
    QString ipcName() const;

private:
    QTemporaryDir m_dir;
};
