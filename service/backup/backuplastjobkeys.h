#pragma once

// Keys and values of the last-job record (JobData) that the backup engine writes; the desktop
// reads the same numbers.
namespace BackupLastJobKey {
enum Key : int {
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
};
}

namespace BackupLastJobValue {
constexpr int JobTypeBackup = 0;
constexpr int StateCompleted = 0;
constexpr int StateInProgress = 4;
}
