/*
 * Settles which thread sends a prepared batch by one atomic step out of Pending.
 */
#include "backup/preparedbatchsend.h"

PreparedBatchSend::PreparedBatchSend(const QList<BackupFileData*>& records, const QSet<const SnapshotJob*>& awaited)
    : m_records(records)
    , m_awaited(awaited)
{
}

bool PreparedBatchSend::claim()
{
    int expected = Pending;
    return m_state.compare_exchange_strong(expected, Claimed, std::memory_order_acq_rel);
}

bool PreparedBatchSend::withdraw()
{
    int expected = Pending;
    // A failed exchange stores the state found in expected, so a repeated withdraw() stays true.
    return m_state.compare_exchange_strong(expected, Withdrawn, std::memory_order_acq_rel) || expected == Withdrawn;
}
