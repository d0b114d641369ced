/*
 * Checks a dashboard panel that shows at most one state widget at a time, picked by a numeric id,
 * on a job page or a notice page. A table feeds it sequences of ids and compares the visible
 * state, the current page and the ids that the change signal carried. The other tests cover who
 * deletes states that never get a place on the panel, and how a state set in the registry reaches
 * the panel and the backup button of a whole page.
 */
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/orvwidgets/dashboardbutton/dashboardbutton.h"
#include "gui/states/dashboardstateswidget.h"
#include "gui/states/infostatehandlerregistry.h"
#include "gui/states/iorvstate.h"
#include "gui/views/dashboard/pagedashboard.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "states/statesmanagersholder.h"

using namespace gui_test;

class TestDashboardStatesWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void idSequences_data();
    void idSequences();
    void destroyingThePanelDeletesUnplacedStates();
    void pageFollowsTheRegistry();

private:
    GuiTestLook m_look;
};

void TestDashboardStatesWidget::init()
{
    m_look.installStandardLookWithSkin();
}

void TestDashboardStatesWidget::cleanup()
{
    m_look.clear();
}

void TestDashboardStatesWidget::idSequences_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<int>("shown"); // -1: nothing shown
    QTest::addColumn<QString>("page");
    QTest::addColumn<QList<int>>("emitted");
    QTest::newRow("notice over a job, then the job again") << QList<int>{1, 41, 1} << 1 << "m_wJobBox" << QList<int>{1, 41, 1};
    QTest::newRow("job hidden behind a notice") << QList<int>{1, 41} << 41 << "m_wNoticeBox" << QList<int>{1, 41};
    QTest::newRow("connection lost, then a message") << QList<int>{43, 41} << 41 << "m_wNoticeBox" << QList<int>{43, 41};
    // Id 25 is made by the first request and deleted by the second; neither request is signalled
    // or takes the place of state 1.
    QTest::newRow("drive state twice") << QList<int>{1, 25, 25} << 1 << "m_wJobBox" << QList<int>{1};
    QTest::newRow("drive state made up front") << QList<int>{24} << -1 << "m_wJobBox" << QList<int>{};
    QTest::newRow("unknown ids") << QList<int>{12, 0, 44} << -1 << "m_wJobBox" << QList<int>{};
    QTest::newRow("both tasks complete") << QList<int>{5, 10} << 10 << "m_wJobBox" << QList<int>{5, 10};
    QTest::newRow("repeated id") << QList<int>{2, 2} << 2 << "m_wJobBox" << QList<int>{2, 2};
}

void TestDashboardStatesWidget::idSequences()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, shown);
    QFETCH(QString, page);
    QFETCH(QList<int>, emitted);

    DashboardStatesWidget panel;
    QSignalSpy changes(&panel, &IStatesWidget::currentStateChanged);
    QMap<int, IOrvState*> firstMade;
    for (int id : ids) {
        panel.setCurrentState(id);
        // The state is null for unknown ids, and for 25 after its second request, so there may be
        // nothing to compare.
        if (IOrvState* state = panel.state(id)) {
            if (!firstMade.contains(id))
                firstMade.insert(id, state);
            // Each id keeps its one widget.
            QCOMPARE(state, firstMade.value(id));
            QCOMPARE(state->getStateId(), id);
        }
    }
    QList<int> got;
    for (const QList<QVariant>& args : qAsConst(changes))
        got.append(args.at(0).toInt());
    QCOMPARE(got, emitted);
    QCOMPARE(panel.currentPage()->objectName(), page);

    const QList<IOrvState*> visible = [&] {
        QList<IOrvState*> list;
        // Only direct children count, so states on the other page or nested deeper stay out. The
        // panel itself is never shown here, which makes isVisible() false for all of them;
        // isHidden() still tells which one was chosen.
        for (IOrvState* state : panel.currentPage()->findChildren<IOrvState*>(QString(), Qt::FindDirectChildrenOnly))
            if (!state->isHidden())
                list.append(state);
        return list;
    }();
    if (shown < 0) {
        QVERIFY(visible.isEmpty());
    } else {
        QCOMPARE(visible, QList<IOrvState*>{panel.state(shown)});
    }
    // Drive states never get a place on the panel.
    for (int drive : {21, 22, 23, 24, 25})
        if (IOrvState* state = panel.state(drive))
            QVERIFY(!state->parent());
    if (ids.contains(5) && ids.contains(10))
        QVERIFY(panel.state(5) != panel.state(10));
}

void TestDashboardStatesWidget::destroyingThePanelDeletesUnplacedStates()
{
    auto* panel = new DashboardStatesWidget;
    // State 24 exists as soon as the panel does, with no request for it.
    QPointer<IOrvState> upToDate = panel->state(24);
    QVERIFY(upToDate);
    panel->setCurrentState(25);
    QPointer<IOrvState> empty = panel->state(25);
    QVERIFY(empty);
    QVERIFY(!empty->parent());
    panel->setCurrentState(1);
    QPointer<IOrvState> job = panel->state(1);
    QCOMPARE(job->maximumWidth(), GuiUtils::scaled(500));
    QCOMPARE(job->minimumWidth(), GuiUtils::scaled(500));
    // A second request finds the drive state alive and deletes it.
    panel->setCurrentState(25);
    // Checked with no event loop in between: the state is gone when the call returns.
    QVERIFY(empty.isNull());
    QVERIFY(!panel->state(25));
    // State 24 has no parent, so Qt's parent ownership would not delete it; the panel has to do so
    // itself. The placed job state goes too.
    delete panel;
    QVERIFY(upToDate.isNull());
    QVERIFY(job.isNull());
}

void TestDashboardStatesWidget::pageFollowsTheRegistry()
{
    m_look.install(new UserAccount(nullptr, nullptr, nullptr));
    auto* holder = m_look.install(new StatesManagersHolder);
    InfoStateHandlerRegistry registry;
    // The registry is set on the holder before the page is built, and being declared before the
    // page it is destroyed after it.
    holder->setInfoStateHandlerRegistry(&registry);
    PageDashboard page;
    DashboardStatesWidget* panel = page.statesWidget();
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), page.statesContainer());

    registry.setState(43);
    QVERIFY(!panel->state(43)->isHidden());
    // State 43 disables the button and state 1 enables it again.
    QVERIFY(!page.backupButton()->isEnabled());
    registry.setState(1);
    QCOMPARE(panel->currentPage(), panel->jobBox());
    QVERIFY(!panel->state(1)->isHidden());
    QVERIFY(page.backupButton()->isEnabled());
}

ORV_GUI_TEST_MAIN(TestDashboardStatesWidget)
#include "tst_dashboardstateswidget.moc"
