/*
 * Tests the date filter, the size filter and the panel that offers them, each without a search
 * field around it. Presets, clicked days and the two texts of a token go in; the range, the token
 * written back and the tracked events are checked. Date ranges cover whole local days from their
 * first second to their last, size ranges are byte counts, and both are read through the same two
 * keys of the filter's value map.
 */
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "../dates_and_ranges/calendarcells.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendarwidget.h"
#include "gui/orvwidgets/orvrangefield/orvrangebox.h"
#include "gui/orvwidgets/searchfield/addsearchfilterwidget.h"
#include "gui/orvwidgets/searchfield/daterangefilter.h"
#include "gui/orvwidgets/searchfield/filesizefilter.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvguiconstants.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

const quint64 KB = quint64(1) << 10;
const quint64 MB = quint64(1) << 20;
// Without the cast the shift would be done in int, which is too narrow for 2^40.
const quint64 TB = quint64(1) << 40;

quint64 startOf(const QDate& day)
{
    return quint64(day.startOfDay().toSecsSinceEpoch());
}

quint64 lastSecondOf(const QDate& day)
{
    // One second before the next local midnight, so a day of 23 or 25 hours is also covered to its
    // end.
    return quint64(day.addDays(1).startOfDay().toSecsSinceEpoch() - 1);
}

quint64 rangeStart(const ISearchFilter& filter)
{
    // A filter that has no values reads as 0 here, and so does its end in rangeEnd().
    return filter.getFilterValues().value(search_filter::RANGE_START).toULongLong();
}

quint64 rangeEnd(const ISearchFilter& filter)
{
    return filter.getFilterValues().value(search_filter::RANGE_END).toULongLong();
}

QPushButton* presetButton(const ISearchFilter& filter, int id)
{
    // Null if the group has no button with this id, or one that is not a QPushButton.
    return qobject_cast<QPushButton*>(filter.buttonGroup().button(id));
}

} // namespace

class TestSearchFilters : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void newFiltersStartAsDocumented();
    void datePresets_data();
    void datePresets();
    void dayClicksSetStretchAndRestart();
    void dateTokenTexts_data();
    void dateTokenTexts();
    void failedDateTextChangesNothing();
    void sizeTokenTexts_data();
    void sizeTokenTexts();
    void sizeClassesReadBackToTheirBounds_data();
    void sizeClassesReadBackToTheirBounds();
    void addFilterPanelOneClickOneSignal_data();
    void addFilterPanelOneClickOneSignal();
    void addFilterPanelFollowsTheLanguage();

private:
    GuiTestLook m_look;
};

void TestSearchFilters::newFiltersStartAsDocumented()
{
    DateRangeFilter date;
    QVERIFY(date.isHidden());
    // Having values and being valid are separate states. A new date filter already holds today but
    // is not valid until a day is clicked, while a new size filter is valid and holds nothing.
    QVERIFY(date.hasValues());
    QVERIFY(!date.isValid());
    const QDate today = QDate::currentDate();
    QCOMPARE(rangeStart(date), startOf(today));
    QCOMPARE(rangeEnd(date), lastSecondOf(today));
    QCOMPARE(date.getFilterName(), QStringLiteral("DateRangeFilter"));
    QCOMPARE(date.filterKey(), QStringLiteral("datemodified:"));

    FileSizeFilter size;
    QVERIFY(size.isHidden());
    QVERIFY(!size.hasValues());
    QVERIFY(size.isValid());
    QCOMPARE(rangeStart(size), quint64(0));
    QCOMPARE(rangeEnd(size), quint64(0));
    QCOMPARE(size.getFilterName(), QStringLiteral("FileSizeFilter"));
    QCOMPARE(size.filterKey(), QStringLiteral("size:"));
}

