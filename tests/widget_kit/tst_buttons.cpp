/*
 * Checks size, icon, mouse, keyboard and grouping behaviour of the custom button widgets by
 * driving real widget objects and reading back their getters, properties and signals. Qt Test runs
 * init before and cleanup after each test function and each data row, so a row starts with a
 * freshly installed look held in the one shared member. The two data-driven tests replay short
 * text steps against a new button and compare the end state with the row's columns. Timing is kept
 * out where possible: events are sent directly and some signals are emitted by hand, while signal
 * spies count the outcome.
 */
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QSignalSpy>

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/orvarrowedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvbuttonwidgetgroup.h"
#include "dialogdriver.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "platform/linux/orvsvgrenderer.h"

using namespace gui_test;

namespace {
const QString kIcon = QStringLiteral(":/dialogs/view_15_15.svg");
const QString kPressedIcon = QStringLiteral(":/dialogs/hide_15_15.svg");
} // namespace

class TestButtons : public QObject
{
    Q_OBJECT
private slots:
    // The look must be in place before a button is constructed, so it is installed here and not in
    // the individual tests.
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }

    void widthRule_data();
    void widthRule();
    void pressedIconOnlyWithAPath();
    void animatedButtonRunsOnlyWhileShown();
    void arrowedButtonScalesItsSettersAndFlipsTheArrow();
    void buttonWidgetMouse_data();
    void buttonWidgetMouse();
    void buttonWidgetHoverAndIconPosition();
    void buttonWidgetKeys();
    void groupIdRules();

private:
    GuiTestLook m_look;
};

// Each row holds the setter calls and the margins, spacing, icon width and minimum text width
// expected afterwards. The order of steps matters, because setButtonType picks margins from the
// icon position in force when it is called.
void TestButtons::widthRule_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("minText");

    // Steps run in order on a button with the text "Save".
    QTest::newRow("no icon, own margins") << QStringList{"left 5", "spacing 7", "right 3"} << 5 << 3 << 7 << 0 << 0;
    QTest::newRow("no icon, type 1") << QStringList{"type 1"} << 9 << 16 << 9 << 0 << 0;
    QTest::newRow("icon left, type 1") << QStringList{"icon 1", "type 1"} << 9 << 16 << 9 << 15 << 0;
    // With the icon placed on the right only after the type is set, the margins stay 9 and 16; the
    // next row swaps the two steps and gets 16 and 9.
    QTest::newRow("type 1 before icon right") << QStringList{"type 1", "icon 2"} << 9 << 16 << 9 << 15 << 0;
    QTest::newRow("type 1 after icon right") << QStringList{"icon 2", "type 1"} << 16 << 9 << 9 << 15 << 0;
    // The minimum text width of 154 counts when "Save" is narrower, giving 14 + 154 + 15 + 0 + 16
    // = 199.
    QTest::newRow("type 0") << QStringList{"type 0"} << 14 << 16 << 15 << 0 << 154;
    QTest::newRow("type 2") << QStringList{"icon 1", "type 2"} << 16 << 16 << 0 << 15 << 0;
    // An unknown type gives the same 0, 16 and 0 as the rows below, which set no type at all.
    QTest::newRow("unknown type") << QStringList{"type 7"} << 0 << 16 << 0 << 0 << 0;
    QTest::newRow("smaller minimum text width") << QStringList{"min 5"} << 0 << 16 << 0 << 0 << 5;
    QTest::newRow("larger minimum text width") << QStringList{"min 300"} << 0 << 16 << 0 << 0 << 300;
}

void TestButtons::widthRule()
{
    QFETCH(QStringList, steps);
    OrvButton button;
    button.setText(QStringLiteral("Save"));
    for (const QString& step : steps) {
        // A step is a word, one space and a number: "left 5" splits into "left" and 5 and calls
        // setLeftMargin(5). A step without a number would break the at(1) access below.
        const QStringList parts = step.split(QLatin1Char(' '));
        const int value = parts.at(1).toInt();
        if (parts.at(0) == QLatin1String("left"))
            button.setLeftMargin(value);
        else if (parts.at(0) == QLatin1String("right"))
            button.setRightMargin(value);
        else if (parts.at(0) == QLatin1String("spacing"))
            button.setIconSpacing(value);
        else if (parts.at(0) == QLatin1String("icon"))
            button.setIcon(value, kIcon);
        else if (parts.at(0) == QLatin1String("type"))
            button.setButtonType(value);
        else if (parts.at(0) == QLatin1String("min"))
            button.setMinTextWidth(value);
    }
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, spacing);
    QFETCH(int, icon);
    QFETCH(int, minText);
    QCOMPARE(button.leftMargin(), left);
    QCOMPARE(button.rightMargin(), right);
    QCOMPARE(button.iconSpacing(), spacing);
    QCOMPARE(button.iconSize().width(), icon);
    // The minimum is a floor, not a fixed width: "min 5" leaves a wider text at its measured
    // width, while "min 300" widens a narrower one to 300.
    const int text = qMax(GuiUtils::textWidth(QStringLiteral("Save"), button.buttonFont()), minText);
    QCOMPARE(button.textWidth(), text);
    const int width = left + text + spacing + icon + right;
    QCOMPARE(button.width(), width);
    // Minimum and maximum both equal the computed width, so a layout can neither stretch nor
    // squeeze the button.
    QCOMPARE(button.minimumWidth(), width);
    QCOMPARE(button.maximumWidth(), width);
}

