/*
 * Stacks the navigation bar on the month view and connects them in a circle: the bar's requests
 * change the calendar's page, and the page change returns to the bar, which mirrors it silently
 * and so ends the circle. The bar is initialized after the connections are made, because its year
 * range and first selection reach the calendar as signals. The remaining methods mostly forward to
 * the month view, which holds all the day lists.
 */
#include "orvcalendarwidget.h"

#include <QDateTime>
#include <QVBoxLayout>

#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"
#include "orvcalendar.h"
#include "orvcalendarnavbar.h"

OrvCalendarWidget::OrvCalendarWidget(QWidget* parent) : QWidget(parent)
{
    m_calendar = new OrvCalendar(this);
    m_navBar = new OrvCalendarNavBar(this);

    UiScale* scale = OrvDeskCore::instance()->getUiScale();
    const int top = scale ? scale->scale(7) : 7;
    const int bottom = scale ? scale->scale(5) : 5;
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, top, 0, bottom);
    layout->addWidget(m_navBar);
    layout->addWidget(m_calendar);
    // Without a scale the month view has no fixed size to add up.
    if (scale)
        setFixedSize(m_calendar->width(), top + bottom + m_navBar->height() + m_calendar->height());

    connect(m_calendar, &OrvCalendar::currentDateChanged, this, &OrvCalendarWidget::currentDateChanged);
    connect(m_calendar, &OrvCalendar::selectedDaysChanged, this, &OrvCalendarWidget::selectedDaysChanged);
    connect(m_calendar, &OrvCalendar::currentPageChanged, m_navBar, &OrvCalendarNavBar::onCalendarPageChanged);
    connect(m_navBar, &OrvCalendarNavBar::currentSelectionChanged, m_calendar, &OrvCalendar::setCurrentPage);
    connect(m_navBar, &OrvCalendarNavBar::showNextMonth, m_calendar, &OrvCalendar::showNextMonth);
    connect(m_navBar, &OrvCalendarNavBar::showPrevMonth, m_calendar, &OrvCalendar::showPreviousMonth);
    connect(m_navBar, &OrvCalendarNavBar::minMaxDefaultRangeSet, m_calendar, &OrvCalendar::setYearsRange);

    m_navBar->initialize();
}

QDate OrvCalendarWidget::selectedDate() const
{
    return m_calendar->selectedDate();
}

const QList<QDate>& OrvCalendarWidget::selectedDates() const
{
    return m_calendar->selectedDates();
}

void OrvCalendarWidget::setSelectedDates(const QDate& from, const QDate& to)
{
    m_calendar->setSelectedDates(from, to);
}

void OrvCalendarWidget::setSelectedDate(const QDate& date)
{
    m_calendar->setSelectedDate(date);
}

void OrvCalendarWidget::clearSelectedDates()
{
    m_calendar->clearSelectedDates();
}

void OrvCalendarWidget::setSnapshotDates(const QList<quint64>& dates)
{
    QList<QDate> days;
    for (quint64 value : dates) {
        // The cast drops the upper half of the value, so 4294967301 counts as 5. In a UTC time
        // zone 86400 and 90000 both become 2 January 1970, which is added once.
        const QDate day = QDateTime::fromSecsSinceEpoch(qint64(quint32(value)), Qt::LocalTime).date();
        if (!days.contains(day))
            days.append(day);
    }
    // The days keep the order in which they were given, and the first one becomes the calendar's
    // current date.
    m_calendar->setSnapshotDates(days);
}

void OrvCalendarWidget::setSnapshotDates(const QList<QDate>& dates)
{
    m_calendar->setSnapshotDates(dates);
}

void OrvCalendarWidget::clearSnapshotDates()
{
    m_calendar->clearSnapshotDates();
}

void OrvCalendarWidget::setSnapshotDatesOnly(bool on)
{
    m_calendar->setSnapshotDatesOnly(on);
}

void OrvCalendarWidget::setSelectOnShow(bool on)
{
    m_calendar->setSelectOnShow(on);
}

QPoint OrvCalendarWidget::getClickedDatePos() const
{
    return m_calendar->getClickedDatePos();
}

void OrvCalendarWidget::setYearsRange(int minYear, int maxYear)
{
    // The bar is refilled first so that it already lists the new years when setting the range
    // moves the calendar to another page. If 2000 to 2010 is set in a later year, the calendar
    // goes to December 2010, and the bar can then choose that year.
    m_navBar->fillYears(minYear, maxYear);
    m_calendar->setYearsRange(minYear, maxYear);
}
