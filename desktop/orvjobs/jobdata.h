#pragma once

#include <QMetaType>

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
    TimeFinished = 9,        // unsigned time_t when written, QDateTime when read from the history
    StartTime = 10,
    JobType = 11,            // int: 0 backup, 1 restore
    JobId = 12,              // qint64, creation time in ms since the epoch
    RestoreLocation = 13,    // QString
    DeviceId = 14,           // QString
    SnapshotDate = 15,       // unsigned time_t
    Items = 16,              // QList<JobData> of item maps keyed by JobItemField
    PreserveFileStruct = 17, // bool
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

// Registers "JobData" and "QList<JobData>" for queued calls. Safe to call more than once.
void registerJobDataMetaTypes();
