#pragma once

#include <QList>
#include <QSet>

#include <atomic>
#include <memory>

#include "backup/backupfiledata.h"
#include "backup/snapshotjob.h"

// The next batch's begin_upload, made ready while the last jobs of this batch are with the upload
// thread. That thread sends it as it reports the last of them, within the answer that ends the
// batch, unless the backup thread has taken it back first; whichever of the two comes first
// decides, so it goes out exactly once. The records stay the backup thread's: only read here.
class PreparedBatchSend
{
public:
    PreparedBatchSend(const QList<BackupFileData*>& records, const QSet<const SnapshotJob*>& awaited);

    const QList<BackupFileData*>& records() const { return m_records; }
    // The jobs of the batch before: only once every one of them is answered may it go.
    const QSet<const SnapshotJob*>& awaited() const { return m_awaited; }

    // The upload thread's claim: true when it is to send the request now.
    bool claim();
    // The backup thread's: true when it was not sent, and never will be from the upload thread.
    bool withdraw();
    // Neither claimed nor withdrawn yet.
    bool pending() const { return m_state.load(std::memory_order_acquire) == Pending; }

private:
    enum State : int { Pending = 0, Claimed = 1, Withdrawn = 2 };

    const QList<BackupFileData*> m_records;
    const QSet<const SnapshotJob*> m_awaited;
    std::atomic<int> m_state{Pending};
};

using PreparedBatchSendPtr = std::shared_ptr<PreparedBatchSend>;
