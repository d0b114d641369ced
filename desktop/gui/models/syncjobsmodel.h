#pragma once

#include <QAbstractListModel>
#include <QPixmap>

#include "orvjobs/isyncjobrows.h"

// The drive-sync activity list: names, icons, status texts and the one hover record of the rows.
class SyncJobsModel : public QAbstractListModel, public ISyncJobRows
{
    Q_OBJECT
public:
    explicit SyncJobsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Only the hover record is written; same rule as the backup jobs.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void retranslate() override;
    QAbstractItemModel* itemModel() override { return this; }

public slots:
    void setModelData(const SyncJobDataList& data) override;

private:
    int m_hoveredRow = -1;
    int m_hoveredButton = 0;
    QPixmap m_checkPixmap;
    QPixmap m_warningPixmap;
    QPixmap m_pausedPixmap;
    QPixmap m_syncPixmap;
    QString m_pausedText;
    QString m_syncingText;
    QString m_failedText;
    SyncJobDataList m_syncJobs;
};
