/*
 * Drives a navigation bar through its public calls and simulated mouse input, then checks the
 * resulting buttons, signals, log warnings, icons and painted pixels. A typical test creates a
 * builder, hands it to the bar, inserts buttons and then clicks, activates or restyles them by id.
 * The builder must be set before the first insertion, because the bar creates no button without
 * one. Tests share just the installed look and the log capture, both reset before each test
 * function and each data row. Slots ending in _data supply the rows for the slot of the same name.
 */
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvnavbar/arrowbutton.h"
#include "gui/orvwidgets/orvnavbar/mainnavbtnbuilder.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"
#include "gui/orvwidgets/orvnavbar/orvoverlaynavbtn.h"
#include "gui/orvwidgets/orvnavbar/subnavbtnbuilder.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "logcapture.h"
#include "testtranslator.h"

using namespace gui_test;

namespace {

// Fixture icons: one flat colour per file, so a pixel tells which file an icon mode shows.
const QHash<QString, QColor> kIconColors = {
    {QStringLiteral("normal"), QColor(255, 0, 0)},
    {QStringLiteral("over"), QColor(0, 255, 0)},
    {QStringLiteral("selected"), QColor(0, 0, 255)},
    {QStringLiteral("active"), QColor(255, 255, 0)},
};

QString writeIcons(const QTemporaryDir& dir)
{
    // The prefix is a path plus the start of a file name, so "normal" becomes home_normal.svg in
    // the directory. Callers pass the same prefix to insertButton.
    const QString prefix = dir.filePath(QStringLiteral("home_"));
    for (auto it = kIconColors.cbegin(); it != kIconColors.cend(); ++it) {
        QFile file(prefix + it.key() + QStringLiteral(".svg"));
        // The null string tells the caller that the fixture could not be written; iconSets()
        // checks for it before building a bar.
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                                  "<rect width=\"16\" height=\"16\" fill=\"%1\"/></svg>")
                       .arg(it.value().name())
                       .toUtf8());
    }
    return prefix;
}

QColor iconColor(const QIcon& icon, QIcon::Mode mode, QIcon::State state)
{
    // Any pixel would do for a flat icon; the centre stays clear of the edges. A null icon gives
    // an invalid colour, which matches none of the fixture colours.
    return icon.pixmap(QSize(16, 16), mode, state).toImage().pixelColor(8, 8);
}

using Emits = QList<QPair<int, int>>;

// Views 0, 1 and 2 on the left, action 10 on the right.
void fillMainBar(OrvNavBar& bar)
{
    // The two numbers after the id are both 0 for a view and both 1 for the action. The same 0 or
    // 1 comes back as the second argument of navBtnClicked.
    bar.insertButton(0, 0, 0, "navbar_item", OrvTrString("Start", "TestNavBar"), QString(), false);
    bar.insertButton(1, 0, 0, "navbar_item", OrvTrString("Home", "TestNavBar"), QString(), false);
    bar.insertButton(2, 0, 0, "navbar_item", OrvTrString("Backup", "TestNavBar"), QString(), false);
    bar.insertButton(10, 1, 1, "navbar_item", OrvTrString("Settings", "TestNavBar"), QString(), false);
}

// The context must equal the one given to the translator in titleComesBackTranslated(), or the
// lookup would not find the text.
OrvTrString title(const char* text)
{
    return OrvTrString(text, "TestNavBar");
}

} // namespace

class TestNavBar : public QObject
{
    Q_OBJECT
private slots:
    // Runs once for the whole class; the capture then stays installed and init() just empties it.
    void initTestCase() { m_log.install(); }
    void init()
    {
        // The look comes first, so that bars are built with the skin in place and warnings logged
        // during its setup are cleared before the test body starts.
        m_look.installStandardLookWithSkin();
        m_log.clear();
    }
    void cleanup() { m_look.clear(); }

    void missingBuilderCreatesNothing();
    void clicks_data();
    void clicks();
    void activation_data();
    void activation();
    void unknownIdsAreLoggedAndIgnored_data();
    void unknownIdsAreLoggedAndIgnored();
    void groupsAndDuplicateIds();
    void builderLooks();
    void iconSets_data();
    void iconSets();
    void titleComesBackTranslated();
    void boldFollowsTheStateWhenTheQueuedCallRuns();
    void cssStyleSetsWeightByCheckedState();
    void badge_data();
    void badge();
    void badgeOnlyOnOverlayButtons();
    void arrowButtonHover_data();
    void arrowButtonHover();

private:
    GuiTestLook m_look;
    LogCapture m_log;
};

