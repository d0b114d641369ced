/*
 * Drives the snapshot calendar as a user would: times go in as epoch seconds, a click on a marked
 * day opens a menu of that day's times, and a click on a row emits the choice. The tests check the
 * menu's rows, the preselected row, the calendar's selected day and the centring of the title.
 * Each test installs the look first and then builds its own widget, which is gone again before
 * cleanup() clears the look. The day-boundary cases hold only in a zone with the offsets that
 * initTestCase() checks.
 */
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "calendarcells.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/models/restore/calendarsnapshotmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendar.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendarwidget.h"
#include "gui/restore/orvcalendarsnapshots.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "testtranslator.h"

using namespace gui_test;
using namespace calendar_test;

namespace {

// Local wall-clock time in the test's zone (TZ is set by the test's environment).
qulonglong local(int month, int day, int hour, int minute = 0)
{
    // The result depends on the zone's offset on that day: with UTC+1, 10 March 0:00 is 23:00 UTC
    // on 9 March. A wall-clock time that occurs twice on one day cannot be told apart this way, so
    // the 25-hour case adds seconds to midnight instead.
    return qulonglong(QDateTime(QDate(2021, month, day), QTime(hour, minute), Qt::LocalTime).toSecsSinceEpoch());
}

QList<qulonglong> menuDates(const OrvCalendarSnapshots& widget)
{
    return widget.menuModel()->snapshots();
}

// Clicks a marked day and waits for the time menu.
bool openDay(OrvCalendarSnapshots& widget, const QDate& day)
{
    // False has two causes: the day could not be clicked, or no menu showed within five seconds.
    // An unmarked day ends in the second, because clickDay() succeeds there too.
    if (!clickDay(widget.calendar()->calendar(), day))
        return false;
    return QTest::qWaitFor([&] { return widget.menuPopup()->isVisible(); }, 5000);
}

void clickRow(QListView* menu, int row)
{
    // Scrolling comes first because visualRect() is relative to the viewport: a row outside the
    // visible part would give a point that the click cannot hit.
    menu->scrollTo(menu->model()->index(row, 0));
    const QPoint centre = menu->visualRect(menu->model()->index(row, 0)).center();
    QTest::mouseClick(menu->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

int titleMargin(const OrvCalendarSnapshots& widget)
{
    // The title is placed through the left contents margin of its bar, so this one number tells
    // where the arrow and the text begin. The bar is found by object name, which has to stay as it
    // is in the widget.
    return widget.findChild<QWidget*>(QStringLiteral("m_titleBar"))->layout()->contentsMargins().left();
}

// The title text starts at the middle of the bar minus half its width.
int expectedTitleMargin(const OrvCalendarSnapshots& widget)
{
    const QWidget* bar = widget.findChild<QWidget*>(QStringLiteral("m_titleBar"));
    const QLabel* arrow = widget.findChild<QLabel*>(QStringLiteral("m_lblArrow"));
    const auto* layout = static_cast<const QHBoxLayout*>(bar->layout());
    // Measured with the label's own font and current text, so the expected value follows both the
    // look and the translation.
    const int text = GuiUtils::textWidth(widget.titleLabel()->text(), widget.titleLabel()->font());
    // The arrow and the layout's spacing stand before the text and are taken off its start. With a
    // bar of 300, a text of 180, a spacing of 5 and an arrow of 10 the margin is 60 - 5 - 10 = 45.
    // The inner qMax covers a text wider than the bar, the outer one a text that starts too close
    // to the edge to leave room for the arrow.
    return qMax(0, qMax(0, (bar->width() - text) / 2) - layout->spacing() - arrow->width());
}

} // namespace

class TestCalendarSnapshots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { m_look.clear(); }

    void sixSnapshotsScroll_data();
    void sixSnapshotsScroll();
    void dayRunsFromLocalMidnight_data();
    void dayRunsFromLocalMidnight();
    void choosingEmitsAndReopeningPreselects();
    void closingWithoutChoiceGoesBack();
    void newDatesResetTheRow();
    void clearForgetsTheDates();
    void languageChangeRecentresTitle();

private:
    // Called by each test instead of an init() slot, because the scale factor differs between data
    // rows. It has to run before the widget is built.
    void installLook(float factor = 1.0f)
    {
        m_look.installStandardLook(factor);
        m_look.installDefaultSkin();
    }

    GuiTestLook m_look;
};

void TestCalendarSnapshots::initTestCase()
{
    // Winter and summer time of the zone the day-boundary cases are written for.
    QCOMPARE(QDateTime(QDate(2021, 1, 10), QTime(12, 0), Qt::LocalTime).offsetFromUtc(), 3600);
    QCOMPARE(QDateTime(QDate(2021, 7, 10), QTime(12, 0), Qt::LocalTime).offsetFromUtc(), 7200);
}

void TestCalendarSnapshots::sixSnapshotsScroll_data()
{
    // Column names and types have to match the QFETCH calls of the test; a mismatch is found only
    // at run time.
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("extra");
    // Both pixel values grow with the factor: 20 and 10 at scale 1 become 30 and 15 at scale 1.5.
    QTest::newRow("scale 1") << 1.0f << 20 << 10;
    QTest::newRow("scale 1.5") << 1.5f << 30 << 15;
}

void TestCalendarSnapshots::sixSnapshotsScroll()
{
    QFETCH(float, factor);
    QFETCH(int, rowHeight);
    QFETCH(int, extra);
    installLook(factor);
    OrvCalendarSnapshots widget;
    // These times run from early to late, unlike the lists in the other tests. The menu has to
    // show them in just this order, so it keeps the order it was given and does not sort.
    const QList<qulonglong> day10{local(3, 10, 1), local(3, 10, 5), local(3, 10, 9), local(3, 10, 13), local(3, 10, 17),
                                  local(3, 10, 21, 30)};
    // One snapshot on a later day and one on an earlier day surround the six, so a menu that
    // ignored the day would list eight.
    widget.setSnapshotDates(QList<qulonglong>{local(3, 12, 8)} + day10 + QList<qulonglong>{local(3, 3, 8)});
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));

    QVERIFY(openDay(widget, QDate(2021, 3, 10)));
    QCOMPARE(menuDates(widget), day10);
    QListView* menu = widget.menu();
    QCOMPARE(menu->model()->rowCount(), 6);
    // Room for four rows although six are listed: 4 * 20 + 10 = 90 at scale 1, 4 * 30 + 15 = 135
    // at scale 1.5. The remaining two rows are reached by scrolling.
    QCOMPARE(menu->height(), 4 * rowHeight + extra);
    QCOMPARE(menu->model()->index(5, 0).data().toString(),
             OrvDeskCore::instance()->getLanguageManager()->timeToString(QTime(21, 30)));
    // 129 is Qt::AlignLeft (1) combined with Qt::AlignVCenter (128).
    QCOMPARE(menu->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt(), 129);
    // The view sets its scroll range during layout, which may come after the menu is shown, hence
    // the retrying check.
    QTRY_VERIFY(menu->verticalScrollBar()->maximum() > 0);
    const QString widest = OrvDeskCore::instance()->getLanguageManager()->timeToString(QTime(12, 59));
    // The width is taken from a fixed sample time and not from the listed ones, so it stays the
    // same for each day. At scale 1 that is 2 * 10 + 3 = 23 pixels plus the text.
    QCOMPARE(menu->width(), 2 * extra + 3 + GuiUtils::textWidth(widest, menu->font()));

    // The pop-up stands below and right of the clicked day's centre.
    const QPoint dayCentre = widget.calendar()->getClickedDatePos();
    QVERIFY(!dayCentre.isNull());
    QVERIFY(widget.menuPopup()->geometry().top() >= dayCentre.y());
}