void TestButtons::pressedIconOnlyWithAPath()
{
    OrvButton save;
    save.setText(QStringLiteral("Save"));
    save.setIcon(1, kIcon, kPressedIcon);
    save.setButtonType(1);
    // Left margin, icon, spacing and right margin add up to 49 around the text. The text is
    // measured with an explicitly created font, which also ties type 1 to that font.
    QCOMPARE(save.width(), 9 + 15 + 9 + GuiUtils::textWidth(QStringLiteral("Save"), GuiUtils::createFont(13, false, false)) + 16);
    save.show();
    QVERIFY(QTest::qWaitForWindowExposed(&save));
    // Addresses are compared, so this tells which of the button's own pixmaps is in use, not
    // whether two images look alike.
    QCOMPARE(save.currentIcon(), &save.normalIcon());
    QTest::mousePress(&save, Qt::LeftButton);
    QCOMPARE(save.currentIcon(), &save.pressedIcon());
    // The address check above would also pass for an empty pixmap, so the pressed icon must be
    // shown to have loaded.
    QVERIFY(!save.pressedIcon().isNull());
    QTest::mouseRelease(&save, Qt::LeftButton);
    QCOMPARE(save.currentIcon(), &save.normalIcon());

    // Setting the icon again without a pressed path drops the pressed behaviour.
    save.setIcon(1, kIcon);
    QTest::mousePress(&save, Qt::LeftButton);
    QCOMPARE(save.currentIcon(), &save.normalIcon());
    QTest::mouseRelease(&save, Qt::LeftButton);
}

void TestButtons::animatedButtonRunsOnlyWhileShown()
{
    QWidget host;
    auto* button = new OrvAnimatedButton(&host);
    button->setIcon(1, kIcon);
    QVERIFY(button->load(kIcon, QSize(15, 15)));
    // Each pixmapReady counts as one rendered frame. Emitting repaintNeeded by hand asks for a
    // frame at a known moment, so the counts don't depend on the animation's own timing.
    QSignalSpy frames(button->renderer(), &OrvSvgRenderer::pixmapReady);

    button->setAnimated(true);
    // Switching animation on replaces the normal icon at once, even while the button is still
    // hidden.
    QCOMPARE(button->currentIcon() == &button->normalIcon(), false);
    emit button->renderer()->repaintNeeded();
    QCOMPARE(frames.count(), 0); // hidden: the renderer did not start

    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    emit button->renderer()->repaintNeeded();
    QCOMPARE(frames.count(), 1);

    // Hiding the parent hides the button too, and that alone must stop the rendering: the count
    // stays at 1.
    host.hide();
    emit button->renderer()->repaintNeeded();
    QCOMPARE(frames.count(), 1);

    // The button is shown again first, so that the missing frame below is due to
    // setAnimated(false) and not to being hidden.
    host.show();
    button->setAnimated(false);
    QCOMPARE(button->currentIcon(), &button->normalIcon());
    emit button->renderer()->repaintNeeded();
    QCOMPARE(frames.count(), 1);
}

void TestButtons::arrowedButtonScalesItsSettersAndFlipsTheArrow()
{
    // init has already installed the look at its default scale, so it is cleared before being
    // installed again with factor 2. This must happen before the button is built.
    m_look.clear();
    m_look.installStandardLook(2.0f);
    OrvArrowedButton button;
    QVERIFY(button.isCheckable());
    QCOMPARE(button.leftMargin(), 18);
    // Setters take unscaled values and getters return scaled ones: 5 goes in and 10 comes out at
    // factor 2.
    button.setLeftMargin(5);
    button.setRightMargin(6);
    button.setIconSpacing(7);
    QCOMPARE(button.leftMargin(), 10);
    QCOMPARE(button.rightMargin(), 12);
    QCOMPARE(button.iconSpacing(), 14);

    // Cache keys identify the pixmap data, so equal keys mean the very same arrow image. Checking
    // the button changes the arrow, and setKeepArrowDown brings the first one back although the
    // button is still checked.
    const qint64 down = button.currentArrow().cacheKey();
    button.setChecked(true);
    QVERIFY(button.currentArrow().cacheKey() != down);
    button.setKeepArrowDown(true);
    QCOMPARE(button.currentArrow().cacheKey(), down);
}

// The pressed state is recorded just before the release, since the release clears it in every row.
// A click needs a left press and a release inside the button.
void TestButtons::buttonWidgetMouse_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("pressedBeforeRelease");
    QTest::addColumn<int>("clicks");

    QTest::newRow("press and release inside") << QStringList{"press in"} << true << 1;
    QTest::newRow("dragged out, released outside") << QStringList{"press in", "move out"} << false << 0;
    QTest::newRow("dragged out and back in") << QStringList{"press in", "move out", "move in"} << true << 1;
    QTest::newRow("right button") << QStringList{"right in"} << false << 0;
}

