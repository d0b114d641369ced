/*
 * Checks the wizard's window instead of its flow: the size of the frame, what happens to the other
 * windows, the docked side panel and the title bar. The tests that need a wizard build their own
 * on the stack, mostly over a stub view with just the page ids they use. Anything shared with the
 * core goes through m_look, which cleanup() clears after each test and data row, when the local
 * wizard is already gone. The docking is tested twice, first as plain arithmetic on rectangles and
 * then on real windows.
 */
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/orvwidgets/labels/orvwordwraplabel.h"
#include "gui/settings/settingswindow.h"
#include "gui/tooltips/infoicon.h"
#include "gui/tray/orvtray.h"
#include "gui/wizards/sidepaneldock.h"
#include "gui/wizards/wizardinitial.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "settings/settingsmanager.h"
#include "tracking/trackingmanager.h"
#include "wizardstubs.h"

using namespace gui_test;

class TestWizardFrame : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { m_look.clear(); }

    void frameSizeFollowsThePage_data();
    void frameSizeFollowsThePage();
    void withoutAViewOnlyTheWindowShows();
    void otherWindowsHiddenWhileShown_data();
    void otherWindowsHiddenWhileShown();
    void quietHideBringsNothingBack();
    void escapeAndCloseOnLaterPagesOnlyHide();
    void dockTable_data();
    void dockTable();
    void sidePanelDocksToTheRightEdge();
    void sidePanelNearTheScreenEdgeCentresThePair();
    void titleBar();
    void longTitleStaysOnOneLine();

private:
    // The core's main window (set up, hidden) and tray, with what they need.
    MainWindow* installWindows(OrvTray** tray);

    GuiTestLook m_look;
};

// The windows are created but not shown; a test that needs them visible shows them itself. Both
// pointers are borrowed: they are good until cleanup() clears m_look.
MainWindow* TestWizardFrame::installWindows(OrvTray** tray)
{
    m_look.installStandardLookWithSkin();
    m_look.install(new TrackingManager);
    SettingsManager* settings = m_look.install(new SettingsManager);
    m_look.install(new UserAccount(nullptr, settings, nullptr));
    *tray = m_look.install(new OrvTray);
    MainWindow* main = m_look.install(new MainWindow);
    main->setupWindow();
    return main;
}

void TestWizardFrame::frameSizeFollowsThePage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<float>("factor");
    QTest::addColumn<QSize>("inner");
    QTest::newRow("create account") << 121 << 1.0f << QSize(500, 700);
    QTest::newRow("log in") << 122 << 1.0f << QSize(500, 500);
    QTest::newRow("scanning") << 125 << 1.0f << QSize(500, 500);
    // The inner size grows with the factor: 500 * 1.5 = 750 and 700 * 1.5 = 1050.
    QTest::newRow("create account 1.5") << 121 << 1.5f << QSize(750, 1050);
    QTest::newRow("log in 1.5") << 122 << 1.5f << QSize(750, 750);
    QTest::newRow("scanning 1.5") << 125 << 1.5f << QSize(750, 750);
}

void TestWizardFrame::frameSizeFollowsThePage()
{
    QFETCH(int, page);
    QFETCH(float, factor);
    QFETCH(QSize, inner);
    // The scale is installed before the wizard is built, so that the wizard finds it from the
    // start.
    m_look.installScale(factor);
    WizardInitial wizard;
    wizard.setView(new StubView({121, 122, 125}));
    // From another page, so the size really changes.
    wizard.switchToPage(page == 121 ? 122 : 121);
    wizard.showPage(page);
    QVERIFY(wizard.isVisible());
    QCOMPARE(wizard.currentPage(), page);
    QCOMPARE(wizard.innerFrame()->size(), inner);
    // The window is 30 wider than the frame on each side for its shadow, and that margin does not
    // scale: 500 x 700 gives 560 x 760, and 750 x 1050 gives 810 x 1110.
    QCOMPARE(wizard.size(), inner + QSize(60, 60));
    QCOMPARE(wizard.titleText(), QStringLiteral("Orvane Backup Setup Wizard"));
}