void TestSearchFilters::datePresets_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("id");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    const QDate wednesday(2021, 3, 10);
    QTest::newRow("today") << wednesday << 0 << wednesday << wednesday;
    // Weeks start on Monday. 10 March 2021 is a Wednesday, so the range begins on the 8th and ends
    // with today, not with the coming Sunday.
    QTest::newRow("this week") << wednesday << 1 << QDate(2021, 3, 8) << wednesday;
    QTest::newRow("this month") << wednesday << 2 << QDate(2021, 3, 1) << wednesday;
    QTest::newRow("this year") << wednesday << 3 << QDate(2021, 1, 1) << wednesday;
    QTest::newRow("yesterday") << wednesday << 4 << QDate(2021, 3, 9) << QDate(2021, 3, 9);
    // The "last" presets end yesterday and leave today out: 3 to 9 March are 7 days. In the next
    // row, 21 days from 8 February plus 9 in March make 30.
    QTest::newRow("last 7 days") << wednesday << 5 << QDate(2021, 3, 3) << QDate(2021, 3, 9);
    QTest::newRow("last 30 days") << wednesday << 6 << QDate(2021, 2, 8) << QDate(2021, 3, 9);
    // Going back one day has to cross into the previous month, which has 28 days in 2021.
    QTest::newRow("yesterday on the first of March")
        << QDate(2021, 3, 1) << 4 << QDate(2021, 2, 28) << QDate(2021, 2, 28);
    // Sunday closes the week that began on Monday the 8th, so the range is a full seven days. On a
    // Monday, as in the next row, it is a single day.
    QTest::newRow("this week on a Sunday") << QDate(2021, 3, 14) << 1 << QDate(2021, 3, 8) << QDate(2021, 3, 14);
    QTest::newRow("this week on a Monday") << QDate(2021, 3, 8) << 1 << QDate(2021, 3, 8) << QDate(2021, 3, 8);
}

void TestSearchFilters::datePresets()
{
    QFETCH(QDate, today);
    QFETCH(int, id);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    DateRangeFilter filter;
    // Set before the click, so the preset counts from the row's day and the result does not depend
    // on the clock.
    filter.setToday([today] { return today; });
    filter.show();
    QTest::mouseClick(presetButton(filter, id), Qt::LeftButton);

    QCOMPARE(rangeStart(filter), startOf(first));
    QCOMPARE(rangeEnd(filter), lastSecondOf(last));
    // daysTo() leaves out the first day, hence the added one: from 3 to 9 March it gives 6, and 7
    // dates are selected.
    QCOMPARE(filter.calendar()->selectedDates().size(), int(first.daysTo(last)) + 1);
    // A preset fills in the range but does not make the filter valid; clicked days do, as the next
    // test shows.
    QVERIFY(!filter.isValid());
    const QList<TrackedEvent> events = recorder.find(QStringLiteral("DateRangeFilter"),
                                                     QStringLiteral("Button %1 clicked").arg(id));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().level, 5);
    QVERIFY(events.first().label.isEmpty());
    // Setting the calendar from a preset must not be tracked as a further event of its own.
    QCOMPARE(recorder.events().size(), 1);
}

void TestSearchFilters::dayClicksSetStretchAndRestart()
{
    DateRangeFilter filter;
    filter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&filter));
    OrvCalendar* month = filter.calendar()->calendar();
    // The days are taken from the month on display, so they can be clicked whenever the test runs.
    // They are the 12th, 20th and 5th, which exist in any month.
    const QDate first(month->yearShown(), month->monthShown(), 1);
    const QDate a = first.addDays(11);
    const QDate b = first.addDays(19);
    const QDate c = first.addDays(4);

    struct Step
    {
        QDate day;
        QDate from;
        QDate to;
    };
    // One day, stretched to a range (also backwards), then a fresh start.
    const Step steps[] = {{a, a, a}, {b, a, b}, {c, c, c}, {a, c, a}, {b, b, b}, {c, c, b}};
    // Clicks go in pairs: the first starts a single day, the second stretches it, the third starts
    // over. So the 12th then the 20th give 12 to 20, the 5th starts again, and at the end the 20th
    // then the 5th give 5 to 20, in order although clicked backwards.
    for (const Step& step : steps) {
        QVERIFY(calendar_test::clickDay(month, step.day));
        QCOMPARE(rangeStart(filter), startOf(step.from));
        QCOMPARE(rangeEnd(filter), lastSecondOf(step.to));
        QVERIFY(filter.isValid());
    }
}

