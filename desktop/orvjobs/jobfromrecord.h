#pragma once

#include "orvjobs/jobdata.h"

class IOrvJob;
class OrvJobsManager;

// Jobs rebuilt at start-up from the records of the service and the local history. Each returns
// a new job owned by the caller, or null for a record of a type or state that is not rebuilt.
namespace JobFromRecord {

// The service's last job: a backup or a bare restore with state, finish time, id and error
// count; a running one (state 4) also with its counts, progress and estimated time.
IOrvJob* fromService(OrvJobsManager* manager, const JobData& record);
// A stored job: finished ones (0, 2) as history rows, prepared ones (3) with their file list,
// waiting ones (5) with their selection. Failed jobs show no errors and no skipped files.
IOrvJob* fromHistory(OrvJobsManager* manager, const JobData& record);

} // namespace JobFromRecord
