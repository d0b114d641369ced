/*
 * Drives a search field with simulated mouse and key events and checks its text, parsed criteria,
 * signals, drop-down and tracked events. Most behaviour is covered by scenarios(), which runs a
 * list of short step strings against a new window and then makes one common set of checks. The
 * other tests cover colouring, icon, focus look, panel width and language change, and the last one
 * applies thousands of random edits. The expected presets rely on the fixed day of the shared
 * window.
 */
#include <QFocusEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/innershadoweffect.h"
#include "gui/orvwidgets/searchfield/addsearchfilterwidget.h"
#include "gui/orvwidgets/searchfield/filesizefilter.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvdeskcoretestaccess.h"
#include "orvguiconstants.h"
#include "searchfieldfixture.h"
#include "testtranslator.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;
using search_test::SearchFieldWindow;

namespace {

// Units are powers of two, so 100 * KB is 102400 bytes. The cast before the shift keeps the
// arithmetic in 64 bits.
const quint64 KB = quint64(1) << 10;
const quint64 MB = quint64(1) << 20;
// The trailing blank belongs to the category. fieldEvents() compares the whole string, so dropping
// the blank would leave its lists empty.
const QString kCategory = QStringLiteral("OrvSearchField ");

using Ranges = QList<QPair<int, int>>;

// Both ends are inclusive: seconds since the epoch for dates, bytes for sizes. 0 to 0 is what a
// filter without values gives.
struct Range
{
    quint64 start = 0;
    quint64 end = 0;
};

Range rangeOf(const QVariantMap& criteria, const QString& key)
{
    // A missing key yields an empty map and so 0 to 0, which cannot be told apart from an empty
    // filter.
    const QVariantMap values = criteria.value(key).toMap();
    return {values.value(search_filter::RANGE_START).toULongLong(), values.value(search_filter::RANGE_END).toULongLong()};
}

// Local days as the date filter hands them out; null days for an empty filter.
Range daysRange(const QDate& first, const QDate& last)
{
    if (first.isNull())
        return {};
    // The end is the start of the following day less one second, so 1 to 10 March ends at 23:59:59
    // on the 10th. Going by calendar days instead of adding 86400 seconds stays right when the
    // clocks change.
    return {quint64(first.startOfDay().toSecsSinceEpoch()),
            quint64(last.addDays(1).startOfDay().toSecsSinceEpoch() - 1)};
}

ISearchFilter* visibleFilter(const OrvSearchField* field)
{
    // A "preset:" or "done" step uses the result without a null check, so it must come after a
    // "date" or "size" step that has made one of the panels visible.
    if (field->dateFilter()->isVisible())
        return field->dateFilter();
    return field->sizeFilter()->isVisible() ? field->sizeFilter() : nullptr;
}

void focusEvent(QWidget* widget, QEvent::Type type)
{
    // The event goes straight to the widget's handler, so the test neither moves the actual focus
    // nor depends on the window being active.
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

QStringList fieldEvents(const TrackingRecorder& recorder)
{
    // An event without a label ends in a bare bar, as in "Hide DropDown|". Order is kept, and
    // events of other categories, such as the filters' own preset clicks, are left out.
    QStringList out;
    for (const TrackedEvent& event : recorder.events()) {
        if (event.category == kCategory)
            out << event.action + QLatin1Char('|') + event.label;
    }
    return out;
}

} // namespace


// Qt Test calls init() and cleanup() around each data row as well, so every row starts with a
// newly installed look.
class TestSearchField : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void scenarios_data();
    void scenarios();
    void tokensDrawnInTheAccentColour_data();
    void tokensDrawnInTheAccentColour();
    void skinChangeRecoloursTheTokens();
    void lineButtonShowsRemoveIconWithText();
    void readOnlyFieldTakesNoKeysFromTheDropdown();
    void focusLook();
    void innerShadowCanBeSwitchedOff();
    void addFilterPanelAsWideAsTheField();
    void tokensRekeyedOnLanguageChange();
    void seededEditsKeepTheQuerySound();

private:
    GuiTestLook m_look;
};

