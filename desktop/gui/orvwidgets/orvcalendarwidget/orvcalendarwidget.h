#pragma once

#include <QDate>
#include <QList>
#include <QPoint>
#include <QWidget>

class OrvCalendar;
class OrvCalendarNavBar;

// The month calendar other code uses: the navigation bar above the month view, kept in step
// both ways. Day selection, snapshot marking and the two modes are the month view's.
class OrvCalendarWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrvCalendarWidget(QWidget* parent = nullptr);

    // The month view's own current date: today at first, then the day last clicked or reached
    // with the keyboard, or the first snapshot date given. Not necessarily a selected day.
    QDate selectedDate() const;
    const QList<QDate>& selectedDates() const;
    // Emits selectedDaysChanged().
    void setSelectedDates(const QDate& from, const QDate& to);
    // No signal.
    void setSelectedDate(const QDate& date);
    void clearSelectedDates();

    // Seconds since 1970 (low 32 bits), marked as their local days, each day once.
    void setSnapshotDates(const QList<quint64>& dates);
    void setSnapshotDates(const QList<QDate>& dates);
    void clearSnapshotDates();
    void setSnapshotDatesOnly(bool on);
    void setSelectOnShow(bool on);
    // Global centre of the day last picked in snapshot-days-only mode; null until then.
    QPoint getClickedDatePos() const;
    void setYearsRange(int minYear, int maxYear);

    OrvCalendar* calendar() const { return m_calendar; }
    OrvCalendarNavBar* navBar() const { return m_navBar; }

signals:
    void currentDateChanged();
    void selectedDaysChanged();

private:
    OrvCalendar* m_calendar = nullptr;
    OrvCalendarNavBar* m_navBar = nullptr;
};
