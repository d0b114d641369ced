/*
 * Lets the user pick a range of days and keeps it as two values in seconds in the range box. While
 * the panel is in use the calendar leads: presets and clicks set its selection, and its
 * selectedDaysChanged signal runs onDateRangeChanged(), which writes the fields. A typed token
 * goes the other way: setFilterValues() writes the fields, and showEvent() later copies them into
 * the calendar. Which field is active decides whether the next click starts a range or ends one.
 */
#include "daterangefilter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendarwidget.h"
#include "gui/orvwidgets/orvrangefield/orvrangebox.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/uiscale.h"

namespace {

// The values are the button ids given to addPresetButton(), switched on in onButtonClicked() and
// logged, so they must stay distinct; they follow the columns of the grid, not its rows.
enum Preset {
    PresetToday = 0,
    PresetThisWeek = 1,
    PresetThisMonth = 2,
    PresetThisYear = 3,
    PresetYesterday = 4,
    PresetLast7Days = 5,
    PresetLast30Days = 6
};

// The range fields keep 32 bits of seconds.
const qint64 LARGEST_SECONDS = 0xFFFFFFFELL;

// Reads the low 32 bits as unsigned, so 2147483648, a moment in January 2038, stays positive
// instead of turning into a date before 1970.
QDate localDateOf(quint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(qint64(quint32(seconds)), Qt::LocalTime).date();
}

// startOfDay() gives the first moment that exists, which is later than 00:00 where a clock change
// skips midnight.
qint64 startOf(const QDate& day)
{
    return day.startOfDay().toSecsSinceEpoch();
}

// Midnight after the day, one second back: 23:59:59 also on a day the clocks change.
qint64 lastSecondOf(const QDate& day)
{
    return day.addDays(1).startOfDay().addSecs(-1).toSecsSinceEpoch();
}

bool fitsField(qint64 seconds)
{
    return seconds >= 0 && seconds <= LARGEST_SECONDS;
}

} // namespace

DateRangeFilter::DateRangeFilter(QWidget* parent)
    : ISearchFilter(parent)
    , m_today([] { return QDate::currentDate(); })
{
    setupUi();
    setFocusPolicy(Qt::NoFocus);
    m_rangeBox->m_minField->setActive(true);

    scaleCommonParts();
    if (const UiScale* scale = OrvDeskCore::instance()->getUiScale()) {
        scale->scaleSpacer(m_spacerAboveCalendar, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacer(m_spacerBelowCalendar, QSizePolicy::Fixed, QSizePolicy::Fixed);
        scale->scaleSpacing(m_glBtnGroup);
    }
    applyColorScheme();

    connect(m_calendar, &OrvCalendarWidget::currentDateChanged, this, &DateRangeFilter::onDateChanged);
    connect(m_calendar, &OrvCalendarWidget::selectedDaysChanged, this, &DateRangeFilter::onDateRangeChanged);
    connect(&m_btnGroup, &QButtonGroup::idClicked, this, &DateRangeFilter::onButtonClicked);
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DateRangeFilter::applyColorScheme);

    // Comes after the connects so that the calendar's signal can reach onDateRangeChanged() and
    // fill the fields with today.
    const QDate today = m_today();
    m_calendar->setSelectedDates(today, today);
    hide();
}