void TestWizardFrame::withoutAViewOnlyTheWindowShows()
{
    StubWizard wizard;
    // No fixed height is set: the frame keeps its free height range.
    const auto heightRange = [&wizard] {
        return qMakePair(wizard.innerFrame()->minimumHeight(), wizard.innerFrame()->maximumHeight());
    };
    const auto before = heightRange();
    wizard.switchToPage(121);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(heightRange(), before);
    // showPage() makes the window visible even without a view, whereas switchToPage() above leaves
    // it hidden.
    wizard.showPage(121);
    QVERIFY(wizard.isVisible());
    QCOMPARE(heightRange(), before);
    QVERIFY(wizard.titles.isEmpty());
    wizard.hideWizard();
    QVERIFY(!wizard.isVisible());

    wizard.setView(new StubView({121, 122}, false));
    QVERIFY(wizard.titles.isEmpty());
    wizard.setView(new StubView({122, 125}));
    // Setting the view is enough to give the title of its first page, 122, although the window is
    // still hidden.
    QCOMPARE(wizard.titles, QList<int>{122});
    wizard.switchToPage(125);
    QVERIFY(!wizard.isVisible());
    QCOMPARE(wizard.currentPage(), 125);
    QCOMPARE(wizard.titles, (QList<int>{122, 125}));
}

void TestWizardFrame::otherWindowsHiddenWhileShown_data()
{
    QTest::addColumn<int>("startupDone");
    QTest::newRow("after a sign-out: default geometry") << 0;
    QTest::newRow("after the start-up: as it was") << 1;
}

void TestWizardFrame::otherWindowsHiddenWhileShown()
{
    QFETCH(int, startupDone);
    OrvTray* tray = nullptr;
    MainWindow* main = installWindows(&tray);
    // The window has to be exposed before its geometry is read, as the window system may still
    // place it until then.
    main->showWindow(false);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    const QRect defaultGeometry = main->geometry();
    // Moves the window by 40 and 30 and makes it 100 wider and 60 higher, so it differs from the
    // default in both position and size.
    main->setGeometry(defaultGeometry.adjusted(40, 30, 140, 90));
    const QRect moved = main->geometry();
    tray->showTrayIcon();
    auto* settings = m_look.install(new SettingsWindow(nullptr, 0));
    settings->show();
    QVERIFY(settings->isVisible());

    WizardInitial wizard;
    // This flag alone decides which geometry the main window comes back with: 0 gives the default
    // one, 1 the one it was moved to.
    wizard.m_startupDone = startupDone;
    wizard.setView(new StubView({122, 125}));
    wizard.showPage(125);
    QVERIFY(!main->isVisible());
    QVERIFY(!tray->isTrayIconShown());
    QVERIFY(!settings->isVisible());
    auto* page = static_cast<StubPage*>(wizard.view()->page(125));
    QCOMPARE(page->activations, 1);

    wizard.hideWizard();
    // The stub's number falls again when the page is left, so 0 means that each activation has
    // been matched.
    QCOMPARE(page->activations, 0);
    QVERIFY(main->isVisible());
    QCOMPARE(main->geometry(), startupDone ? moved : defaultGeometry);
    QVERIFY(tray->isTrayIconShown());
}

void TestWizardFrame::quietHideBringsNothingBack()
{
    OrvTray* tray = nullptr;
    MainWindow* main = installWindows(&tray);

    WizardInitial wizard;
    wizard.showPage(122);
    // hideWizard() in the test above also brings the main window and the tray icon back; this call
    // must leave both hidden.
    wizard.hideQuietly();
    QVERIFY(!wizard.isVisible());
    QVERIFY(!main->isVisible());
    QVERIFY(!tray->isTrayIconShown());
}

void TestWizardFrame::escapeAndCloseOnLaterPagesOnlyHide()
{
    WizardInitial wizard;
    wizard.setView(new StubView({121, 122, 123, 124, 125, 126, 127, 128, 129, 130}));
    for (int page = 121; page <= 130; ++page) {
        wizard.showPage(page);
        QTest::keyClick(&wizard, Qt::Key_Escape);
        QVERIFY2(wizard.isVisible(), qPrintable(QString::number(page)));
    }
    // Closing starts at 125 here because on the earlier setup pages it quits the application.
    // Escape, in the loop above, does nothing on all ten.
    for (int page = 125; page <= 130; ++page) {
        wizard.showPage(page);
        QVERIFY(wizard.close());
        QVERIFY(!wizard.isVisible());
        QVERIFY2(!OrvDeskCore::instance()->isClosing(), qPrintable(QString::number(page)));
    }
}

