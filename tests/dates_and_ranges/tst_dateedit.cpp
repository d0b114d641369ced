/*
 * Checks the date edit, whose frame and calendar button each have a checked state, and its pop-up
 * calendar. One table-driven test puts both states into a given start position, performs one step
 * and compares them afterwards. The other test follows a user from opening the pop-up through
 * picking a day to closing it with Escape.
 */
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

#include "calendarcells.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendarwidget.h"
#include "gui/orvwidgets/orvdateedit.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;
using namespace calendar_test;

namespace {

// Focus types are sent as given, while any other type becomes a press of Escape. Events go
// straight to the target, so the real keyboard focus does not move.
void sendEvent(QObject* target, QEvent::Type type)
{
    if (type == QEvent::FocusIn || type == QEvent::FocusOut) {
        QFocusEvent event(type, Qt::OtherFocusReason);
        QApplication::sendEvent(target, &event);
    } else {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

// The date edit in an active window, as a form shows it.
class Form
{
public:
    // The layout makes the window the parent of the edit, so edit is valid as long as the form
    // lives and must not be deleted.
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        edit = new OrvDateEdit;
        layout->addWidget(edit);
        window.resize(300, 80);
        window.show();
        // Widgets get the keyboard focus only in an active window, which the frame click steps
        // depend on.
        QApplication::setActiveWindow(&window);
    }
    QWidget window;
    OrvDateEdit* edit = nullptr;
};

} // namespace

class TestDateEdit : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void checkedStates_data();
    void checkedStates();
    void pickedDayGoesIntoEditor();

private:
    GuiTestLook m_look;
};

// Each row names a step, the enabled state, then frame and button before and after it.
void TestDateEdit::checkedStates_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("frameBefore");
    QTest::addColumn<bool>("buttonBefore");
    QTest::addColumn<bool>("frameAfter");
    QTest::addColumn<bool>("buttonAfter");
    // A press without a release: the frame is checked at once, while a button toggles on release
    // and so stays unchecked.
    QTest::newRow("press on calendar button") << "press button" << true << false << false << true << false;
    QTest::newRow("press on calendar button, disabled") << "press button" << false << false << false << false << false;
    QTest::newRow("editor gets focus") << "focus in" << true << false << false << true << false;
    QTest::newRow("editor loses focus") << "focus out" << true << true << false << false << false;
    QTest::newRow("Escape on calendar button") << "escape button" << true << true << true << true << false;
    QTest::newRow("Escape on editor") << "escape editor" << true << true << true << true << false;
    // The pop-up also closes on its Escape, which unchecks the frame.
    QTest::newRow("Escape on pop-up") << "escape popup" << true << true << true << false << false;
    // Hiding unchecks the frame but leaves the button checked. Closing, in the next row, unchecks
    // both.
    QTest::newRow("pop-up hidden") << "hide popup" << true << true << true << false << true;
    QTest::newRow("pop-up closed") << "close popup" << true << true << true << false << false;
    // The press gives the editor the focus, which checks the frame; no click toggles it back.
    QTest::newRow("two clicks on the frame") << "click frame twice" << true << false << false << true << false;
}

void TestDateEdit::checkedStates()
{
    QFETCH(QString, step);
    QFETCH(bool, enabled);
    QFETCH(bool, frameBefore);
    QFETCH(bool, buttonBefore);
    QFETCH(bool, frameAfter);
    QFETCH(bool, buttonAfter);

    Form form;
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    OrvDateEdit* edit = form.edit;
    edit->setEnabled(enabled);
    // The pop-up is shown before the states are set, so that whatever showing it does to them is
    // overwritten by the row's start values.
    if (step.endsWith(QLatin1String("popup")))
        edit->dropdown()->showDropdown();
    edit->setChecked(frameBefore);
    edit->calendarButton()->setChecked(buttonBefore);

    if (step == QLatin1String("press button")) {
        QTest::mousePress(edit->calendarButton(), Qt::LeftButton);
    } else if (step == QLatin1String("focus in")) {
        sendEvent(edit->dateEdit(), QEvent::FocusIn);
    } else if (step == QLatin1String("focus out")) {
        sendEvent(edit->dateEdit(), QEvent::FocusOut);
    } else if (step == QLatin1String("escape button")) {
        sendEvent(edit->calendarButton(), QEvent::KeyPress);
    } else if (step == QLatin1String("escape editor")) {
        sendEvent(edit->dateEdit(), QEvent::KeyPress);
    } else if (step == QLatin1String("escape popup")) {
        sendEvent(edit->dropdown(), QEvent::KeyPress);
    } else if (step == QLatin1String("hide popup")) {
        edit->dropdown()->hide();
    } else if (step == QLatin1String("close popup")) {
        edit->dropdown()->close();
    } else if (step == QLatin1String("click frame twice")) {
        // Two pixels from the left edge at half height, to hit the frame itself and not the editor
        // or button inside it.
        const QPoint margin(2, edit->height() / 2);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, margin);
        // The second click must come after the focus has arrived, or it would not test a click on
        // a frame that is already checked.
        QTRY_VERIFY(edit->dateEdit()->hasFocus());
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, margin);
    }
    QCOMPARE(edit->isChecked(), frameAfter);
    QCOMPARE(edit->calendarButton()->isChecked(), buttonAfter);
}

void TestDateEdit::pickedDayGoesIntoEditor()
{
    Form form;
    OrvDateEdit* edit = form.edit;
    QCOMPARE(edit->date(), QDate::currentDate());

    // A full click, press and release, so here the button does become checked, unlike in the press
    // row above.
    QTest::mouseClick(edit->calendarButton(), Qt::LeftButton);
    QVERIFY(edit->calendarButton()->isChecked());
    QVERIFY(edit->isChecked());
    QVERIFY(QTest::qWaitForWindowExposed(edit->dropdown()));
    // Select-on-show: the calendar marks today when first opened.
    QCOMPARE(edit->calendar()->selectedDates(), QList<QDate>{QDate::currentDate()});

    const QDate day(2021, 5, 3);
    // clickDay() returns false for a day that is not on the page, so the page is turned to May
    // first.
    edit->calendar()->calendar()->setCurrentPage(2021, 5);
    QVERIFY(clickDay(edit->calendar()->calendar(), day));
    QCOMPARE(edit->date(), day);
    QCOMPARE(edit->dateEdit()->date(), day);
    // Picking a day fills the editor at once but leaves the pop-up open.
    QVERIFY(edit->dropdown()->isVisible());

    // Escape where the keyboard is, in the calendar grid: it reaches the pop-up, which closes.
    QTest::keyClick(gridOf(edit->calendar()->calendar()), Qt::Key_Escape);
    QTRY_VERIFY(!edit->dropdown()->isVisible());
    QVERIFY(!edit->calendarButton()->isChecked());
    QVERIFY(!edit->isChecked());
    // Escape closes the pop-up without undoing the pick.
    QCOMPARE(edit->date(), day);
}

ORV_GUI_TEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
