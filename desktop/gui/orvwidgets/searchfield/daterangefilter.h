#pragma once

#include <QDate>
#include <functional>

#include "isearchfilter.h"

class OrvCalendarWidget;
class QGridLayout;
class QSpacerItem;
class QVBoxLayout;

// The date-modified panel: presets, a month calendar for one day or a range of days, and the
// range as local days, from the first day's 00:00:00 to the last day's 23:59:59 (seconds since
// 1970). New, it holds today but is not valid until a day is clicked.
class DateRangeFilter : public ISearchFilter
{
    Q_OBJECT
public:
    using TodayFunction = std::function<QDate()>;

    explicit DateRangeFilter(QWidget* parent = nullptr);

    QString getFilterName() const override;
    QVariantMap getFilterValues() const override;
    // Texts in the system's short date format; a two-digit year means this century's.
    bool setFilterValues(const QString& from, const QString& to) override;
    bool isValid() const override;
    void retranslateUi() override;

    // The local date the presets count from; QDate::currentDate unless set.
    void setToday(TodayFunction today);
    OrvCalendarWidget* calendar() const { return m_calendar; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onButtonClicked(int id);
    void onDateChanged();
    void onDateRangeChanged();
    void applyColorScheme();

private:
    void setupUi();
    void translateKeyAndDays();

    bool m_isValid = false;
    TodayFunction m_today;
    QVBoxLayout* m_verticalLayout = nullptr;
    QSpacerItem* m_spacerAboveCalendar = nullptr;
    QSpacerItem* m_spacerBelowCalendar = nullptr;
    OrvCalendarWidget* m_calendar = nullptr;
    QGridLayout* m_glBtnGroup = nullptr;
    QPushButton* m_btnToday = nullptr;
    QPushButton* m_btnYesterday = nullptr;
    QPushButton* m_btnThisWeek = nullptr;
    QPushButton* m_btnLast7Days = nullptr;
    QPushButton* m_btnThisMonth = nullptr;
    QPushButton* m_btnLast30Days = nullptr;
    QPushButton* m_btnThisYear = nullptr;
};
