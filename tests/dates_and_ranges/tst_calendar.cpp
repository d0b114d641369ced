/*
 * Drives the calendar widget with mouse clicks and key events on its day grid, then checks
 * selected dates, signal counts and the page and lists shown. A plain click announces a new
 * current date at once, while a range built with Shift held is announced once, when Shift is
 * released. Tests use a fixed month where they need known days, and today's date where they check
 * the initial state. Colours are tested without a screen: a paint device with its own engine
 * records what paintCell() draws. init() installs the look objects that the widgets use and
 * cleanup() removes them, so a test that wants others must clear them first.
 */
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "calendarcells.h"
#include "gui/language/languagemanager.h"
#include "gui/language/pluralrules.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendar.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendarnavbar.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendarwidget.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;
using namespace calendar_test;

namespace {

// A fixed month in the past, so that it lies between January 2000 and the end of the current year,
// the range yearsAndMonthNames() expects the calendar to allow.
const int YEAR = 2021;
const int MONTH = 3;

QDate march(int day)
{
    return QDate(YEAR, MONTH, day);
}

// Both ends are included: March 3 to March 10 gives eight days. The list is empty when from is
// later than to, so callers must pass the bounds in order.
QList<QDate> daysFromTo(const QDate& from, const QDate& to)
{
    QList<QDate> days;
    for (QDate d = from; d <= to; d = d.addDays(1))
        days.append(d);
    return days;
}

// Key events as the window system delivers them: the state before the key, so that a Shift press
// reads as Shift held and its release as Shift let go.
void sendKey(QWidget* target, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers stateBefore)
{
    QKeyEvent event(type, key, stateBefore);
    // sendEvent() delivers synchronously, so the event may live on the stack and its effect is
    // there when the function returns.
    QApplication::sendEvent(target, &event);
}

// What one painted cell looked like. A default QColor has alpha 255, so a fill with alpha 0 shows
// that a circle was really drawn with a transparent brush, not that nothing was drawn.
struct CellPaint
{
    QColor fill;
    QColor textColor;
    QString text;
};

// Records the fill of the circle and the pen and text of the day number painted into it.
class RecordingEngine : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating some of them, which would turn the
    // ellipse into a path and bypass drawEllipse().
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // QPainter stays inactive if this returns false, and nothing would be recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Nothing to track here: the draw functions read brush and pen from the active painter at the
    // moment of drawing.
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    using QPaintEngine::drawEllipse;
    // A later ellipse overwrites an earlier one, so the record holds the last circle of the cell.
    void drawEllipse(const QRectF&) override { cell.fill = painter()->brush().color(); }
    // The whole text is expected in one item. Were a number split into several, the last piece
    // alone would remain.
    void drawTextItem(const QPointF&, const QTextItem& item) override
    {
        cell.textColor = painter()->pen().color();
        cell.text = item.text();
    }
    Type type() const override { return QPaintEngine::User; }

    CellPaint cell;
};

// A 27 by 27 pixel surface without pixels: painting on it ends in the recording engine. The size
// matches the rectangle that cellColours() passes to paintCell().
class RecordingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const CellPaint& cell() const { return m_engine.cell; }

protected:
    // QPainter asks for these values when it begins, so they must describe a plausible device. At
    // 96 dpi and a pixel ratio of 1 logical and device coordinates agree.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 27;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 256;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by the same scale, so returning the scale itself means a
            // ratio of exactly 1.0.
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    // Mutable because paintEngine() is const but must hand out a non-const engine, which then
    // changes as it records.
    mutable RecordingEngine m_engine;
};

// Makes paintCell() public, so that a test can paint a single day with its own painter instead of
// rendering the whole widget.
class PaintableCalendar : public OrvCalendar
{
public:
    using OrvCalendar::paintCell;
};

