/*
 * Renders three widgets under the default skin and saves a screenshot of each. Every test waits
 * until its window is exposed before it takes the picture, and fails if saveScreenshot() returns
 * an empty string.
 */
#include <QTest>
#include <QVBoxLayout>

#include "gui/orvwidgets/dropdowncontainer.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendar.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendarwidget.h"
#include "gui/orvwidgets/orvdateedit.h"
#include "gui/orvwidgets/orvrangefield/orvrangebox.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

// The month calendar, the date edit's pop-up and a size range box under the default skin, for
// review.
class TestCalendarScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void calendarWithRangeAndSnapshots()
    {
        OrvCalendarWidget widget;
        widget.setSnapshotDates(QList<QDate>{QDate(2021, 3, 5), QDate(2021, 3, 12), QDate(2021, 3, 18),
                                             QDate(2021, 3, 25)});
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // March 12 is both a snapshot day and the end of the range, so the picture shows how the
        // two marks combine.
        widget.setSelectedDates(QDate(2021, 3, 8), QDate(2021, 3, 12));
        QVERIFY(!saveScreenshot(&widget, QStringLiteral("calendar")).isEmpty());
    }

    void dateEditPopup()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* edit = new OrvDateEdit;
        // The layout gives the edit to the window, which deletes it at the end of the test.
        layout->addWidget(edit);
        layout->addStretch();
        window.resize(260, 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(edit->calendarButton(), Qt::LeftButton);
        // The pop-up needs its own wait, since it is shown later than the window around the edit.
        QVERIFY(QTest::qWaitForWindowExposed(edit->dropdown()));
        QVERIFY(!saveScreenshot(edit->dropdown(), QStringLiteral("date_edit_popup")).isEmpty());
    }

    void sizeRangeBox()
    {
        OrvRangeBox box;
        box.setType(OrvRangeField::Size);
        // 102400 bytes are 100 KB, and the upper bound below is exactly 1 MB, so the fields show
        // different units.
        box.m_minField->setValue(100 * 1024);
        box.m_maxField->setValue(1024 * 1024);
        box.m_minField->setActive(true);
        box.resize(220, 26);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(!saveScreenshot(&box, QStringLiteral("range_box")).isEmpty());
    }

private:
    GuiTestLook m_look;
};

ORV_GUI_TEST_MAIN(TestCalendarScreens)
#include "tst_calendarscreens.moc"
