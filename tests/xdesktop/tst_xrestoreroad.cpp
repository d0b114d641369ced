// A backup and a restore as a user runs them on an X desktop, through every pop-up on the way:
// the started notices and the tray window they bring up (dismissed by Escape and by a click
// outside), the restore page's device list, its "Restore To" list with the browse button, and
// the search field's size filter. Each list is opened by a click, must map with every entry,
// and a click on the second entry must show that entry and act on it.

#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QtTest>

#include "desktopstack.h"
#include "filetree.h"
#include "xcombobox.h"
#include "xdesktoptest.h"

namespace {

constexpr int kWait = DesktopStack::kWaitMs;
const QString kThisPc = QStringLiteral("X Desktop PC");
const QString kOtherPc = QStringLiteral("Second PC");
const QString kTrayWindow = QStringLiteral("OrvTrayWindowBaseClass");

bool isBlack(QRgb pixel)
{
    return qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
}

} // namespace

class TestXRestoreRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void startedNoticeHasNoBlackMargin();
    void trayWindowOpensAfterGotItAndEscapeHidesIt();
    void deviceListOpensAndPicksTheSecondComputer();
    void browseButtonShowsWhatItDoes();
    void restoreToListOpensAndPicksEitherEntry();
    void sizeFilterListOpensAndPicksTheSecondClass();
    void trayWindowHidesOnAClickOutside();

private:
    bool waitForTrayWindow(bool shown);

    DesktopStack m_stack{QStringLiteral("xrestore_road")};
    XComboBox m_combo{m_stack};
    QString m_restoreFolder;
    bool m_onlyLooks = false;
};

void TestXRestoreRoad::initTestCase()
{
    const QString documents = QDir::home().filePath(QStringLiteral("Documents"));
    for (int i = 0; i < 5; ++i)
        QVERIFY(file_tree::writeFile(QDir(documents).filePath(QStringLiteral("note-%1.txt").arg(i)),
                                     QByteArray(1000 + i * 100, char('a' + i))));
    m_restoreFolder = QDir::home().filePath(QStringLiteral("restored"));
    QVERIFY(QDir().mkpath(m_restoreFolder));
    DesktopStack::Options options = DesktopStack::Options::fromEnvironment();
    options.otherDevices = QStringList{kOtherPc};
    QVERIFY2(m_stack.start(options), qPrintable(m_stack.error()));
}

void TestXRestoreRoad::init()
{
    // The steps build on each other: after a failed one the rest would only wait out time-outs.
    if (m_stack.earlierStepFailed())
        QSKIP("an earlier step failed");
    m_onlyLooks = false;
}

void TestXRestoreRoad::cleanup()
{
    // A step that only looks leaves the road as it was.
    m_stack.afterStep(m_onlyLooks);
}

void TestXRestoreRoad::cleanupTestCase()
{
    m_stack.stop();
}

bool TestXRestoreRoad::waitForTrayWindow(bool shown)
{
    if (shown) {
        const XWidget tray = m_stack.waitForWidget(kTrayWindow);
        return tray.isValid() && m_stack.screen().waitForViewable(tray.window, true, kWait);
    }
    return m_stack.waitForNoWidget(kTrayWindow);
}