// The product's language table plus German, to switch to a second locale.
class TwoLanguages : public LanguageManager
{
public:
    static constexpr LangIds GERMAN = static_cast<LangIds>(202);

private:
    void fillLanguageTable() override
    {
        // The base table comes first, so that German is added to the product's languages and does
        // not replace them.
        LanguageManager::fillLanguageTable();
        // The plural rule and its number of forms are looked up by the same locale code that the
        // entry carries, so the three stay consistent.
        const PluralRules::Rule rule = PluralRules::forLocale(QStringLiteral("de_DE"));
        m_languages.insert(GERMAN, LanguageData{QStringLiteral("de_DE"), QStringLiteral("Deutsch"), rule.rule,
                                                rule.formCount});
    }
};

} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() and cleanup() around every data row too, so each row starts with fresh
    // look objects.
    void init() { m_look.installStandardLookWithSkin(); }
    // Two tests have already called clear() themselves by the time this runs, so it has to work a
    // second time.
    void cleanup() { m_look.clear(); }

    void clicksAndShift_data();
    void clicksAndShift();
    void snapshotDaysOnly_data();
    void snapshotDaysOnly();
    void selectedRangeShowsItsMonth();
    void invalidDates();
    void snapshotSecondsBecomeLocalDays_data();
    void snapshotSecondsBecomeLocalDays();
    void showAndHide_data();
    void showAndHide();
    void barAndPageInStep();
    void yearsAndMonthNames();
    void monthNamesFollowLanguage();
    void cellColours();
    void arrowKeysStartFromCurrentDate();
    void worksWithoutLookObjects();

private:
    GuiTestLook m_look;
};

// Each row is a small script with its expected outcome: the first and last selected day, then how
// often each of the two signals was sent.
void TestCalendar::clicksAndShift_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("currentDateSignals");
    QTest::addColumn<int>("selectedDaysSignals");
    // cN click on March N; S Shift pressed; R Shift released; C Control pressed and released
    // while Shift is held.
    QTest::newRow("plain click") << "c10" << 10 << 10 << 1 << 0;
    // The click on 10 sends currentDateChanged. The Shift click on 3 extends the range backwards
    // without sending it again, and the release sends selectedDaysChanged once.
    QTest::newRow("range backwards") << "c10 S c3 R" << 3 << 10 << 1 << 1;
    // The click on 7 lies within 3 to 10 and must not shrink the range.
    QTest::newRow("range forwards, click inside") << "c3 S c10 c7 R" << 3 << 10 << 1 << 1;
    // From 10, the click on 3 gives 3 to 10, then the click on 20 gives 3 to 20: the earlier end
    // is kept, not measured again from 10.
    QTest::newRow("range grows both ways") << "c10 S c3 c20 R" << 3 << 20 << 1 << 1;
    // Releasing Shift announces the selection even though no click changed it.
    QTest::newRow("shift without clicks") << "c10 S R" << 10 << 10 << 1 << 1;
    // Control goes down and up while Shift stays held. That must neither end the range nor
    // announce it early, so the count is still 1.
    QTest::newRow("second modifier keeps the range") << "c10 S c3 C R" << 3 << 10 << 1 << 1;
    // The last click drops the range and selects 15 alone. It is the second change of the current
    // date, but adds no selectedDaysChanged.
    QTest::newRow("plain click after a range") << "c10 S c3 R c15" << 15 << 15 << 2 << 1;
}

