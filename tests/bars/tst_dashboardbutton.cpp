/*
 * Checks the dashboard tile and the states it holds: mouse handling, clicks, colours, icons,
 * switching between states and what survives a skin change. Mouse, enter and leave events are sent
 * straight to the tile, then its mouseState() and its clicked signal are compared with the
 * expected result. ButtonState is also tested on its own against the colours of the skin manager,
 * which is why a skin is installed before each test. CountingTile turns repaints into a number for
 * the test that expects none.
 */
#include <QSignalSpy>
#include <QtTest>

#include "dialogdriver.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/dashboardbutton/buttonstate.h"
#include "gui/orvwidgets/dashboardbutton/dashboardbutton.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {

// Paints (counts paint events) so a test can tell whether a call asked for a repaint.
class CountingTile : public DashboardButton
{
public:
    int paints = 0;

protected:
    // Counts first and then lets the tile paint as usual, so the counting changes nothing in what
    // is shown.
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        DashboardButton::paintEvent(event);
    }
};

} // namespace

class TestDashboardButton : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() and cleanup() around each test function, and around each data row as
    // well, so a row does not start with the look another one left.
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void events_data();
    void events();
    void disabledTileIgnoresTheMouse();
    void stateLooks_data();
    void stateLooks();
    void switchingStates();
    void unknownStateIdsChangeNothing();
    void repeatedAddStateReplacesTheState();
    void textsSurviveASkinChange();

private:
    GuiTestLook m_look;
};

void TestDashboardButton::events_data()
{
    // Steps: "press", "release", "dblclick" at a point "in" or "out", with "left" or "right";
    // "enter", "leave".
    QTest::addColumn<QStringList>("steps");
    // As the rows show, 0 is idle, 1 is hovered and 2 is pressed.
    QTest::addColumn<int>("mouseState");
    QTest::addColumn<int>("clicks");

    QTest::newRow("press") << QStringList{"press in left"} << 2 << 0;
    QTest::newRow("press and release inside") << QStringList{"press in left", "release in left"} << 1 << 1;
    // Letting go outside cancels the click, yet the tile stays at 1, as no leave event is sent
    // here to take it back to 0.
    QTest::newRow("release outside") << QStringList{"press in left", "release out left"} << 1 << 0;
    // The double-click event is sent alone, without the presses and releases that surround it in
    // real use. It counts as a press and gives no click.
    QTest::newRow("double click") << QStringList{"dblclick in left"} << 2 << 0;
    QTest::newRow("right button") << QStringList{"press in right", "release in right"} << 0 << 0;
    QTest::newRow("enter") << QStringList{"enter"} << 1 << 0;
    QTest::newRow("enter, leave") << QStringList{"enter", "leave"} << 0 << 0;
    QTest::newRow("two clicks") << QStringList{"press in left", "release in left", "press in left", "release in left"}
                                << 1 << 2;
}

void TestDashboardButton::events()
{
    QFETCH(QStringList, steps);
    QFETCH(int, mouseState);
    QFETCH(int, clicks);

    DashboardButton tile;
    tile.addState(0);
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    QSignalSpy clicked(&tile, &DashboardButton::clicked);
    for (const QString& step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        const QString kind = parts.at(0);
        // These steps are a single word, so they must be handled before parts.at(1) and
        // parts.at(2) are read.
        if (kind == QLatin1String("enter") || kind == QLatin1String("leave")) {
            QEvent event(kind == QLatin1String("enter") ? QEvent::Enter : QEvent::Leave);
            QApplication::sendEvent(&tile, &event);
            continue;
        }
        // The tile is 170 by 140, so x 80 is inside and x 200 is past its right edge.
        const QPoint pos = parts.at(1) == QLatin1String("in") ? QPoint(80, 70) : QPoint(200, 70);
        const Qt::MouseButton button = parts.at(2) == QLatin1String("left") ? Qt::LeftButton : Qt::RightButton;
        const QEvent::Type type = kind == QLatin1String("press")     ? QEvent::MouseButtonPress
                                  : kind == QLatin1String("release") ? QEvent::MouseButtonRelease
                                                                     : QEvent::MouseButtonDblClick;
        // The last argument is the set of buttons still held: none after a release, the pressed
        // one otherwise.
        sendMouse(&tile, type, pos, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button));
    }
    QCOMPARE(tile.mouseState(), mouseState);
    QCOMPARE(clicked.count(), clicks);
}

