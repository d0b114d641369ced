/*
 * Checks that the registry passes state and context changes to the presenters and panels
 * registered with it, in a fixed order, and deletes the presenters but not the panels.
 * RecordingRegistry replaces the factory method so that the registry makes FakeHandler objects,
 * and these and FakePanel write each call into g_calls, which the tests compare as a list of
 * texts. The last test uses the plain registry and looks at the real window presenters it makes.
 * The recorder and the deletion counter are globals, so init empties them before each test.
 */
#include <QtTest>

#include <QStackedLayout>

#include "gui/states/infostatehandlerregistry.h"
#include "gui/states/istateswidget.h"
#include "gui/states/mainwndinfostatehandler.h"
#include "gui/states/traywndinfostatehandler.h"
#include "guitestapp.h"

namespace {

// Every call a presenter or a panel gets, in order, as "<name> <call> <value>".
QStringList g_calls;
// Counted outside the presenters and the registry, so it can still be read once they are
// destroyed.
int g_handlersDeleted = 0;

// Stands in for a presenter. It answers false to isMainWindowHandler() even when made for the main
// window, so in these tests the registry can tell types apart only by what addHandler was given.
class FakeHandler : public IInfoStateHandler
{
public:
    FakeHandler(const QString& name, QStackedLayout* layout) : IInfoStateHandler(layout, nullptr), m_name(name) {}
    ~FakeHandler() override { ++g_handlersDeleted; }
    void showState(int id) override { g_calls << QStringLiteral("%1 show %2").arg(m_name).arg(id); }
    bool isMainWindowHandler() const override { return false; }
    void setHandlersContext(int group) override { g_calls << QStringLiteral("%1 context %2").arg(m_name).arg(group); }

private:
    QString m_name;
};

// Stands in for a panel. Its setCurrentState just notes the call, so no state is ever built and
// createState can return null.
class FakePanel : public IStatesWidget
{
public:
    explicit FakePanel(const QString& name) : m_name(name) {}
    void setCurrentState(int id) override { g_calls << QStringLiteral("%1 current %2").arg(m_name).arg(id); }

protected:
    IOrvState* createState(int) const override { return nullptr; }

private:
    QString m_name;
};

// Presenters named by type and order: "tray1", "main2", ...
class RecordingRegistry : public InfoStateHandlerRegistry
{
protected:
    IInfoStateHandler* createHandler(int type, QStackedLayout* container) const override
    {
        // One counter serves both types, so the number is the overall order of creation: a tray
        // presenter made after a main one is "tray2". It is mutable because the overridden factory
        // method is const.
        ++m_made;
        return new FakeHandler(QStringLiteral("%1%2").arg(type == MainWindow ? "main" : "tray").arg(m_made), container);
    }

private:
    mutable int m_made = 0;
};

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        g_calls.clear();
        g_handlersDeleted = 0;
    }

    void nothingRegisteredDoesNothing();
    void otherTypesRegisterNothing();
    void callsInRegistrationOrder();
    void panelListedOnce();
    void contextReachesHandlersOnly();
    void deletesHandlersNotPanels();
    void deletedPanelSkipped();
    void createsTheWindowPresenters();
};

void TestRegistry::nothingRegisteredDoesNothing()
{
    RecordingRegistry registry;
    registry.setState(5);
    registry.setHandlersContext(20);
    QVERIFY(g_calls.isEmpty());
    QVERIFY(registry.stateHandlers().isEmpty());
}

void TestRegistry::otherTypesRegisterNothing()
{
    RecordingRegistry registry;
    QStackedLayout area;
    // None of these is a window type, and -1 is out of range as well. Each must be ignored without
    // a presenter being made or an area being listed.
    for (int type : {2, -1, 20})
        registry.addHandler(type, &area);
    registry.setState(1);
    QVERIFY(registry.handlers().isEmpty());
    QVERIFY(registry.stateHandlers().isEmpty());
    QVERIFY(g_calls.isEmpty());
}

void TestRegistry::callsInRegistrationOrder()
{
    RecordingRegistry registry;
    QStackedLayout trayArea;
    QStackedLayout mainArea;
    FakePanel first(QStringLiteral("panelA"));
    FakePanel second(QStringLiteral("panelB"));
    // Panels and presenters are registered in turn, so the expected list can only come out if the
    // registry keeps two groups and does not simply replay the order of the calls.
    registry.addStatesWidget(&first);
    registry.addHandler(InfoStateHandlerRegistry::MainWindow, &mainArea);
    registry.addStatesWidget(&second);
    registry.addHandler(InfoStateHandlerRegistry::TrayWindow, &trayArea);
    registry.setState(43);
    // Presenters first, then panels, each in the order they came.
    QCOMPARE(g_calls, (QStringList{QStringLiteral("main1 show 43"), QStringLiteral("tray2 show 43"),
                                   QStringLiteral("panelA current 43"), QStringLiteral("panelB current 43")}));
    const auto areas = registry.handlers();
    QCOMPARE(areas.size(), 2);
    // MainWindow compared as its bare number, 1, so a change of the enum's values fails here.
    QCOMPARE(areas.at(0).first, 1);
    QCOMPARE(areas.at(0).second.data(), &mainArea);
    QCOMPARE(areas.at(1).second.data(), &trayArea);
}