void TestCalendar::clicksAndShift()
{
    QFETCH(QString, steps);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, currentDateSignals);
    QFETCH(int, selectedDaysSignals);

    OrvCalendarWidget widget;
    widget.show();
    // Clicks are aimed at cell rectangles, which need the laid-out window.
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    OrvCalendar* calendar = widget.calendar();
    calendar->setCurrentPage(YEAR, MONTH);
    QWidget* grid = gridOf(calendar);
    // The spies are created after the page is set, so that they count the effects of the steps
    // alone.
    QSignalSpy currentDate(&widget, &OrvCalendarWidget::currentDateChanged);
    QSignalSpy selectedDays(&widget, &OrvCalendarWidget::selectedDaysChanged);

    bool shift = false;
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        if (step.startsWith(QLatin1Char('c'))) {
            // "c10" becomes March 10. The modifier travels with the mouse event, separately from
            // the key events, so the flag has to follow the S and R steps.
            QVERIFY(clickDay(calendar, march(step.mid(1).toInt()), shift ? Qt::ShiftModifier : Qt::NoModifier));
        } else if (step == QLatin1String("S")) {
            sendKey(grid, QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
            shift = true;
        } else if (step == QLatin1String("R")) {
            // Shift reads as pressed in the middle of the range: nothing is announced before.
            QCOMPARE(selectedDays.count(), 0);
            sendKey(grid, QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
            shift = false;
        } else if (step == QLatin1String("C")) {
            sendKey(grid, QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier);
            // By the state-before rule of sendKey(), the release of Control still reports both
            // keys as held.
            sendKey(grid, QEvent::KeyRelease, Qt::Key_Control, Qt::ShiftModifier | Qt::ControlModifier);
        }
    }
    QCOMPARE(widget.selectedDates(), daysFromTo(march(from), march(to)));
    QCOMPARE(currentDate.count(), currentDateSignals);
    QCOMPARE(selectedDays.count(), selectedDaysSignals);
}

void TestCalendar::snapshotDaysOnly_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<bool>("picked");
    QTest::newRow("marked day") << 12 << true;
    QTest::newRow("unmarked day") << 8 << false;
}

// With snapshot dates only, a click counts on a marked day and is ignored on another. March 5 and
// 12 are marked. The page is never set here: giving the dates is enough to show March.
void TestCalendar::snapshotDaysOnly()
{
    QFETCH(int, day);
    QFETCH(bool, picked);

    OrvCalendarWidget widget;
    widget.setSnapshotDatesOnly(true);
    widget.setSnapshotDates(QList<QDate>{march(5), march(12)});
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    OrvCalendar* calendar = widget.calendar();
    QCOMPARE(calendar->monthShown(), MONTH);
    // A null point means that no day has been clicked yet.
    QVERIFY(widget.getClickedDatePos().isNull());
    // An earlier pick, which an unmarked day must leave as it was.
    QVERIFY(clickDay(calendar, march(5)));
    // Kept in global coordinates, as getClickedDatePos() reports them, to compare with after the
    // second click.
    const QPoint firstPos = globalCentreOf(calendar, cellOf(calendar, march(5)));
    QCOMPARE(widget.getClickedDatePos(), firstPos);

    // Created after the first click, so that a count of 1 or 0 belongs to the second click alone.
    QSignalSpy currentDate(&widget, &OrvCalendarWidget::currentDateChanged);
    QSignalSpy selectedDays(&widget, &OrvCalendarWidget::selectedDaysChanged);
    QVERIFY(clickDay(calendar, march(day)));
    if (picked) {
        QCOMPARE(currentDate.count(), 1);
        QCOMPARE(widget.selectedDates(), QList<QDate>{march(day)});
        QCOMPARE(widget.getClickedDatePos(), globalCentreOf(calendar, cellOf(calendar, march(day))));
    } else {
        QCOMPARE(currentDate.count(), 0);
        QCOMPARE(widget.selectedDates(), QList<QDate>{march(5)});
        QCOMPARE(widget.getClickedDatePos(), firstPos);
    }
    // A plain click does not send selectedDaysChanged, whether the day was accepted or not.
    QCOMPARE(selectedDays.count(), 0);
}

