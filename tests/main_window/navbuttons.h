#pragma once

#include <QAbstractButton>
#include <QStringList>

#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"

// The buttons of a navigation bar, for clicks and state checks.
namespace nav_test {

inline QAbstractButton* button(OrvNavBar* bar, int id)
{
    return bar ? bar->button(id) : nullptr;
}

// The id of the checked button; 0 when none is.
inline int checkedId(OrvNavBar* bar, const QList<int>& ids)
{
    for (int id : ids) {
        QAbstractButton* b = button(bar, id);
        if (b && b->isChecked())
            return id;
    }
    return 0;
}

} // namespace nav_test