// Inserting without a builder must leave no trace: a warning is logged, but the lookup, the
// toolbar actions and the button group stay as they were.
void TestNavBar::missingBuilderCreatesNothing()
{
    OrvNavBar bar;
    // The starting count is recorded instead of assuming 0, since the bar can hold actions of its
    // own, such as the spacer seen in groupsAndDuplicateIds().
    const int actions = bar.actions().size();
    bar.insertButton(1, 0, 0, "navbar_item", title("Home"), QString(), false);
    QVERIFY(m_log.warnings().contains(QStringLiteral("The builder is not set.")));
    QVERIFY(!bar.button(1));
    QCOMPARE(bar.actions().size(), actions);
    QVERIFY(bar.buttonGroup()->buttons().isEmpty());
}

// Each row lists the ids to click and the (id, second number) pairs expected from the signal. A
// view emits only when it is not already current; an action emits on each click.
void TestNavBar::clicks_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<Emits>("emitted");

    using E = Emits;
    QTest::newRow("first click on a view") << QList<int>{2} << E{{2, 0}};
    QTest::newRow("current view again") << QList<int>{2, 2} << E{{2, 0}};
    QTest::newRow("views in turn") << QList<int>{2, 1, 2} << E{{2, 0}, {1, 0}, {2, 0}};
    QTest::newRow("action every time") << QList<int>{10, 10} << E{{10, 1}, {10, 1}};
    // Clicking 10 emits but leaves 2 current, so the last click on 2 adds nothing: three clicks,
    // two signals.
    QTest::newRow("action keeps the current view") << QList<int>{2, 10, 2} << E{{2, 0}, {10, 1}};
    // The current id starts at 0: a view inserted as 0 is current from the start.
    QTest::newRow("view 0 first") << QList<int>{0} << E{};
    // Clicking 1 moves the current id away from 0, so the following click on 0 counts as a change
    // and emits.
    QTest::newRow("view 0 after another") << QList<int>{1, 0} << E{{1, 0}, {0, 0}};
}

void TestNavBar::clicks()
{
    QFETCH(QList<int>, clicks);
    QFETCH(Emits, emitted);

    // The builder is declared before the bar, so it is destroyed after it and the pointer given to
    // setBuilder stays valid for the bar's whole life.
    MainNavBtnBuilder builder;
    OrvNavBar bar;
    bar.setBuilder(&builder);
    fillMainBar(bar);
    bar.show();
    // Waits until the window is really on screen, so the buttons have their layout before mouse
    // events are sent to them.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    QSignalSpy spy(&bar, &OrvNavBar::navBtnClicked);
    for (int id : clicks)
        QTest::mouseClick(bar.button(id), Qt::LeftButton);
    Emits got;
    for (const QList<QVariant>& args : spy)
        got << qMakePair(args.at(0).toInt(), args.at(1).toInt());
    QCOMPARE(got, emitted);
    // The action must stay uncheckable even after being clicked; otherwise it could take the
    // checked mark from the current view in the button group.
    QVERIFY(!bar.button(10)->isCheckable());
    QVERIFY(!bar.button(10)->isChecked());
}

// Rows that must fail expect the current id to remain 1, the view that activation() selects first.
void TestNavBar::activation_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("warning");

    QTest::newRow("view") << 2 << 2 << QString();
    QTest::newRow("action") << 10 << 1 << QStringLiteral("Not checkable items cannot be activated.");
    QTest::newRow("unknown") << 99 << 1 << QStringLiteral("No item with id: 99");
}

