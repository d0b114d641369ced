/*
 * Checks OrvComboBox through its public calls, its pop-up list and simulated mouse and key events.
 * The fixture installs a look with a skin before a test and clears it afterwards; the combo boxes
 * are locals of the test functions, so they are built and destroyed between those two steps. Rows
 * made by the shared helper carry the text "Item n" and the number n as data, which lets a test
 * tell which row it sees after rows have moved. Tests that open the pop-up show the box and wait
 * for exposure first, while pure model checks run without a visible window.
 */
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "gui/guiutils.h"
#include "gui/orvwidgets/combobox/comboboxmodel.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "records/comboboxitem.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {
// Numbering starts at 0 on each call, so a second call with rows on the same box would offer
// entries it already holds, and addItem refuses those. QVERIFY returns from this helper only: the
// test is then marked as failed, but the calling function goes on.
void fill(OrvComboBox& combo, int rows)
{
    for (int i = 0; i < rows; ++i)
        QVERIFY(combo.addItem(QStringLiteral("Item %1").arg(i), QIcon(), i));
}

void clickRow(OrvComboBox& combo, int row)
{
    // visualRect is in viewport coordinates and item views take mouse input there, so the click
    // goes to the viewport and not to the list itself. The row must be laid out and scrolled into
    // view, or its centre lies outside the visible area.
    QListView* list = combo.listView();
    const QRect rect = list->visualRect(combo.model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}
} // namespace

class TestComboBox : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this pair around each test function, and around each row of a data-driven one,
    // so no look carries over from one case to the next.
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void exactDuplicatesAreRefused();
    void sixRowsVisibleAndTheRestScrolls();
    void selectByTextAndData_data();
    void selectByTextAndData();
    void closingUnchecksAndTracks();
    void clickOnRows();
    void firstPaintMakesRowZeroCurrent();
    void removeCurrentItemDownToEmpty();
    void styleClassByType_data();
    void styleClassByType();
    void popupWidthFitsTextsOnlyWithoutEliding();

private:
    GuiTestLook m_look;
};

// A row is refused only if text and data both match an existing one. ("A", 1) fails the second
// time, while ("A", 2) and "A" without data go in, which makes 3 rows.
void TestComboBox::exactDuplicatesAreRefused()
{
    OrvComboBox combo;
    QVERIFY(combo.addItem(QStringLiteral("A"), QIcon(), 1));
    QVERIFY(!combo.addItem(QStringLiteral("A"), QIcon(), 1));
    QCOMPARE(combo.count(), 1);
    // Same text with other data is another row.
    QVERIFY(combo.addItem(QStringLiteral("A"), QIcon(), 2));
    QVERIFY(combo.addItem(QStringLiteral("A")));
    QCOMPARE(combo.count(), 3);
    // Adding rows selects nothing; the index stays -1 until a call or a paint picks a row.
    QCOMPARE(combo.currentIndex(), -1);
    // With 3 rows the valid indexes are 0 to 2, so 3 and -1 lie just outside and must read as an
    // invalid QVariant.
    QVERIFY(!combo.itemData(3, ComboBoxItem::TextRole).isValid());
    QVERIFY(!combo.itemData(-1, ComboBoxItem::TextRole).isValid());
    // Row 2 was added without data and row 0 with a null icon. Both read back as invalid, so a
    // caller can tell "not set" from a real value.
    QVERIFY(!combo.itemData(2, Qt::UserRole).isValid());
    QVERIFY(!combo.itemData(0, ComboBoxItem::IconRole).isValid());
}

// The list is 25 pixels high per row up to the sixth: 3 rows give 75, 9 rows give 150, and the
// other three are reached by scrolling.
void TestComboBox::sixRowsVisibleAndTheRestScrolls()
{
    OrvComboBox combo;
    combo.setFixedSize(150, 30);
    fill(combo, 3);
    QCOMPARE(combo.listView()->height(), 3 * 25);
    // Zero rows means the loop does not run. The rows after it are added by hand from 3 on,
    // because the helper would begin again with "Item 0".
    fill(combo, 0);
    for (int i = 3; i < 9; ++i)
        combo.addItem(QStringLiteral("Item %1").arg(i), QIcon(), i);
    QCOMPARE(combo.count(), 9);
    QCOMPARE(combo.listView()->height(), 6 * 25);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // Checking the button opens the pop-up and unchecking closes it. Opening and the scroll range
    // are polled, but the closing must be complete when setChecked returns.
    combo.setChecked(true);
    QTRY_VERIFY(combo.popup()->isVisible());
    QTRY_VERIFY(combo.listView()->verticalScrollBar()->maximum() > 0);
    combo.setChecked(false);
    QVERIFY(!combo.popup()->isVisible());
}