void TestSearchField::scenarios_data()
{
    // A row holds the steps and the state expected after the last one. "criteria" and "stopped"
    // count signals over the whole run, not just the last step, and "open" tells whether the
    // drop-down is showing at the end.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("userText");
    QTest::addColumn<QDate>("firstDay");
    QTest::addColumn<QDate>("lastDay");
    QTest::addColumn<quint64>("sizeLower");
    QTest::addColumn<quint64>("sizeUpper");
    QTest::addColumn<int>("criteria");
    QTest::addColumn<int>("stopped");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QStringList>("events");

    const QString shown = QStringLiteral("SearchField clicked.|Show dropdown");
    const QString hidden = QStringLiteral("Hide DropDown|");
    const QString dateDone = QStringLiteral("DateRangeFilter|Done clicked");
    const QString sizeDone = QStringLiteral("FileSizeFilter|Done clicked");
    const QString dateChosen = QStringLiteral("Date Modified clicked|");
    const QString sizeChosen = QStringLiteral("File Size clicked|");
    const QDate none;
    const quint64 zero = 0;

    // Preset 2 runs from the first of the month to the fixed today, 10 March. Done writes the
    // token but starts no search, which "criteria:0" proves midway; Return then closes the
    // drop-down and sends the one signal.
    QTest::newRow("this month written, searched on Return")
        << QStringList{"type:holiday", "open", "date", "preset:2", "done", "criteria:0", "key:return"}
        << "holiday datemodified:(3/1/21 - 3/10/21) " << "holiday" << QDate(2021, 3, 1) << QDate(2021, 3, 10) << zero
        << zero << 1 << 0 << false << QStringList{shown, dateChosen, dateDone, hidden};
    // Preset 4 is yesterday, 9 March. The new token takes the old one's place between "a" and "b",
    // and the user text keeps the blank from either side of it, hence two.
    QTest::newRow("second range replaces the token in place")
        << QStringList{"set:a datemodified:(3/1/21 - 3/10/21) b", "open", "date", "preset:4", "done"}
        << "a datemodified:(3/9/21 - 3/9/21) b" << "a  b" << QDate(2021, 3, 9) << QDate(2021, 3, 9) << zero << zero
        << 0 << 0 << true << QStringList{shown, dateChosen, dateDone};
    // Without its closing parenthesis the token is plain words again: the date range empties and
    // the whole remainder becomes user text, with the blank at its end trimmed.
    QTest::newRow("closing parenthesis deleted")
        << QStringList{"set:holiday datemodified:(3/1/21 - 3/31/21) ", "delete:)"}
        << "holiday datemodified:(3/1/21 - 3/31/21 " << "holiday datemodified:(3/1/21 - 3/31/21" << none << none
        << zero << zero << 0 << 0 << false << QStringList();
    // A size range alone is enough for Return to search, although no user words remain. Compare
    // the blank text further down, where Return sends nothing.
    QTest::newRow("only a size token") << QStringList{"set:size:(100 KB - 1 MB)", "key:return"}
                                       << "size:(100 KB - 1 MB)" << "" << none << none << 100 * KB << MB << 1 << 0
                                       << false << QStringList();
    QTest::newRow("typed size token") << QStringList{"type:size:(10 KB - 1 MB)"} << "size:(10 KB - 1 MB)" << ""
                                      << none << none << 10 * KB << MB << 0 << 0 << false << QStringList();
    QTest::newRow("reversed date token keeps both end days")
        << QStringList{"set:datemodified:(3/31/21 - 3/1/21)"} << "datemodified:(3/31/21 - 3/1/21)" << "" << QDate(2021, 3, 1)
        << QDate(2021, 3, 31) << zero << zero << 0 << 0 << false << QStringList();
    // The token has the right shape, so it is kept out of the user text, but 30 February does not
    // parse and the range stays empty.
    QTest::newRow("impossible date empties the filter")
        << QStringList{"set:x datemodified:(2/30/21 - 3/1/21)"} << "x datemodified:(2/30/21 - 3/1/21)" << "x" << none
        << none << zero << zero << 0 << 0 << false << QStringList();
    // Tokens are found inside a run of letters too. Cutting both out joins what is left, "a" and
    // "b", into "ab".
    QTest::newRow("tokens need no blanks around them")
        << QStringList{"set:adatemodified:(3/1/21 - 3/2/21)size:(1 KB - 2 KB)b"}
        << "adatemodified:(3/1/21 - 3/2/21)size:(1 KB - 2 KB)b" << "ab" << QDate(2021, 3, 1) << QDate(2021, 3, 2) << KB
        << 2 * KB << 0 << 0 << false << QStringList();
    // Removing the inner January token joins "datemodi" and "fied:(3/1/21 - 3/31/21)" into a new
    // whole token. That one must be removed as well, so a single pass is not enough, and the range
    // still comes from the January token.
    QTest::newRow("a token left whole by taking one out is no search word")
        << QStringList{"set:datemodidatemodified:(1/1/21 - 1/2/21)fied:(3/1/21 - 3/31/21)"}
        << "datemodidatemodified:(1/1/21 - 1/2/21)fied:(3/1/21 - 3/31/21)" << "" << QDate(2021, 1, 1)
        << QDate(2021, 1, 2) << zero << zero << 0 << 0 << false << QStringList();
    // With text present the line button clears text and ranges and reports a stopped search. On an
    // empty field, in the next row, the same button opens the drop-down instead and is tracked
    // under another action.
    QTest::newRow("line button with text clears all")
        << QStringList{"set:holiday size:(10 KB - 1 MB)", "line"} << "" << "" << none << none << zero << zero << 0 << 1
        << false << QStringList{"Remove Button Pressed|"};
    QTest::newRow("line button on an empty field opens")
        << QStringList{"line"} << "" << "" << none << none << zero << zero << 0 << 0 << true
        << QStringList{"Search Button Pressed|"};
    // The first Escape only closes the drop-down, so the stopped count is checked as 0 in between.
    // The second one reaches the field and stops the search.
    QTest::newRow("escape closes, a second escape stops")
        << QStringList{"open", "key:escape", "stopped:0", "key:escape"} << "" << "" << none << none << zero << zero << 0
        << 1 << false << QStringList{shown, hidden};
    QTest::newRow("press on the field closes, its release does not reopen")
        << QStringList{"open", "pressfield"} << "" << "" << none << none << zero << zero << 0 << 0 << false
        << QStringList{shown, hidden, "SearchField clicked.|Hide dropdown"};
    QTest::newRow("typing while open goes to the field and closes")
        << QStringList{"open", "type:ab"} << "ab" << "ab" << none << none << zero << zero << 0 << 0 << false
        << QStringList{shown, hidden};
    // Return does the work of Done first, including its tracked event, and then searches. The
    // signal is therefore sent with 16 MB to 128 MB already in the text.
    QTest::newRow("Return with the size panel open writes its range")
        << QStringList{"type:docs", "open", "size", "preset:4", "key:return"} << "docs size:(16 MB - 128 MB) " << "docs"
        << none << none << 16 * MB << 128 * MB << 1 << 0 << false << QStringList{shown, sizeChosen, sizeDone, hidden};
    // Clicking a preset sets the panel's values only. After Escape the text is still "docs", and
    // the criteria follow the text, so the search goes out with an empty size range.
    QTest::newRow("a preset never written is not searched")
        << QStringList{"type:docs", "open", "size", "preset:4", "key:escape", "key:return"} << "docs" << "docs" << none
        << none << zero << zero << 1 << 0 << false << QStringList{shown, sizeChosen, hidden};
    QTest::newRow("Return on a blank text") << QStringList{"set:   ", "key:return"} << "   " << "" << none << none << zero
                                            << zero << 0 << 0 << false << QStringList();
    // The click is tracked and the panel stays open, but with no range chosen there is no token to
    // write.
    QTest::newRow("Done without values writes nothing")
        << QStringList{"type:docs", "open", "size", "done"} << "docs" << "docs" << none << none << zero << zero << 0 << 0
        << true << QStringList{shown, sizeChosen, sizeDone};
}