void TestDashboardButton::disabledTileIgnoresTheMouse()
{
    DashboardButton tile;
    tile.addState(0);
    QCOMPARE(tile.iconOpacity(), 1.0);
    tile.setEnabled(false);
    QCOMPARE(tile.iconOpacity(), 0.5);
    QCOMPARE(tile.textOpacity(), 0.5);
    QSignalSpy clicked(&tile, &DashboardButton::clicked);
    // QWidget itself drops mouse presses and releases while it is disabled, but not enter events,
    // so the enter below tests the tile's own handling.
    sendMouse(&tile, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(tile.mouseState(), 0);
    sendMouse(&tile, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&tile, &enter);
    QCOMPARE(tile.mouseState(), 0);
    QCOMPARE(clicked.count(), 0);
    tile.setEnabled(true);
    QCOMPARE(tile.iconOpacity(), 1.0);
    QCOMPARE(tile.textOpacity(), 1.0);
}

void TestDashboardButton::stateLooks_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stem"); // background skin ids; empty: default palette
    QTest::addColumn<QString>("text");

    QTest::newRow("0 backup") << 0 << "dash_regular_button" << "[icon_border_lighter_text]";
    QTest::newRow("1 backup red") << 1 << "dash_red_button" << "[white]";
    QTest::newRow("2 restore") << 2 << "dash_regular_button" << "[icon_border_lighter_text]";
    QTest::newRow("3 sync") << 3 << "dash_regular_button" << "[icon_border_lighter_text]";
    QTest::newRow("4 message") << 4 << "dash_yellow_button" << "[icon_border_lighter_text]";
    QTest::newRow("5 new ticket") << 5 << "dash_regular_button" << "[icon_border_lighter_text]";
    QTest::newRow("6 view ticket") << 6 << "dash_regular_button" << "[icon_border_lighter_text]";
    QTest::newRow("7 none") << 7 << QString() << "[icon_border_lighter_text]";
}

void TestDashboardButton::stateLooks()
{
    QFETCH(int, id);
    QFETCH(QString, stem);
    QFETCH(QString, text);
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    ButtonState state(id, nullptr);
    QCOMPARE(state.iconSize(), QSize(68, 60));
    QCOMPARE(state.textColor(), skin->getColor(text));
    // 0 to 2 are the real mouse states. 3 lies past them and must fall back to the icon of state
    // 0, as 5 does for the background below.
    for (int mouse = 0; mouse <= 3; ++mouse) {
        const QPixmap icon = state.icon(mouse);
        QCOMPARE(icon.isNull(), stem.isEmpty());
        if (!icon.isNull())
            QCOMPARE(icon.size(), QSize(68, 60));
    }
    // Each mouse state has its own icon file.
    if (!stem.isEmpty()) {
        QVERIFY(state.icon(0).toImage() != state.icon(1).toImage());
        QVERIFY(state.icon(1).toImage() != state.icon(2).toImage());
        QCOMPARE(state.icon(3).toImage(), state.icon(0).toImage());
        // For id 1 this asks the skin for [dash_red_button], then for the same name with _hover
        // and with _press.
        QCOMPARE(state.background(0), skin->getColor("[" + stem + "]"));
        QCOMPARE(state.background(1), skin->getColor("[" + stem + "_hover]"));
        QCOMPARE(state.background(2), skin->getColor("[" + stem + "_press]"));
        QCOMPARE(state.background(5), state.background(0));
    } else {
        QCOMPARE(state.background(0), QPalette().color(QPalette::Window));
    }
}

