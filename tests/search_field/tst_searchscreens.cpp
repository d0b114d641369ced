/*
 * Types a query with a date token, opens the date panel with mouse clicks and saves a single
 * picture of the field and its pop-up. Both windows are grabbed separately and painted at their
 * relative screen positions. The look is installed before the test function and cleared after it,
 * and the window has to be exposed before any click or grab.
 */
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "gui/orvwidgets/searchfield/addsearchfilterwidget.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "searchfieldfixture.h"

using namespace gui_test;
using search_test::SearchFieldWindow;

// The search field with a date token and its date panel open under the default skin, for review.
class TestSearchScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void fieldWithTokenAndDatePanel()
    {
        SearchFieldWindow f;
        QVERIFY(f.exposed());
        f.field->setText(QStringLiteral("holiday datemodified:(3/1/21 - 3/10/21) "));
        QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(10, f.field->height() / 2));
        QTest::mouseClick(f.field->addFilterWidget()->dateModifiedButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(f.dropdown()));
        QVERIFY(f.field->dateFilter()->isVisible());

        // The pop-up is a window of its own: both are painted into one picture where they stand.
        const QRect windowRect(f.window.mapToGlobal(QPoint(0, 0)), f.window.size());
        const QRect popupRect(f.dropdown()->mapToGlobal(QPoint(0, 0)), f.dropdown()->size());
        // The united rectangle is the canvas in global coordinates, and subtracting its corner
        // gives local ones. A window at (100,100) sized 400x50 and a pop-up at (100,150) sized
        // 300x200 give a 400x250 canvas, with the pop-up drawn at (0,50).
        const QRect all = windowRect.united(popupRect);
        QPixmap picture(all.size());
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawPixmap(windowRect.topLeft() - all.topLeft(), f.window.grab());
        painter.drawPixmap(popupRect.topLeft() - all.topLeft(), f.dropdown()->grab());
        // Painting has to finish before the label takes the pixmap, because a pixmap with an
        // active painter must not be copied.
        painter.end();
        QLabel canvas;
        canvas.setPixmap(picture);
        canvas.resize(picture.size());
        QVERIFY(!saveScreenshot(&canvas, QStringLiteral("search_field")).isEmpty());
    }

private:
    GuiTestLook m_look;
};

ORV_GUI_TEST_MAIN(TestSearchScreens)
#include "tst_searchscreens.moc"