void TestSearchFilters::dateTokenTexts_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("a month") << "3/1/21" << "3/31/21" << true << QDate(2021, 3, 1) << QDate(2021, 3, 31);
    // Both end days stay in the range whichever is typed first.
    QTest::newRow("reversed") << "3/31/21" << "3/1/21" << true << QDate(2021, 3, 1) << QDate(2021, 3, 31);
    QTest::newRow("one day") << "3/10/21" << "3/10/21" << true << QDate(2021, 3, 10) << QDate(2021, 3, 10);
    QTest::newRow("leap day") << "2/29/20" << "3/1/20" << true << QDate(2020, 2, 29) << QDate(2020, 3, 1);
    // The two-digit year 69 has to be read as 2069, not 1969.
    QTest::newRow("two-digit year 69") << "1/1/69" << "1/2/69" << true << QDate(2069, 1, 1) << QDate(2069, 1, 2);
    QTest::newRow("impossible day") << "2/30/21" << "3/1/21" << false << QDate() << QDate();
    QTest::newRow("impossible month") << "13/1/21" << "3/1/21" << false << QDate() << QDate();
    // The format is strict: a year with four digits is refused even though the date itself exists.
    QTest::newRow("four-digit year") << "3/1/2021" << "3/31/21" << false << QDate() << QDate();
    QTest::newRow("other format") << "2021-03-01" << "3/31/21" << false << QDate() << QDate();
    // One unreadable end is enough to refuse the pair; the other is not used on its own.
    QTest::newRow("empty end") << "3/1/21" << "" << false << QDate() << QDate();
    QTest::newRow("words") << "holiday" << "3/1/21" << false << QDate() << QDate();
}

void TestSearchFilters::dateTokenTexts()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, parses);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    DateRangeFilter filter;
    QCOMPARE(filter.setFilterValues(from, to), parses);
    // Refused rows carry null dates, so there is no range to compare. That a refusal leaves the
    // old values alone is checked in the next test.
    if (!parses)
        return;
    QCOMPARE(rangeStart(filter), startOf(first));
    QCOMPARE(rangeEnd(filter), lastSecondOf(last));
    QVERIFY(filter.hasValues());
    // The token written back is the ordered one.
    QCOMPARE(filter.getDisplayText(),
             QStringLiteral("datemodified:(%1 - %2)")
                 .arg(QLocale::system().toString(first, QLocale::ShortFormat),
                      QLocale::system().toString(last, QLocale::ShortFormat)));
}

void TestSearchFilters::failedDateTextChangesNothing()
{
    DateRangeFilter filter;
    QVERIFY(filter.setFilterValues(QStringLiteral("3/1/21"), QStringLiteral("3/31/21")));
    // 32 March does not exist, so the call fails and the range set before must still be there in
    // full.
    QVERIFY(!filter.setFilterValues(QStringLiteral("3/1/21"), QStringLiteral("3/32/21")));
    QCOMPARE(rangeStart(filter), startOf(QDate(2021, 3, 1)));
    QCOMPARE(rangeEnd(filter), lastSecondOf(QDate(2021, 3, 31)));
    // Clearing leaves no values at all, unlike a newly made filter, which holds today.
    filter.clearValues();
    QVERIFY(!filter.hasValues());
    QCOMPARE(rangeStart(filter), quint64(0));
    QCOMPARE(rangeEnd(filter), quint64(0));
}

