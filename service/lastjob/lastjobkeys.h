#pragma once

// Keys and values of the last-job record (JobData) that the backup and restore engines write
// and the desktop reads with its last-job request.
namespace LastJobKey {
enum Key : int {
    DeviceName = 0,
    NumFiles = 1,
    TotalSize = 2,
    CompletedFiles = 3,
    Progress = 5,
    State = 6,
    NumErrors = 7,
    EstimatedTime = 8,
    TimeFinished = 9,
    JobType = 11,
    JobId = 12,
    ErrorCode = 18, // uint: the job's application error code once it has ended, 0 for success
};
}

namespace LastJobValue {
constexpr int JobTypeBackup = 0;
constexpr int JobTypeRestore = 1;
constexpr int StateCompleted = 0;
constexpr int StateFailed = 2;
constexpr int StateInProgress = 4;
}