void TestXRestoreRoad::startedNoticeHasNoBlackMargin()
{
    QVERIFY2(m_stack.clickRow(QStringLiteral("PageBackup/BrowseFoldersView"), QStringLiteral("Documents"), true),
             qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickWidget(QStringLiteral("PageBackup/m_btnStartBackup")), qPrintable(m_stack.error()));
    const XWidget dialog = m_stack.waitForWidget(QStringLiteral("DlgInitiateBackup"), kWait,
                                                 [](const XWidget& w) { return w.className() == "DlgInitiateBackup"; });
    QVERIFY2(dialog.isValid(), qPrintable(m_stack.error()));
    const XWidget frame = m_stack.waitForWidget(QStringLiteral("DlgInitiateBackup/m_wShadowFrame"));
    QVERIFY2(frame.isValid(), qPrintable(m_stack.error()));
    QVERIFY(m_stack.screen().waitForViewable(dialog.window, true, kWait));
    // The frame paints white on its first show.
    QVERIFY(m_stack.waitForWidget(QStringLiteral("DlgInitiateBackup/m_btnFinish"), kWait,
                                  [](const XWidget& w) { return w.enabled; })
                .isValid());
    QVERIFY(!m_stack.screenshot(QStringLiteral("01_backup_started")).isEmpty());
    m_onlyLooks = true;
    // The band between the dialog's edge and its white frame: whatever shows there (what lies
    // below, or the skin's background), it is not the black of an unfilled transparent pixel.
    const QImage screen = m_stack.screen().capture();
    QVERIFY(!screen.isNull());
    const int band = frame.rect.left() - dialog.rect.left();
    QVERIFY2(band > 0, "the dialog has no margin round its frame");
    int black = 0;
    const QList<QPoint> points{{dialog.rect.left() + band / 2, dialog.rect.center().y()},
                               {dialog.rect.right() - band / 2, dialog.rect.center().y()},
                               {dialog.rect.center().x(), dialog.rect.top() + band / 2},
                               {dialog.rect.center().x(), dialog.rect.bottom() - band / 2}};
    for (const QPoint& p : points)
        black += isBlack(screen.pixel(p)) ? 1 : 0;
    QCOMPARE(black, 0);
}

void TestXRestoreRoad::trayWindowOpensAfterGotItAndEscapeHidesIt()
{
    QVERIFY2(m_stack.clickWidget(QStringLiteral("DlgInitiateBackup/m_btnFinish")), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.waitForNoWidget(QStringLiteral("DlgInitiateBackup")), qPrintable(m_stack.error()));
    QVERIFY2(waitForTrayWindow(true), qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("02_tray_window_after_got_it")).isEmpty());
    const XWidget tray = m_stack.waitForWidget(kTrayWindow);
    QVERIFY(m_stack.screen().key(QStringLiteral("Escape")));
    QVERIFY2(m_stack.screen().waitForViewable(tray.window, false, kWait), qPrintable(m_stack.screen().error()));
    QVERIFY2(waitForTrayWindow(false), qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("03_tray_window_dismissed_by_escape")).isEmpty());
    // The backup ends meanwhile.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QJsonObject state = m_stack.services().doubleState(10000);
            return state.value(QStringLiteral("snapshots")).toInt() >= 1
                   && state.value(QStringLiteral("open_snapshots")).toInt() == 0;
        },
        kWait));
}

void TestXRestoreRoad::deviceListOpensAndPicksTheSecondComputer()
{
    QVERIFY2(m_stack.clickWidget(QStringLiteral("MainWindow/OrvNavBtn=My Backups")), qPrintable(m_stack.error()));
    const QString combo = QStringLiteral("PageRestore/m_btnDeviceName");
    QVERIFY2(m_stack.waitForWidget(combo, kWait, [](const XWidget& w) { return w.text == kThisPc; }).isValid(),
             qPrintable(m_stack.error()));
    const XWidget list = m_combo.open(combo);
    QVERIFY2(list.isValid(), qPrintable(m_stack.error()));
    QCOMPARE(list.rows.size(), 2);
    QCOMPARE(list.rows.at(0).text, kThisPc);
    QCOMPARE(list.rows.at(1).text, kOtherPc);
    QVERIFY(!m_stack.screenshot(QStringLiteral("04_device_list_open")).isEmpty());
    QVERIFY2(m_combo.pick(combo, 1, kOtherPc), qPrintable(m_stack.error()));
    // The browser now shows the other computer.
    QVERIFY2(m_stack.waitForWidget(QStringLiteral("PageRestore/m_wComputerName/=") + kOtherPc).isValid(),
             qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("05_second_computer_chosen")).isEmpty());
    // And back to this one, whose backup the next steps use.
    QVERIFY2(m_combo.open(combo).isValid(), qPrintable(m_stack.error()));
    QVERIFY2(m_combo.pick(combo, 0, kThisPc), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.waitForWidget(QStringLiteral("PageRestore/m_wComputerName/=") + kThisPc).isValid(),
             qPrintable(m_stack.error()));
}