void TestCalendar::selectedRangeShowsItsMonth()
{
    OrvCalendarWidget widget;
    QSignalSpy selectedDays(&widget, &OrvCalendarWidget::selectedDaysChanged);
    // The bounds are given in reverse on purpose: May 9 to May 1 must be selected as May 1 to May
    // 9, with a single signal.
    widget.setSelectedDates(QDate(2020, 5, 9), QDate(2020, 5, 1));
    QCOMPARE(widget.selectedDates(), daysFromTo(QDate(2020, 5, 1), QDate(2020, 5, 9)));
    QCOMPARE(widget.calendar()->yearShown(), 2020);
    QCOMPARE(widget.calendar()->monthShown(), 5);
    QCOMPARE(selectedDays.count(), 1);
    // The bar follows the page.
    QCOMPARE(widget.navBar()->yearList()->currentText(), QStringLiteral("2020"));
    // List indexes start at 0, so May, month 5, is index 4.
    QCOMPARE(widget.navBar()->monthList()->currentIndex(), 4);
}

void TestCalendar::invalidDates()
{
    OrvCalendarWidget widget;
    widget.calendar()->setCurrentPage(YEAR, MONTH);
    QSignalSpy selectedDays(&widget, &OrvCalendarWidget::selectedDaysChanged);
    // ignoreMessage() also demands the message: the test fails if this exact warning is not
    // printed.
    QTest::ignoreMessage(QtWarningMsg, "Invalid dates range!");
    widget.setSelectedDates(march(1), QDate());
    // The selection is not empty but holds one invalid date, so its size alone does not tell
    // whether there is a usable day. The signal is still sent, and the page stays where it was.
    QCOMPARE(widget.selectedDates(), QList<QDate>{QDate()});
    QCOMPARE(selectedDays.count(), 1);
    QCOMPARE(widget.calendar()->monthShown(), MONTH);

    QList<QDate> out{march(2)};
    QTest::ignoreMessage(QtWarningMsg, "Invalid dates range!");
    // Unlike setSelectedDates(), this function does not swap reversed bounds. It warns and leaves
    // the caller's list untouched, including what was already in it.
    widget.calendar()->listDatesBetweenDays(march(9), march(8), out);
    QCOMPARE(out, QList<QDate>{march(2)});
}

void TestCalendar::snapshotSecondsBecomeLocalDays_data()
{
    // Built from local time, as the days are expected in local time too. With UTC the evening or
    // morning hours could fall on a neighbouring day in some zones.
    auto at = [](int day, int hour) {
        return quint64(QDateTime(march(day), QTime(hour, 0), Qt::LocalTime).toSecsSinceEpoch());
    };
    QTest::addColumn<QList<quint64>>("seconds");
    QTest::addColumn<QList<QDate>>("days");
    QTest::newRow("morning and evening of one day") << QList<quint64>{at(10, 10), at(10, 18)}
                                                    << QList<QDate>{march(10)};
    // Adding 2^32 changes nothing below bit 32, so the value must still give March 10.
    QTest::newRow("only the low 32 bits count") << QList<quint64>{at(10, 10) + (quint64(1) << 32)}
                                                << QList<QDate>{march(10)};
    // The input days are 12, 10, 12: the repeated 12 is dropped and the rest is not sorted.
    QTest::newRow("first-seen order, each day once") << QList<quint64>{at(12, 9), at(10, 9), at(12, 20)}
                                                     << QList<QDate>{march(12), march(10)};
}

void TestCalendar::snapshotSecondsBecomeLocalDays()
{
    QFETCH(QList<quint64>, seconds);
    QFETCH(QList<QDate>, days);
    OrvCalendarWidget widget;
    // The element type picks the overload: seconds here, QDate in the other tests.
    widget.setSnapshotDates(seconds);
    QCOMPARE(widget.calendar()->snapshotDates(), days);
    // The first day becomes the calendar's own date and its month is shown.
    QCOMPARE(widget.selectedDate(), days.first());
    QCOMPARE(widget.calendar()->monthShown(), MONTH);
    QCOMPARE(widget.navBar()->monthList()->currentIndex(), MONTH - 1);
}

void TestCalendar::showAndHide_data()
{
    QTest::addColumn<bool>("selectOnShow");
    QTest::newRow("select on show") << true;
    QTest::newRow("plain") << false;
}

