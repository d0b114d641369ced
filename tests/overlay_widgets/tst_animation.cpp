/*
 * Drives a frame-strip animation, an animated SVG label and a drop widget, and checks them by
 * rendered pixels, timer lists, signal counts and style polishes. The strip gives each frame its
 * own colour, so a grabbed pixel can be turned back into a frame number. The frame sequences are
 * stepped by timer events sent by hand, which makes them exact and free of waiting; real clocks
 * are left to run in realTimerIsCoarseAt41Ms and in the label test. The standard look is installed
 * before each test and cleared after it.
 */
#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalSpy>

#include "gui/orvwidgets/orvanimatedlabel.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvdropwidget.h"
#include "gui/skin/uiscale.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "logcapture.h"
#include "platform/linux/orvsvgrenderer.h"

using namespace gui_test;

namespace {

const int kFrames = 12;
const int kSide = 20;
const QColor kRemainder(Qt::black);

// Frames count from 1 and hues step by 30 degrees: frame 1 has hue 0, frame 12 has 330. A
// thirteenth frame would ask for 360, outside the 0 to 359 that fromHsv accepts. Full saturation
// and value keep the colours apart from the black remainder.
QColor frameColor(int frame)
{
    // Eight-bit channels, so a render compares exactly.
    return QColor(QColor::fromHsv((frame - 1) * 30, 255, 255).rgb());
}

// Frames stacked top to bottom, each its own colour; extraRows of another colour below them.
QPixmap makeStrip(int extraRows = 0)
{
    QPixmap strip(kSide, kFrames * kSide + extraRows);
    strip.fill(kRemainder);
    QPainter painter(&strip);
    for (int frame = 1; frame <= kFrames; ++frame)
        painter.fillRect(0, (frame - 1) * kSide, kSide, kSide, frameColor(frame));
    return strip;
}

// The frame a render shows at the point: 0 when it is none of the strip's frames.
int frameAt(const QImage& image, const QPoint& point)
{
    const QColor shown(image.pixel(point));
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (shown == frameColor(frame))
            return frame;
    }
    // -1 marks the rows below the last frame, so a slip into them is told apart from 0, where no
    // part of the strip is drawn.
    return shown == kRemainder ? -1 : 0;
}

// The frame shown, read from the centre and from the bottom row of a render; both must agree.
int shownFrame(OrvAnimation& animation)
{
    const QImage image = animation.grab().toImage();
    const int centre = frameAt(image, QPoint(kSide / 2, kSide / 2));
    const int bottom = frameAt(image, QPoint(kSide / 2, kSide - 1));
    // -2 is expected by no data row, so a render that mixes two frames, or a frame and the
    // remainder, fails.
    return centre == bottom ? centre : -2;
}

// Delivered at once and without the event loop, so the real timer gets no chance to add a step
// between two ticks.
void tick(OrvAnimation& animation)
{
    QTimerEvent event(animation.timerId());
    QCoreApplication::sendEvent(&animation, &event);
}

int timersOf(QObject* object)
{
    return QAbstractEventDispatcher::instance()->registeredTimers(object).size();
}

// Counts the polishes of the widgets it is set on.
class PolishCounter : public QProxyStyle
{
public:
    // Counts and then lets the base class do the real work. The using declaration below keeps the
    // other polish overloads visible, which this override would otherwise hide.
    void polish(QWidget* widget) override
    {
        ++polishes;
        QProxyStyle::polish(widget);
    }
    using QProxyStyle::polish;
    int polishes = 0;
};

} // namespace

class TestAnimation : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }

    void frameSequence_data();
    void frameSequence();
    void frameCountBelowOneIsOneFrame();
    void nullSpritePaintsNothing();
    void realTimerIsCoarseAt41Ms();
    void animatedLabelRendersOnlyWhileShown();
    void dropWidgetRepolishesOnChangeOnly();
    void dropWidgetMarginsAreScaled();

private:
    GuiTestLook m_look;
};

