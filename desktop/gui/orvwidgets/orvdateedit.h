#pragma once

#include <QDate>
#include <QPushButton>

class DropdownContainer;
class OrvCalendarWidget;
class QDateEdit;
class QHBoxLayout;

// One-line date field: a date editor and a button that opens a calendar pop-up; a day picked
// there is written into the editor. The widget itself is the field's frame, a checkable button
// that is checked while the field is active.
class OrvDateEdit : public QPushButton
{
    Q_OBJECT
public:
    explicit OrvDateEdit(QWidget* parent = nullptr);

    QDate date() const;

    QDateEdit* dateEdit() const { return m_dateEdit; }
    QPushButton* calendarButton() const { return m_btnShowCalendar; }
    OrvCalendarWidget* calendar() const { return m_calendar; }
    DropdownContainer* dropdown() const { return m_dropdown; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void applyColorScheme();
    void onBtnShowCalendarReleased();
    void onCurrentDateChanged();

private:
    QHBoxLayout* m_layout = nullptr;
    QDateEdit* m_dateEdit = nullptr;
    QPushButton* m_btnShowCalendar = nullptr;
    OrvCalendarWidget* m_calendar = nullptr;
    DropdownContainer* m_dropdown = nullptr;
};