void TestSearchFilters::sizeTokenTexts_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<quint64>("lower");
    QTest::addColumn<quint64>("upper");
    QTest::newRow("KB and MB") << "10 KB" << "1 MB" << true << 10 * KB << MB;
    QTest::newRow("bytes and KB") << "5 bytes" << "1 KB" << true << quint64(5) << KB;
    QTest::newRow("one byte") << "1 byte" << "2 GB" << true << quint64(1) << 2 * (MB << 10);
    // 1,024 KB is exactly 1 MB, so both ends are equal. The comma is accepted as a group
    // separator, and a range of one value is allowed.
    QTest::newRow("group separator") << "1,024 KB" << "1 MB" << true << MB << MB;
    QTest::newRow("larger first") << "1 MB" << "10 KB" << true << 10 * KB << MB;
    // A unit that is not known counts as bytes and does not fail the text, so "7 chunks" is 7.
    QTest::newRow("unknown unit is bytes") << "7 chunks" << "1 TB" << true << quint64(7) << TB;
    // The largest whole number of TB that fits: 2^24 - 1 of them make 2^64 - 2^40 bytes.
    QTest::newRow("largest count in TB") << "0 bytes" << "16777215 TB" << true << quint64(0) << 16777215 * TB;
    QTest::newRow("no blank") << "10KB" << "1 MB" << false << quint64(0) << quint64(0);
    QTest::newRow("two blanks") << "10  KB" << "1 MB" << false << quint64(0) << quint64(0);
    // Number and unit must be parted by exactly one blank, so a blank cannot serve as group
    // separator: "1 000 KB" falls into three parts.
    QTest::newRow("three parts") << "1 000 KB" << "1 MB" << false << quint64(0) << quint64(0);
    QTest::newRow("no number") << "ten KB" << "1 MB" << false << quint64(0) << quint64(0);
    QTest::newRow("fraction") << "1.5 MB" << "2 MB" << false << quint64(0) << quint64(0);
    QTest::newRow("negative") << "-5 KB" << "1 MB" << false << quint64(0) << quint64(0);
    // 2^24 TB is 2^64 bytes: refused, not wrapped round to 0.
    QTest::newRow("beyond 64 bits") << "0 bytes" << "16777216 TB" << false << quint64(0) << quint64(0);
}

void TestSearchFilters::sizeTokenTexts()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, parses);
    QFETCH(quint64, lower);
    QFETCH(quint64, upper);
    FileSizeFilter filter;
    // Known values go in first, so a refused text can be seen to leave 3 KB to 4 KB untouched
    // instead of clearing them.
    QVERIFY(filter.setFilterValues(QStringLiteral("3 KB"), QStringLiteral("4 KB")));
    QCOMPARE(filter.setFilterValues(from, to), parses);
    if (!parses) {
        lower = 3 * KB;
        upper = 4 * KB;
    }
    QCOMPARE(rangeStart(filter), lower);
    QCOMPARE(rangeEnd(filter), upper);
}

void TestSearchFilters::sizeClassesReadBackToTheirBounds_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<quint64>("lower");
    QTest::addColumn<quint64>("upper");
    QTest::addColumn<QString>("token");
    QTest::newRow("tiny") << 0 << quint64(0) << quint64(10240) << "size:(0 bytes - 10 KB)";
    // Tiny and small both start at 0, so the classes overlap; from medium on, each starts where
    // the one before it ends.
    QTest::newRow("small") << 1 << quint64(0) << quint64(102400) << "size:(0 bytes - 100 KB)";
    QTest::newRow("medium") << 2 << quint64(102400) << quint64(1048576) << "size:(100 KB - 1 MB)";
    QTest::newRow("large") << 3 << quint64(1048576) << quint64(16777216) << "size:(1 MB - 16 MB)";
    QTest::newRow("huge") << 4 << quint64(16777216) << quint64(134217728) << "size:(16 MB - 128 MB)";
    // 9,999 TB is 9999 * 2^40 bytes. Its token is written with a group separator, which must be
    // understood when it is read back.
    QTest::newRow("gigantic") << 5 << quint64(134217728) << quint64(10994016766132224ULL)
                              << "size:(128 MB - 9,999 TB)";
}

