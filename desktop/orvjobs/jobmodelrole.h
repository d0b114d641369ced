#pragma once

#include <Qt>

// Item data roles of the job list models. The jobs write 277, 279, 280, 282 and 283 through
// OrvJobsManager::setJobData; the views write 268; the rest are read-only.
namespace JobModelRole {
enum Role : int {
    TitleRole = Qt::UserRole + 1,           // 257, row title text
    IconRole = Qt::UserRole + 5,            // 261, job icon
    HoveredButtonRole = Qt::UserRole + 12,  // 268, 0 not hovered, 1 pressed, 2 hovered
    IsSharedRole = Qt::UserRole + 13,       // 269, drive rows: the item has a shared link
    StatusTextRole = Qt::UserRole + 17,     // 273, status text under the title
    StateRole = Qt::UserRole + 21,          // 277, JobState (sync state for drive rows)
    StatusIconRole = Qt::UserRole + 22,     // 278, small status icon
    ProgressRole = Qt::UserRole + 23,       // 279, int percent
    TimeFinishedRole = Qt::UserRole + 24,   // 280, QDateTime, write only
    JobDataRole = Qt::UserRole + 25,        // 281, the row as a display JobData
    EstimatedTimeRole = Qt::UserRole + 26,  // 282, qint64, write only
    CompletedFilesRole = Qt::UserRole + 27, // 283, int written, text read
    TotalFilesRole = Qt::UserRole + 28,     // 284, number of files as text
};
}
