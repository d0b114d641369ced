#include <QSignalSpy>
#include <QtTest>

#include "countingpage.h"
#include "gui/orvwidgets/orvnavbar/mainnavbtnbuilder.h"
#include "gui/views/orvviewsstack.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "navbuttons.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {

enum Step {
    ShowPageCurrent,
    ShowPageOther,
    ShowPageUnknown,
    SubNavClickCurrent,
    SubNavSignalCurrent,
    SubNavClickOther,
    SubNavClickOtherType,
    ShowViewNoPage,
    ShowViewWithPage,
    BarClickCurrent,
    BarSignalCurrent,
    BarClickOther,
    ActionClick,
    PageShownInHiddenView,
};

QStringList rows(const TrackingRecorder& recorder)
{
    QStringList out;
    for (const TrackedEvent& e : recorder.events())
        out.append(QStringLiteral("%1|%2|%3|%4").arg(e.level).arg(e.category, e.action, e.label));
    return out;
}

// Two views of two navigable pages each, and one action button.
struct Fixture
{
    explicit Fixture(QStringList* journal)
    {
        stack.setNavBtnBuilder(&builder);
        viewA = new CountingView(12, {{11, true}, {15, true}}, 11, journal);
        viewB = new CountingView(13, {{21, true}, {25, true}}, 21, journal);
        viewA->initialize();
        viewB->initialize();
        stack.addView(viewA, 0, OrvTrString("A", "Test"), QStringLiteral(":/navigation/backup_"), "navbar_item");
        stack.addView(viewB, 0, OrvTrString("B", "Test"), QStringLiteral(":/navigation/restore_"), "navbar_item");
        stack.addActionButton(23, 1, OrvTrString("Help", "Test"), QStringLiteral(":/navigation/help_"), "navbar_item");
    }

    MainNavBtnBuilder builder;
    OrvViewsStack stack;
    CountingView* viewA = nullptr;
    CountingView* viewB = nullptr;
};

} // namespace

class TestViewFramework : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLookWithSkin();
        m_recorder.reset(new TrackingRecorder(m_look.install(new TrackingManager)));
        m_journal.clear();
    }
    void cleanup()
    {
        m_recorder.reset();
        m_look.clear();
    }

    void navigation_data();
    void navigation();
    void defaultPageIsTheFirstAddedNotTheInitialOne();
    void viewWithoutNavigablePagesHasNoBar();
    void unknownViewIdsAreIgnored();
    void signInSignOutAndConnectionReachEveryPage();

private:
    GuiTestLook m_look;
    QScopedPointer<TrackingRecorder> m_recorder;
    QStringList m_journal;
};