void TestSearchField::scenarios()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(QString, userText);
    QFETCH(QDate, firstDay);
    QFETCH(QDate, lastDay);
    QFETCH(quint64, sizeLower);
    QFETCH(quint64, sizeUpper);
    QFETCH(int, criteria);
    QFETCH(int, stopped);
    QFETCH(bool, open);
    QFETCH(QStringList, events);

    // Installed before the window is made, so events are recorded from the field's construction
    // on.
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    SearchFieldWindow f;
    QVERIFY(f.exposed());
    OrvSearchField* field = f.field;
    // The spies must exist before the first step, because the counts cover the whole run and
    // textSpy later decides whether the ranges can be checked.
    QSignalSpy criteriaSpy(field, &OrvSearchField::criteriaChanged);
    QSignalSpy stoppedSpy(field, &OrvSearchField::searchStopped);
    QSignalSpy textSpy(field, &QLineEdit::textChanged);
    const QPoint inField(10, field->height() / 2);
    // Keys reach the drop-down while it is open, as the pop-up takes the keyboard.
    auto keyTarget = [&]() -> QWidget* { return f.dropdown()->isVisible() ? static_cast<QWidget*>(f.dropdown()) : field; };

    for (const QString& step : steps) {
        // Everything after the first colon is the argument, further colons included:
        // "type:size:(10 KB - 1 MB)" gives "size:(10 KB - 1 MB)".
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("type:"))) {
            // The target is picked once per step, so all characters go to the same widget even if
            // one of them closes the drop-down.
            QTest::keyClicks(keyTarget(), arg);
        } else if (step.startsWith(QLatin1String("set:"))) {
            field->setText(arg);
        } else if (step == QLatin1String("open")) {
            QTest::mouseClick(field, Qt::LeftButton, {}, inField);
            QVERIFY(f.dropdown()->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(f.dropdown()));
        } else if (step == QLatin1String("date")) {
            QTest::mouseClick(field->addFilterWidget()->dateModifiedButton(), Qt::LeftButton);
            QVERIFY(field->dateFilter()->isVisible());
        } else if (step == QLatin1String("size")) {
            QTest::mouseClick(field->addFilterWidget()->fileSizeButton(), Qt::LeftButton);
            QVERIFY(field->sizeFilter()->isVisible());
        } else if (step.startsWith(QLatin1String("preset:"))) {
            QTest::mouseClick(visibleFilter(field)->buttonGroup().button(arg.toInt()), Qt::LeftButton);
        } else if (step == QLatin1String("done")) {
            QTest::mouseClick(visibleFilter(field)->doneButton(), Qt::LeftButton);
        } else if (step == QLatin1String("key:return")) {
            QTest::keyClick(keyTarget(), Qt::Key_Return);
        } else if (step == QLatin1String("key:escape")) {
            QTest::keyClick(keyTarget(), Qt::Key_Escape);
        } else if (step.startsWith(QLatin1String("delete:"))) {
            // Delete removes the character after the cursor, so the cursor goes just before the
            // first occurrence of the argument.
            field->setCursorPosition(field->text().indexOf(arg));
            QTest::keyClick(field, Qt::Key_Delete);
        } else if (step == QLatin1String("line")) {
            QTest::mouseClick(field->lineButton(), Qt::LeftButton);
        } else if (step == QLatin1String("pressfield")) {
            // An open pop-up receives presses made outside it, so the press over the field is sent
            // to the drop-down in the drop-down's own coordinates. It closes there, and the
            // release then lands on the field, which must not take it for a click that opens the
            // drop-down again.
            const QPoint global = field->mapToGlobal(inField);
            QTest::mousePress(f.dropdown(), Qt::LeftButton, {}, f.dropdown()->mapFromGlobal(global));
            QVERIFY(!f.dropdown()->isVisible());
            QTest::mouseRelease(field, Qt::LeftButton, {}, inField);
        } else if (step.startsWith(QLatin1String("criteria:"))) {
            QCOMPARE(criteriaSpy.count(), arg.toInt());
        } else if (step.startsWith(QLatin1String("stopped:"))) {
            QCOMPARE(stoppedSpy.count(), arg.toInt());
        } else {
            // A misspelt step fails the row, where skipping it would let the row pass without
            // having tested what its name says.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    QCOMPARE(field->text(), text);
    // The ranges follow the text from its first change on; until then the date filter holds the
    // today it was made with, and nothing can ask for a search.
    if (textSpy.count() > 0) {
        // Parsed from the final text, so these checks show that text and ranges agree even if the
        // last step touched only one of them.
        const QVariantMap found = field->getSearchCriteria();
        QCOMPARE(found.value(search_filter::USER_TEXT).toString(), userText);
        const Range dates = rangeOf(found, search_filter::DATE_MODIFIED);
        const Range expectedDates = daysRange(firstDay, lastDay);
        QCOMPARE(dates.start, expectedDates.start);
        QCOMPARE(dates.end, expectedDates.end);
        const Range sizes = rangeOf(found, search_filter::FILE_SIZE);
        QCOMPARE(sizes.start, sizeLower);
        QCOMPARE(sizes.end, sizeUpper);
    }
    QCOMPARE(criteriaSpy.count(), criteria);
    QCOMPARE(stoppedSpy.count(), stopped);
    QCOMPARE(f.dropdown()->isVisible(), open);
    // Whenever it is closed the drop-down starts again with the add-a-filter panel.
    if (!open)
        QCOMPARE(f.dropdown()->contentWidget(), static_cast<QWidget*>(field->addFilterWidget()));
    QCOMPARE(fieldEvents(recorder), events);
    // Goes through the events of all categories, including those that fieldEvents() leaves out.
    for (const TrackedEvent& event : recorder.events())
        QCOMPARE(event.level, 5);
}