void TestXRestoreRoad::browseButtonShowsWhatItDoes()
{
    m_onlyLooks = true;
    const XWidget button = m_stack.waitForWidget(QStringLiteral("PageRestore/m_btnBrowseLocation"));
    QVERIFY2(button.isValid(), qPrintable(m_stack.error()));
    // Something is drawn on it: its area is not one plain colour.
    const QImage area = m_stack.screen().capture().copy(button.rect);
    QVERIFY(!area.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            colours.insert(area.pixel(x, y));
    QVERIFY2(colours.size() > 2, qPrintable(QStringLiteral("%1 colours").arg(colours.size())));
}

void TestXRestoreRoad::restoreToListOpensAndPicksEitherEntry()
{
    // The computer's row selects everything it backed up: the restore can start.
    QVERIFY2(m_stack.clickRow(QStringLiteral("PageRestore/BrowseFoldersView"), 0, true), qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickWidget(QStringLiteral("PageRestore/m_btnBrowseLocation")), qPrintable(m_stack.error()));
    const XWidget name = m_stack.waitForWidget(QStringLiteral("QFileDialog/fileNameEdit"));
    QVERIFY2(name.isValid(), qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("06_choose_folder")).isEmpty());
    QVERIFY(m_stack.screen().click(name.center()));
    QVERIFY(m_stack.screen().key(QStringLiteral("ctrl+a")));
    QVERIFY(m_stack.screen().type(m_restoreFolder));
    QVERIFY(m_stack.screen().key(QStringLiteral("Return")));
    if (!m_stack.waitForNoWidget(QStringLiteral("QFileDialog"), 5000))
        QVERIFY(m_stack.screen().key(QStringLiteral("Return")));
    QVERIFY2(m_stack.waitForNoWidget(QStringLiteral("QFileDialog")), qPrintable(m_stack.error()));
    const QString combo = QStringLiteral("PageRestore/m_btnLocation");
    QVERIFY2(m_stack.waitForWidget(combo, kWait, [&](const XWidget& w) { return w.text == m_restoreFolder; }).isValid(),
             qPrintable(m_stack.error()));

    // The original location, the default restore folder, and the folder just browsed to.
    XWidget list = m_combo.open(combo);
    QVERIFY2(list.isValid(), qPrintable(m_stack.error()));
    QVERIFY2(list.rows.size() >= 2, qPrintable(QString::number(list.rows.size())));
    const int browsed = list.rowWithText(m_restoreFolder);
    QVERIFY(browsed > 0);
    QVERIFY(!m_stack.screenshot(QStringLiteral("07_restore_to_list_open")).isEmpty());
    const QString original = list.rows.at(0).text;
    const QString second = list.rows.at(1).text;
    const QString preserve = QStringLiteral("m_wPreserveFileStruct/m_chbPreserve");
    QVERIFY2(m_combo.pick(combo, 1, second), qPrintable(m_stack.error()));
    // A folder of one's own may keep the folders or not; the original location always does.
    QVERIFY(m_stack.waitForWidget(preserve, kWait, [](const XWidget& w) { return w.enabled; }).isValid());
    QVERIFY2(m_combo.open(combo).isValid(), qPrintable(m_stack.error()));
    QVERIFY2(m_combo.pick(combo, 0, original), qPrintable(m_stack.error()));
    QVERIFY(m_stack.waitForWidget(preserve, kWait, [](const XWidget& w) { return !w.enabled; }).isValid());
    QVERIFY2(m_combo.open(combo).isValid(), qPrintable(m_stack.error()));
    QVERIFY2(m_combo.pick(combo, browsed, m_restoreFolder), qPrintable(m_stack.error()));
    QVERIFY(m_stack.waitForWidget(preserve, kWait, [](const XWidget& w) { return w.enabled; }).isValid());
    QVERIFY(!m_stack.screenshot(QStringLiteral("08_restore_to_chosen")).isEmpty());
}

