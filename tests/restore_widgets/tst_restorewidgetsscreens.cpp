/*
 * Renders three widgets of the restore view in chosen states and saves each as a picture. A test
 * fills its widget, shows it, waits until the window is exposed and any fade-in is over, and then
 * saves; an empty result from the save counts as a failure. The pictures are not compared with
 * anything here.
 */
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScopedPointer>
#include <QTest>

#include "calendarcells.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendarwidget.h"
#include "gui/orvwidgets/shadowprovider.h"
#include "gui/restore/contentfoldermenu.h"
#include "gui/restore/orvcalendarsnapshots.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipfileversions.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "versionsrig.h"

using namespace gui_test;

namespace {

// The pop-up's fade-in has ended.
bool settled(TooltipContainer* popup)
{
    // A pop-up without a fade animation counts as settled, so waiting for it ends at once.
    QPropertyAnimation* fade = popup->shadowProvider()->fadeAnimation();
    return !fade || fade->state() == QAbstractAnimation::Stopped;
}

// A widget with a pop-up window over it, drawn together as the screen shows them.
QString saveWithPopup(QWidget* widget, QWidget* popup, const QString& name)
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    // Both rectangles are in screen coordinates, and the union keeps the pop-up whole even where
    // it sticks out. A widget of 200 x 200 at (100, 100) with a pop-up of 100 x 90 at (250, 250)
    // gives an area of 250 x 240, with the pop-up drawn at (150, 150).
    const QRect area = QRect(origin, widget->size()).united(popup->geometry());
    QPixmap canvas(area.size());
    // A new QPixmap starts with undefined contents, and the union can have corners that neither
    // window covers.
    canvas.fill(Qt::white);
    {
        // The block ends the painter before the canvas is handed on. The pop-up is drawn second so
        // that it lies on top.
        QPainter painter(&canvas);
        painter.drawPixmap(origin - area.topLeft(), widget->grab());
        painter.drawPixmap(popup->pos() - area.topLeft(), popup->grab());
    }
    // The label only serves as a carrier, because saveScreenshot() takes a widget and not a
    // pixmap.
    QLabel shot;
    shot.setPixmap(canvas);
    shot.resize(canvas.size());
    return saveScreenshot(&shot, name);
}

} // namespace

// The snapshot calendar with its time menu, the versions pop-up and the folder content menu under
// the default skin, for review.
class TestRestoreWidgetsScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void calendarWithTimeMenu()
    {
        OrvCalendarSnapshots widget;
        const auto at = [](int day, int hour) {
            return qulonglong(QDateTime(QDate(2021, 3, day), QTime(hour, 15)).toSecsSinceEpoch());
        };
        // Six of the nine times fall on 18 March, more than the four rows the menu has room for,
        // so the picture includes its scrolled state. The other three days show as marked cells.
        widget.setSnapshotDates({at(24, 9), at(18, 20), at(18, 16), at(18, 13), at(18, 10), at(18, 8), at(18, 7),
                                 at(11, 9), at(4, 9)});
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QVERIFY(calendar_test::clickDay(widget.calendar()->calendar(), QDate(2021, 3, 18)));
        QVERIFY(QTest::qWaitForWindowExposed(widget.menuPopup()));
        QTRY_VERIFY(settled(widget.menuPopup()));
        QVERIFY(!saveWithPopup(&widget, widget.menuPopup(), QStringLiteral("restore_widget_calendar")).isEmpty());
    }

    void versionsPopupWithSevenVersions()
    {
        // Declared before the container so that it is destroyed after it: the pop-up keeps working
        // with the item it was given.
        QScopedPointer<RestoreItemData> item(versions_rig::makeItem(5));
        TooltipContainer container;
        container.setTooltipType(2);
        auto* popup = new TooltipFileVersions;
        container.setContentWidget(popup);
        // With seven versions and the sixth current, the current one lies beyond the four listed
        // rows, so the strip and the View All button both appear.
        popup->setVersions(versions_rig::makeVersions(versions_rig::sizesOf(7)), item.data());
        // Sizes are adjusted after the versions are set, since their number decides how tall the
        // content is; the inner content comes before the container around it.
        container.adjustContentSize();
        container.adjustSize();
        container.showTooltip(QPoint(200, 60), -1);
        QVERIFY(QTest::qWaitForWindowExposed(&container));
        QTRY_VERIFY(settled(&container));
        QVERIFY(!saveScreenshot(&container, QStringLiteral("restore_widget_versions")).isEmpty());
    }

    void contextMenuWithDisabledAction()
    {
        ContentFolderMenu menu;
        menu.setActionEnabled(ContentFolderMenuAction::DeleteSelected, false);
        menu.popup(QPoint(40, 40));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // Highlights the restore row without a mouse, so one picture shows all three icon
        // variants: normal, active and disabled.
        menu.setActiveAction(menu.action(ContentFolderMenuAction::RestoreSelected));
        QVERIFY(!saveScreenshot(&menu, QStringLiteral("restore_widget_context_menu")).isEmpty());
    }

private:
    GuiTestLook m_look;
};

ORV_GUI_TEST_MAIN(TestRestoreWidgetsScreens)
#include "tst_restorewidgetsscreens.moc"
