// The dashboard's state panel, the page header strips and the job list's empty cover, each in
// one screenshot for review.

#include <QListView>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/guiutils.h"
#include "gui/states/backuppagestateswidget.h"
#include "gui/states/dashboardstateswidget.h"
#include "gui/states/iorvstate.h"
#include "gui/states/norecenthistory.h"
#include "gui/states/restorepagestateswidget.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

class TestStatesPanelsScreens : public QObject
{
    Q_OBJECT
private slots:
    void dashboardPanel();
    void headerStrips();
    void noRecentHistory();
};

void TestStatesPanelsScreens::dashboardPanel()
{
    GuiTestLook look;
    look.installStandardLookWithSkin();
    QWidget column;
    auto* rows = new QVBoxLayout(&column);
    rows->setContentsMargins(0, 0, 0, 0);
    QList<QPair<int, DashboardStatesWidget*>> panels;
    for (int id : {1, 4, 5, 11, 41, 43}) {
        auto* panel = new DashboardStatesWidget(&column);
        panel->setFixedSize(GuiUtils::scaled(750), GuiUtils::scaled(220));
        rows->addWidget(panel);
        panels.append({id, panel});
    }
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    for (const auto& entry : panels) {
        entry.second->setCurrentState(entry.first);
        QVERIFY(entry.second->state(entry.first)->isVisible());
    }
    QVERIFY(!saveScreenshot(&column, QStringLiteral("dashboard_states")).isEmpty());
}

void TestStatesPanelsScreens::headerStrips()
{
    GuiTestLook look;
    look.installStandardLookWithSkin();
    QWidget column;
    auto* rows = new QVBoxLayout(&column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(GuiUtils::scaled(4));
    QList<QPair<int, IStatesWidget*>> strips;
    for (int id = 0; id < 10; ++id) {
        IStatesWidget* strip = id < 5 ? static_cast<IStatesWidget*>(new BackupPageStatesWidget(&column))
                                      : new RestorePageStatesWidget(&column);
        strip->setFixedSize(GuiUtils::scaled(700), GuiUtils::scaled(53));
        rows->addWidget(strip);
        strips.append({id, strip});
    }
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    for (const auto& entry : strips) {
        entry.second->setCurrentState(entry.first);
        QVERIFY(entry.second->state(entry.first)->isVisible());
    }
    QVERIFY(!saveScreenshot(&column, QStringLiteral("header_states")).isEmpty());
}

void TestStatesPanelsScreens::noRecentHistory()
{
    GuiTestLook look;
    look.installStandardLookWithSkin();
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new QListView(&host);
    layout->addWidget(list);
    auto* cover = new NoRecentHistory(list);
    host.resize(GuiUtils::scaled(500), GuiUtils::scaled(200));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(cover->isVisible());
    QVERIFY(!saveScreenshot(&host, QStringLiteral("no_recent_history")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestStatesPanelsScreens)
#include "tst_statespanelsscreens.moc"
