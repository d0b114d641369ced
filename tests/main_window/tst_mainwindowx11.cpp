#include <QtTest>

#include <memory>

#include "dialogdriver.h"
#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/orvwidgets/infobar/infobar.h"
#include <QLabel>
#include <QPushButton>
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

// Under an X server without window manager: the frame moves and resizes itself.
class TestMainWindowX11 : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dragByTheLogoMovesTheWindow();
    void pressesOnTheStripOrAButtonDoNotDrag();
    void noDragWhileTheWindowFillsTheWorkArea();
    void maximiseButtonZoomsAndRestores();
    void edgeDragsResizeWithinTheMinimum();

private:
    MainWindow* shownWindow();
    // A left-button drag that starts at pos (window coordinates) on the widget under it.
    void dragFrom(const QPoint& pos, const QPoint& delta);

    GuiTestLook m_look;
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindowX11::init()
{
    m_look.installStandardLookWithSkin();
}

void TestMainWindowX11::cleanup()
{
    m_window.reset();
    m_look.clear();
}

MainWindow* TestMainWindowX11::shownWindow()
{
    m_window = std::make_unique<MainWindow>();
    m_window->setupWindow();
    m_window->showWindow(false);
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return m_window.get();
}

void TestMainWindowX11::dragFrom(const QPoint& pos, const QPoint& delta)
{
    QWidget* target = m_window->childAt(pos);
    if (!target)
        target = m_window.get();
    // Each step is where the pointer is on the screen, whatever the window did meanwhile.
    const QPoint global = target->mapToGlobal(target->mapFrom(m_window.get(), pos));
    sendMouse(target, QEvent::MouseButtonPress, target->mapFromGlobal(global), Qt::LeftButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseMove, target->mapFromGlobal(global + delta / 2), Qt::NoButton, Qt::LeftButton);
    sendMouse(target, QEvent::MouseMove, target->mapFromGlobal(global + delta), Qt::NoButton, Qt::LeftButton);
    // Released away from where it started, so a button pressed here is not clicked.
    sendMouse(target, QEvent::MouseButtonRelease, target->mapFromGlobal(global + QPoint(500, 500)), Qt::LeftButton,
              Qt::NoButton);
}

void TestMainWindowX11::dragByTheLogoMovesTheWindow()
{
    MainWindow* w = shownWindow();
    QVERIFY(w);
    const QPoint start = w->pos();
    const QWidget* logo = w->ui().m_lblLogo;
    dragFrom(logo->mapTo(w, logo->rect().center()), QPoint(40, 24));
    QTRY_COMPARE(w->pos(), start + QPoint(40, 24));
    QVERIFY(!w->isDragging());
}

void TestMainWindowX11::pressesOnTheStripOrAButtonDoNotDrag()
{
    MainWindow* w = shownWindow();
    QVERIFY(w);
    const QPoint start = w->pos();
    for (QWidget* widget : {static_cast<QWidget*>(w->ui().m_wInfoBar), static_cast<QWidget*>(w->ui().m_btnMaximize),
                            static_cast<QWidget*>(w->ui().m_btnMinimize)}) {
        dragFrom(widget->mapTo(w, widget->rect().center()), QPoint(30, 30));
        QCOMPARE(w->pos(), start);
    }
    QVERIFY(w->isVisible());
    QVERIFY(!w->isWindowMaximized());
}

void TestMainWindowX11::noDragWhileTheWindowFillsTheWorkArea()
{
    MainWindow* w = shownWindow();
    QVERIFY(w);
    w->zoomWindow();
    QTRY_VERIFY(w->isWindowMaximized());
    const QPoint start = w->pos();
    const QWidget* logo = w->ui().m_lblLogo;
    dragFrom(logo->mapTo(w, logo->rect().center()), QPoint(40, 24));
    QCOMPARE(w->pos(), start);
    QVERIFY(w->isWindowMaximized());
}

void TestMainWindowX11::maximiseButtonZoomsAndRestores()
{
    MainWindow* w = shownWindow();
    QVERIFY(w);
    const QRect normal = w->geometry();
    QVERIFY(!w->isWindowMaximized());
    QTest::mouseClick(w->ui().m_btnMaximize, Qt::LeftButton);
    QTRY_COMPARE(w->geometry(), GuiUtils::availableGeometry(w));
    QVERIFY(w->isWindowMaximized());
    QCOMPARE(w->ui().m_wInner->size(), w->size());
    QTest::mouseClick(w->ui().m_btnMaximize, Qt::LeftButton);
    QTRY_COMPARE(w->geometry(), normal);
    QVERIFY(!w->isWindowMaximized());
}

void TestMainWindowX11::edgeDragsResizeWithinTheMinimum()
{
    MainWindow* w = shownWindow();
    QVERIFY(w);
    QWindow* native = w->windowHandle();
    QVERIFY(native);
    const QRect start = w->geometry();

    // The right edge, through the native window as the X server delivers it.
    const QPoint right(w->width() - 2, w->height() / 2);
    QCOMPARE(w->resizeEdgesAt(right), Qt::Edges(Qt::RightEdge));
    QTest::mousePress(native, Qt::LeftButton, Qt::NoModifier, right);
    QTest::mouseMove(native, right + QPoint(60, 0));
    QTest::mouseRelease(native, Qt::LeftButton, Qt::NoModifier, right + QPoint(60, 0));
    QTRY_COMPARE(w->geometry(), start.adjusted(0, 0, 60, 0));

    // The bottom-left corner pulled far inwards stops at the minimum size, the right and top
    // edges staying where they are.
    const QRect before = w->geometry();
    const QPoint corner(1, w->height() - 2);
    QCOMPARE(w->resizeEdgesAt(corner), Qt::LeftEdge | Qt::BottomEdge);
    QTest::mousePress(native, Qt::LeftButton, Qt::NoModifier, corner);
    QTest::mouseMove(native, corner + QPoint(2000, -2000));
    QTest::mouseRelease(native, Qt::LeftButton, Qt::NoModifier, corner + QPoint(2000, -2000));
    QTRY_COMPARE(w->size(), w->minimumSize());
    QCOMPARE(w->geometry().right(), before.right());
    QCOMPARE(w->geometry().top(), before.top());

    // Away from the border the window does not resize, and a maximised window has no border.
    QCOMPARE(w->resizeEdgesAt(QPoint(w->width() / 2, w->height() / 2)), Qt::Edges());
    w->zoomWindow();
    QTRY_VERIFY(w->isWindowMaximized());
    QCOMPARE(w->resizeEdgesAt(QPoint(1, 1)), Qt::Edges());
}

ORV_GUI_TEST_MAIN(TestMainWindowX11)
#include "tst_mainwindowx11.moc"
