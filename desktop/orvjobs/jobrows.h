#pragma once

#include <QList>

#include "orvjobs/ibackupjobrows.h"

// The row operations on the job list itself, without notifications: the manager's rows when no
// view is installed, and the list work of the jobs model, which adds the notifications.
class JobRows : public IBackupJobRows
{
public:
    explicit JobRows(QList<IOrvJob*>* jobs);

    void prependJob(IOrvJob* job) override;
    void appendJob(IOrvJob* job) override;
    void insertJob(int row, IOrvJob* job) override;
    void removeJob(int row) override;
    bool hasJob(qint64 jobId) const override;
    bool setRowData(int row, const QVariant& value, int role) override;
    void retranslate() override;
    QAbstractItemModel* itemModel() override;

    int count() const { return m_jobs->size(); }
    bool isRow(int row) const { return row >= 0 && row < m_jobs->size(); }
    // As setRowData; *changed tells whether the state, progress or estimated time changed.
    bool writeRole(int row, const QVariant& value, int role, bool* changed);

private:
    QList<IOrvJob*>* m_jobs;
};
