#pragma once

#include <QCalendarWidget>
#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QPoint>

class QTableView;
class SkinManager;

// Month view without its own navigation bar. Keeps two lists of days, the marked snapshot days
// and the selected days, and paints every day cell as a filled circle. A plain click selects one
// day; with Shift held, clicks grow one unbroken range that is announced when Shift is let go. In
// snapshot-days-only mode only marked days can be picked.
class OrvCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit OrvCalendar(QWidget* parent = nullptr);

    // Every day from the earlier to the later of the two, both included; an invalid end selects
    // one null date. Emits selectedDaysChanged() either way.
    void setSelectedDates(const QDate& from, const QDate& to);
    // Shows the month of the last date and emits selectedDaysChanged().
    void setSelectedDates(const QList<QDate>& dates);
    // No signal.
    void setSelectedDate(const QDate& date);
    void clearSelectedDates();
    // Emits currentDateChanged().
    void addSelectedDate(const QDate& date);
    const QList<QDate>& selectedDates() const { return m_selectedDates; }

    // The first date also becomes the calendar's own current date (its month is shown).
    void setSnapshotDates(const QList<QDate>& dates);
    void clearSnapshotDates();
    const QList<QDate>& snapshotDates() const { return m_snapshotDates; }

    void setSnapshotDatesOnly(bool on) { m_snapshotDatesOnly = on; }
    bool snapshotDatesOnly() const { return m_snapshotDatesOnly; }
    void setSelectOnShow(bool on) { m_selectOnShow = on; }
    bool selectOnShow() const { return m_selectOnShow; }
    // Global centre of the last cell picked in snapshot-days-only mode; null until then.
    QPoint getClickedDatePos() const { return m_clickedDatePos; }

    // Appends every day from `from` to `to` inclusive, ascending; nothing when `to` is earlier.
    void listDatesBetweenDays(const QDate& from, const QDate& to, QList<QDate>& out) const;

signals:
    void currentDateChanged();
    void selectedDaysChanged();

public slots:
    void setYearsRange(int minYear, int maxYear);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintCell(QPainter* painter, const QRect& rect, const QDate& date) const override;

private slots:
    void onSkinChanged();
    void onDateClicked(QDate date);

private:
    void loadColors();
    void applyHeaderFormat();
    void applyLocale();
    // Sorted, then every day from the first to the last.
    void fillSelection();

    bool m_isShiftPressed = false;
    bool m_selectOnShow = false;
    bool m_snapshotDatesOnly = false;
    QList<QDate> m_snapshotDates;
    QList<QDate> m_selectedDates;
    QColor m_selectedColor;
    QColor m_snapshotColor;
    QColor m_otherMonthColor;
    QFont m_font;
    SkinManager* m_skinManager = nullptr;
    QTableView* m_tableView = nullptr;
    QPoint m_clickedDatePos;
};
