// The dashboard's state panel, the page header strips and the job list's empty cover, each in
// one screenshot for review.

#include <QListView>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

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

namespace {

// One panel per id, made by the factory, stacked in a column, each on its id, in one picture.
void saveColumn(const QString& name, const QList<int>& ids, const QSize& panelSize, int spacing,
                const std::function<IStatesWidget*(int, QWidget*)>& make)
{
    // The column lives on the stack and is the parent of the panels, so they are deleted when the
    // helper returns.
    QWidget column;
    auto* rows = new QVBoxLayout(&column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(spacing);
    QList<QPair<int, IStatesWidget*>> panels;
    for (int id : ids) {
        IStatesWidget* panel = make(id, &column);
        panel->setFixedSize(panelSize);
        rows->addWidget(panel);
        panels.append({id, panel});
    }
    // isVisible is true only when the ancestors are shown too, so the column must be on screen
    // before the states are checked below.
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    // Each panel is switched to the id it was made for, so the picture has one state per row in
    // the order of ids.
    for (const auto& entry : panels) {
        entry.second->setCurrentState(entry.first);
        QVERIFY(entry.second->state(entry.first)->isVisible());
    }
    // A failing QVERIFY returns from this helper and not from the test slot, so callers should put
    // nothing after the call that relies on its success.
    QVERIFY(!saveScreenshot(&column, name).isEmpty());
}

} // namespace

void TestStatesPanelsScreens::dashboardPanel()
{
    GuiTestLook look;
    look.installStandardLookWithSkin();
    // Six panels of 220 without gaps make a column 1320 high before scaling. One class serves all
    // six ids, so the factory ignores the id.
    saveColumn(QStringLiteral("dashboard_states"), {1, 4, 5, 11, 41, 43},
               QSize(GuiUtils::scaled(750), GuiUtils::scaled(220)), 0,
               [](int, QWidget* parent) { return new DashboardStatesWidget(parent); });
}

void TestStatesPanelsScreens::headerStrips()
{
    GuiTestLook look;
    look.installStandardLookWithSkin();
    // Ten strips of 53 with nine gaps of 4 make 566 before scaling.
    saveColumn(QStringLiteral("header_states"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
               QSize(GuiUtils::scaled(700), GuiUtils::scaled(53)), GuiUtils::scaled(4),
               [](int id, QWidget* parent) -> IStatesWidget* {
                   // Ids 0 to 4 belong to the backup page and 5 to 9 to the restore page. The two
                   // branches return different pointer types, so the lambda has to name its return
                   // type.
                   if (id < 5)
                       return new BackupPageStatesWidget(parent);
                   return new RestorePageStatesWidget(parent);
               });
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
    // The cover is a child of the list and is not in the layout; it is shown along with the host
    // because nothing hid it.
    auto* cover = new NoRecentHistory(list);
    host.resize(GuiUtils::scaled(500), GuiUtils::scaled(200));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(cover->isVisible());
    QVERIFY(!saveScreenshot(&host, QStringLiteral("no_recent_history")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestStatesPanelsScreens)
#include "tst_statespanelsscreens.moc"
