/*
 * Gives jobs their unique ids and writes role values into their fields.
 */
#include "orvjobs/iorvjob.h"

#include <atomic>

#include "orvjobs/jobmodelrole.h"
#include "processingunits/iprocessingunit.h"

namespace {

std::atomic<qint64> s_lastJobId{0};

// With last id 1000, a job made at 1000 gets 1001, and one made after the clock fell back to 990
// gets 1002. A failed exchange reloads last, so the id is worked out again before the retry.
qint64 nextJobId()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 last = s_lastJobId.load();
    qint64 id = 0;
    do {
        id = now > last ? now : last + 1;
    } while (!s_lastJobId.compare_exchange_weak(last, id));
    return id;
}

template <typename T>
bool assign(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

IOrvJob::IOrvJob() : m_jobId(nextJobId()) {}

IOrvJob::~IOrvJob() = default;

bool IOrvJob::setRoleValue(int role, const QVariant& value, bool* changed)
{
    bool isNew = false;
    switch (role) {
    case JobModelRole::StateRole:
        isNew = assign(m_state, value.toInt());
        break;
    case JobModelRole::ProgressRole:
        isNew = assign(m_progress, value.toInt());
        break;
    case JobModelRole::EstimatedTimeRole:
        isNew = assign(m_estimatedTime, value.toLongLong());
        break;
    case JobModelRole::TimeFinishedRole:
        // The finish time and the completed-files count are stored without being compared, so
        // *changed becomes false for them.
        m_timeFinished = value.toDateTime();
        break;
    case JobModelRole::CompletedFilesRole:
        m_completedFiles = value.toInt();
        break;
    default:
        // An unknown role returns before *changed is written, so the caller's value stays as it
        // was.
        return false;
    }
    if (changed)
        *changed = isNew;
    return true;
}