void TestCalendarSnapshots::dayRunsFromLocalMidnight_data()
{
    QTest::addColumn<QList<qulonglong>>("dates");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QList<qulonglong>>("listed");
    const qulonglong mar10 = local(3, 10, 0);
    // mar10 - 60 is 23:59 on 9 March. The same two dates are used twice, once for each side of
    // midnight.
    QTest::newRow("midnight opens the new day") << QList<qulonglong>{mar10, mar10 - 60} << QDate(2021, 3, 10)
                                                << QList<qulonglong>{mar10};
    QTest::newRow("the minute before stays on the day before") << QList<qulonglong>{mar10, mar10 - 60}
                                                               << QDate(2021, 3, 9) << QList<qulonglong>{mar10 - 60};
    // 28 March has 23 hours, 31 October 25.
    const qulonglong mar28 = local(3, 28, 0);
    // Clocks skip an hour that night, so the next midnight comes after 82800 seconds. Code that
    // added 86400 would list mar29 under 28 March as well.
    const qulonglong mar29 = mar28 + 23 * 3600;
    QTest::newRow("23-hour day") << QList<qulonglong>{mar29, mar29 - 60, mar28 + 3600, mar28, mar28 - 1}
                                 << QDate(2021, 3, 28) << QList<qulonglong>{mar29 - 60, mar28 + 3600, mar28};
    const qulonglong oct31 = local(10, 31, 0);
    const qulonglong nov1 = oct31 + 25 * 3600;
    // Clocks go back from 3:00 to 2:00, so 9000 seconds (2.5 hours) after midnight is the first
    // 2:30 and 12600 seconds (3.5 hours) the second. A day counted as 86400 seconds would lose
    // nov1 - 60, which lies 89940 seconds after midnight.
    QTest::newRow("25-hour day, both 2:30") << QList<qulonglong>{nov1, nov1 - 60, oct31 + 12600, oct31 + 9000, oct31}
                                            << QDate(2021, 10, 31)
                                            << QList<qulonglong>{nov1 - 60, oct31 + 12600, oct31 + 9000, oct31};
    QTest::newRow("the next midnight is the next day") << QList<qulonglong>{nov1, nov1 - 60, oct31} << QDate(2021, 11, 1)
                                                       << QList<qulonglong>{nov1};
}