// The cases start with row 0 of three selected. "result" is the return value, "emitted" the number
// of change signals, and "current" the index afterwards.
void TestComboBox::selectByTextAndData_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("emitSignal");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<int>("current");
    const int text = ComboBoxItem::TextRole;
    const int data = Qt::UserRole;
    // This row and the next make the same search. The index moves to 2 in both; only the flag
    // decides whether the signal is sent.
    QTest::newRow("text, silent") << QVariant(QStringLiteral("Item 2")) << text << false << true << 0 << 2;
    QTest::newRow("text, emitted") << QVariant(QStringLiteral("Item 2")) << text << true << true << 1 << 2;
    QTest::newRow("data, emitted") << QVariant(1) << data << true << true << 1 << 1;
    // False means that nothing changed, not just that nothing was found: 0 is already selected
    // here, 7 matches none of 0 to 2, and an invalid value matches no row.
    QTest::newRow("already current") << QVariant(0) << data << true << false << 0 << 0;
    QTest::newRow("no match") << QVariant(7) << data << true << false << 0 << 0;
    QTest::newRow("invalid value") << QVariant() << data << true << false << 0 << 0;
}

void TestComboBox::selectByTextAndData()
{
    QFETCH(QVariant, value);
    QFETCH(int, role);
    QFETCH(bool, emitSignal);
    QFETCH(bool, result);
    QFETCH(int, emitted);
    QFETCH(int, current);

    OrvComboBox empty;
    QVERIFY(!empty.setCurrentData(QStringLiteral("Item 0"), ComboBoxItem::TextRole, true));

    OrvComboBox combo;
    fill(combo, 3);
    // Row 0 is selected before the spy is attached, so that this change is not counted below.
    // Selecting it again returns false.
    QVERIFY(combo.setCurrentIndex(0));
    QVERIFY(!combo.setCurrentIndex(0));
    QSignalSpy spy(&combo, &OrvComboBox::currentIndexChanged);
    QCOMPARE(combo.setCurrentData(value, role, emitSignal), result);
    QCOMPARE(spy.count(), emitted);
    // The spy holds an entry to read only if a signal was sent.
    if (emitted)
        QCOMPARE(spy.at(0).at(0).toInt(), current);
    QCOMPARE(combo.currentIndex(), current);
    QCOMPARE(combo.currentText(), QStringLiteral("Item %1").arg(current));
    QCOMPARE(combo.currentData(Qt::UserRole).toInt(), current);
}

// Escape, a pop-up that hides itself and a release outside the button are three ways to close.
// Each must leave the button unchecked and log one closing.
void TestComboBox::closingUnchecksAndTracks()
{
    TrackingRecorder recorder(m_look.install(new TrackingManager));
    OrvComboBox combo;
    combo.setTrackingName(QStringLiteral("Language"));
    combo.setFixedSize(150, 30);
    fill(combo, 3);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));

    // Escape in the pop-up.
    combo.setChecked(true);
    QTRY_VERIFY(combo.popup()->isVisible());
    QTest::keyClick(combo.popup(), Qt::Key_Escape);
    QVERIFY(!combo.isChecked());
    QVERIFY(!combo.popup()->isVisible());

    // The pop-up hidden by itself (a click outside closes a pop-up window).
    combo.setChecked(true);
    QTRY_VERIFY(combo.popup()->isVisible());
    combo.popup()->hide();
    QVERIFY(!combo.isChecked());

    // A release outside the button.
    combo.setChecked(true);
    // The release lands 20 pixels beyond the right edge. The pop-up is not waited for here, yet
    // this opening counts among the three below.
    QTest::mouseRelease(&combo, Qt::LeftButton, Qt::NoModifier, QPoint(combo.width() + 20, 5));
    QVERIFY(!combo.isChecked());

    // Three openings and three closings, logged once each with the tracking name as label. Hiding
    // the pop-up and unchecking the button go together, so one closing must not be logged by both.
    const QList<TrackedEvent> shown = recorder.find(QStringLiteral("OrvComboBox"), QStringLiteral("Show Dropdown"));
    const QList<TrackedEvent> hidden = recorder.find(QStringLiteral("OrvComboBox"), QStringLiteral("Dropdown Hidden"));
    QCOMPARE(shown.size(), 3);
    QCOMPARE(hidden.size(), 3);
    for (const TrackedEvent& e : shown + hidden) {
        QCOMPARE(e.level, 5);
        QCOMPARE(e.label, QStringLiteral("Language"));
    }
}

// A click on a row closes the pop-up either way, but the signal is sent only for a new row: row 1
// is already current and gives none, row 2 gives one that carries 2.
void TestComboBox::clickOnRows()
{
    OrvComboBox combo;
    combo.setFixedSize(150, 30);
    fill(combo, 3);
    combo.setCurrentIndex(1);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QSignalSpy spy(&combo, &OrvComboBox::currentIndexChanged);

    combo.setChecked(true);
    QTRY_VERIFY(combo.popup()->isVisible());
    clickRow(combo, 1);
    QVERIFY(!combo.isChecked());
    QVERIFY(!combo.popup()->isVisible());
    QCOMPARE(spy.count(), 0);

    combo.setChecked(true);
    QTRY_VERIFY(combo.popup()->isVisible());
    clickRow(combo, 2);
    QVERIFY(!combo.isChecked());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(combo.currentText(), QStringLiteral("Item 2"));
}