void TestRegistry::panelListedOnce()
{
    RecordingRegistry registry;
    FakePanel panel(QStringLiteral("panel"));
    registry.addStatesWidget(&panel);
    // Adding the panel a second time and adding null must both leave the list as it was, or the
    // recorded calls would be doubled or the null dereferenced.
    registry.addStatesWidget(&panel);
    registry.addStatesWidget(nullptr);
    registry.setState(2);
    QCOMPARE(g_calls, QStringList{QStringLiteral("panel current 2")});
}

void TestRegistry::contextReachesHandlersOnly()
{
    RecordingRegistry registry;
    QStackedLayout trayArea;
    QStackedLayout mainArea;
    FakePanel panel(QStringLiteral("panel"));
    registry.addHandler(InfoStateHandlerRegistry::TrayWindow, &trayArea);
    registry.addHandler(InfoStateHandlerRegistry::MainWindow, &mainArea);
    registry.addStatesWidget(&panel);
    registry.setHandlersContext(20);
    // The panel is registered as well but gets no context, so the two presenter calls are the
    // whole record.
    QCOMPARE(g_calls, (QStringList{QStringLiteral("tray1 context 20"), QStringLiteral("main2 context 20")}));
    QCOMPARE(registry.context(InfoStateHandlerRegistry::TrayWindow), 20);
    // The context of one type reaches that type's presenters alone.
    g_calls.clear();
    // The registry remembers a context per type: after 20 for both, setting 0 for the tray is
    // passed on to "tray1" alone and is what context() then returns.
    registry.setContext(InfoStateHandlerRegistry::TrayWindow, 0);
    QCOMPARE(g_calls, QStringList{QStringLiteral("tray1 context 0")});
    QCOMPARE(registry.context(InfoStateHandlerRegistry::TrayWindow), 0);
}

void TestRegistry::deletesHandlersNotPanels()
{
    QStackedLayout area;
    FakePanel panel(QStringLiteral("panel"));
    // The pointer turns null if the panel is destroyed, which makes deletion by the registry
    // visible once the block has ended.
    QPointer<FakePanel> guard(&panel);
    {
        RecordingRegistry registry;
        registry.addHandler(InfoStateHandlerRegistry::TrayWindow, &area);
        // Two presenters may share one area; both are still deleted, each once, which gives the
        // count of 2.
        registry.addHandler(InfoStateHandlerRegistry::MainWindow, &area);
        registry.addStatesWidget(&panel);
        QCOMPARE(g_handlersDeleted, 0);
    }
    QCOMPARE(g_handlersDeleted, 2);
    QVERIFY(guard);
}

void TestRegistry::deletedPanelSkipped()
{
    RecordingRegistry registry;
    auto* gone = new FakePanel(QStringLiteral("gone"));
    FakePanel kept(QStringLiteral("kept"));
    registry.addStatesWidget(gone);
    registry.addStatesWidget(&kept);
    // The panel goes without being taken off the registry first. The registry has to notice this
    // by itself, since calling a stale pointer in setState would be undefined behaviour.
    delete gone;
    registry.setState(11);
    QCOMPARE(g_calls, QStringList{QStringLiteral("kept current 11")});
}

void TestRegistry::createsTheWindowPresenters()
{
    InfoStateHandlerRegistry registry;
    // On the heap, unlike mainArea, because it is deleted halfway through the test.
    auto* trayArea = new QStackedLayout;
    QStackedLayout mainArea;
    registry.addHandler(InfoStateHandlerRegistry::TrayWindow, trayArea);
    registry.addHandler(InfoStateHandlerRegistry::MainWindow, &mainArea);
    const QList<IInfoStateHandler*> made = registry.stateHandlers();
    // Checked before at(0) and at(1), which need two entries; the casts are likewise checked
    // before they are used.
    QCOMPARE(made.size(), 2);
    auto* tray = qobject_cast<TrayWndInfoStateHandler*>(made.at(0));
    auto* main = qobject_cast<MainWndInfoStateHandler*>(made.at(1));
    QVERIFY(tray && main);
    // Without a QObject parent the presenters do not go away with a window or layout, so their
    // deletion is left to the registry.
    QVERIFY(!tray->parent() && !main->parent());
    QVERIFY(main->isMainWindowHandler());
    QVERIFY(!tray->isMainWindowHandler());
    // A window area gone before the registry leaves its presenter working.
    delete trayArea;
    registry.setHandlersContext(20);
    registry.setState(6);
    // The tray presenter must still take in the context and the state although its layout is gone;
    // the main one, whose layout is alive, gets the same state.
    QCOMPARE(tray->contextGroup(), 20);
    QCOMPARE(tray->requestedState(), 6);
    QCOMPARE(main->requestedState(), 6);
}

ORV_GUI_TEST_MAIN(TestRegistry)
#include "tst_registry.moc"