void DateRangeFilter::setupUi()
{
    m_verticalLayout = beginForm(QStringLiteral("DateRangeFilterClass"), 192, 202);
    m_verticalLayout->addWidget(makeTitle(QSizePolicy::Minimum), 0, Qt::AlignHCenter);
    m_verticalLayout->addWidget(makeRangeBox(OrvRangeField::Date, 190), 0, Qt::AlignHCenter);
    m_spacerAboveCalendar = new QSpacerItem(20, 7, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_verticalLayout->addItem(m_spacerAboveCalendar);

    m_calendar = new OrvCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("m_calendar"));
    m_calendar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_calendar->setMinimumSize(0, 0);
    m_verticalLayout->addWidget(m_calendar, 0, Qt::AlignHCenter);
    m_spacerBelowCalendar = new QSpacerItem(20, 3, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_verticalLayout->addItem(m_spacerBelowCalendar);

    m_glBtnGroup = new QGridLayout();
    m_glBtnGroup->setObjectName(QStringLiteral("m_glBtnGroup"));
    m_glBtnGroup->setSizeConstraint(QLayout::SetMinimumSize);
    m_glBtnGroup->setHorizontalSpacing(18);
    m_glBtnGroup->setVerticalSpacing(0);
    m_glBtnGroup->setContentsMargins(0, -1, 0, -1);
    m_btnToday = addPresetButton(m_glBtnGroup, 0, 0, PresetToday, "m_btnToday");
    m_btnYesterday = addPresetButton(m_glBtnGroup, 0, 1, PresetYesterday, "m_btnYesterday");
    m_btnThisWeek = addPresetButton(m_glBtnGroup, 1, 0, PresetThisWeek, "m_btnThisWeek");
    m_btnLast7Days = addPresetButton(m_glBtnGroup, 1, 1, PresetLast7Days, "m_btnLast7Days");
    m_btnThisMonth = addPresetButton(m_glBtnGroup, 2, 0, PresetThisMonth, "m_btnThisMonth");
    m_btnLast30Days = addPresetButton(m_glBtnGroup, 2, 1, PresetLast30Days, "m_btnLast30Days");
    m_btnThisYear = addPresetButton(m_glBtnGroup, 3, 0, PresetThisYear, "m_btnThisYear");
    m_verticalLayout->addLayout(m_glBtnGroup);
    m_verticalLayout->addWidget(makeDoneButton(), 0, Qt::AlignHCenter);

    retranslateUi();
}

void DateRangeFilter::retranslateUi()
{
    m_lblTitle->setText(QCoreApplication::translate("DateRangeFilterClass", "Select a Date or Date Range"));
    m_btnThisWeek->setText(QCoreApplication::translate("DateRangeFilterClass", "This Week"));
    m_btnLast7Days->setText(QCoreApplication::translate("DateRangeFilterClass", "Last 7 Days"));
    m_btnThisMonth->setText(QCoreApplication::translate("DateRangeFilterClass", "This Month"));
    m_btnLast30Days->setText(QCoreApplication::translate("DateRangeFilterClass", "Last 30 Days"));
    m_btnThisYear->setText(QCoreApplication::translate("DateRangeFilterClass", "This Year"));
    m_btnDone->setText(QCoreApplication::translate("DateRangeFilterClass", "Done"));
    translateKeyAndDays();
}

void DateRangeFilter::translateKeyAndDays()
{
    // The key is translated too, so a language change also replaces the pattern that typed tokens
    // are matched against.
    setFilterKey(tr("datemodified:"));
    m_btnToday->setText(tr("Today"));
    m_btnYesterday->setText(tr("Yesterday"));
}

void DateRangeFilter::applyColorScheme()
{
    applyCommonColorScheme();
}

QString DateRangeFilter::getFilterName() const
{
    return QStringLiteral("DateRangeFilter");
}

QVariantMap DateRangeFilter::getFilterValues() const
{
    return rangeValues();
}

// Both texts are parsed and range-checked before either field is written, so a false result leaves
// the old range in place. The calendar is not touched here; showEvent() brings it in line.
bool DateRangeFilter::setFilterValues(const QString& from, const QString& to)
{
    const QLocale locale = QLocale::system();
    QDate first = locale.toDate(from, QLocale::ShortFormat);
    QDate second = locale.toDate(to, QLocale::ShortFormat);
    if (!first.isValid() || !second.isValid())
        return false;
    // Two-digit years read as 19xx.
    if (locale.dateFormat(QLocale::ShortFormat).count(QLatin1Char('y')) < 3) {
        // With a format such as dd/MM/yy, 24 is read as 1924 and becomes 2024.
        first = first.addYears(100);
        second = second.addYears(100);
    }
    if (!first.isValid() || !second.isValid())
        return false;
    // A typed token may name its days in either order; both end days belong to the range.
    if (second < first)
        std::swap(first, second);
    const qint64 start = startOf(first);
    const qint64 end = lastSecondOf(second);
    // Days before 1970 give negative seconds, which would turn into huge values in the unsigned
    // casts below.
    if (!fitsField(start) || !fitsField(end))
        return false;
    m_rangeBox->m_minField->setValue(quint64(start));
    m_rangeBox->m_maxField->setValue(quint64(end));
    return true;
}

bool DateRangeFilter::isValid() const
{
    return m_isValid;
}

void DateRangeFilter::setToday(TodayFunction today)
{
    // An empty function falls back to the system date, since calling an empty std::function
    // throws.
    m_today = today ? std::move(today) : TodayFunction([] { return QDate::currentDate(); });
}

void DateRangeFilter::showEvent(QShowEvent* event)
{
    ISearchFilter::showEvent(event);
    m_rangeBox->m_minField->setActive(true);
    // The fields may have been set from a token while the panel was hidden; with either one empty
    // the calendar keeps its selection.
    if (hasValues())
        m_calendar->setSelectedDates(localDateOf(m_rangeBox->m_minField->value()),
                                     localDateOf(m_rangeBox->m_maxField->value()));
}

void DateRangeFilter::onButtonClicked(int id)
{
    const QDate today = m_today();
    QDate first;
    QDate last = today;
    switch (id) {
    case PresetToday:
        first = today;
        break;
    case PresetThisWeek:
        // Monday is day 1: on Thursday 14 March 2024 this goes back 3 days to Monday 11 March.
        first = today.addDays(-(today.dayOfWeek() - 1));
        break;
    case PresetThisMonth:
        first = today.addDays(-(today.day() - 1));
        break;
    case PresetThisYear:
        first = today.addDays(-(today.dayOfYear() - 1));
        break;
    case PresetYesterday:
        first = today.addDays(-1);
        last = first;
        break;
    case PresetLast7Days:
        // Today is left out: on 14 March the range is 7 to 13 March, seven full days.
        first = today.addDays(-7);
        last = today.addDays(-1);
        break;
    case PresetLast30Days:
        first = today.addDays(-30);
        last = today.addDays(-1);
        break;
    default:
        return;
    }
    m_calendar->setSelectedDates(first, last);
    logPresetClicked(id);
}

// Handles one click of a two-click range. Clicking 5 March selects that single day and makes the
// end field active; clicking 9 March then extends the range to 5 to 9 March and makes the start
// field active, so a third click begins a new range.
void DateRangeFilter::onDateChanged()
{
    const QDate day = m_calendar->selectedDate();
    OrvRangeField* minField = m_rangeBox->m_minField;
    OrvRangeField* maxField = m_rangeBox->m_maxField;
    // With an end missing there is no complete range to extend, so the click counts as the first.
    if ((minField->isEmpty() || maxField->isEmpty()) && !minField->isActive())
        minField->setActive(true);
    if (minField->isActive()) {
        maxField->setActive(true);
        m_calendar->setSelectedDates(day, day);
    } else {
        minField->setActive(true);
        // The start is read back from the field, where onDateRangeChanged() stored it after the
        // first click.
        m_calendar->setSelectedDates(localDateOf(minField->value()), day);
    }
    // This is the one place that sets the flag, and nothing clears it again.
    m_isValid = true;
}

void DateRangeFilter::onDateRangeChanged()
{
    const QList<QDate>& days = m_calendar->selectedDates();
    // first() and last() need a non-empty list; an empty or invalid selection leaves the fields
    // alone.
    if (days.isEmpty() || !days.first().isValid() || !days.last().isValid())
        return;
    m_rangeBox->m_minField->setValue(quint64(startOf(days.first())));
    m_rangeBox->m_maxField->setValue(quint64(lastSecondOf(days.last())));
}
