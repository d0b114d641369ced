// The presenters of the main window's info bar and of the tray window: which state each shows
// after a sequence of requests and page changes, with time driven through their animations.

#include <QAbstractAnimation>
#include <QAnimationGroup>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QtTest>

#include <memory>

#include "gui/states/infostates/iinfostate.h"
#include "gui/states/mainwndinfostatehandler.h"
#include "gui/states/traywndinfostatehandler.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {

// The widget that holds a presenter's stacked area, as the windows do.
struct Host
{
    explicit Host(bool mainWindow)
    {
        layout = new QStackedLayout(&widget);
        layout->setStackingMode(QStackedLayout::StackAll);
        widget.resize(400, 30);
        widget.show();
        if (mainWindow)
            handler = std::make_unique<MainWndInfoStateHandler>(layout, nullptr);
        else
            handler = std::make_unique<TrayWndInfoStateHandler>(layout, nullptr);
    }

    QList<QAbstractAnimation*> animations() const { return handler->findChildren<QAbstractAnimation*>(); }
    QAnimationGroup* crossFade() const { return handler->findChild<QAnimationGroup*>(); }
    QPropertyAnimation* fade(int duration) const
    {
        for (auto* animation : handler->findChildren<QPropertyAnimation*>())
            if (animation->duration() == duration)
                return animation;
        return nullptr;
    }

    // Until the fades of this request are over; a running alternation stops just before its turn.
    void settle() const
    {
        if (QAnimationGroup* group = crossFade(); group && group->state() == QAbstractAnimation::Running) {
            group->setCurrentTime(group->duration() - 1);
            return;
        }
        for (QAbstractAnimation* animation : animations())
            if (animation->state() == QAbstractAnimation::Running)
                animation->setCurrentTime(animation->totalDuration());
    }
    // The end of the alternation's current turn, and the next one's fades.
    void turn() const
    {
        QAnimationGroup* group = crossFade();
        QVERIFY(group && group->state() == QAbstractAnimation::Running);
        group->setCurrentTime(group->duration());
        settle();
    }

    // The ids of the states seen, each checked to be fully opaque; hidden ones at 0.0.
    QString seen() const
    {
        QStringList ids;
        for (IInfoState* state : widget.findChildren<IInfoState*>()) {
            if (state->isHidden()) {
                if (state->opacity() != 0.0)
                    return QStringLiteral("hidden %1 at %2").arg(state->getStateId()).arg(state->opacity());
                continue;
            }
            if (state->opacity() != 1.0)
                return QStringLiteral("%1 at %2").arg(state->getStateId()).arg(state->opacity());
            ids << QString::number(state->getStateId());
        }
        ids.sort();
        QString out = ids.join(QLatin1Char(','));
        if (auto* main = qobject_cast<MainWndInfoStateHandler*>(handler.get()); main && main->isAlternating())
            out += QLatin1Char('*');
        return out;
    }

    QWidget widget;
    QStackedLayout* layout = nullptr;
    std::unique_ptr<IInfoStateHandler> handler;
};

} // namespace

class TestInfoStateHandlers : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }
    void sequences_data();
    void sequences();
    void fadeTimings();
    void repeatsChangeNothing();
    void oneWidgetPerIdInTheArea();
    void areaGoneMakesNothing();

private:
    GuiTestLook m_look;
};

void TestInfoStateHandlers::sequences_data()
{
    QTest::addColumn<bool>("mainWindow");
    // Steps: a state id, "c<group>" a page change, "turn" the end of an alternation turn.
    QTest::addColumn<QStringList>("steps");
    // What is seen after each step (after its fades); '*' while the main window alternates.
    QTest::addColumn<QStringList>("seen");
    using L = QStringList;
    QTest::newRow("main: first state, no alternation") << true << L{"1"} << L{"1"};
    QTest::newRow("main: backup and drive alternate")
        << true << L{"1", "24", "turn", "turn"} << L{"1", "24*", "1*", "24*"};
    QTest::newRow("main: newer backup state waits for its turn")
        << true << L{"1", "24", "3", "turn", "turn"} << L{"1", "24*", "24*", "3*", "24*"};
    QTest::newRow("main: newer state of the group on show")
        << true << L{"1", "24", "turn", "3", "turn", "turn"} << L{"1", "24*", "1*", "1*", "24*", "3*"};
    QTest::newRow("main: notice stops, backup restarts")
        << true << L{"1", "24", "41", "1", "turn"} << L{"1", "24*", "41", "1*", "24*"};
    QTest::newRow("main: notice during a turn") << true << L{"1", "24", "turn", "43"} << L{"1", "24*", "1*", "43"};
    QTest::newRow("main: notice then restore") << true << L{"1", "41", "6"} << L{"1", "41", "6"};
    QTest::newRow("main: ids without a class") << true << L{"1", "12", "30", "44"} << L{"1", "1", "1", "1"};
    QTest::newRow("main: pages change nothing") << true << L{"c0", "24", "c20", "1"} << L{"", "24", "24", "1*"};
    QTest::newRow("tray: other page remembered, notice kept")
        << false << L{"c0", "24", "c20", "43", "c0", "1"} << L{"", "", "24", "43", "43", "1"};
    QTest::newRow("tray: page without a state keeps the shown one")
        << false << L{"c0", "1", "c20", "c0"} << L{"", "1", "1", "1"};
    QTest::newRow("tray: notice cleared by the other page's state")
        << false << L{"c0", "1", "41", "24", "c20"} << L{"", "1", "41", "1", "24"};
    QTest::newRow("tray: ids without a class") << false << L{"c0", "12", "1", "44"} << L{"", "", "1", "1"};
    QTest::newRow("tray: before any page") << false << L{"1", "c0"} << L{"", "1"};
}