void TestCalendarSnapshots::dayRunsFromLocalMidnight()
{
    QFETCH(QList<qulonglong>, dates);
    QFETCH(QDate, day);
    QFETCH(QList<qulonglong>, listed);
    installLook();
    OrvCalendarSnapshots widget;
    widget.setSnapshotDates(dates);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // The day may lie in another month than the newest snapshot, as 31 October does when the list
    // starts with 1 November, so its page is turned to before the click.
    widget.calendar()->calendar()->setCurrentPage(day.year(), day.month());
    QVERIFY(openDay(widget, day));
    QCOMPARE(menuDates(widget), listed);
}

void TestCalendarSnapshots::choosingEmitsAndReopeningPreselects()
{
    installLook();
    OrvCalendarSnapshots widget;
    // Only the first entry is on 12 March, so row r of the menu for 10 March is entry r + 1 here:
    // clicking row 2 has to emit dates.at(3), 8:00.
    const QList<qulonglong> dates{local(3, 12, 8), local(3, 10, 18), local(3, 10, 12), local(3, 10, 8)};
    widget.setSnapshotDates(dates);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Created after the dates are set, so it counts choices and nothing that loading might emit.
    QSignalSpy chosen(&widget, &OrvCalendarSnapshots::newSnapshotDateSelected);

    // Not the remembered day (the newest snapshot's): nothing preselected.
    QVERIFY(openDay(widget, QDate(2021, 3, 10)));
    QVERIFY(!widget.menu()->currentIndex().isValid());
    QCOMPARE(menuDates(widget), dates.mid(1));
    clickRow(widget.menu(), 2);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toDateTime(), QDateTime::fromSecsSinceEpoch(qint64(dates.at(3))));
    QVERIFY(!widget.menuPopup()->isVisible());
    QCOMPARE(widget.calendar()->selectedDates(), QList<QDate>{QDate(2021, 3, 10)});

    // The chosen day is now the remembered one, so its menu opens with the chosen row current.
    QVERIFY(openDay(widget, QDate(2021, 3, 10)));
    QCOMPARE(widget.menu()->currentIndex().row(), 2);
    widget.menuPopup()->hide();
    // The remembered row belongs to its day: another day's menu must not show it. Opening and
    // hiding menus must not emit either, so the count stays at 1.
    QVERIFY(openDay(widget, QDate(2021, 3, 12)));
    QVERIFY(!widget.menu()->currentIndex().isValid());
    QCOMPARE(chosen.count(), 1);
}

