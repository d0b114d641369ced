/*
 * Checks a size grip that resizes its target widget from the bottom right corner. The table test
 * turns each row into a list of steps, sends them to the target as synthetic events and compares
 * the final size, the number of size signals and the cursor. Events go to the target, not to the
 * grip, because the grip works on the events of the widget it was made for. Two further tests
 * cover the size limits and the painting, the latter by comparing grabbed pixels with the
 * background colour.
 */
#include <QMouseEvent>
#include <QSignalSpy>

#include "gui/orvwidgets/orvsizegrip.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {

enum Kind { LeftPress, RightPress, Move, LeftRelease, RightRelease, Leave };

// One event to send; the position is in the target's own coordinates and is not used for Leave.
struct Step
{
    Kind kind;
    QPoint pos;
};

// Delivers the event synchronously with sendEvent, so its effect on size, cursor and signals can
// be checked as soon as this returns.
void send(QWidget* target, const Step& step)
{
    if (step.kind == Leave) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(target, &leave);
        return;
    }
    // These defaults describe a plain move with no button held. Moves within a drag are sent the
    // same way, so the grip has to remember the press itself.
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    Qt::MouseButtons buttons = Qt::NoButton;
    switch (step.kind) {
    case LeftPress:
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
        buttons = Qt::LeftButton;
        break;
    case RightPress:
        type = QEvent::MouseButtonPress;
        button = Qt::RightButton;
        buttons = Qt::RightButton;
        break;
    // A release names its button but leaves the set of held buttons empty, as Qt reports the state
    // after the event.
    case LeftRelease:
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        break;
    case RightRelease:
        type = QEvent::MouseButtonRelease;
        button = Qt::RightButton;
        break;
    default:
        break;
    }
    QMouseEvent event(type, QPointF(step.pos), target->mapToGlobal(step.pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Whether the corner holds anything but the target's own background.
bool cornerPainted(QWidget* target, const QRect& corner)
{
    // grab() renders the widget even if it was never shown. The corner is used directly as image
    // coordinates, which fits a device pixel ratio of 1.
    const QImage image = target->grab().toImage();
    const QColor background = target->palette().color(QPalette::Window);
    for (int y = corner.top(); y <= corner.bottom(); ++y)
        for (int x = corner.left(); x <= corner.right(); ++x)
            if (image.pixelColor(x, y) != background)
                return true;
    return false;
}

} // namespace

using Steps = QList<Step>;
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Steps)

class TestSizeGrip : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }

    void eventTable_data();
    void eventTable();
    void boundedByMinimumAndMaximum();
    void paintsOnlyWhileEnabled();

private:
    GuiTestLook m_look;
};

void TestSizeGrip::eventTable_data()
{
    // A 300 x 200 target; its 16 x 16 grip spans (284, 184) to (299, 199).
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("signalCount");
    // A Qt::CursorShape, or -1 where the target must have no cursor of its own.
    QTest::addColumn<int>("cursor");

    const QPoint grip(290, 190);
    // Both moves change the size, hence two signals: 300 x 200 becomes 320 x 210, then 350 x 230.
    // The row ends with the release, which must put the arrow back without a further move.
    QTest::newRow("left drag inside the grip by (50, 30)")
        << true << Steps{{LeftPress, grip}, {Move, grip + QPoint(20, 10)}, {Move, grip + QPoint(50, 30)}, {LeftRelease, grip + QPoint(50, 30)}}
        << QSize(350, 230) << 2 << int(Qt::ArrowCursor);
    // Dragging inwards shrinks the target: 300 - 40 = 260 and 200 - 20 = 180. Without a release
    // the diagonal cursor stays.
    QTest::newRow("drag under way shows the diagonal cursor")
        << true << Steps{{LeftPress, grip}, {Move, grip + QPoint(-40, -20)}} << QSize(260, 180) << 1 << int(Qt::SizeFDiagCursor);
    QTest::newRow("left press outside the grip")
        << true << Steps{{LeftPress, QPoint(100, 100)}, {Move, QPoint(150, 130)}} << QSize(300, 200) << 0 << int(Qt::ArrowCursor);
    QTest::newRow("right press inside the grip")
        << true << Steps{{RightPress, grip}, {Move, grip + QPoint(50, 30)}, {RightRelease, grip + QPoint(50, 30)}}
        << QSize(300, 200) << 0 << int(Qt::ArrowCursor);
    QTest::newRow("hover over the grip")
        << true << Steps{{Move, grip}} << QSize(300, 200) << 0 << int(Qt::SizeFDiagCursor);
    QTest::newRow("leave resets the cursor")
        << true << Steps{{Move, grip}, {Leave, {}}} << QSize(300, 200) << 0 << int(Qt::ArrowCursor);
    // The pointer may leave the target in the middle of a drag, so the later move must still
    // resize it to 350 x 230.
    QTest::newRow("leave keeps the drag")
        << true << Steps{{LeftPress, grip}, {Leave, {}}, {Move, grip + QPoint(50, 30)}} << QSize(350, 230) << 1
        << int(Qt::SizeFDiagCursor);
    // The release comes at the point of the press, so no size changes; the move after it must
    // count as a plain hover outside the grip.
    QTest::newRow("release ends the drag")
        << true << Steps{{LeftPress, grip}, {LeftRelease, grip}, {Move, grip + QPoint(50, 30)}} << QSize(300, 200) << 0
        << int(Qt::ArrowCursor);
    QTest::newRow("disabled ignores everything")
        << false << Steps{{Move, grip}, {LeftPress, grip}, {Move, grip + QPoint(50, 30)}} << QSize(300, 200) << 0 << -1;
}

