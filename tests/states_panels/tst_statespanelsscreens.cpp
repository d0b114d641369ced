// The dashboard's state panel in a few of its states, stacked into one screenshot for review.

#include <QVBoxLayout>
#include <QtTest>

#include "gui/guiutils.h"
#include "gui/states/dashboardstateswidget.h"
#include "gui/states/iorvstate.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

class TestStatesPanelsScreens : public QObject
{
    Q_OBJECT
private slots:
    void dashboardPanel();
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

ORV_GUI_TEST_MAIN(TestStatesPanelsScreens)
#include "tst_statespanelsscreens.moc"