void TestNavBar::activation()
{
    QFETCH(int, id);
    QFETCH(int, current);
    QFETCH(QString, warning);

    MainNavBtnBuilder builder;
    OrvNavBar bar;
    bar.setBuilder(&builder);
    fillMainBar(bar);
    // Gives the bar a known current view other than the initial 0, so a rejected activation can be
    // told from one that resets the state.
    bar.activateButton(1);
    QSignalSpy spy(&bar, &OrvNavBar::navBtnClicked);
    m_log.clear();

    bar.activateButton(id);
    // The current id, the button's checked flag and the group's checked id must agree, whether the
    // activation succeeded or was refused. Activation from code is also silent: the spy stays at
    // 0.
    QCOMPARE(bar.currentId(), current);
    QVERIFY(bar.button(current)->isChecked());
    QCOMPARE(bar.buttonGroup()->checkedId(), current);
    QCOMPARE(spy.count(), 0);
    if (warning.isEmpty())
        QVERIFY(m_log.warnings().isEmpty());
    else
        QCOMPARE(m_log.warnings(), QStringList{warning});
    // An activated view is current: a click on it emits nothing.
    QTest::mouseClick(bar.button(current), Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
}

void TestNavBar::unknownIdsAreLoggedAndIgnored_data()
{
    QTest::addColumn<QString>("call");
    QTest::newRow("title") << "title";
    QTest::newRow("css") << "css";
    QTest::newRow("overlay") << "overlay";
    QTest::newRow("enabled") << "enabled";
}

// Calls one setter with an id that was not inserted and checks two things: exactly one warning
// appears, and the existing button keeps its text, class, badge value and enabled flag.
void TestNavBar::unknownIdsAreLoggedAndIgnored()
{
    QFETCH(QString, call);
    MainNavBtnBuilder builder;
    OrvNavBar bar;
    bar.setBuilder(&builder);
    // The last argument asks for an overlay button. The static_cast to OrvOverlayNavBtn further
    // down depends on it.
    bar.insertButton(1, 0, 0, "navbar_item", title("Home"), QString(), true);
    m_log.clear();
    if (call == QLatin1String("title"))
        bar.setBtnTitleById(-7, QStringLiteral("x"));
    else if (call == QLatin1String("css"))
        bar.setBtnCssStyleById(-7, "other");
    else if (call == QLatin1String("overlay"))
        bar.setOverlayValueById(-7, 3);
    else
        bar.setNavViewButtonEnabled(-7, false);
    QCOMPARE(m_log.warnings(), QStringList{QStringLiteral("No item with id: -7")});
    OrvNavBtn* btn = bar.button(1);
    QCOMPARE(btn->text(), QStringLiteral("Home"));
    QCOMPARE(btn->property("class").toString(), QStringLiteral("navbar_item"));
    QCOMPARE(static_cast<OrvOverlayNavBtn*>(btn)->overlayValue(), 0);
    QVERIFY(btn->isEnabled());
}

// Insertions for the two sides are interleaved on purpose, so the final order shows grouping and
// not mere call order. Reusing id 1 adds a second button: "Home" stays in the bar, while lookups
// by id now return "Again".
void TestNavBar::groupsAndDuplicateIds()
{
    MainNavBtnBuilder builder;
    OrvNavBar bar;
    bar.setBuilder(&builder);
    auto* gap = new QWidget;
    bar.insertButton(1, 0, 0, "navbar_item", title("Home"), QString(), false);
    bar.insertButton(10, 1, 1, "navbar_item", title("Settings"), QString(), false);
    bar.insertButton(2, 0, 0, "navbar_item", title("Backup"), QString(), false);
    bar.insertWidget(gap);
    bar.insertButton(11, 1, 5, "navbar_item", title("Help"), QString(), false);
    // Kept from before the duplicate insertion, to prove later that button(1) has moved on to the
    // new object.
    OrvNavBtn* first = bar.button(1);
    bar.insertButton(1, 0, 0, "navbar_item", title("Again"), QString(), false);

    // Left group in insertion order, then the spacer, then the right group.
    QStringList order;
    // Turns the toolbar into a list of names. The gap is recognised by pointer before the size
    // policy is looked at, and a widget that fits no branch is left out of the list.
    for (QAction* action : bar.actions()) {
        QWidget* w = bar.widgetForAction(action);
        if (auto* btn = qobject_cast<OrvNavBtn*>(w))
            order << btn->text();
        else if (w == gap)
            order << QStringLiteral("gap");
        else if (w && w->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding)
            order << QStringLiteral("spacer");
    }
    QCOMPARE(order, (QStringList{"Home", "Backup", "gap", "Again", "spacer", "Settings", "Help"}));
    QVERIFY(bar.button(1) != first);
    QCOMPARE(bar.button(1)->text(), QStringLiteral("Again"));
    QCOMPARE(bar.buttonGroup()->id(bar.button(1)), 1);

    QSignalSpy spy(&bar, &OrvNavBar::navBtnClicked);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTest::mouseClick(bar.button(2), Qt::LeftButton);
    QTest::mouseClick(bar.button(1), Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    // The second click went to the newer button with the reused id, and the signal must carry that
    // id, 1.
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
}

void TestNavBar::builderLooks()
{
    MainNavBtnBuilder main;
    SubNavBtnBuilder sub;
    QCOMPARE(main.buttonWidth, 75);
    QCOMPARE(sub.buttonWidth, 121);
    // Heights are set before the buttons are inserted; the minimum sizes checked below are built
    // from them.
    main.buttonHeight = 60;
    sub.buttonHeight = 26;

    OrvNavBar mainBar;
    mainBar.setBuilder(&main);
    mainBar.insertButton(1, 0, 0, "navbar_item", title("Home"), QString(), false);
    mainBar.insertButton(10, 1, 1, "navbar_item", title("Settings"), QString(), false);
    OrvNavBar subBar;
    subBar.setBuilder(&sub);
    subBar.insertButton(1, 0, 0, "sub_navbar_item", title("Files"), QString(), false);

    OrvNavBtn* view = mainBar.button(1);
    OrvNavBtn* action = mainBar.button(10);
    OrvNavBtn* page = subBar.button(1);
    QCOMPARE(view->text(), QStringLiteral("Home"));
    // The sub builder puts a space before the title, which separates it from the icon beside it.
    // Code comparing texts must allow for that space.
    QCOMPARE(page->text(), QStringLiteral(" Files"));
    QCOMPARE(view->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(page->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(view->minimumSize(), QSize(75, 60));
    // An action gets the builder's height but no minimum width, unlike a view with its 75.
    QCOMPARE(action->minimumSize(), QSize(0, 60));
    QCOMPARE(page->minimumSize(), QSize(121, 26));
    QCOMPARE(view->font().pixelSize(), 11);
    QCOMPARE(page->property("class").toString(), QStringLiteral("sub_navbar_item"));
    // An empty icon prefix leaves the button without an icon.
    QVERIFY(view->icon().isNull());
    QCOMPARE(view->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

// File names and QIcon modes are separate things: the "active" file is what a sub button shows
// when checked, not under QIcon::Active. A sub button has no hover image, so (Active, Off) still
// gives "normal", and the empty last entry means no pressed icon.
void TestNavBar::iconSets_data()
{
    QTest::addColumn<bool>("main");
    QTest::addColumn<QStringList>("expected"); // (Normal, Off), (Normal, On), (Active, Off), (Active, On), pressed
    QTest::newRow("main") << true << QStringList{"normal", "selected", "over", "selected", "selected"};
    QTest::newRow("sub") << false << QStringList{"normal", "active", "normal", "active", ""};
}

void TestNavBar::iconSets()
{
    QFETCH(bool, main);
    QFETCH(QStringList, expected);
    // Declared before the bar, so the SVG files outlive the button and can still be read if an
    // icon is rendered late.
    QTemporaryDir dir;
    const QString prefix = writeIcons(dir);
    QVERIFY(!prefix.isEmpty());

    MainNavBtnBuilder mainBuilder;
    SubNavBtnBuilder subBuilder;
    OrvNavBar bar;
    // The cast gives the conditional expression a common pointer type, to which the other
    // builder's address then converts.
    bar.setBuilder(main ? static_cast<INavBtnBuilder*>(&mainBuilder) : &subBuilder);
    bar.insertButton(1, 0, 0, "navbar_item", title("Home"), prefix, false);
    OrvNavBtn* btn = bar.button(1);
    const QIcon icon = btn->normalIcon();
    QCOMPARE(iconColor(icon, QIcon::Normal, QIcon::Off), kIconColors.value(expected.at(0)));
    QCOMPARE(iconColor(icon, QIcon::Normal, QIcon::On), kIconColors.value(expected.at(1)));
    QCOMPARE(iconColor(icon, QIcon::Active, QIcon::Off), kIconColors.value(expected.at(2)));
    QCOMPARE(iconColor(icon, QIcon::Active, QIcon::On), kIconColors.value(expected.at(3)));
    if (expected.at(4).isEmpty()) {
        QVERIFY(btn->pressedIcon().isNull());
    } else {
        QCOMPARE(iconColor(btn->pressedIcon(), QIcon::Normal, QIcon::Off), kIconColors.value(expected.at(4)));
        // The pressed icon shows while the mouse is down and goes on release.
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QTest::mousePress(btn, Qt::LeftButton);
        // Copies of a QIcon share one cache key, so equal keys mean the button shows that very
        // icon, without comparing pixels.
        QCOMPARE(btn->icon().cacheKey(), btn->pressedIcon().cacheKey());
        QTest::mouseRelease(btn, Qt::LeftButton);
        QCOMPARE(btn->icon().cacheKey(), btn->normalIcon().cacheKey());
    }
}

// A title set by id is shown exactly as given, without the leading space, and lasts until the
// language changes. Then the title from insertButton is translated again and replaces it: "Files
// (3)" becomes " Dateien", and " Files" once the translator is removed.
void TestNavBar::titleComesBackTranslated()
{
    SubNavBtnBuilder builder;
    OrvNavBar bar;
    bar.setBuilder(&builder);
    bar.insertButton(1, 0, 0, "sub_navbar_item", title("Files"), QString(), false);
    bar.setBtnTitleById(1, QStringLiteral("Files (3)"));
    QCOMPARE(bar.button(1)->text(), QStringLiteral("Files (3)"));

    TestTranslator translator;
    translator.add("TestNavBar", "Files", QStringLiteral("Dateien"));
    QApplication::installTranslator(&translator);
    // Retries while events are processed, since a language change can reach the widgets through
    // posted events.
    QTRY_COMPARE(bar.button(1)->text(), QStringLiteral(" Dateien"));
    QApplication::removeTranslator(&translator);
    QTRY_COMPARE(bar.button(1)->text(), QStringLiteral(" Files"));
}

void TestNavBar::boldFollowsTheStateWhenTheQueuedCallRuns()
{
    SubNavBtnBuilder builder;
    OrvNavBar bar;
    bar.setBuilder(&builder);
    bar.insertButton(1, 0, 0, "sub_navbar_item", title("Files"), QString(), false);
    bar.insertButton(2, 0, 0, "sub_navbar_item", title("Folders"), QString(), false);
    bar.setBoldWhenChecked();
    bar.activateButton(1);
    // Both toggles are queued; when they run, 2 is the checked one.
    bar.activateButton(2);
    // Button 2 is already checked here, but no event has been processed, so its font must still be
    // normal. This proves that the weight change is queued.
    QCOMPARE(bar.button(2)->font().weight(), int(QFont::Normal));
    // Runs the event loop until the change arrives; 75 is QFont::Bold and 50 is QFont::Normal. The
    // call for button 1 was queued earlier and finds it unchecked by then, so it stays at 50.
    QTRY_COMPARE(bar.button(2)->font().weight(), 75);
    QCOMPARE(bar.button(1)->font().weight(), 50);
}

// Setting a class by id also sets the font weight at once, without setBoldWhenChecked() and
// without waiting for events: 75 for the checked button 2, 50 for button 1.
void TestNavBar::cssStyleSetsWeightByCheckedState()
{
    SubNavBtnBuilder builder;
    OrvNavBar bar;
    bar.setBuilder(&builder);
    bar.insertButton(1, 0, 0, "sub_navbar_item", title("Files"), QString(), false);
    bar.insertButton(2, 0, 0, "sub_navbar_item", title("Folders"), QString(), false);
    bar.activateButton(2);
    bar.setBtnCssStyleById(1, "sub_navbar_item bg_blue");
    bar.setBtnCssStyleById(2, "sub_navbar_item bg_lighter_red");
    QCOMPARE(bar.button(1)->property("class").toString(), QStringLiteral("sub_navbar_item bg_blue"));
    QCOMPARE(bar.button(1)->font().weight(), 50);
    QCOMPARE(bar.button(2)->font().weight(), 75);
    // A skin change applies the kept class again.
    bar.button(2)->setProperty("class", QStringLiteral("stray"));
    emit OrvDeskCore::instance()->getSkinManager()->skinChanged();
    QCOMPARE(bar.button(2)->property("class").toString(), QStringLiteral("sub_navbar_item bg_lighter_red"));
}

// Zero hides the badge, the text stops at 99, so 100 and 150 both read "99", and a negative value
// is shown as it is. The text of the zero row is not compared.
void TestNavBar::badge_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 hidden") << 0 << false << QString();
    QTest::newRow("1") << 1 << true << "1";
    QTest::newRow("99") << 99 << true << "99";
    QTest::newRow("100") << 100 << true << "99";
    QTest::newRow("150") << 150 << true << "99";
    QTest::newRow("negative") << -4 << true << "-4";
}

void TestNavBar::badge()
{
    QFETCH(int, value);
    QFETCH(bool, shown);
    QFETCH(QString, text);

    MainNavBtnBuilder builder;
    builder.buttonHeight = 60;
    OrvNavBar bar;
    bar.setBuilder(&builder);
    bar.insertButton(3, 0, 0, "navbar_item", title("Support"), QString(), true);
    auto* btn = qobject_cast<OrvOverlayNavBtn*>(bar.button(3));
    QVERIFY(btn);
    QCOMPARE(btn->fillColor(), OrvDeskCore::instance()->getSkinManager()->getColor("[action_blue]"));
    // A fixed size makes the badge position predictable: half of 75 in whole numbers is 37, plus
    // 10 gives left 47, with top 5.
    btn->resize(75, 60);
    bar.setOverlayValueById(3, value);
    // The stored value is not capped: 150 stays 150 here, although its badge text is "99".
    QCOMPARE(btn->overlayValue(), value);
    if (shown)
        QCOMPARE(OrvOverlayNavBtn::badgeText(value), text);
    QCOMPARE(btn->badgeRect(), QRect(37 + 10, 5, 15, 15));

    // Above the text, inside the disc: the fill colour only while a badge shows.
    QImage image(btn->size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels; clearing it ensures that a fill colour found later was
    // painted by the button.
    image.fill(Qt::transparent);
    btn->render(&image);
    const QRect rect = btn->badgeRect();
    // With the rectangle at 47, 5 and 15 pixels wide, this samples the pixel at x 54, y 7.
    const QColor inside = image.pixelColor(rect.center().x(), rect.top() + 2);
    QCOMPARE(inside == btn->fillColor(), shown);
}

// A badge value for an existing plain button is dropped silently, whereas an unknown id logs a
// warning. Disabling works on plain buttons too.
void TestNavBar::badgeOnlyOnOverlayButtons()
{
    MainNavBtnBuilder builder;
    OrvNavBar bar;
    bar.setBuilder(&builder);
    bar.insertButton(1, 0, 0, "navbar_item", title("Home"), QString(), false);
    QVERIFY(!qobject_cast<OrvOverlayNavBtn*>(bar.button(1)));
    m_log.clear();
    bar.setOverlayValueById(1, 5);
    QVERIFY(m_log.warnings().isEmpty());
    bar.setNavViewButtonEnabled(1, false);
    QVERIFY(!bar.button(1)->isEnabled());
}

// Without a hover class the arrow must keep its normal class while the mouse is over the button,
// instead of getting an empty one.
void TestNavBar::arrowButtonHover_data()
{
    QTest::addColumn<QString>("hoverClass");
    QTest::newRow("with hover class") << "arrow_down hover";
    QTest::newRow("without hover class") << QString();
}

void TestNavBar::arrowButtonHover()
{
    QFETCH(QString, hoverClass);
    ArrowButton button;
    button.setArrow(QSize(23, 16), QStringLiteral("arrow_down"), hoverClass);
    button.textLabel()->setText(QStringLiteral("me@example.test"));
    QCOMPARE(button.arrowLabel()->size(), QSize(23, 16));
    QCOMPARE(button.textLabel()->font().pixelSize(), 10);
    QCOMPARE(button.arrowLabel()->property("class").toString(), QStringLiteral("arrow_down"));

    // Enter and leave are sent directly to the widget, so the result does not depend on where the
    // real pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&button, &enter);
    QCOMPARE(button.arrowLabel()->property("class").toString(),
             hoverClass.isEmpty() ? QStringLiteral("arrow_down") : hoverClass);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QCOMPARE(button.arrowLabel()->property("class").toString(), QStringLiteral("arrow_down"));

    button.setTextCssClass(QStringLiteral("infobar_email"));
    QCOMPARE(button.textLabel()->property("class").toString(), QStringLiteral("infobar_email"));

    QSignalSpy pressed(&button, &ArrowButton::pressed);
    // The right button must not emit. The spy keeps counting across both presses, so the left
    // press brings it from 0 to 1, before any release.
    QTest::mousePress(&button, Qt::RightButton);
    QCOMPARE(pressed.count(), 0);
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included here, after the
// class definition.
ORV_GUI_TEST_MAIN(TestNavBar)
#include "tst_navbar.moc"
