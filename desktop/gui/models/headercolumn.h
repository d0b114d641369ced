#pragma once

#include <QString>

#include "gui/models/modelroles.h"
#include "gui/orvwidgets/orvtrstring.h"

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
