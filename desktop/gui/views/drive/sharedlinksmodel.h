#pragma once

#include "gui/models/orvbasemodel.h"

// The user's share links: four columns (check box, item, date created, actions) and five rows
// whose values depend on the row number alone; nothing loads real links yet. The check values
// are fixed; only the mouse state of the base changes.
class SharedLinksModel : public OrvBaseModel
{
    Q_OBJECT
public:
    enum SharedLinksRole : int {
        ColumnIdRole = Qt::UserRole + 2,
        NameRole = Qt::UserRole + 3,
        // 0 ticked, 2 empty: the check-box picture kinds.
        CheckRole = Qt::UserRole + 4,
        IconRole = Qt::UserRole + 5,
        DateTextRole = Qt::UserRole + 8,
        MouseStateRole = Qt::UserRole + 12,
    };

    enum ColumnId : uint {
        CheckColumn = 1,
        DateColumn = 3,
        ActionsColumn = 6,
        NameColumn = 12,
    };

    static constexpr int SampleRows = 5;

    explicit SharedLinksModel(QObject* parent = nullptr);
    ~SharedLinksModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