void TestWizardFrame::dockTable_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("wizardX");
    QTest::addColumn<int>("expectedX");
    QTest::addColumn<QPoint>("panelPos");
    // Panel 260 wide with a shadow of 30 (200 visible); the wizard's shadow is 30 too.
    QTest::newRow("room on the right") << QRect(0, 0, 1920, 1080) << QRect(130, 130, 500, 500) << 100 << 100
                                       << QPoint(599, 100);
    // The frame's last column is 1220 + 500 - 1 = 1719, and 200 visible pixels more end at 1919,
    // the last column of the screen. The wizard stays, and the panel starts at 1719 - 30 = 1689.
    QTest::newRow("panel just fits") << QRect(0, 0, 1920, 1080) << QRect(1220, 130, 500, 500) << 1190 << 1190
                                     << QPoint(1689, 100);
    // The pair is 500 + 200 = 700 wide, so the frame goes to (1440 - 700) / 2 = 370 and the
    // window, with its shadow, to 340. The panel follows at 370 + 499 - 30 = 839.
    QTest::newRow("centred as a pair") << QRect(0, 0, 1440, 900) << QRect(1130, 130, 500, 500) << 1100 << 340
                                       << QPoint(839, 100);
    // (1441 - 700) / 2 is cut to 370, and the screen's own left edge is added: 1920 + 370 - 30 =
    // 2260.
    QTest::newRow("second screen, odd width") << QRect(1920, 0, 1441, 900) << QRect(3030, 40, 500, 500) << 3000
                                              << 2260 << QPoint(2759, 10);
    // Centring would give (600 - 700) / 2 - 30 = -80. The wizard stops at -30, where the frame
    // itself touches the left edge, and the panel runs off on the right.
    QTest::newRow("screen too narrow: clamped") << QRect(0, 0, 600, 900) << QRect(430, 130, 500, 500) << 400 << -30
                                                << QPoint(469, 100);
}

void TestWizardFrame::dockTable()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, frame);
    QFETCH(int, wizardX);
    QFETCH(int, expectedX);
    QFETCH(QPoint, panelPos);
    const SidePanelDock dock = dockSidePanel(screen, frame, wizardX, 260, 30, 30);
    QCOMPARE(dock.wizardX, expectedX);
    QCOMPARE(dock.panelPos, panelPos);
}

namespace {

QWidget* panelContent()
{
    auto* content = new QWidget;
    content->setFixedSize(200, 300);
    return content;
}

// The last column inside the frame, as QRect::right() counts it, and not the one after it. The
// panel's visible part begins on that same column.
QPoint frameTopRight(const WizardInitial& wizard)
{
    const QWidget* frame = wizard.innerFrame();
    return frame->mapToGlobal(QPoint(frame->width() - 1, 0));
}

// The container's position includes its shadow, so the margin is added to get to the visible
// corner. The left margin serves for the top as well.
QPoint panelVisibleTopLeft(const WizardInitial& wizard)
{
    const int s = wizard.infoContainer()->shadowMargins().left();
    return wizard.infoContainer()->pos() + QPoint(s, s);
}

} // namespace

void TestWizardFrame::sidePanelDocksToTheRightEdge()
{
    WizardInitial wizard;
    wizard.initialize();
    wizard.setView(new StubView({125, 129}));
    wizard.infoContainer()->setContentWidget(panelContent());
    QSignalSpy hidden(&wizard, &WizardInitial::infoContainerHidden);
    // Hiding a panel that is not shown must not emit the signal; the same holds for the second of
    // the two calls further down.
    wizard.hideInfoContainer();
    QCOMPARE(hidden.count(), 0);

    wizard.move(20, 40);
    wizard.showPage(129);
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QTRY_COMPARE(wizard.pos(), QPoint(20, 40));
    wizard.showInfoContainer();
    QVERIFY(wizard.infoContainer()->isVisible());
    QCOMPARE(panelVisibleTopLeft(wizard), frameTopRight(wizard));

    wizard.move(50, 60);
    // Moves can take effect only after a turn of the event loop, so the wizard's position is
    // awaited before the panel's is compared.
    QTRY_COMPARE(wizard.pos(), QPoint(50, 60));
    QTRY_COMPARE(panelVisibleTopLeft(wizard), frameTopRight(wizard));

    wizard.hideInfoContainer();
    wizard.hideInfoContainer();
    QCOMPARE(hidden.count(), 1);
    // A move while it is hidden does not bring it along.
    const QPoint parked = wizard.infoContainer()->pos();
    wizard.move(70, 60);
    QTRY_COMPARE(wizard.pos(), QPoint(70, 60));
    QCOMPARE(wizard.infoContainer()->pos(), parked);

    // Hiding the wizard takes the panel along.
    wizard.showInfoContainer();
    wizard.hideWizard();
    QVERIFY(!wizard.infoContainer()->isVisible());
    QCOMPARE(hidden.count(), 2);
}

