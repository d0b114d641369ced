#pragma once

#include <QAbstractListModel>

#include "orvjobs/ibackupjobrows.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/jobrows.h"

// The backup and restore jobs of the jobs manager, one row per job, over the manager's own list
// (row n is job n). This form serves the hover record, state and progress and the row operations
// with their notifications; titles, icons, texts and counts come with the painted job rows.
class BackupJobsModel : public QAbstractListModel, public IBackupJobRows
{
    Q_OBJECT
public:
    BackupJobsModel(QList<IOrvJob*>* jobs, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Roles 268 and 277 to 283; a change of state, progress or estimated time also emits
    // backupJobUpdated, every accepted call dataChanged for the row.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void prependJob(IOrvJob* job) override;
    void appendJob(IOrvJob* job) override;
    void insertJob(int row, IOrvJob* job) override;
    void removeJob(int row) override;
    bool hasJob(qint64 jobId) const override;
    bool setRowData(int row, const QVariant& value, int role) override;
    void retranslate() override;
    QAbstractItemModel* itemModel() override { return this; }

signals:
    void backupJobUpdated(QVariant data);

private:
    JobData displayData(int row) const;

    int m_hoveredRow = -1;
    int m_hoveredButton = 0;
    QList<IOrvJob*>* m_jobs;
    JobRows m_rows;
};
