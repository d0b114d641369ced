#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QVariant>

#include "ipc/ipcmessagetypes.h"

// Keys of JobData, the job record that the desktop, its local history and the service share.
// Namespaced plain enums, so a key indexes the map as it stands.
namespace JobDataField {
enum Field : int {
    DeviceName = 0,          // QString
    NumFiles = 1,            // int
    TotalSize = 2,           // quint64, bytes
    CompletedFiles = 3,      // int
    NumSkippedFiles = 4,     // int
    Progress = 5,            // int, percent
    State = 6,               // int, a JobState
    NumErrors = 7,           // int
    EstimatedTime = 8,       // qint64, seconds
    TimeFinished = 9,        // uint seconds when the desktop writes it, QDateTime when read back
    StartTime = 10,          // QDateTime; only in the completed-restore record
    JobType = 11,            // int: 0 backup, 1 restore
    JobId = 12,              // qint64, creation time in ms since the epoch
    RestoreLocation = 13,    // QString
    DeviceId = 14,           // QString
    SnapshotDate = 15,       // unsigned time_t
    Items = 16,              // QList<JobData> of item maps keyed by JobItemField
    PreserveFileStruct = 17, // bool
    ErrorCode = 18,          // uint, application error code of an ended job; only from the service
};
}

// Keys of one item map under JobDataField::Items.
namespace JobItemField {
enum Field : int {
    ItemName = 0,     // QString
    Size = 1,         // quint64
    IsDir = 2,        // bool
    SnapshotDate = 3, // uint, time_t
    ModDate = 4,      // uint, time_t
    Sha256 = 5,       // QString
    Action = 6,       // int
};
}

// States of a job (JobDataField::State).
namespace JobState {
enum State : int {
    NotSet = -1,
    Completed = 0,  // the transfer ended with error code 0
    Paused = 1,     // never set by the desktop's jobs
    Failed = 2,     // the transfer failed, or a backup found too little space
    Prepared = 3,   // file list built and stored, not yet handed to the service
    InProgress = 4, // handed to the service
    Queued = 5,     // waits behind the current job
    Scheduled = 6,  // never set by the desktop's jobs
    Indexing = 7,   // enumerating and preparing the files
};
}

// Types of a job (JobDataField::JobType). Any other type in a record is ignored.
namespace JobType {
enum Type : int { Backup = 0, Restore = 1 };
}

// Times in job records and the local tables: unsigned seconds since 1970, 0 for no valid time.
uint recordTimeToSeconds(const QDateTime& time);
// Back from either form a record carries: a QDateTime as it stands, seconds otherwise.
QDateTime recordTimeFromValue(const QVariant& value);

// Registers "JobData" and "QList<JobData>" for queued calls. Safe to call more than once.
void registerJobDataMetaTypes();
