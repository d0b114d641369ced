#pragma once

// Finding and clicking day cells of a month view, the way a user does: at the cell's centre,
// with the mouse cursor there.

#include <QAbstractItemModel>
#include <QCursor>
#include <QTableView>
#include <QTest>

#include "gui/orvwidgets/orvcalendarwidget/orvcalendar.h"

namespace calendar_test {

inline QTableView* gridOf(OrvCalendar* calendar)
{
    return calendar->findChild<QTableView*>();
}

// The cell of a day of the shown page: row 0 holds the day names, days run row by row from the
// first cell whose number is 1. Invalid when the day is not on the page.
inline QModelIndex cellOf(OrvCalendar* calendar, const QDate& day)
{
    QAbstractItemModel* model = gridOf(calendar)->model();
    int firstOfMonth = -1;
    for (int pos = 0; pos < 42 && firstOfMonth < 0; ++pos) {
        if (model->index(1 + pos / 7, pos % 7).data().toInt() == 1)
            firstOfMonth = pos;
    }
    const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
    const qint64 pos = firstOfMonth + first.daysTo(day);
    if (firstOfMonth < 0 || pos < 0 || pos >= 42)
        return QModelIndex();
    const QModelIndex index = model->index(1 + int(pos) / 7, int(pos) % 7);
    return index.data().toInt() == day.day() ? index : QModelIndex();
}

inline QPoint globalCentreOf(OrvCalendar* calendar, const QModelIndex& index)
{
    QTableView* grid = gridOf(calendar);
    const QRect cell = grid->visualRect(index);
    return grid->viewport()->mapToGlobal(QPoint(cell.x() + cell.width() / 2, cell.y() + cell.height() / 2));
}

// False when the day is not on the page shown.
inline bool clickDay(OrvCalendar* calendar, const QDate& day, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QModelIndex index = cellOf(calendar, day);
    if (!index.isValid())
        return false;
    QWidget* viewport = gridOf(calendar)->viewport();
    const QPoint global = globalCentreOf(calendar, index);
    QCursor::setPos(global);
    QTest::mouseClick(viewport, Qt::LeftButton, modifiers, viewport->mapFromGlobal(global));
    return true;
}

} // namespace calendar_test
