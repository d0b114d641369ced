#pragma once

#include <QVariant>

#include "orvjobs/ijobsmodel.h"

class IOrvJob;

// Row operations on the manager's job list (row 0 the newest job). Whoever implements them
// changes that very list, so row n is always the manager's job n.
class IBackupJobRows : public IJobsModel
{
public:
    virtual void prependJob(IOrvJob* job) = 0;
    virtual void appendJob(IOrvJob* job) = 0;
    // Only at an existing row (0 <= row < count); other rows are ignored.
    virtual void insertJob(int row, IOrvJob* job) = 0;
    // Takes the job of an existing row out of the list and deletes it; other rows are ignored.
    virtual void removeJob(int row) = 0;
    virtual bool hasJob(qint64 jobId) const = 0;
    // Writes a jobs-model role of the row's job (IOrvJob::setRoleValue); false when the row or
    // the role is not one to write.
    virtual bool setRowData(int row, const QVariant& value, int role) = 0;
};
