// The X desktop kit itself: the programs come up on their own X server, what the probe says
// agrees with what X maps, a real click reaches the widget under it, the double goes and
// comes back on its port, and the desktop's own close ends it.

#include <QtTest>

#include "desktopstack.h"
#include "xdesktoptest.h"

class TestXDesktopKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowIsMappedWhereTheProbeSaysItIs();
    void aClickOnANavigationButtonOpensItsView();
    void theDoubleComesBackOnItsPort();
    void terminateClosesTheDesktop();

private:
    DesktopStack m_stack{QStringLiteral("xdesktop_kit")};
};

void TestXDesktopKit::initTestCase()
{
    QVERIFY2(m_stack.start(), qPrintable(m_stack.error()));
}

void TestXDesktopKit::cleanupTestCase()
{
    m_stack.stop();
}

void TestXDesktopKit::mainWindowIsMappedWhereTheProbeSaysItIs()
{
    const quint64 id = m_stack.waitForMainWindow();
    QVERIFY2(id, qPrintable(m_stack.error()));
    QVERIFY(m_stack.screen().isViewable(id));
    const XWidget window = m_stack.waitForWidget(QStringLiteral("MainWindow"), DesktopStack::kWaitMs,
                                                 [](const XWidget& w) { return w.path.size() == 1; });
    QVERIFY2(window.isValid(), qPrintable(m_stack.error()));
    QCOMPARE(window.window, id);
    QCOMPARE(window.rect, m_stack.screen().geometry(id));
    // The program knows where the window manager put it: its pop-ups open next to their buttons.
    QCOMPARE(window.programGeometry, window.rect);
    // The window manager runs, and the variant's helpers with it.
    QVERIFY(m_stack.screen().selectionOwned("WM_S0"));
    QCOMPARE(m_stack.screen().selectionOwned("_NET_WM_CM_S0"), m_stack.options().screen.compositor);
    QCOMPARE(m_stack.screen().selectionOwned("_NET_SYSTEM_TRAY_S0"), m_stack.options().screen.tray);
    QVERIFY(!m_stack.screenshot(QStringLiteral("01_main_window")).isEmpty());
}

void TestXDesktopKit::aClickOnANavigationButtonOpensItsView()
{
    QVERIFY2(m_stack.clickWidget(QStringLiteral("MainWindow/OrvNavBtn=My Backups")), qPrintable(m_stack.error()));
    const XWidget page = m_stack.waitForWidget(QStringLiteral("MainWindow/PageRestore"));
    QVERIFY2(page.isValid(), qPrintable(m_stack.error()));
    QVERIFY(m_stack.waitForWidget(QStringLiteral("MainWindow/OrvNavBtn=My Backups"), DesktopStack::kWaitMs,
                                  [](const XWidget& w) { return w.checked; })
                .isValid());
    QVERIFY(!m_stack.screenshot(QStringLiteral("02_my_backups")).isEmpty());
}

void TestXDesktopKit::theDoubleComesBackOnItsPort()
{
    const QString url = m_stack.services().backendUrl();
    m_stack.stopDouble();
    // Refused at once: no answer at all.
    QVERIFY(m_stack.services().getFromDouble(QStringLiteral("/_double/state"), 5000) <= 0);
    QVERIFY2(m_stack.restartDouble(), qPrintable(m_stack.services().error()));
    QCOMPARE(m_stack.services().backendUrl(), url);
    QCOMPARE(m_stack.services().getFromDouble(QStringLiteral("/_double/state")), 200);
}

void TestXDesktopKit::terminateClosesTheDesktop()
{
    const quint64 id = m_stack.waitForMainWindow();
    QVERIFY(id);
    QVERIFY2(m_stack.quitDesktop(), qPrintable(m_stack.error()));
    int code = -1;
    QVERIFY2(m_stack.waitForDesktopExit(DesktopStack::kWaitMs, &code), qPrintable(m_stack.error()));
    QCOMPARE(code, 0);
    QVERIFY(!m_stack.screen().visibleWindows(QStringLiteral("^Orvane Backup$")).contains(id));
    QVERIFY(!m_stack.screenshot(QStringLiteral("03_closed")).isEmpty());
}

ORV_XDESKTOP_TEST_MAIN(TestXDesktopKit)
#include "tst_xdesktopkit.moc"