void TestSearchField::tokensDrawnInTheAccentColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Ranges>("ranges");
    const QString date = QStringLiteral("datemodified:(3/1/21 - 3/31/21)");
    const QString size = QStringLiteral("size:(10 KB - 1 MB)");
    // "holiday " is 8 characters long, so the first token starts at 8. The second follows it and
    // one blank, at 9 plus the first one's length. Each pair is a start and a length.
    QTest::newRow("both") << QStringLiteral("holiday ") + date + QLatin1Char(' ') + size
                          << Ranges{{8, date.size()}, {9 + date.size(), size.size()}};
    // Just the first token of a kind sets the range, so the second date token stays uncoloured
    // although it is identical.
    QTest::newRow("first date token only") << date + QLatin1Char(' ') + date << Ranges{{0, date.size()}};
    QTest::newRow("broken token") << QStringLiteral("datemodified:(3/1/21 - 3/31/21") << Ranges();
    // "10KB" lacks the blank between number and unit, so the size cannot be read and nothing is
    // coloured.
    QTest::newRow("unparsed token") << QStringLiteral("size:(10KB - 1 MB)") << Ranges();
}

void TestSearchField::tokensDrawnInTheAccentColour()
{
    QFETCH(QString, text);
    QFETCH(Ranges, ranges);
    SearchFieldWindow f;
    f.field->setText(text);
    // Moving the cursor into the text after it is set must leave the coloured ranges as they were.
    f.field->setCursorPosition(3);
    QCOMPARE(f.field->highlightedRanges(), ranges);
    QCOMPARE(f.field->highlightFormat().foreground().color(),
             OrvDeskCore::instance()->getSkinManager()->getColor(QStringLiteral("[action_blue]")));
}