void TestCalendar::showAndHide()
{
    QFETCH(bool, selectOnShow);
    OrvCalendarWidget widget;
    widget.setSelectOnShow(selectOnShow);
    // Read before the first show. Selecting on show is expected to pick the calendar's own date,
    // otherwise nothing is selected.
    const QList<QDate> onShow = selectOnShow ? QList<QDate>{widget.selectedDate()} : QList<QDate>{};
    widget.show();
    QCOMPARE(widget.selectedDates(), onShow);
    widget.setSelectedDates(march(1), march(4));
    // Hiding drops the selection, so showing again must give the initial state and not March 1 to
    // 4.
    widget.hide();
    QVERIFY(widget.selectedDates().isEmpty());
    widget.show();
    QCOMPARE(widget.selectedDates(), onShow);
}

// Changes go both ways: setting the page moves the lists, and choosing in a list or pressing a
// button moves the page.
void TestCalendar::barAndPageInStep()
{
    OrvCalendarWidget widget;
    OrvCalendar* calendar = widget.calendar();
    OrvCalendarNavBar* bar = widget.navBar();
    QSignalSpy pages(calendar, &QCalendarWidget::currentPageChanged);

    calendar->setCurrentPage(2015, 4);
    QCOMPARE(bar->yearList()->currentText(), QStringLiteral("2015"));
    QCOMPARE(bar->monthList()->currentIndex(), 3);

    // Changing the index from code sends the same signal as a user's choice, so this drives the
    // page. The month must stay April.
    bar->yearList()->setCurrentIndex(bar->yearList()->findText(QStringLiteral("2010")));
    QCOMPARE(calendar->yearShown(), 2010);
    QCOMPARE(calendar->monthShown(), 4);
    bar->monthList()->setCurrentIndex(7);
    QCOMPARE(calendar->monthShown(), 8);

    bar->nextMonthButton()->click();
    QCOMPARE(calendar->monthShown(), 9);
    QCOMPARE(bar->monthList()->currentIndex(), 8);
    bar->prevMonthButton()->click();
    QCOMPARE(calendar->monthShown(), 8);

    // One page per step: no echo between bar and page.
    QCOMPARE(pages.count(), 5);
}

void TestCalendar::yearsAndMonthNames()
{
    OrvCalendarWidget widget;
    const int thisYear = QDate::currentDate().year();
    QComboBox* years = widget.navBar()->yearList();
    // Both ends count: for 2021 that makes 22 entries, with the year 2000 at index 0.
    QCOMPARE(years->count(), thisYear - 2000 + 1);
    QCOMPARE(years->itemText(0), QStringLiteral("2000"));
    QCOMPARE(years->currentText(), QString::number(thisYear));
    QCOMPARE(widget.calendar()->minimumDate(), QDate(2000, 1, 1));
    QCOMPARE(widget.calendar()->maximumDate(), QDate(thisYear, 12, 31));

    const QLocale locale(OrvDeskCore::instance()->getLanguageManager()->getCurrentLanguage().localeCode);
    QComboBox* months = widget.navBar()->monthList();
    QCOMPARE(months->count(), 12);
    for (int m = 1; m <= 12; ++m)
        QCOMPARE(months->itemText(m - 1), locale.monthName(m, QLocale::LongFormat));
    QCOMPARE(months->currentIndex(), QDate::currentDate().month() - 1);
    QCOMPARE(widget.calendar()->locale(), locale);
}