void TestAnimation::frameSequence_data()
{
    // Actions: S start, t tick, x stop. After each action the frame shown (0 none).
    QTest::addColumn<bool>("loop");
    QTest::addColumn<int>("extraRows");
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QList<int>>("frames");
    QTest::addColumn<bool>("runningAtEnd");

    // Frames shown after the start and after ticks 1 to 12, 13 values in all. Frame 0 means
    // started but nothing drawn yet.
    QList<int> once{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("12 frames, no loop: stops on tick 13 at frame 12")
        << false << 0 << QStringLiteral("Sttttttttttttt") << (once + QList<int>{12}) << false;
    // Tick 13 holds frame 12 for one more step, tick 14 wraps to 1 and tick 15 shows 2; the wrap
    // skips the empty frame 0.
    QTest::newRow("12 frames, loop: 12, held 12, then 1")
        << true << 0 << QStringLiteral("Sttttttttttttttt") << (once + QList<int>{12, 1, 2}) << true;
    QTest::newRow("restart while running starts at frame 0 on the same timer")
        << false << 0 << QStringLiteral("StttttSt") << QList<int>{0, 1, 2, 3, 4, 5, 0, 1} << true;
    QTest::newRow("stop keeps the frame, a late tick changes nothing, start begins again")
        << false << 0 << QStringLiteral("StttxtSt") << QList<int>{0, 1, 2, 3, 3, 3, 0, 1} << true;
    // The strip is 12 * 20 + 7 = 247 rows high, and 247 / 12 rounded down gives 20 for a frame. A
    // fractional height of 20.58 would put black rows at the bottom of frame 12.
    QTest::newRow("strip height no multiple of the count: remainder never shown")
        << false << 7 << QStringLiteral("Sttttttttttttt") << (once + QList<int>{12}) << false;
}

void TestAnimation::frameSequence()
{
    QFETCH(bool, loop);
    QFETCH(int, extraRows);
    QFETCH(QString, actions);
    QFETCH(QList<int>, frames);
    QFETCH(bool, runningAtEnd);
    // Guards frames.at(i) in the loop against running past the list.
    QCOMPARE(actions.size(), frames.size());

    OrvAnimation animation;
    animation.setFixedSize(kSide, kSide);
    animation.setSprite(makeStrip(extraRows), kFrames);
    animation.setLoop(loop);
    QCOMPARE(animation.frameSize(), QSize(kSide, kSide));
    QCOMPARE(shownFrame(animation), 0);

    for (int i = 0; i < actions.size(); ++i) {
        const QChar action = actions.at(i);
        if (action == QLatin1Char('S'))
            animation.startAnimation();
        else if (action == QLatin1Char('x'))
            animation.stopAnimation();
        else
            tick(animation);
        QVERIFY2(shownFrame(animation) == frames.at(i),
                 qPrintable(QStringLiteral("step %1: frame %2, expected %3").arg(i).arg(shownFrame(animation)).arg(frames.at(i))));
        // Never a second timer.
        QCOMPARE(timersOf(&animation), animation.isRunning() ? 1 : 0);
    }
    QCOMPARE(animation.isRunning(), runningAtEnd);
}

void TestAnimation::frameCountBelowOneIsOneFrame()
{
    for (int count : {0, -3}) {
        LogCapture log;
        log.install(false);
        OrvAnimation animation;
        animation.setFixedSize(kSide, kSide);
        const QPixmap strip = makeStrip();
        animation.setSprite(strip, count);
        // Removed before the first check, because a failing check leaves the function at once.
        log.uninstall();
        QVERIFY2(log.contains(QStringLiteral("frame count")), qPrintable(log.messages().join('\n')));
        QCOMPARE(animation.frameCount(), 1);
        QCOMPARE(animation.frameSize(), strip.size());

        animation.startAnimation();
        tick(animation);
        QCOMPARE(animation.currentFrame(), 1);
        // The whole strip squeezed into the widget: its first frame at the top, its last at the bottom.
        const QImage image = animation.grab().toImage();
        QCOMPARE(QColor(image.pixel(kSide / 2, 0)), frameColor(1));
        QCOMPARE(QColor(image.pixel(kSide / 2, kSide - 1)), frameColor(kFrames));
        // The tick after the last frame ends a run without loop: here that is tick 2, as tick 13
        // is for 12 frames.
        tick(animation);
        QVERIFY(!animation.isRunning());
    }
}

void TestAnimation::nullSpritePaintsNothing()
{
    LogCapture log;
    log.install(false);
    OrvAnimation animation;
    animation.setFixedSize(kSide, kSide);
    animation.setSprite(QStringLiteral(":/no/such/strip.png"), kFrames);
    log.uninstall();
    QVERIFY(log.contains(QStringLiteral("does not load")));
    animation.startAnimation();
    tick(animation);
    tick(animation);
    // The frame counter advances even without a sprite; it is the drawing that is left out.
    QCOMPARE(animation.currentFrame(), 2);
    QCOMPARE(shownFrame(animation), 0);
}

void TestAnimation::realTimerIsCoarseAt41Ms()
{
    OrvAnimation animation;
    animation.setFixedSize(kSide, kSide);
    animation.setSprite(makeStrip(), kFrames);
    animation.startAnimation();
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&animation);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 41);
    QCOMPARE(timers.first().timerType, Qt::CoarseTimer);
    // Here the event loop runs, and the timer itself has to bring the two steps.
    QTRY_VERIFY(animation.currentFrame() >= 2);
}

