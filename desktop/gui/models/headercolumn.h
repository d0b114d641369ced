#pragma once

#include <QString>

#include "gui/orvwidgets/orvtrstring.h"

// Roles the list and table models answer for their header and cells (Qt::UserRole + n).
namespace model_roles {
enum Role : int {
    ColumnIdRole = Qt::UserRole + 2,
    CheckRole = Qt::UserRole + 4,
    MouseStateRole = Qt::UserRole + 12,
    SortableRole = Qt::UserRole + 21,
    SortColumnRole = Qt::UserRole + 22,
    AscendingRole = Qt::UserRole + 23,
};
// Column id the header view shows as a select-all check box.
constexpr uint CheckBoxColumnId = 1;
} // namespace model_roles

// One header column of a list or table model: id, scaled width, sort flags and title.
class HeaderColumn
{
public:
    // The width goes through the scale at once; -1 (no width hint) stays -1.
    HeaderColumn(uint id, const OrvTrString& title, int width, bool sortable, bool sortColumn);

    void retranslate() { translatedTitle = title.translate(); }

    uint id;
    int width;
    bool sortable;
    bool sortColumn;
    bool visible = true;
    OrvTrString title;
    QString translatedTitle;
};