void TestCalendar::monthNamesFollowLanguage()
{
    // The look installed by init() goes first, as this test brings its own language manager with
    // the extra language.
    m_look.clear();
    auto* languages = m_look.install(new TwoLanguages);
    languages->initialize();
    m_look.installScale(1.0f);
    OrvCalendarWidget widget;
    widget.show();
    widget.calendar()->setCurrentPage(YEAR, MONTH);

    languages->setAppLanguage(TwoLanguages::GERMAN);
    const QLocale german(QStringLiteral("de_DE"));
    // The new names may arrive only after events are processed, so this polls. The plain checks
    // below then rely on all names changing together.
    QTRY_COMPARE(widget.navBar()->monthList()->itemText(0), german.monthName(1, QLocale::LongFormat));
    QCOMPARE(widget.navBar()->monthList()->itemText(11), german.monthName(12, QLocale::LongFormat));
    // Replacing the item texts must not lose the chosen month or turn the page.
    QCOMPARE(widget.navBar()->monthList()->currentIndex(), MONTH - 1);
    QCOMPARE(widget.calendar()->monthShown(), MONTH);
    QCOMPARE(widget.calendar()->locale(), german);
    languages->setAppLanguage(English);
}

void TestCalendar::cellColours()
{
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    // Expected colours are looked up in the skin by name, so new colour values in the skin do not
    // break the test.
    const QColor blue = skin->getColor(QStringLiteral("[action_blue]"));
    const QColor marked = skin->getColor(QStringLiteral("[field_focus_border]"));
    const QColor white = skin->getColor(QStringLiteral("[white]"));
    const QColor text = skin->getColor(QStringLiteral("[text]"));
    QColor faded = text;
    // 128 of 255 is about half opacity, the look of days outside the shown month.
    faded.setAlpha(128);

    PaintableCalendar calendar;
    calendar.setCurrentPage(YEAR, MONTH);
    calendar.setSelectedDates(march(3), march(10));
    calendar.setSnapshotDates({march(10), march(12)});
    // Setting the dates can turn the page, so March is set again. February 28 is then certain to
    // count as a day of another month.
    calendar.setCurrentPage(YEAR, MONTH);

    auto paint = [&calendar](const QDate& day) {
        RecordingDevice device;
        QPainter painter(&device);
        calendar.paintCell(&painter, QRect(0, 0, 27, 27), day);
        // The painter must end before the device goes out of scope. The lambda returns a copy of
        // the record, which outlives the device.
        painter.end();
        return device.cell();
    };
    for (const QDate& day : daysFromTo(march(3), march(10))) {
        const CellPaint cell = paint(day);
        QCOMPARE(cell.fill, blue); // March 10 is marked too: selection wins
        QCOMPARE(cell.textColor, white);
        QCOMPARE(cell.text, QString::number(day.day()));
    }
    CellPaint cell = paint(march(12));
    QCOMPARE(cell.fill, marked);
    QCOMPARE(cell.textColor, white);
    // March 20 is neither selected nor marked: the circle is transparent and the text has its
    // normal colour.
    cell = paint(march(20));
    QCOMPARE(cell.fill.alpha(), 0);
    QCOMPARE(cell.textColor, text);
    cell = paint(QDate(YEAR, 2, 28));
    QCOMPARE(cell.fill.alpha(), 0);
    QCOMPARE(cell.textColor, faded);
}

void TestCalendar::arrowKeysStartFromCurrentDate()
{
    // Built under the default locale, then given the language's, which may start weeks on
    // another day.
    OrvCalendarWidget widget;
    widget.show();
    const QDate today = widget.selectedDate();
    // If the grid kept its old current cell after the weeks were rearranged, Left would start from
    // another day than today.
    QTest::keyClick(gridOf(widget.calendar()), Qt::Key_Left);
    QCOMPARE(widget.selectedDate(), today.addDays(-1));
}

void TestCalendar::worksWithoutLookObjects()
{
    m_look.clear();
    OrvCalendarWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.calendar()->setCurrentPage(YEAR, MONTH);
    QSignalSpy currentDate(&widget, &OrvCalendarWidget::currentDateChanged);
    QVERIFY(clickDay(widget.calendar(), march(10)));
    QCOMPARE(currentDate.count(), 1);
    // grab() renders the widget, so the painting code runs here without look objects as well.
    QVERIFY(!widget.grab().isNull());
}

ORV_GUI_TEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