void TestSizeGrip::eventTable()
{
    QFETCH(bool, enabled);
    QFETCH(Steps, steps);
    QFETCH(QSize, size);
    QFETCH(int, signalCount);
    QFETCH(int, cursor);

    QWidget target;
    target.resize(300, 200);
    target.show();
    auto* grip = new OrvSizeGrip(&target);
    // Checked separately, because sendEvent delivers moves even without mouse tracking, whereas
    // real moves with no button held would not arrive.
    QVERIFY(target.hasMouseTracking());
    QCOMPARE(grip->gripRect(), QRect(284, 184, 16, 16));
    grip->setGripEnabled(enabled);
    QSignalSpy changed(grip, &OrvSizeGrip::sizeChanged);

    for (const Step& step : steps)
        send(&target, step);

    QCOMPARE(target.size(), size);
    QCOMPARE(changed.count(), signalCount);
    // target.cursor() would give an inherited or default shape even if none was set, so the
    // attribute is what tells that the grip left the cursor alone.
    if (cursor < 0)
        QVERIFY(!target.testAttribute(Qt::WA_SetCursor));
    else
        QCOMPARE(int(target.cursor().shape()), cursor);
}

void TestSizeGrip::boundedByMinimumAndMaximum()
{
    QWidget target;
    target.setMinimumSize(250, 150);
    target.setMaximumSize(320, 400);
    target.resize(300, 200);
    target.show();
    auto* grip = new OrvSizeGrip(&target);
    QSignalSpy changed(grip, &OrvSizeGrip::sizeChanged);
    const QPoint start(290, 190);
    send(&target, {LeftPress, start});
    // Asks for 400 x 300; only the width exceeds its maximum, so it stops at 320 while the height
    // follows to 300.
    send(&target, {Move, start + QPoint(100, 100)});
    QCOMPARE(target.size(), QSize(320, 300));
    // Measured from the press this asks for 100 x 0, so both sides stop at the minimum of 250 x
    // 150.
    send(&target, {Move, start + QPoint(-200, -200)});
    QCOMPARE(target.size(), QSize(250, 150));
    QCOMPARE(changed.count(), 2);
}

void TestSizeGrip::paintsOnlyWhileEnabled()
{
    QWidget target;
    target.resize(300, 200);
    auto* grip = new OrvSizeGrip(&target);
    const QRect corner = grip->gripRect();
    QVERIFY(cornerPainted(&target, corner));
    // A counter-check away from the grip: plain background must count as unpainted, or the check
    // above would prove nothing.
    QVERIFY(!cornerPainted(&target, QRect(100, 100, 16, 16)));
    grip->setGripEnabled(false);
    QVERIFY(!cornerPainted(&target, corner));
}

ORV_GUI_TEST_MAIN(TestSizeGrip)
#include "tst_sizegrip.moc"
