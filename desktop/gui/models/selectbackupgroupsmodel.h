#pragma once

#include <QList>
#include <QMap>

#include "gui/models/orvbasemodel.h"
#include "selection/backupgroupdata.h"

// The setup wizard's grid of backup categories, two per row in id order: the category at list
// position i sits at row i / 2, column i % 2. Categories without files and Others are left out.
// The records live in the caller's map; the model reads them at paint time and does not own them.
class SelectBackupGroupsModel : public OrvBaseModel
{
    Q_OBJECT
public:
    enum Role : int {
        NameRole = Qt::UserRole + 1,       // QString
        CheckKindRole = Qt::UserRole + 4,  // 0 all files checked, 1 some, 2 none
        IconRole = Qt::UserRole + 5,       // QPixmap, the large icon
        SizeRole = Qt::UserRole + 7,       // qulonglong, all files of the category
    };

    explicit SelectBackupGroupsModel(QObject* parent = nullptr);

    // The map must stay alive and keep its entries while the model shows it.
    void setGroups(QMap<quint8, BackupGroupData>& groups);
    void clear();
    int groupsCount() const { return m_groups.size(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // CheckKindRole on the pressed cell checks (0) or unchecks (anything else) every file of the
    // category; other roles and cells go to the base model.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void groupSelectionChanged();

private:
    BackupGroupData* groupAt(const QModelIndex& index) const;

    QList<BackupGroupData*> m_groups;
};
