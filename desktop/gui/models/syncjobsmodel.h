#pragma once

#include <QAbstractListModel>

#include "orvjobs/isyncjobrows.h"

// The drive-sync activity list. This form holds the records and their state; names, icons and
// status texts come with the painted job rows.
class SyncJobsModel : public QAbstractListModel, public ISyncJobRows
{
    Q_OBJECT
public:
    explicit SyncJobsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void retranslate() override;
    QAbstractItemModel* itemModel() override { return this; }

public slots:
    void setModelData(const SyncJobDataList& data) override;

private:
    SyncJobDataList m_syncJobs;
};