void TestXRestoreRoad::sizeFilterListOpensAndPicksTheSecondClass()
{
    const QString field = QStringLiteral("PageRestore/m_leSearchField");
    QVERIFY2(m_stack.clickWidget(field), qPrintable(m_stack.error()));
    const XWidget sizeButton = m_stack.waitForWidget(field + QStringLiteral("/DropdownContainer/m_btnFileSize"));
    QVERIFY2(sizeButton.isValid(), qPrintable(m_stack.error()));
    QVERIFY(m_stack.screen().waitForViewable(sizeButton.window, true, kWait));
    QVERIFY(!m_stack.screenshot(QStringLiteral("09_search_filters_open")).isEmpty());
    QVERIFY(m_stack.screen().click(sizeButton.center()));
    const XWidget small = m_stack.waitForWidget(field + QStringLiteral("/m_btnSmall"));
    QVERIFY2(small.isValid(), qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("10_size_classes_open")).isEmpty());
    QVERIFY(m_stack.screen().click(small.center()));
    // The class's bounds fill the range box.
    QVERIFY2(m_stack.waitForWidget(field + QStringLiteral("/m_rangeBox/QLineEdit=100")).isValid(),
             qPrintable(m_stack.error()));
    QVERIFY2(m_stack.clickWidget(field + QStringLiteral("/m_btnDone")), qPrintable(m_stack.error()));
    // The class is written into the field as a token.
    QVERIFY2(m_stack.waitForWidget(field, kWait, [](const XWidget& w) { return w.text.contains(QStringLiteral("100 KB")); })
                 .isValid(),
             qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("11_size_class_chosen")).isEmpty());
    QVERIFY(m_stack.screen().key(QStringLiteral("Escape")));
    QVERIFY(m_stack.waitForNoWidget(field + QStringLiteral("/DropdownContainer")));
}

void TestXRestoreRoad::trayWindowHidesOnAClickOutside()
{
    // Clear the search so the whole backup is listed, then restore it.
    const QString field = QStringLiteral("PageRestore/m_leSearchField");
    QVERIFY2(m_stack.clickWidget(field + QStringLiteral("/m_btnLine")), qPrintable(m_stack.error()));
    QVERIFY(m_stack.waitForWidget(field, kWait, [](const XWidget& w) { return w.text.isEmpty(); }).isValid());
    QVERIFY2(m_stack.clickWidget(QStringLiteral("PageRestore/m_btnRestoreNow")), qPrintable(m_stack.error()));
    const XWidget finish = m_stack.waitForWidget(QStringLiteral("DlgInitiateRestore/m_btnFinish"), kWait,
                                                 [](const XWidget& w) { return w.enabled; });
    QVERIFY2(finish.isValid(), qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("12_restore_started")).isEmpty());
    QVERIFY(m_stack.screen().click(finish.center()));
    QVERIFY2(waitForTrayWindow(true), qPrintable(m_stack.error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("13_tray_window_after_got_it")).isEmpty());
    const XWidget tray = m_stack.waitForWidget(kTrayWindow);
    // A click on the main window, away from the tray window.
    const XWidget title = m_stack.waitForWidget(QStringLiteral("MainWindow/m_logoPlaceholder"));
    QVERIFY2(title.isValid(), qPrintable(m_stack.error()));
    QVERIFY(!tray.rect.contains(title.center()));
    QVERIFY(m_stack.screen().click(title.center()));
    QVERIFY2(m_stack.screen().waitForViewable(tray.window, false, kWait), qPrintable(m_stack.screen().error()));
    QVERIFY(!m_stack.screenshot(QStringLiteral("14_tray_window_dismissed_by_click")).isEmpty());
}

ORV_XDESKTOP_TEST_MAIN(TestXRestoreRoad)
#include "tst_xrestoreroad.moc"