void TestSearchFilters::sizeClassesReadBackToTheirBounds()
{
    QFETCH(int, id);
    QFETCH(quint64, lower);
    QFETCH(quint64, upper);
    QFETCH(QString, token);
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    FileSizeFilter filter;
    filter.show();
    QTest::mouseClick(presetButton(filter, id), Qt::LeftButton);
    QCOMPARE(rangeStart(filter), lower);
    QCOMPARE(rangeEnd(filter), upper);
    QCOMPARE(filter.getDisplayText(), token);
    QCOMPARE(recorder.find(QStringLiteral("FileSizeFilter"), QStringLiteral("Button %1 clicked").arg(id)).size(), 1);

    QRegExp pattern = filter.regExp();
    // "photos " is 7 characters long, so the match has to start there. The words on both sides
    // show that the pattern takes the token and nothing around it.
    QCOMPARE(pattern.indexIn(QStringLiteral("photos ") + token + QStringLiteral(" 2021")), 7);
    QCOMPARE(pattern.cap(0), token);
    // A second filter reads the token, so its values can come from the text alone and not from the
    // click. Captures 2 and 3 are the two ends without key and parentheses.
    FileSizeFilter reader;
    QVERIFY(reader.setFilterValues(pattern.cap(2), pattern.cap(3)));
    QCOMPARE(rangeStart(reader), lower);
    QCOMPARE(rangeEnd(reader), upper);
}

void TestSearchFilters::addFilterPanelOneClickOneSignal_data()
{
    QTest::addColumn<bool>("dateButton");
    QTest::newRow("Date Modified:") << true;
    QTest::newRow("Size:") << false;
}

void TestSearchFilters::addFilterPanelOneClickOneSignal()
{
    QFETCH(bool, dateButton);
    AddSearchFilterWidget panel;
    panel.show();
    QSignalSpy dateSpy(&panel, &AddSearchFilterWidget::dateModifiedClicked);
    QSignalSpy sizeSpy(&panel, &AddSearchFilterWidget::fileSizeClicked);
    QTest::mouseClick(dateButton ? panel.dateModifiedButton() : panel.fileSizeButton(), Qt::LeftButton);
    // Both spies are checked, so a click that also set off the other button's signal would fail.
    QCOMPARE(dateSpy.count(), dateButton ? 1 : 0);
    QCOMPARE(sizeSpy.count(), dateButton ? 0 : 1);
    QCOMPARE(panel.height(), 58);
    // The panel takes no keyboard focus itself, neither by click nor by tabbing.
    QCOMPARE(panel.focusPolicy(), Qt::NoFocus);
}

void TestSearchFilters::addFilterPanelFollowsTheLanguage()
{
    AddSearchFilterWidget panel;
    QLabel* title = panel.findChild<QLabel*>(QStringLiteral("m_lblTitle"));
    QCOMPARE(title->text(), QStringLiteral("Add a Search Filter"));
    TestTranslator translator;
    // Translations are looked up by context as well as by source text. The title and "Size:" use
    // the context ending in "Class", "Date Modified:" the one without it, and under the wrong
    // context the English text would stay.
    translator.add("AddSearchFilterWidgetClass", "Add a Search Filter", QStringLiteral("Suchfilter hinzufügen"));
    translator.add("AddSearchFilterWidgetClass", "Size:", QStringLiteral("Größe:"));
    translator.add("AddSearchFilterWidget", "Date Modified:", QStringLiteral("Geändert:"));
    translator.install();
    QCOMPARE(title->text(), QStringLiteral("Suchfilter hinzufügen"));
    QCOMPARE(panel.fileSizeButton()->text(), QStringLiteral("Größe:"));
    QCOMPARE(panel.dateModifiedButton()->text(), QStringLiteral("Geändert:"));
    // Removing the translator must bring the English back, so the panel has to set its texts again
    // on each language change.
    translator.install(false);
    QCOMPARE(panel.dateModifiedButton()->text(), QStringLiteral("Date Modified:"));
}

ORV_GUI_TEST_MAIN(TestSearchFilters)
#include "tst_searchfilters.moc"
