#pragma once

// A shown window holding one search field, with "today" fixed for the date presets.

#include <QDate>
#include <QTest>
#include <QWidget>

#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/orvwidgets/searchfield/daterangefilter.h"
#include "gui/orvwidgets/searchfield/orvsearchfield.h"

namespace search_test {

inline const QDate& fixedToday()
{
    static const QDate today(2021, 3, 10); // a Wednesday
    return today;
}

struct SearchFieldWindow
{
    SearchFieldWindow()
    {
        window.resize(420, 360);
        field = new OrvSearchField(&window);
        field->setGeometry(20, 20, 300, 28);
        field->dateFilter()->setToday([] { return fixedToday(); });
        window.show();
    }
    bool exposed() { return QTest::qWaitForWindowExposed(&window); }
    DropdownContainer* dropdown() const { return field->dropdown(); }

    QWidget window;
    OrvSearchField* field = nullptr;
};

} // namespace search_test
