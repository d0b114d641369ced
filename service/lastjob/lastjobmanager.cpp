#include "lastjob/lastjobmanager.h"

#include <QMutexLocker>

namespace {
constexpr int kJobStateKey = 6;
}

void LastJobManager::setLastJobData(int key, const QVariant& value)
{
    QMutexLocker lock(&m_mutex);
    m_lastJobData.insert(key, value);
}

JobData LastJobManager::getLastJobData()
{
    QMutexLocker lock(&m_mutex);
    return m_lastJobData;
}

void LastJobManager::clearLastJobData()
{
    QMutexLocker lock(&m_mutex);
    if (m_lastJobData.value(kJobStateKey).toInt() == 0)
        m_lastJobData.clear();
}
