#pragma once

#include <QMutex>

#include "ipc/ipcmessagetypes.h"

// Data of the current or last backup/restore job, kept in memory only, so that a desktop
// application that (re)starts while the service works can ask for it. Safe from any thread.
class LastJobManager
{
public:
    LastJobManager() = default;
    LastJobManager(const LastJobManager&) = delete;
    LastJobManager& operator=(const LastJobManager&) = delete;

    void setLastJobData(int key, const QVariant& value);
    JobData getLastJobData();
    // Forgets the data of a finished job (key 6 reads 0, also when missing); a running job's stays.
    void clearLastJobData();

private:
    JobData m_lastJobData;
    QMutex m_mutex;
};
