#include "lastjob/lastjobmanager.h"

#include <QMutexLocker>

#include "lastjob/lastjobkeys.h"

void LastJobManager::setLastJobData(int key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    m_lastJobData.insert(key, value);
}

void LastJobManager::setLastJobData(const JobData& values)
{
    QMutexLocker lock(&m_mutex);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_lastJobData.insert(it.key(), it.value());
}

void LastJobManager::beginLastJob(const JobData& values)
{
    QMutexLocker lock(&m_mutex);
    clearIfFinished();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        m_lastJobData.insert(it.key(), it.value());
}

JobData LastJobManager::getLastJobData()
{
    QMutexLocker lock(&m_mutex);
    return m_lastJobData;
}

void LastJobManager::clearLastJobData()
{
    QMutexLocker lock(&m_mutex);
    clearIfFinished();
}

JobData LastJobManager::takeLastJobData()
{
    QMutexLocker lock(&m_mutex);
    const JobData copy = m_lastJobData;
    clearIfFinished();
    return copy;
}

void LastJobManager::clearIfFinished()
{
    // Ended is completed or failed alike: a failed job's record must not lend its error count
    // and code to the next job.
    if (m_lastJobData.value(LastJobKey::State).toInt() != LastJobValue::StateInProgress)
        m_lastJobData.clear();
}