void TestCalendarSnapshots::closingWithoutChoiceGoesBack()
{
    installLook();
    OrvCalendarSnapshots widget;
    widget.setSnapshotDates({local(3, 12, 8), local(3, 10, 8), local(3, 5, 8)});
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(openDay(widget, QDate(2021, 3, 10)));
    // Makes 10 March the chosen day, the one that a dismissed menu has to return to.
    clickRow(widget.menu(), 0);

    // A fresh spy after the first choice, so any signal it counts would come from the dismissed
    // menu.
    QSignalSpy chosen(&widget, &OrvCalendarSnapshots::newSnapshotDateSelected);
    QVERIFY(openDay(widget, QDate(2021, 3, 5)));
    // The clicked day is selected as soon as its menu opens, before a time is chosen. That is why
    // closing the menu has something to undo.
    QCOMPARE(widget.calendar()->selectedDates(), QList<QDate>{QDate(2021, 3, 5)});
    QTest::keyClick(widget.menuPopup(), Qt::Key_Escape);
    QTRY_VERIFY(!widget.menuPopup()->isVisible());
    QCOMPARE(widget.calendar()->selectedDates(), QList<QDate>{QDate(2021, 3, 10)});
    QCOMPARE(chosen.count(), 0);

    // Shown again, the calendar selects the chosen day.
    widget.hide();
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCOMPARE(widget.calendar()->selectedDates(), QList<QDate>{QDate(2021, 3, 10)});
}

void TestCalendarSnapshots::newDatesResetTheRow()
{
    installLook();
    OrvCalendarSnapshots widget;
    const QList<qulonglong> dates{local(3, 10, 18), local(3, 10, 12), local(3, 10, 8)};
    widget.setSnapshotDates(dates);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QVERIFY(openDay(widget, QDate(2021, 3, 10)));
    // The newest snapshot's day is remembered from the start, at row 0.
    QCOMPARE(widget.menu()->currentIndex().row(), 0);
    // Moves the remembered row away from 0; otherwise the reset below could not be told from no
    // change.
    clickRow(widget.menu(), 2);
    QVERIFY(openDay(widget, QDate(2021, 3, 10)));
    QCOMPARE(widget.menu()->currentIndex().row(), 2);
    widget.menuPopup()->hide();

    // The very same list is set again: the call itself drops the remembered choice, with no
    // comparison of old and new dates.
    widget.setSnapshotDates(dates);
    QVERIFY(openDay(widget, QDate(2021, 3, 10)));
    QCOMPARE(widget.menu()->currentIndex().row(), 0);
}

void TestCalendarSnapshots::clearForgetsTheDates()
{
    installLook();
    OrvCalendarSnapshots widget;
    widget.setSnapshotDates({local(3, 10, 8)});
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.clearSnapshotDates();
    QVERIFY(widget.calendar()->calendar()->snapshotDates().isEmpty());
    QVERIFY(widget.calendar()->selectedDates().isEmpty());
    // Only marked days react.
    QVERIFY(clickDay(widget.calendar()->calendar(), QDate(2021, 3, 10)));
    QVERIFY(!widget.menuPopup()->isVisible());
}

void TestCalendarSnapshots::languageChangeRecentresTitle()
{
    installLook();
    OrvCalendarSnapshots widget;
    QCOMPARE(widget.titleLabel()->text(), QStringLiteral("Select a Date to Restore From"));
    // Kept to check at the end that removing the translation restores exactly this margin. The
    // widget is not shown in this test, so the title has to be placed without a show event.
    const int englishMargin = titleMargin(widget);
    QCOMPARE(englishMargin, expectedTitleMargin(widget));
    QVERIFY(englishMargin > 0);

    TestTranslator translator;
    translator.add("OrvCalendarSnapshots", "Select a Date to Restore From", QStringLiteral("Datum"));
    translator.install();
    QCOMPARE(widget.titleLabel()->text(), QStringLiteral("Datum"));
    QCOMPARE(titleMargin(widget), expectedTitleMargin(widget));
    // A shorter text starts further right when centred, so its margin is the larger one.
    QVERIFY(titleMargin(widget) > englishMargin);

    // Wider than the bar: the text starts at the left edge.
    translator.add("OrvCalendarSnapshots", "Select a Date to Restore From", QString(60, QLatin1Char('W')));
    // Taking the translator out and installing it again sends another language change, which makes
    // the widget fetch the newly added text.
    translator.install(false);
    translator.install();
    QCOMPARE(titleMargin(widget), 0);
    translator.install(false);
    QCOMPARE(widget.titleLabel()->text(), QStringLiteral("Select a Date to Restore From"));
    QCOMPARE(titleMargin(widget), englishMargin);
}

// The .moc file is included below because the Q_OBJECT class is defined in a .cpp file: the code
// that moc generates needs to see the class.
ORV_GUI_TEST_MAIN(TestCalendarSnapshots)
#include "tst_calendarsnapshots.moc"