void TestButtons::buttonWidgetMouse()
{
    QFETCH(QStringList, events);
    QFETCH(bool, pressedBeforeRelease);
    QFETCH(int, clicks);

    OrvButtonWidget button;
    button.resize(80, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &OrvButtonWidget::clicked);
    const QPoint in(40, 15);
    const QPoint out(200, 15);
    // The release is sent where the pointer last was and with the button that was pressed, so both
    // are tracked through the steps.
    QPoint last = in;
    Qt::MouseButton held = Qt::LeftButton;
    for (const QString& step : events) {
        if (step == QLatin1String("press in")) {
            sendMouse(&button, QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
        } else if (step == QLatin1String("right in")) {
            held = Qt::RightButton;
            sendMouse(&button, QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
        } else {
            last = step.endsWith(QLatin1String("out")) ? out : in;
            // A move has no causing button, but the left button is passed as held, which makes it
            // a drag. At x = 200 the pointer is outside the 80 wide button and hover still stays
            // true, as no leave event is sent.
            sendMouse(&button, QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton);
            QCOMPARE(button.property("hover").toBool(), true);
        }
    }
    QCOMPARE(button.property("pressed").toBool(), pressedBeforeRelease);
    sendMouse(&button, QEvent::MouseButtonRelease, last, held, Qt::NoButton);
    QCOMPARE(button.property("pressed").toBool(), false);
    QCOMPARE(clicked.count(), clicks);
}

void TestButtons::buttonWidgetHoverAndIconPosition()
{
    OrvButtonWidget button;
    // Enter and leave are delivered straight to the widget, so it need not be shown and the real
    // pointer plays no part.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    QCOMPARE(button.property("hover").toBool(), true);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QCOMPARE(button.property("hover").toBool(), false);

    button.setIcon(kIcon, QSize(24, 24));
    QCOMPARE(button.icon().size(), QSize(24, 24));
    button.setIcon(QString(), QSize(10, 10));
    QCOMPARE(button.icon().size(), QSize(24, 24)); // an empty path changes nothing

    auto* layout = button.layout();
    button.setIconPosition(OrvButtonWidget::IconRight);
    // The layout index gives the icon's side: 1 is after the text, 0 before it, and -1 means the
    // label was taken out of the layout.
    QCOMPARE(layout->indexOf(button.iconLabel()), 1);
    button.setIconPosition(OrvButtonWidget::NoIcon);
    QCOMPARE(layout->indexOf(button.iconLabel()), -1);
    QVERIFY(button.iconLabel()->isHidden());
    button.setIconPosition(OrvButtonWidget::IconLeft);
    QCOMPARE(layout->indexOf(button.iconLabel()), 0);
    QVERIFY(button.iconLabel()->isHidden()); // back in the layout, still hidden
}

void TestButtons::buttonWidgetKeys()
{
    OrvButtonWidget button;
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicked(&button, &OrvButtonWidget::clicked);
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(clicked.count(), 1);
    // Without the default flag neither Return nor Enter clicks, so the count stays at the 1 that
    // came from Space.
    QTest::keyClick(&button, Qt::Key_Return);
    QTest::keyClick(&button, Qt::Key_Enter);
    QCOMPARE(clicked.count(), 1);
    button.setDefault(true);
    QTest::keyClick(&button, Qt::Key_Return);
    QCOMPARE(clicked.count(), 2);
}

void TestButtons::groupIdRules()
{
    OrvButtonWidget first;
    OrvButtonWidget second;
    OrvButtonWidget stranger;
    // Declared after the buttons, the group is destroyed before them.
    OrvButtonWidgetGroup group;
    QSignalSpy clicks(&group, &OrvButtonWidgetGroup::btnClicked);

    // A null button is ignored and does not use up the id, so 3 can still be given to a real
    // button below.
    group.addButton(3, nullptr);
    QVERIFY(!group.button(3));
    group.addButton(3, &first);
    group.addButton(3, &second); // taken id
    group.addButton(4, &first);  // registered already
    QCOMPARE(group.button(3), &first);
    QVERIFY(!group.button(4));

    emit first.clicked();
    QCOMPARE(clicks.count(), 1);
    // takeFirst also empties the spy, so each following count starts again from zero.
    QCOMPARE(clicks.takeFirst().at(0).toInt(), 3);
    // Its registration was refused because id 3 was taken, so its click must not reach the group.
    emit second.clicked();
    QCOMPARE(clicks.count(), 0);

    // A button the group does not hold reports id 0.
    QVERIFY(connect(&stranger, SIGNAL(clicked()), &group, SLOT(onBtnClicked())));
    emit stranger.clicked();
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.takeFirst().at(0).toInt(), 0);
}

// The moc include after this is needed because the Q_OBJECT class is defined in a source file, not
// a header.
ORV_GUI_TEST_MAIN(TestButtons)
#include "tst_buttons.moc"