void TestViewFramework::navigation_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("journal");
    QTest::addColumn<QStringList>("tracked");
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("page");

    const QString nav = QStringLiteral("5|View12 View Navigation|Item Activated: %1|");
    QTest::newRow("page shown again") << int(ShowPageCurrent) << QStringList() << QStringList() << 12 << 11;
    QTest::newRow("other page shown") << int(ShowPageOther) << QStringList{"-11", "+15"}
                                      << QStringList{"5|Page15|Shown|"} << 12 << 15;
    QTest::newRow("unknown page") << int(ShowPageUnknown) << QStringList() << QStringList() << 12 << 11;
    // The bar reports no click on its current button; the view logs one it is told of.
    QTest::newRow("sub-navigation click on the current page")
        << int(SubNavClickCurrent) << QStringList() << QStringList() << 12 << 11;
    QTest::newRow("sub-navigation signal for the current page")
        << int(SubNavSignalCurrent) << QStringList() << QStringList{nav.arg(11)} << 12 << 11;
    QTest::newRow("sub-navigation click on another page")
        << int(SubNavClickOther) << QStringList{"-11", "+15"} << QStringList{nav.arg(15), "5|Page15|Shown|"} << 12
        << 15;
    QTest::newRow("sub-navigation signal of another type")
        << int(SubNavClickOtherType) << QStringList() << QStringList() << 12 << 11;
    QTest::newRow("view shown without page") << int(ShowViewNoPage) << QStringList{"-11", "+21"}
                                             << QStringList{"5|Page21|Shown|"} << 13 << 21;
    // The switch activates the view's current page; only the page given is tracked.
    QTest::newRow("view shown with a page") << int(ShowViewWithPage) << QStringList{"-11", "+21", "-21", "+25"}
                                            << QStringList{"5|Page25|Shown|"} << 13 << 25;
    QTest::newRow("bar click on the current view") << int(BarClickCurrent) << QStringList() << QStringList() << 12 << 11;
    QTest::newRow("bar signal for the current view")
        << int(BarSignalCurrent) << QStringList() << QStringList{"5|Navigation|Item Activated: 12|"} << 12 << 11;
    QTest::newRow("bar click on another view")
        << int(BarClickOther) << QStringList{"-11", "+21"}
        << QStringList{"5|Navigation|Item Activated: 13|", "5|Page21|Shown|"} << 13 << 21;
    QTest::newRow("action button") << int(ActionClick) << QStringList()
                                   << QStringList{"5|Navigation|Item Activated: 23|"} << 12 << 11;
    // The page becomes current in the hidden view and is activated with the view.
    QTest::newRow("page shown in a hidden view")
        << int(PageShownInHiddenView) << QStringList{"-21", "-11", "+25"} << QStringList() << 13 << 25;
}

void TestViewFramework::navigation()
{
    QFETCH(int, step);
    QFETCH(QStringList, journal);
    QFETCH(QStringList, tracked);
    QFETCH(int, view);
    QFETCH(int, page);

    Fixture f(&m_journal);
    f.stack.showView(12, 0, false);
    f.stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.stack));
    QCOMPARE(m_journal, QStringList{"+11"});
    QVERIFY(m_recorder->events().isEmpty());
    m_journal.clear();
    QSignalSpy actions(&f.stack, &OrvViewsStack::actionBtnClicked);

    switch (Step(step)) {
    case ShowPageCurrent:
        f.viewA->showPage(11, true);
        break;
    case ShowPageOther:
        f.viewA->showPage(15, true);
        break;
    case ShowPageUnknown:
        QTest::ignoreMessage(QtWarningMsg, "Not valid page id: 99");
        f.viewA->showPage(99, true);
        break;
    case SubNavClickCurrent:
        QTest::mouseClick(nav_test::button(f.viewA->navBar(), 11), Qt::LeftButton);
        break;
    case SubNavSignalCurrent:
        emit f.viewA->navBar()->navBtnClicked(11, 0);
        break;
    case SubNavClickOther:
        QTest::mouseClick(nav_test::button(f.viewA->navBar(), 15), Qt::LeftButton);
        break;
    case SubNavClickOtherType:
        emit f.viewA->navBar()->navBtnClicked(15, 1);
        break;
    case ShowViewNoPage:
        f.stack.showView(13, 0, true);
        break;
    case ShowViewWithPage:
        f.stack.showView(13, 25, true);
        break;
    case BarClickCurrent:
        QTest::mouseClick(nav_test::button(f.stack.navBar(), 12), Qt::LeftButton);
        break;
    case BarSignalCurrent:
        emit f.stack.navBar()->navBtnClicked(12, 0);
        break;
    case BarClickOther:
        QTest::mouseClick(nav_test::button(f.stack.navBar(), 13), Qt::LeftButton);
        break;
    case ActionClick:
        QTest::mouseClick(nav_test::button(f.stack.navBar(), 23), Qt::LeftButton);
        break;
    case PageShownInHiddenView:
        f.viewB->showPage(25, false);
        f.stack.showView(13, 0, false);
        break;
    }

    QCOMPARE(m_journal, journal);
    QCOMPARE(rows(*m_recorder), tracked);
    QVERIFY(f.stack.currentView());
    QCOMPARE(f.stack.currentView()->viewId(), view);
    QCOMPARE(f.stack.currentView()->currentPage()->pageId(), page);
    QVERIFY(f.stack.currentView()->isVisible());
    QVERIFY(f.stack.currentView()->currentPage()->isVisible());
    // The bars follow: the current view's button and its current page's button are checked.
    QCOMPARE(nav_test::checkedId(f.stack.navBar(), {12, 13}), view);
    QCOMPARE(nav_test::checkedId(f.stack.currentView()->navBar(), {11, 15, 21, 25}), page);
    QCOMPARE(actions.count(), step == ActionClick ? 1 : 0);
    if (step == ActionClick)
        QCOMPARE(actions.first().first().toInt(), 23);
}