// A paint that finds rows but no current index selects row 0. grab() renders the widget at once
// without showing it, so the test decides when a paint happens: with no rows the index stays -1,
// after adding two it is still -1, and the next grab makes it 0.
void TestComboBox::firstPaintMakesRowZeroCurrent()
{
    OrvComboBox combo;
    combo.setFixedSize(150, 30);
    combo.grab();
    QCOMPARE(combo.currentIndex(), -1);
    fill(combo, 2);
    QCOMPARE(combo.currentIndex(), -1);
    combo.grab();
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.currentText(), QStringLiteral("Item 0"));
}

void TestComboBox::removeCurrentItemDownToEmpty()
{
    OrvComboBox combo;
    fill(combo, 8);
    combo.setCurrentIndex(5);
    // Takes out "Item 5". The rows behind it move up, so index 5 now holds the data 6, and the
    // selection goes to row 0 instead of a neighbour. Seven rows are still more than six, so the
    // height stays 150.
    combo.removeCurrentItem();
    QCOMPARE(combo.count(), 7);
    QCOMPARE(combo.currentIndex(), 0);
    QCOMPARE(combo.currentText(), QStringLiteral("Item 0"));
    QCOMPARE(combo.listView()->height(), 6 * 25);
    QVERIFY(!combo.itemData(5, Qt::UserRole).isNull());
    QCOMPARE(combo.itemData(5, Qt::UserRole).toInt(), 6);

    // Row 0 is current after each removal, so the loop strips the box from the front: items 0 to
    // 4, then 6, which leaves "Item 7".
    while (combo.count() > 1) {
        combo.removeCurrentItem();
        QCOMPARE(combo.currentIndex(), 0);
    }
    QCOMPARE(combo.currentText(), QStringLiteral("Item 7"));
    combo.removeCurrentItem();
    QCOMPARE(combo.count(), 0);
    QCOMPARE(combo.listView()->height(), 0);
    QVERIFY(combo.currentText().isEmpty());
    QVERIFY(!combo.currentData(Qt::UserRole).isValid());
    // Nothing left to remove or read.
    combo.removeCurrentItem();
    combo.grab();
    QCOMPARE(combo.count(), 0);
    QVERIFY(!combo.setCurrentData(0, Qt::UserRole, true));
}

void TestComboBox::styleClassByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("cssClass");
    QTest::newRow("dashed") << 0 << "orv_combobox dashed orv_text bg_white";
    QTest::newRow("framed") << 1 << "orv_combobox orv_border_checkable orv_text bg_white";
    QTest::newRow("blue") << 2 << "orv_combobox orv_border_checkable orv_blue_text bg_white";
    // An unknown type keeps the class it had.
    QTest::newRow("other") << 5 << "orv_combobox orv_border_checkable orv_text bg_white";
}

void TestComboBox::styleClassByType()
{
    QFETCH(int, type);
    QFETCH(QString, cssClass);
    OrvComboBox combo;
    QCOMPARE(combo.property("class").toString(), QStringLiteral("orv_combobox dashed orv_text bg_white"));
    // Going through type 1 first makes the outcome visible: type 0 has to switch back from it, and
    // type 5 has to leave the string of type 1 in place, not that of a new box.
    combo.setComboType(1);
    combo.setComboType(type);
    QCOMPARE(combo.property("class").toString(), cssClass);
    QCOMPARE(combo.listView()->property("class").toString(), QStringLiteral("orv_no_border"));
    QCOMPARE(combo.listView()->verticalScrollBar()->property("class").toString(), QStringLiteral("orv_tiny_scroll"));
}

void TestComboBox::popupWidthFitsTextsOnlyWithoutEliding()
{
    const QString longText = QStringLiteral("A rather long item text that does not fit");
    OrvComboBox elided;
    elided.setFixedSize(100, 30);
    elided.show();
    QVERIFY(QTest::qWaitForWindowExposed(&elided));
    elided.addItem(longText);
    // Equal minimum and maximum fix the width of the list, here to the 100 pixels of the box,
    // however long the text is.
    QCOMPARE(elided.listView()->minimumWidth(), 100);
    QCOMPARE(elided.listView()->maximumWidth(), 100);

    OrvComboBox combo;
    combo.setFixedSize(100, 30);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.setTextElideMode(Qt::ElideNone);
    combo.addItem(longText);
    // The expected width is measured with the installed fonts, as it differs between systems. The
    // check after it makes sure that the text really is wider than the box; otherwise the
    // comparison would show nothing.
    const int wide = GuiUtils::textWidth(longText, GuiUtils::createFont(11, false, false)) + 20;
    QVERIFY(wide > 100);
    QCOMPARE(combo.listView()->minimumWidth(), wide);
    // A shorter row later leaves the width to the longest one.
    combo.addItem(QStringLiteral("B"));
    QCOMPARE(combo.listView()->minimumWidth(), wide);
    QCOMPARE(combo.listView()->maximumWidth(), wide);
}

ORV_GUI_TEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
