// The settings window's drop-down lists on an X desktop: the language and the proxy type open
// on a click, every entry shows, and a click on an entry shows it and takes effect (the proxy
// type is what is stored and shown again).

#include <QtTest>

#include "desktopstack.h"
#include "xcombobox.h"
#include "xdesktoptest.h"

namespace {
// Spelled out in the calls below because waitForWidget() takes its condition after the time-out.
constexpr int kWait = DesktopStack::kWaitMs;
}

// Qt Test runs the slots in declaration order on one shared desktop: initTestCase() leaves the
// settings window open, and both steps work in it. Each step first switches to its own view with
// showSettingsView(), then drives a list through m_combo and checks the result in the widget's
// reported state.
class TestXSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void languageListOpensWithEveryLanguage();
    void proxyTypeListPicksSocks5();

private:
    bool showSettingsView(const QString& button);

    DesktopStack m_stack{QStringLiteral("xsettings")};
    // Built from m_stack, so it must stay declared after it: members are initialised in
    // declaration order.
    XComboBox m_combo{m_stack};
};

void TestXSettings::initTestCase()
{
    // A failure here keeps Qt Test from running any step, but cleanupTestCase() still runs, so
    // stop() is also reached after a failed start.
    QVERIFY2(m_stack.start(), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickWidget(QStringLiteral("MainWindow/OrvNavBtn=Settings")), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.waitForWindow(QStringLiteral("SettingsWindow")).isValid(), qPrintable(m_stack.error()));
}

void TestXSettings::init()
{
    // A skip raised in init() keeps the step's own body from running.
    if (m_stack.earlierStepFailed())
        QSKIP("an earlier step failed");
}

void TestXSettings::cleanup()
{
    m_stack.afterStep();
}

void TestXSettings::cleanupTestCase()
{
    m_stack.stop();
}

bool TestXSettings::showSettingsView(const QString& button)
{
    // The button's text completes the path: "Network" gives "SettingsWindow/OrvNavBtn=Network".
    return m_stack.clickToCheck(QStringLiteral("SettingsWindow/OrvNavBtn=") + button);
}

void TestXSettings::languageListOpensWithEveryLanguage()
{
    QVERIFY2(showSettingsView(QStringLiteral("General")), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickRow(QStringLiteral("PageGeneralSettings/m_lwSubnavigation"), QStringLiteral("System Settings")),
             qPrintable(m_stack.error()));
    const QString combo = QStringLiteral("SettingsWindow/m_cbLanguage");
    QVERIFY2(m_stack.waitForWidget(combo, kWait, [](const XWidget& w) { return w.text == "English"; }).isValid(),
             qPrintable(m_stack.error()));
    // The program offers English alone: the list holds that one entry, and picking it keeps it.
    const XWidget list = m_combo.open(combo);
    QVERIFY2(list.isValid(), qPrintable(m_stack.error()));
    QCOMPARE(list.rows.size(), 1);
    QCOMPARE(list.rows.at(0).text, QStringLiteral("English"));
    // Taken before the pick, while the list is still open.
    QVERIFY(!m_stack.screenshot(QStringLiteral("01_language_list_open")).isEmpty());
    QVERIFY2(m_combo.pick(combo, 0, QStringLiteral("English")), qPrintable(m_stack.error()));
    // The navigation button still reads "General", so the window is there and its texts are still
    // English.
    QVERIFY2(m_stack.waitForWidget(QStringLiteral("SettingsWindow/OrvNavBtn=General")).isValid(),
             qPrintable(m_stack.error()));
}

void TestXSettings::proxyTypeListPicksSocks5()
{
    QVERIFY2(showSettingsView(QStringLiteral("Network")), qPrintable(m_stack.error()));
    // The click toggles the box, so this step counts on the proxy being off beforehand; the list
    // becoming enabled confirms that it is now on.
    QVERIFY2(m_stack.clickWidget(QStringLiteral("PageNetwork/m_chbProxy")), qPrintable(m_stack.error()));
    const QString combo = QStringLiteral("PageNetwork/m_cbProxyType");
    QVERIFY(m_stack.waitForWidget(combo, kWait, [](const XWidget& w) { return w.enabled && w.text == "HTTP"; })
                .isValid());
    const XWidget list = m_combo.open(combo);
    QVERIFY2(list.isValid(), qPrintable(m_stack.error()));
    // With exactly two rows, index 1 below is the last entry.
    QCOMPARE(list.rows.size(), 2);
    QVERIFY(!m_stack.screenshot(QStringLiteral("02_proxy_type_list_open")).isEmpty());
    QVERIFY2(m_combo.pick(combo, 1, QStringLiteral("SOCKS5")), qPrintable(m_stack.error()));
    // A proxy on a port nothing listens on: stored, never reached (the next step turns it off).
    for (const auto& field : {qMakePair(QStringLiteral("m_leServer"), QStringLiteral("127.0.0.1")),
                              qMakePair(QStringLiteral("m_lePort"), QStringLiteral("9"))}) {
        // The click puts the focus in the field, where the typed keys have to go.
        QVERIFY2(m_stack.clickWidget(QStringLiteral("PageNetwork/") + field.first), qPrintable(m_stack.error()));
        QVERIFY(m_stack.screen().type(field.second));
        // Typed keys arrive asynchronously. Waiting for the exact text, such as "9" for the port,
        // keeps the next click from overtaking them and catches leftover text in the field.
        QVERIFY(m_stack.waitForWidget(QStringLiteral("PageNetwork/") + field.first, kWait,
                                      [&](const XWidget& w) { return w.text == field.second; })
                    .isValid());
    }
    QVERIFY2(m_stack.clickWidget(QStringLiteral("PageNetwork/m_btnApply")), qPrintable(m_stack.error()));
    // Shown again from what was stored.
    QVERIFY2(showSettingsView(QStringLiteral("General")), qPrintable(m_stack.error()));
    // Leaving for General and coming back makes the check below about the page as shown anew, not
    // the pick still on display.
    QVERIFY2(showSettingsView(QStringLiteral("Network")), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.waitForWidget(combo, kWait, [](const XWidget& w) { return w.text == "SOCKS5"; }).isValid(),
             qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("03_socks5_stored")).isEmpty());
    // The second click on the same box undoes the first, and the disabled list shows that it took
    // effect.
    QVERIFY2(m_stack.clickWidget(QStringLiteral("PageNetwork/m_chbProxy")), qPrintable(m_stack.error()));
    QVERIFY(m_stack.waitForWidget(combo, kWait, [](const XWidget& w) { return !w.enabled; }).isValid());
}

ORV_XDESKTOP_TEST_MAIN(TestXSettings)
#include "tst_xsettings.moc"
