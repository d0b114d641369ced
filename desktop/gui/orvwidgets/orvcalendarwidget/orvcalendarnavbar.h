#pragma once

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QSpacerItem;

// The calendar's navigation bar: previous-month button, month and year lists, next-month button.
// It mirrors the page the calendar shows and asks for another page when the user picks one.
class OrvCalendarNavBar : public QWidget
{
    Q_OBJECT
public:
    explicit OrvCalendarNavBar(QWidget* parent = nullptr);

    // Months of the current language, years 2000 to this year; announces that range.
    void initialize();
    // The long month names of the current language; the chosen month stays chosen.
    void fillMonths();
    // Years minYear to maxYear with this year and this month chosen (no year chosen when this
    // year is not listed), announced as one selection.
    void fillYears(int minYear, int maxYear);

    QComboBox* monthList() const { return m_ddlMonths; }
    QComboBox* yearList() const { return m_ddlYears; }
    QPushButton* prevMonthButton() const { return m_btnPrevMonth; }
    QPushButton* nextMonthButton() const { return m_btnNextMonth; }

signals:
    void showNextMonth();
    void showPrevMonth();
    void minMaxDefaultRangeSet(int minYear, int maxYear);
    void currentSelectionChanged(int year, int month);

public slots:
    // Mirrors the calendar's page without asking for it again.
    void onCalendarPageChanged(int year, int month);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onCurrentYearChanged(int yearIdx);
    void onCurrentMonthChanged(int monthIdx);
    void setupStyleSheet();

private:
    void setupUi();

    QHBoxLayout* m_horizontalLayout = nullptr;
    QPushButton* m_btnPrevMonth = nullptr;
    QSpacerItem* m_spacerLeft = nullptr;
    QComboBox* m_ddlMonths = nullptr;
    QSpacerItem* m_spacerMiddle = nullptr;
    QComboBox* m_ddlYears = nullptr;
    QSpacerItem* m_spacerRight = nullptr;
    QPushButton* m_btnNextMonth = nullptr;
};
