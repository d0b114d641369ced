// Closing the main window on an X desktop. Without a system tray (the plain desktop) nothing
// would bring a hidden window back nor end the application, so the close quits it cleanly and
// the service runs on. With a tray (the composited variant) the close hides the window, the
// icon opens and closes the tray window, and its "Exit Orvane" quits.

#include <QtTest>

#include "desktopstack.h"
#include "xdesktoptest.h"

namespace {
constexpr int kWait = DesktopStack::kWaitMs;
const QString kTrayWindow = QStringLiteral("OrvTrayWindowBaseClass");
} // namespace

class TestXWindowClose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void closeButtonQuitsWithoutATray();
    void closeButtonHidesWithATray();

private:
    // The tray window once it is viewable; invalid after the wait.
    XWidget waitForTrayWindow();
    bool hasTray() const { return m_stack.options().screen.tray; }

    DesktopStack m_stack{QStringLiteral("xwindow_close")};
};

void TestXWindowClose::initTestCase()
{
    QVERIFY2(m_stack.start(), qPrintable(m_stack.error()));
}

void TestXWindowClose::cleanupTestCase()
{
    m_stack.stop();
}

XWidget TestXWindowClose::waitForTrayWindow()
{
    const XWidget tray = m_stack.waitForWidget(kTrayWindow);
    if (tray.isValid() && !m_stack.screen().waitForViewable(tray.window, true, kWait))
        return XWidget();
    return tray;
}

void TestXWindowClose::closeButtonQuitsWithoutATray()
{
    if (hasTray())
        QSKIP("the desktop has a system tray");
    const quint64 window = m_stack.waitForMainWindow();
    QVERIFY2(window, qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickWidget(QStringLiteral("MainWindow/m_btnClose")), qPrintable(m_stack.error()));
    int code = -1;
    QVERIFY2(m_stack.waitForDesktopExit(kWait, &code), qPrintable(m_stack.error()));
    QCOMPARE(code, 0);
    QVERIFY(!m_stack.screen().visibleWindows(QStringLiteral("^Orvane Backup$")).contains(window));
    // The desktop's own clean close ended it; the service runs on.
    QCOMPARE(m_stack.services().service().state(), QProcess::Running);
    QVERIFY(!m_stack.screenshot(QStringLiteral("01_closed_without_tray")).isEmpty());
}

void TestXWindowClose::closeButtonHidesWithATray()
{
    if (!hasTray())
        QSKIP("the desktop has no system tray");
    const quint64 window = m_stack.waitForMainWindow();
    QVERIFY2(window, qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickWidget(QStringLiteral("MainWindow/m_btnClose")), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.screen().waitForViewable(window, false, kWait), qPrintable(m_stack.screen().error()));
    QVERIFY(m_stack.isDesktopRunning());
    QVERIFY(!m_stack.screenshot(QStringLiteral("01_closed_to_the_tray")).isEmpty());

    // The icon in the tray opens the tray window; Escape closes it; the icon opens and closes it.
    const XWidget icon = m_stack.waitForWidget(QStringLiteral("QSystemTrayIconSys"));
    QVERIFY2(icon.isValid(), qPrintable(m_stack.error()));
    QVERIFY(m_stack.screen().click(icon.center()));
    XWidget tray = waitForTrayWindow();
    QVERIFY2(tray.isValid(), qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("02_tray_window_from_icon")).isEmpty());
    QVERIFY(m_stack.screen().key(QStringLiteral("Escape")));
    QVERIFY2(m_stack.screen().waitForViewable(tray.window, false, kWait), qPrintable(m_stack.screen().error()));
    QVERIFY(m_stack.screen().click(icon.center()));
    tray = waitForTrayWindow();
    QVERIFY2(tray.isValid(), qPrintable(m_stack.error()));
    QVERIFY(m_stack.screen().click(icon.center()));
    QVERIFY2(m_stack.screen().waitForViewable(tray.window, false, kWait), qPrintable(m_stack.screen().error()));

    // "Exit Orvane" from the tray window's gear menu ends the desktop.
    QVERIFY(m_stack.screen().click(icon.center()));
    QVERIFY2(waitForTrayWindow().isValid(), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickWidget(kTrayWindow + QStringLiteral("/m_btnGear")), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickWidget(QStringLiteral("TooltipMenu/=Exit Orvane")), qPrintable(m_stack.error()));
    int code = -1;
    QVERIFY2(m_stack.waitForDesktopExit(kWait, &code), qPrintable(m_stack.error()));
    QCOMPARE(code, 0);
    QCOMPARE(m_stack.services().service().state(), QProcess::Running);
}

ORV_XDESKTOP_TEST_MAIN(TestXWindowClose)
#include "tst_xwindowclose.moc"