void TestInfoStateHandlers::sequences()
{
    QFETCH(bool, mainWindow);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, seen);
    Host host(mainWindow);
    for (int i = 0; i < steps.size(); ++i) {
        const QString& step = steps.at(i);
        if (step == QLatin1String("turn"))
            host.turn();
        else if (step.startsWith(QLatin1Char('c')))
            host.handler->setHandlersContext(step.mid(1).toInt());
        else
            host.handler->showState(step.toInt());
        if (step != QLatin1String("turn"))
            host.settle();
        QVERIFY2(host.seen() == seen.at(i), qPrintable(QStringLiteral("after %1 (step %2): %3, expected %4")
                                                           .arg(step).arg(i).arg(host.seen(), seen.at(i))));
        // The area's current index stays where adding the first widget put it.
        QVERIFY(host.layout->count() == 0 || host.layout->currentIndex() == 0);
    }
}

void TestInfoStateHandlers::fadeTimings()
{
    Host host(true);
    host.handler->showState(1);
    IInfoState* backup = host.handler->state(1);
    QPropertyAnimation* show = host.fade(10000);
    QPropertyAnimation* hide = host.fade(1000);
    QVERIFY(show && hide);
    QCOMPARE(show->targetObject(), backup);
    // Transparent (so hidden) for 100 ms, opaque from 600 ms.
    show->setCurrentTime(50);
    QVERIFY(backup->isHidden());
    show->setCurrentTime(350);
    QCOMPARE(backup->opacity(), 0.5);
    QVERIFY(!backup->isHidden());
    show->setCurrentTime(600);
    QCOMPARE(backup->opacity(), 1.0);
    QCOMPARE(show->state(), QAbstractAnimation::Running);

    // The notice stops the fade: the backup state is at 1.0 at once, then fades out over 1 s.
    host.handler->showState(41);
    IInfoState* message = host.handler->state(41);
    QCOMPARE(hide->targetObject(), backup);
    QCOMPARE(show->targetObject(), message);
    hide->setCurrentTime(500);
    QCOMPARE(backup->opacity(), 0.5);
    hide->setCurrentTime(1000);
    QVERIFY(backup->isHidden());
    QCOMPARE(host.handler->currentState(), message);
    QVERIFY(host.handler->isNoticeShown());
}

void TestInfoStateHandlers::repeatsChangeNothing()
{
    for (bool mainWindow : {true, false}) {
        Host host(mainWindow);
        host.handler->setHandlersContext(0);
        host.handler->showState(1);
        QPropertyAnimation* show = host.fade(10000);
        show->setCurrentTime(300);
        // The same id again: the fade goes on where it was.
        host.handler->showState(1);
        QCOMPARE(show->state(), QAbstractAnimation::Running);
        QCOMPARE(show->currentTime(), 300);
        // The page it already has: no switch without a fade.
        host.handler->setHandlersContext(0);
        QCOMPARE(show->currentTime(), 300);
        QVERIFY(host.handler->state(1)->opacity() < 1.0);
    }
}

void TestInfoStateHandlers::oneWidgetPerIdInTheArea()
{
    Host host(true);
    for (int id : {1, 24, 1, 41, 24, 1})
        host.handler->showState(id);
    QCOMPARE(host.layout->count(), 3);
    QCOMPARE(host.widget.findChildren<IInfoState*>().size(), 3);
    for (IInfoState* state : host.widget.findChildren<IInfoState*>())
        QCOMPARE(state->parentWidget(), &host.widget);
}

void TestInfoStateHandlers::areaGoneMakesNothing()
{
    auto* layout = new QStackedLayout;
    MainWndInfoStateHandler handler(layout, nullptr);
    // Not in a widget yet: a state would be a window of its own.
    handler.showState(1);
    QVERIFY(!handler.state(1));
    delete layout;
    handler.showState(1);
    QVERIFY(!handler.state(1));
    QCOMPARE(handler.requestedState(), 1);
}

ORV_GUI_TEST_MAIN(TestInfoStateHandlers)
#include "tst_infostatehandlers.moc"
