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
    // Several keys in one step, so no reader sees some of them without the others.
    void setLastJobData(const JobData& values);
    // A new job's first keys: forgets a finished job's data and writes them in one step, so a
    // reader in between cannot take (and clear) a record that has no state yet.
    void beginLastJob(const JobData& values);
    JobData getLastJobData();
    // Forgets the data of an ended job (key 6 reads anything but in progress, also when missing);
    // a running job's stays.
    void clearLastJobData();
    // Copy and clear in one step: the record is forgotten only when the copy handed out says the
    // job has ended, so a job ending meanwhile keeps its final record for the next reader.
    JobData takeLastJobData();

private:
    void clearIfFinished();

    JobData m_lastJobData;
    QMutex m_mutex;
};