void TestViewFramework::defaultPageIsTheFirstAddedNotTheInitialOne()
{
    // The drive view's shape: a navigable page first, a page without button named initial.
    CountingView view(14, {{31, true}, {35, false}}, 35, &m_journal);
    view.initialize();
    QCOMPARE(view.defaultPageId(), 31);
    QCOMPARE(view.currentPage()->pageId(), 35);
    QVERIFY(view.navBar());
    QVERIFY(!view.navBar()->isVisibleTo(&view));
    view.show();
    QVERIFY(m_journal.isEmpty());

    view.resetPages();
    QCOMPARE(view.currentPage()->pageId(), 31);
    QVERIFY(view.navBar()->isVisible());
    QCOMPARE(nav_test::checkedId(view.navBar(), {31}), 31);
    m_journal.sort();
    QCOMPARE(m_journal, (QStringList{"+31", "-35", "reset 31", "reset 35"}));
    QVERIFY(m_recorder->events().isEmpty());
}

void TestViewFramework::viewWithoutNavigablePagesHasNoBar()
{
    CountingView view(11, {{41, false}}, 41, &m_journal);
    view.initialize();
    QVERIFY(!view.navBar());
    QCOMPARE(view.currentPage()->pageId(), 41);
    QTest::ignoreMessage(QtWarningMsg, "Not valid page id: 7");
    view.showInitialPage(7);
    QCOMPARE(view.currentPage()->pageId(), 41);
}

void TestViewFramework::unknownViewIdsAreIgnored()
{
    Fixture f(&m_journal);
    f.stack.showView(12, 0, false);
    m_journal.clear();
    QCOMPARE(f.stack.switchToView(77, true, true), nullptr);
    f.stack.showViewDefaultPage(77);
    f.stack.setViewNavBtnCssStyle(77, 11, "x");
    QCOMPARE(f.stack.currentView(), f.viewA);
    QVERIFY(m_journal.isEmpty());
    QVERIFY(m_recorder->events().isEmpty());
}

void TestViewFramework::signInSignOutAndConnectionReachEveryPage()
{
    Fixture f(&m_journal);
    f.stack.show();
    f.stack.showView(13, 25, true);
    m_journal.clear();
    m_recorder->clear();

    f.stack.setConnectionAvailable(false);
    f.stack.initViewsOnLogin();
    m_journal.sort();
    QCOMPARE(m_journal, (QStringList{"conn 11 0", "conn 15 0", "conn 21 0", "conn 25 0", "init 11", "init 15",
                                     "init 21", "init 25"}));
    m_journal.clear();

    // Sign-out: every page resets, every view back on its default page, the default view shown,
    // nothing tracked.
    f.stack.resetViews();
    QCOMPARE(f.stack.currentView(), f.viewA);
    QCOMPARE(f.viewB->currentPage()->pageId(), 21);
    QCOMPARE(f.viewA->currentPage()->pageId(), 11);
    QVERIFY(m_recorder->events().isEmpty());
    QVERIFY(m_journal.contains("reset 25") && m_journal.contains("reset 11"));
    QVERIFY(m_journal.contains("-25") && m_journal.contains("+11"));
    QCOMPARE(nav_test::checkedId(f.stack.navBar(), {12, 13}), 12);
}

ORV_GUI_TEST_MAIN(TestViewFramework)
#include "tst_viewframework.moc"