void TestDashboardButton::switchingStates()
{
    DashboardButton tile;
    tile.addState(0);
    tile.addState(1);
    tile.setStateText(0, QStringLiteral("Backup"));
    tile.setStateText(1, QStringLiteral("Backup failed"));
    tile.setCurrentState(0);
    QCOMPARE(tile.currentState()->id(), 0);
    const QColor regular = tile.currentState()->background(0);
    const QImage regularIcon = tile.currentState()->icon(0).toImage();

    tile.setCurrentState(1);
    QCOMPARE(tile.currentState()->id(), 1);
    QCOMPARE(tile.currentState()->text(), QStringLiteral("Backup failed"));
    QVERIFY(tile.currentState()->background(0) != regular);
    QVERIFY(tile.currentState()->icon(0).toImage() != regularIcon);
    // QRect::right() is left + width - 1, so the edges 17 and 153 mean a text width of 137 in the
    // 170 wide tile.
    QCOMPARE(tile.textRect().top(), 60 + 22);
    QCOMPARE(tile.textRect().left(), 17);
    QCOMPARE(tile.textRect().right(), 170 - 17);
    QCOMPARE(tile.size(), QSize(170, 140));

    // What is painted is the current state's background.
    QImage image(tile.size(), QImage::Format_ARGB32);
    tile.render(&image);
    // x 10 lies left of the text area, which starts at 17, so the sample meets background and not
    // a letter.
    QCOMPARE(image.pixelColor(10, 100), tile.currentState()->background(0));
}

void TestDashboardButton::unknownStateIdsChangeNothing()
{
    CountingTile tile;
    tile.addState(2);
    tile.setStateText(2, QStringLiteral("Restore"));
    tile.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tile));
    ButtonState* current = tile.currentState();
    // The baseline is read once the window is exposed. A repaint is posted, not done at once, so
    // processEvents() must run before the counts are compared, or an unwanted one would go unseen.
    const int paints = tile.paints;
    tile.setCurrentState(9);
    tile.setStateText(9, QStringLiteral("x"));
    QCoreApplication::processEvents();
    QCOMPARE(tile.currentState(), current);
    QCOMPARE(current->text(), QStringLiteral("Restore"));
    QCOMPARE(tile.paints, paints);
    // A known id does repaint.
    tile.setStateText(2, QStringLiteral("Restore files"));
    QTRY_VERIFY(tile.paints > paints);
}

void TestDashboardButton::repeatedAddStateReplacesTheState()
{
    DashboardButton tile;
    tile.addState(0);
    QPointer<ButtonState> first = tile.state(0);
    tile.setStateText(0, QStringLiteral("old"));
    tile.addState(0);
    // QPointer turns null when its object is destroyed, so this shows that the old state is gone
    // as soon as addState() returns.
    QVERIFY(first.isNull());
    QVERIFY(tile.state(0));
    QCOMPARE(tile.currentState(), tile.state(0));
    QVERIFY(tile.currentState()->text().isEmpty());
}

void TestDashboardButton::textsSurviveASkinChange()
{
    DashboardButton a;
    DashboardButton b;
    a.addState(0);
    a.addState(1);
    b.addState(5);
    a.setStateText(0, QStringLiteral("Backup"));
    a.setStateText(1, QStringLiteral("Backup now"));
    b.setStateText(5, QStringLiteral("New ticket"));
    SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    // Emitted by hand, with no other skin loaded. The checks follow without an event loop, so both
    // tiles must have reacted by the time the emit returns.
    emit skin->skinChanged();
    QCOMPARE(a.state(0)->text(), QStringLiteral("Backup"));
    QCOMPARE(a.state(1)->text(), QStringLiteral("Backup now"));
    QCOMPARE(b.state(5)->text(), QStringLiteral("New ticket"));
    // State 1 is not the current one, but it must have its colours after the change as well.
    QCOMPARE(a.state(1)->background(0), skin->getColor("[dash_red_button]"));
}

ORV_GUI_TEST_MAIN(TestDashboardButton)
#include "tst_dashboardbutton.moc"
