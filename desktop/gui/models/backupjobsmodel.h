#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QPixmap>

#include "orvjobs/ibackupjobrows.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/jobrows.h"

// The backup and restore jobs of the jobs manager, one row per job, over the manager's own list
// (row n is job n). Every answer is read from the job at the time of the call; the model keeps
// no copy of job fields.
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
    enum Pix {
        BackupPix,
        BackupErrorPix,
        BackupPausedPix,
        RestorePix,
        RestoreErrorPix,
        RestorePausedPix,
        PendingPix,
        CheckPix,
        WarningPix,
        BackupPausedStatusPix,
        OrangePix,
        BackupStatusPix,
        RestoreStatusPix,
        PixCount
    };
    enum Text {
        BackupPendingText,
        RestorePendingText,
        BackupPausedText,
        RestorePausedText,
        BackupProgressText,
        RestoreProgressText,
        BackupErrorText,
        RestoreErrorText,
        ScheduledText,
        QueuedText,
        IndexingFilesText,
        BackupIndexingText,
        RestoreIndexingText,
        TextCount
    };

    JobData displayData(int row) const;
    QString title(const IOrvJob* job) const;
    QString statusText(const IOrvJob* job) const;
    QVariant jobIcon(const IOrvJob* job) const;
    QVariant statusIcon(const IOrvJob* job) const;

    int m_hoveredRow = -1;
    int m_hoveredButton = 0;
    QPixmap m_pixmaps[PixCount];
    QString m_texts[TextCount];
    QList<IOrvJob*>* m_jobs;
    JobRows m_rows;
};
