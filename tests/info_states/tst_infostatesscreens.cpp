// One strip of the main window's info bar per state the decisions request, stacked into one
// screenshot for review.

#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/guiutils.h"
#include "gui/states/infostates/iinfostate.h"
#include "gui/states/mainwndinfostatehandler.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

class TestInfoStatesScreens : public QObject
{
    Q_OBJECT
private slots:
    void stripPerState();
};

// Builds one strip and one handler per state id first, then shows each state and checks it. Every
// handler owns its own stacked layout, so showing one state cannot replace another in the picture.
void TestInfoStatesScreens::stripPerState()
{
    GuiTestLook look;
    look.installStandardLookWithSkin();
    QWidget column;
    auto* rows = new QVBoxLayout(&column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(1);
    QList<QPair<int, MainWndInfoStateHandler*>> handlers;
    for (int id : {1, 2, 5, 6, 7, 10, 11, 41, 43}) {
        auto* strip = new QWidget(&column);
        GuiUtils::setCssClass(strip, QStringLiteral("infobar"));
        strip->setAttribute(Qt::WA_StyledBackground);
        strip->setFixedSize(GuiUtils::scaled(420), GuiUtils::scaled(30));
        auto* area = new QStackedLayout(strip);
        // With StackAll the pages of a strip stay visible together, where the default mode would
        // show just the current one.
        area->setStackingMode(QStackedLayout::StackAll);
        rows->addWidget(strip);
        handlers.append({id, new MainWndInfoStateHandler(area, &column)});
    }
    // The column has to be on screen before the states are shown, because isVisible() is false for
    // a widget whose parent is hidden.
    column.show();
    QVERIFY(QTest::qWaitForWindowExposed(&column));
    for (const auto& entry : handlers) {
        entry.second->showState(entry.first);
        // Running fades are moved straight to their end, which brings the opacity to the 1.0
        // checked below without waiting in real time.
        for (auto* animation : entry.second->findChildren<QAbstractAnimation*>())
            if (animation->state() == QAbstractAnimation::Running)
                animation->setCurrentTime(animation->totalDuration());
        IInfoState* state = entry.second->currentState();
        QVERIFY(state);
        QCOMPARE(state->getStateId(), entry.first);
        QVERIFY(state->isVisible());
        QCOMPARE(state->opacity(), 1.0);
    }
    QVERIFY(!saveScreenshot(&column, QStringLiteral("info_bar_states")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestInfoStatesScreens)
#include "tst_infostatesscreens.moc"