void TestWizardFrame::sidePanelNearTheScreenEdgeCentresThePair()
{
    WizardInitial wizard;
    wizard.initialize();
    wizard.setView(new StubView({129}));
    wizard.infoContainer()->setContentWidget(panelContent());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window begins 400 pixels before the right edge of the screen, too little for a frame 500
    // wide, so the panel cannot fit beside it.
    wizard.move(screen.right() - 400, 10);
    wizard.showPage(129);
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    wizard.showInfoContainer();

    const int s = wizard.infoContainer()->shadowMargins().left();
    const int d = wizard.shadowMargins().left();
    // The container's width includes a shadow on both sides, and only the visible part counts for
    // the pair. The next line is the rule of dockTable() worked out for whatever screen the test
    // runs on, with its stop at the left edge.
    const int pairWidth = wizard.innerFrame()->width() + wizard.infoContainer()->width() - 2 * s;
    const int expected = qMax(screen.left() - d + (screen.width() - pairWidth) / 2, screen.left() - d);
    QTRY_COMPARE(wizard.x(), expected);
    QCOMPARE(wizard.y(), 10);
    QTRY_COMPARE(panelVisibleTopLeft(wizard), frameTopRight(wizard));
}

void TestWizardFrame::titleBar()
{
    m_look.installStandardLookWithSkin();
    WizardTitle title;
    title.resize(500, 150);
    title.setTitle(QStringLiteral("Log in"));
    title.show();
    QVERIFY(QTest::qWaitForWindowExposed(&title));
    QVERIFY(!title.infoIcon()->isVisible());
    // The row keeps its height while it has no buttons, so adding one later need not push the
    // title down.
    QVERIFY(title.buttonRow()->geometry().height() >= 20);
    QVERIFY(title.buttonRow()->geometry().bottom() < title.titleLabel()->geometry().top());

    auto* first = new QPushButton(QStringLiteral("A"));
    auto* second = new QPushButton(QStringLiteral("B"));
    title.addButton(first);
    title.addButton(second);
    // A margin of 20 stays free on the right; the further 1 is there because QRect::right() is the
    // last column inside. For a width of 500 that is 479.
    QTRY_COMPARE(second->geometry().right(), title.width() - 20 - 1);
    QVERIFY(first->geometry().right() < second->geometry().left());

    auto* info = new QWidget;
    title.setInfoWidget(info);
    QVERIFY(title.infoIcon()->isVisible());
    QVERIFY(title.infoIcon()->geometry().left() > title.titleLabel()->geometry().left());
}

void TestWizardFrame::longTitleStaysOnOneLine()
{
    m_look.installStandardLookWithSkin();
    QWidget window;
    window.setFixedWidth(500);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new WizardTitle(&window);
    layout->addWidget(title);
    const QFont requested = GuiUtils::createFont(30, false, false);
    title->setTitleFont(requested);
    title->setTitle(QStringLiteral("Short"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OrvWordWrapLabel* label = title->titleLabel();
    QCOMPARE(label->font().pixelSize(), requested.pixelSize());

    // Wider than the bar in its own size: a smaller size of the font, whole on one line.
    const QString longTitle = QStringLiteral("Not Enough Hard Disk Space... Not Enough");
    // Makes sure that the title really is too wide at the requested size; otherwise the shrinking
    // would not be tested.
    QVERIFY(GuiUtils::textWidth(longTitle, requested) > label->width());
    title->setTitle(longTitle);
    QTRY_VERIFY(label->font().pixelSize() < requested.pixelSize());
    QTRY_VERIFY(GuiUtils::textWidth(longTitle, label->font()) <= label->width());
    // A height below two line spacings means that the label, which is able to wrap, has kept the
    // title on one line.
    QVERIFY(label->height() < 2 * QFontMetrics(label->font()).lineSpacing());
    QCOMPARE(label->font().family(), requested.family());

    // The short title gets the size asked for back.
    title->setTitle(QStringLiteral("Short"));
    QCOMPARE(label->font().pixelSize(), requested.pixelSize());
}

ORV_GUI_TEST_MAIN(TestWizardFrame)
#include "tst_wizardframe.moc"
