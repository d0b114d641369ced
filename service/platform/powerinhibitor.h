#pragma once

#include <QDBusUnixFileDescriptor>

#include "platform/ipowerinhibitor.h"

// Idle/sleep inhibitor of systemd-logind: the lock lasts as long as we keep the file descriptor
// that Inhibit() hands out. Without a system bus (containers, CI) it logs once and does nothing.
class PowerInhibitor : public IPowerInhibitor
{
public:
    static const QString WHAT;
    static const QString WHO;
    static const QString MODE;

    PowerInhibitor() = default;
    ~PowerInhibitor() override = default;

    bool acquire(const QString& reason) override;
    void release() override;
    bool isHeld() const override;

private:
    QDBusUnixFileDescriptor m_fd;
    bool m_unavailableLogged = false;
};
