#pragma once

#include <QList>
#include <QString>

#include "orvjobs/jobdata.h"

class IOrvJob;

// The pieces every job record is built from, so the backup and restore records agree.
namespace JobRecord {

// Keys 12, 6, 11, 0, 7, 2 and 9 (seconds, 0 without a valid finish time) of the job.
JobData base(const IOrvJob& job);
// One item map under key 16: 0 name, 1 size, 2 folder flag.
JobData item(const QString& name, quint64 size, bool isDir);
// The record of a job whose file list is ready: the base keys, key 1 the number of items (not
// the job's own count) and key 16 the items in their order.
JobData withFiles(const IOrvJob& job, const QList<JobData>& items);

} // namespace JobRecord