void TestSearchField::skinChangeRecoloursTheTokens()
{
    SearchFieldWindow f;
    f.field->setText(QStringLiteral("x size:(1 KB - 2 KB)"));
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    QVERIFY(OrvDeskCoreTestAccess::loadSkinFromStr(skin, QStringLiteral(R"([{"id": "[action_blue]", "color": "#123456"}])")));
    // The text does not change here, so the field has to take up the new colour from this signal
    // alone. The range is {2, 18}: "x " is skipped and the token is 18 characters long.
    emit skin->skinChanged();
    QCOMPARE(f.field->highlightFormat().foreground().color(), QColor(QStringLiteral("#123456")));
    QCOMPARE(f.field->highlightedRanges(), Ranges({{2, 18}}));
    QCOMPARE(f.field->property("class").toString(), QStringLiteral("orv_text orv_border"));
}

void TestSearchField::lineButtonShowsRemoveIconWithText()
{
    SearchFieldWindow f;
    // QIcon has no equality operator. Copies of one icon share a cache key, so comparing keys
    // tells which icon the button shows.
    const qint64 remove = f.field->removeIcon().cacheKey();
    QVERIFY(f.field->lineButton()->icon().cacheKey() != remove);
    QTest::keyClick(f.field, Qt::Key_A);
    QCOMPARE(f.field->lineButton()->icon().cacheKey(), remove);
    QTest::keyClick(f.field, Qt::Key_Backspace);
    QVERIFY(f.field->lineButton()->icon().cacheKey() != remove);
}

void TestSearchField::readOnlyFieldTakesNoKeysFromTheDropdown()
{
    SearchFieldWindow f;
    QVERIFY(f.exposed());
    // Read-only still lets a click open the drop-down. Keys typed there must neither reach the
    // text nor close it, unlike in an editable field, where typing does both.
    f.field->setReadOnly(true);
    QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(f.dropdown()->isVisible());
    QTest::keyClicks(f.dropdown(), QStringLiteral("ab"));
    QVERIFY(f.field->text().isEmpty());
    QVERIFY(f.dropdown()->isVisible());
}

void TestSearchField::focusLook()
{
    SearchFieldWindow f;
    QVERIFY(f.exposed());
    OrvSearchField* field = f.field;
    // Gaining focus takes the inner shadow away; losing it with the drop-down closed brings back
    // the plain border and the shadow.
    focusEvent(field, QEvent::FocusIn);
    QVERIFY(!field->graphicsEffect());
    focusEvent(field, QEvent::FocusOut);
    QCOMPARE(field->property("class").toString(), QStringLiteral("orv_text orv_border"));
    QVERIFY(qobject_cast<InnerShadowEffect*>(field->graphicsEffect()));

    focusEvent(field, QEvent::FocusIn);
    // With the drop-down open, the field loses focus only to its own pop-up, so it must go on
    // looking active: active border and no shadow.
    f.dropdown()->showDropdown();
    focusEvent(field, QEvent::FocusOut);
    QCOMPARE(field->property("class").toString(), QStringLiteral("orv_text orv_border_active"));
    QVERIFY(!field->graphicsEffect());
}

void TestSearchField::innerShadowCanBeSwitchedOff()
{
    SearchFieldWindow f;
    f.field->setInnerShadowEnabled(false);
    QVERIFY(!f.field->graphicsEffect());
    // Losing focus normally restores the shadow, so a full round of focus events shows that the
    // switch holds. Turning it on again must act at once, without another focus event.
    focusEvent(f.field, QEvent::FocusIn);
    focusEvent(f.field, QEvent::FocusOut);
    QVERIFY(!f.field->graphicsEffect());
    f.field->setInnerShadowEnabled(true);
    QVERIFY(qobject_cast<InnerShadowEffect*>(f.field->graphicsEffect()));
}

void TestSearchField::addFilterPanelAsWideAsTheField()
{
    SearchFieldWindow f;
    const QMargins margins = f.dropdown()->contentMargins();
    // With zero margins the widths below would match even if the margins were never subtracted, so
    // the test insists on some.
    QVERIFY(margins.left() + margins.right() > 0);
    // The field starts 300 wide, so one width grows it and the other shrinks it. Equal minimum and
    // maximum mean the panel's width is fixed to follow.
    for (int width : {360, 240}) {
        f.field->resize(width, 28);
        QCOMPARE(f.field->addFilterWidget()->minimumWidth(), width - margins.left() - margins.right());
        QCOMPARE(f.field->addFilterWidget()->maximumWidth(), width - margins.left() - margins.right());
    }
}

void TestSearchField::tokensRekeyedOnLanguageChange()
{
    SearchFieldWindow f;
    OrvSearchField* field = f.field;
    // The first date token is reversed: it is written again in order.
    const QString english = QStringLiteral("holiday datemodified:(3/31/21 - 3/1/21) size:(5 bytes - 1 MB) "
                                           "datemodified:(2/30/21 - 3/1/21)");
    field->setText(english);
    // Kept for comparison after the switch: rewriting the tokens in another language, and the
    // reversed one in order, must not move either range.
    const QVariantMap before = field->getSearchCriteria();

    TestTranslator translator;
    translator.add("DateRangeFilter", "datemodified:", QStringLiteral("geaendert:"));
    translator.add("FileSizeFilter", "size:", QStringLiteral("groesse:"));
    translator.add("LanguageManager", "%L1 {/%L1/bytes|byte/}", QStringLiteral("%L1 {/%L1/Bytes|Byte/}"));
    translator.add("DateRangeFilterClass", "This Month", QStringLiteral("Diesen Monat"));
    // The translations have to be added before this call, as the field's text is compared straight
    // after it.
    translator.install();
    // Every date token was written again from the first one's range.
    QCOMPARE(field->text(), QStringLiteral("holiday geaendert:(3/1/21 - 3/31/21) groesse:(5 Bytes - 1 MB) "
                                           "geaendert:(3/1/21 - 3/31/21)"));
    QCOMPARE(field->dateFilter()->buttonGroup().button(2)->text(), QStringLiteral("Diesen Monat"));
    const QVariantMap after = field->getSearchCriteria();
    QCOMPARE(after.value(search_filter::DATE_MODIFIED), before.value(search_filter::DATE_MODIFIED));
    QCOMPARE(after.value(search_filter::FILE_SIZE), before.value(search_filter::FILE_SIZE));
    QCOMPARE(after.value(search_filter::USER_TEXT).toString(), QStringLiteral("holiday"));
    // Three tokens are in the text, but only the first date token and the size token are coloured.
    QCOMPARE(field->highlightedRanges().size(), 2);

    // A token that does not parse is left as the words it is.
    field->setText(QStringLiteral("geaendert:(2/30/21 - 3/1/21) groesse:(1 KB - 2 KB)"));
    // Takes the translator out again. The size token gets its English key back, while the one with
    // 30 February keeps "geaendert:", since it has no range to be written again from.
    translator.install(false);
    QCOMPARE(field->text(), QStringLiteral("geaendert:(2/30/21 - 3/1/21) size:(1 KB - 2 KB)"));
    QCOMPARE(rangeOf(field->getSearchCriteria(), search_filter::FILE_SIZE).end, 2 * KB);
}

void TestSearchField::seededEditsKeepTheQuerySound()
{
    SearchFieldWindow f;
    OrvSearchField* field = f.field;
    const QString start = QStringLiteral("holiday datemodified:(3/1/21 - 3/31/21) size:(10 KB - 1 MB) ");
    // Holds the characters that tokens are built from, so single inserts often break, mend or
    // alter one instead of just adding words.
    const QString alphabet = QStringLiteral("()-:/ 0123456789KMBGT,bytesizdaemo");
    const QStringList fresh = {QStringLiteral("datemodified:(12/31/99 - 1/1/00)"), QStringLiteral("size:(1 TB - 0 bytes)"),
                               QStringLiteral("datemodified:(1/1/70 - 2/1/70)"), QStringLiteral("size:(9,999 TB - 1 KB)")};
    // The fixed seed gives the same edits on each run, so a failure can be repeated; the failing
    // text is printed with it.
    QRandomGenerator random(20210310);
    field->setText(start);
    for (int i = 0; i < 10000; ++i) {
        QString text = field->text();
        // The bound is one more than the length, so an insert can also land behind the last
        // character. A text of 5 gives positions 0 to 5.
        const int pos = text.isEmpty() ? 0 : int(random.bounded(quint32(text.size() + 1)));
        // Of six equally likely values, two insert a character, two remove one, one inserts a
        // whole token and one may reset the text. Single edits balance out, so the tokens make the
        // text grow until the reset cuts it back.
        switch (random.bounded(6)) {
        case 0:
        case 1:
            text.insert(pos, alphabet.at(int(random.bounded(quint32(alphabet.size())))));
            break;
        case 2:
        case 3:
            // The position may equal the length, where there is nothing to remove, so it is
            // limited to the last character.
            if (!text.isEmpty())
                text.remove(qMin(pos, text.size() - 1), 1);
            break;
        case 4:
            text.insert(pos, fresh.at(int(random.bounded(quint32(fresh.size())))));
            break;
        default:
            if (text.size() > 200)
                text = start;
            break;
        }
        field->setText(text);

        const QVariantMap criteria = field->getSearchCriteria();
        const Range dates = rangeOf(criteria, search_filter::DATE_MODIFIED);
        const Range sizes = rangeOf(criteria, search_filter::FILE_SIZE);
        // Whatever the text, these must hold: ranges are ordered, an empty one counting as 0 to 0,
        // no complete token is left among the user words, and coloured ranges lie inside the text.
        QVERIFY2(dates.start <= dates.end, qPrintable(text));
        QVERIFY2(sizes.start <= sizes.end, qPrintable(text));
        const QString userText = criteria.value(search_filter::USER_TEXT).toString();
        QRegExp datePattern = field->dateFilter()->regExp();
        QRegExp sizePattern = field->sizeFilter()->regExp();
        // indexIn() gives -1 when nothing matches. This also covers tokens that only came together
        // when another one was cut out.
        QVERIFY2(datePattern.indexIn(userText) < 0, qPrintable(text));
        QVERIFY2(sizePattern.indexIn(userText) < 0, qPrintable(text));
        for (const auto& range : field->highlightedRanges())
            QVERIFY2(range.first >= 0 && range.first + range.second <= text.size(), qPrintable(text));
    }
}

ORV_GUI_TEST_MAIN(TestSearchField)
#include "tst_searchfield.moc"