void TestAnimation::animatedLabelRendersOnlyWhileShown()
{
    QWidget window;
    window.resize(60, 60);
    auto* label = new OrvAnimatedLabel(&window);
    auto* renderer = label->findChild<OrvSvgRenderer*>();
    QVERIFY(renderer);
    // Connected before load(), as the first frame is rendered inside that call.
    QSignalSpy frames(renderer, &OrvSvgRenderer::pixmapReady);

    QVERIFY(label->load(QStringLiteral(KIT_FIXTURES "/spinning_square.svg"), QSize(16, 16)));
    QVERIFY(renderer->animated());
    // The first frame at once, though hidden.
    QCOMPARE(frames.count(), 1);
    QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
    // The signal is emitted by hand in place of the renderer's clock; a hidden label must not
    // answer it with a pixmap.
    emit renderer->repaintNeeded();
    QCOMPARE(frames.count(), 1);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    emit renderer->repaintNeeded();
    QCOMPARE(frames.count(), 2);
    // The renderer's own clock drives frames while shown.
    QTRY_VERIFY(frames.count() >= 4);

    label->hide();
    // The clock may have added an unknown number of frames by now, so the later checks count from
    // this snapshot.
    const int hidden = frames.count();
    emit renderer->repaintNeeded();
    QCOMPARE(frames.count(), hidden);

    label->show();
    emit renderer->repaintNeeded();
    // No timer fires between show() and the emit, so the extra frame is the one asked for by hand.
    QCOMPARE(frames.count(), hidden + 1);
    QTRY_VERIFY(frames.count() >= hidden + 3);
}

void TestAnimation::dropWidgetRepolishesOnChangeOnly()
{
    OrvDropWidget drop;
    drop.setText(QStringLiteral("Drop files here"));
    auto* label = drop.findChild<QLabel*>(QStringLiteral("m_lblText"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Drop files here"));
    QCOMPARE(drop.property("class").toString(), QStringLiteral("orv_drop_widget"));
    QCOMPARE(label->property("class").toString(), QStringLiteral("orv_drop_widget_lbl normal"));
    QVERIFY(!drop.acceptDrops());

    PolishCounter counter;
    label->setStyle(&counter);
    // setStyle() polishes the label itself, so counting starts after it.
    counter.polishes = 0;

    drop.setHovered(true);
    drop.setHovered(true);
    QCOMPARE(counter.polishes, 1);
    QCOMPARE(label->property("class").toString(), QStringLiteral("orv_drop_widget_lbl hover"));
    QVERIFY(drop.isHovered());

    drop.setHovered(false);
    drop.setHovered(false);
    QCOMPARE(counter.polishes, 2);
    QCOMPARE(label->property("class").toString(), QStringLiteral("orv_drop_widget_lbl normal"));
    // The label does not own its style, and counter is destroyed before drop, so the label has to
    // let go of it here.
    label->setStyle(nullptr);
}

void TestAnimation::dropWidgetMarginsAreScaled()
{
    m_look.clear();
    m_look.installScale(1.5f);
    OrvDropWidget drop;
    // Scaled by 1.5 the sides give 6, 3, 15 and 0. Four different values make swapped sides show,
    // and none needs rounding.
    drop.setLayoutMargins(4, 2, 10, 0);
    QCOMPARE(drop.layout()->contentsMargins(), QMargins(6, 3, 15, 0));
}

ORV_GUI_TEST_MAIN(TestAnimation)
#include "tst_animation.moc"
