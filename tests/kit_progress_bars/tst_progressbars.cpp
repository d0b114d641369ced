/*
 * Tests two progress bars by value and by pixel. Values go in through setters or the value
 * property; the widgets are then rendered into transparent images, and a row of pixels is compared
 * with the expected colours. Helpers in the anonymous namespace do the rendering, read a row and
 * count paint events. The first bar is also checked for its animation and for a static painter
 * that works without a widget, the second for skin colours and scaling. The two share one table of
 * input values, although their upper limits differ.
 */
#include <QImage>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSignalSpy>

#include <algorithm>
#include <limits>

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvindicatorprogressbar.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {

// NaN compares false with every number, so a plain test for values below zero would let it
// through. The tests require it to be refused like a negative.
const double NaN = std::numeric_limits<double>::quiet_NaN();
// Both colours are opaque and differ from each other and from the transparent background, so a
// pixel shows clearly what was painted there.
const QColor TRACK(0, 0, 255);
const QColor PROGRESS(255, 0, 0);

// Counts the paint events a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false passes the event on, so the widget still paints while being counted.
        return false;
    }
};

// The colour of every column of one row.
QList<QColor> row(const QImage& image, int y)
{
    QList<QColor> colors;
    for (int x = 0; x < image.width(); ++x)
        colors << image.pixelColor(x, y);
    return colors;
}

// Runs of equal colours as (colour, length).
QList<QPair<QColor, int>> runs(const QList<QColor>& colors)
{
    QList<QPair<QColor, int>> result;
    for (const QColor& c : colors) {
        if (!result.isEmpty() && result.last().first == c)
            ++result.last().second;
        else
            result.append({c, 1});
    }
    return result;
}

// Window background is not among the flags, so pixels the widget does not paint stay transparent.
QImage render(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

class TestProgressBars : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLook(); }
    void cleanup() { m_look.clear(); }

    void progressValues_data();
    void progressValues();
    void progressPaintsWithinItsRectangle_data();
    void progressPaintsWithinItsRectangle();
    void progressPainterDrawsNothingForNegative();
    void animationEndsExactlyAtTarget();
    void indicatorValues_data();
    void indicatorValues();
    void indicatorSegmentsAndTick_data();
    void indicatorSegmentsAndTick();
    void indicatorColoursFromSkinIds();
    void indicatorHeightFollowsScale();

private:
    GuiTestLook m_look;
};

// Every row starts from a value of 40, so an expected 40 means that the input was refused or
// changed nothing.
void TestProgressBars::progressValues_data()
{
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("expected");
    QTest::newRow("negative") << -1.0 << 40.0;
    QTest::newRow("same value") << 40.0 << 40.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("full") << 100.0 << 100.0;
    // Only negatives are refused; the painter keeps the fill inside the bar.
    QTest::newRow("above full") << 100.5 << 100.5;
    QTest::newRow("just below zero") << -0.1 << 40.0;
    QTest::newRow("NaN") << NaN << 40.0;
}

void TestProgressBars::progressValues()
{
    QFETCH(double, input);
    QFETCH(double, expected);
    OrvProgressBar bar;
    QVERIFY(!bar.trackColor().isValid() && !bar.progressColor().isValid());
    bar.resize(100, 6);
    bar.setValue(40.0, false);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Attached after the window is exposed, so the first paint is not counted.
    PaintCounter paints(&bar);
    bar.setValue(input, false);
    QCoreApplication::processEvents();
    QCOMPARE(bar.value(), expected);
    QCOMPARE(bar.property("value").toDouble(), expected);
    // A refused or unchanged value must not cause a repaint.
    QCOMPARE(paints.count > 0, expected != 40.0);
}

void TestProgressBars::progressPaintsWithinItsRectangle_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("filled");
    QTest::newRow("empty") << 0.0 << 0;
    QTest::newRow("a third") << 30.0 << 30;
    QTest::newRow("full") << 100.0 << 100;
    QTest::newRow("above full") << 150.0 << 100;
}

void TestProgressBars::progressPaintsWithinItsRectangle()
{
    QFETCH(double, value);
    QFETCH(int, filled);
    OrvProgressBar bar;
    // At a width of 100 one percent is one column, so the filled column of the table can be read
    // as a percentage up to 100.
    bar.resize(100, 4);
    bar.setColors(TRACK, PROGRESS);
    QCOMPARE(bar.trackColor(), TRACK);
    QCOMPARE(bar.progressColor(), PROGRESS);
    // Goes through the Qt property, the same name the animation drives.
    bar.setProperty("value", value);
    QList<QPair<QColor, int>> expected;
    if (filled > 0)
        expected.append({PROGRESS, filled});
    // A full bar has no track left, and runs() would not report a run of length 0.
    if (filled < 100)
        expected.append({TRACK, 100 - filled});
    QCOMPARE(runs(row(render(&bar), 2)), expected);

    // As a delegate paints it into part of a row: nothing outside that rectangle.
    QImage image(120, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // The rectangle covers columns 10 to 109 and rows 2 to 7. For a value of 30, row 4 reads
        // 10 transparent, 30 progress, 70 track and 10 transparent, while row 1 lies above it and
        // stays empty.
        OrvProgressBar::paintProgress(&painter, QRect(10, 2, 100, 6), TRACK, PROGRESS, value);
    }
    expected.prepend({QColor(Qt::transparent), 10});
    expected.append({QColor(Qt::transparent), 10});
    QCOMPARE(runs(row(image, 4)), expected);
    QCOMPARE(runs(row(image, 1)), (QList<QPair<QColor, int>>{{QColor(Qt::transparent), 120}}));
}

void TestProgressBars::progressPainterDrawsNothingForNegative()
{
    QImage image(50, 5, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // QImage shares its pixels until one copy is written to; painting detaches the other image, so
    // this one stays empty.
    const QImage blank = image;
    QPainter painter(&image);
    OrvProgressBar::paintProgress(&painter, image.rect(), TRACK, PROGRESS, -0.5);
    OrvProgressBar::paintProgress(&painter, image.rect(), TRACK, PROGRESS, NaN);
    // The painter has to let go of the image before the pixels are compared.
    painter.end();
    QCOMPARE(image, blank);
}

void TestProgressBars::animationEndsExactlyAtTarget()
{
    OrvProgressBar bar;
    // The animation object is made on the first animated change, not in the constructor.
    QVERIFY(!bar.findChild<QPropertyAnimation*>());
    bar.setValue(10.0, true);
    auto* animation = bar.findChild<QPropertyAnimation*>();
    QVERIFY(animation);
    QCOMPARE(animation->duration(), 500);
    QCOMPARE(animation->propertyName(), QByteArray("value"));
    QCOMPARE(animation->targetObject(), &bar);
    QCOMPARE(animation->easingCurve().type(), QEasingCurve::Linear);
    QSignalSpy firstDone(animation, &QAbstractAnimation::finished);
    QVERIFY(firstDone.wait(5000));
    QCOMPARE(bar.value(), 10.0);

    QList<double> seen;
    // QPropertyAnimation writes the property before it emits valueChanged, so bar.value() already
    // holds the value of the current step.
    connect(animation, &QVariantAnimation::valueChanged, this, [&] { seen << bar.value(); });
    QSignalSpy done(animation, &QAbstractAnimation::finished);
    bar.setValue(73.25, true);
    // The second run starts from where the bar stands, not from zero.
    QCOMPARE(animation->startValue().toDouble(), 10.0);
    QVERIFY(done.wait(5000));
    QCOMPARE(bar.value(), 73.25);
    // At least one value strictly between start and target proves that the bar moved gradually and
    // did not jump.
    QVERIFY(std::any_of(seen.cbegin(), seen.cend(), [](double v) { return v > 10.0 && v < 73.25; }));
    // The same animation serves every animated change.
    QCOMPARE(bar.findChildren<QPropertyAnimation*>().size(), 1);
}

void TestProgressBars::indicatorValues_data()
{
    progressValues_data();
}

void TestProgressBars::indicatorValues()
{
    QFETCH(double, input);
    // QFETCH makes a local copy, so the expectation can be changed here without touching the
    // shared table. This matters for the row with 100.5, which the other bar accepts.
    QFETCH(double, expected);
    // The indicator also refuses anything above 100.
    if (input > 100.0)
        expected = 40.0;
    OrvIndicatorProgressBar bar;
    bar.setValue(40.0);
    bar.setSecondValue(40.0);
    bar.setValue(input);
    bar.setSecondValue(input);
    QCOMPARE(bar.value(), expected);
    QCOMPARE(bar.secondValue(), expected);
}

// The bar is 200 wide, so one percent is two columns. Values 30 and 60 give 60 columns for the
// value and 120 - 60 = 60 between. A second value at or below the first leaves no segment between
// them. 10.25 percent is 20.5 columns and rounds to 21.
void TestProgressBars::indicatorSegmentsAndTick_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("second");
    QTest::addColumn<int>("valueColumns");
    QTest::addColumn<int>("betweenColumns");
    QTest::newRow("three segments") << 30.0 << 60.0 << 60 << 60;
    QTest::newRow("second equal: two") << 30.0 << 30.0 << 60 << 0;
    QTest::newRow("second below: two") << 50.0 << 20.0 << 100 << 0;
    QTest::newRow("halves round away from zero") << 10.25 << 0.0 << 21 << 0;
    QTest::newRow("zero") << 0.0 << 0.0 << 0 << 0;
    QTest::newRow("full") << 100.0 << 0.0 << 200 << 0;
}

void TestProgressBars::indicatorSegmentsAndTick()
{
    QFETCH(double, value);
    QFETCH(double, second);
    QFETCH(int, valueColumns);
    QFETCH(int, betweenColumns);
    m_look.installDefaultSkin();
    OrvIndicatorProgressBar bar;
    bar.resize(200, bar.height());
    QCOMPARE(bar.height(), 21);
    bar.setColorIds(QStringLiteral("[action_blue]"), QStringLiteral("[estimate_red]"), QStringLiteral("[text]"));
    bar.setValue(value);
    bar.setSecondValue(second);
    const QImage image = render(&bar);

    // The band column by column, with the tick drawn over column a in the value colour.
    QList<QColor> band;
    // The tick fills the column just after the value segment, hence the <= below. With 60 and 60
    // columns, 0 to 60 have the value colour, 61 to 119 the between colour and 120 to 199 the
    // rest. For a full bar the tick falls on column 200, outside the image.
    for (int x = 0; x < 200; ++x) {
        if (x <= valueColumns)
            band << bar.valueColor();
        else if (x < valueColumns + betweenColumns)
            band << bar.betweenColor();
        else
            band << bar.restColor();
    }
    for (int y : {8, 10, 12})
        QCOMPARE(row(image, y), band);
    // The band takes rows 8 to 12 of the 21, with 8 rows above and 8 below. Its direct neighbours
    // must already look like the outermost row.
    QCOMPARE(row(image, 7), row(image, 0));
    QCOMPARE(row(image, 13), row(image, 0));
    // Above and below the band only the tick, at x = a (also for a value of 0).
    for (int y : {0, 20}) {
        const QList<QColor> colors = row(image, y);
        for (int x = 0; x < 200; ++x)
            QCOMPARE(colors.at(x), x == valueColumns ? bar.valueColor() : QColor(Qt::transparent));
    }
    // Without a between segment its colour appears nowhere.
    if (betweenColumns == 0)
        QVERIFY(!band.contains(bar.betweenColor()));
}

void TestProgressBars::indicatorColoursFromSkinIds()
{
    // The init step installs no skin, so the ids cannot be resolved yet and the colour stays
    // invalid.
    OrvIndicatorProgressBar withoutSkin;
    QVERIFY(!withoutSkin.valueColor().isValid());

    const SkinManager* skin = m_look.installDefaultSkin();
    OrvIndicatorProgressBar bar;
    QCOMPARE(bar.valueColorId(), QStringLiteral("[available_space_bar]"));
    QCOMPARE(bar.restColorId(), QStringLiteral("[lighter_red]"));
    QCOMPARE(bar.betweenColorId(), QStringLiteral("[lighter_red]"));
    QCOMPARE(bar.valueColor(), skin->getColor(QStringLiteral("[available_space_bar]")));
    QCOMPARE(bar.restColor(), skin->getColor(QStringLiteral("[lighter_red]")));
    bar.setColorIds(QStringLiteral("[action_blue]"), QStringLiteral("[no_such_colour]"), QString());
    QCOMPARE(bar.valueColor(), skin->getColor(QStringLiteral("[action_blue]")));
    // An id the skin does not know gives an invalid colour; neither the previous colour nor a
    // default is kept.
    QVERIFY(!bar.restColor().isValid());
    QVERIFY(!bar.betweenColor().isValid());
}

void TestProgressBars::indicatorHeightFollowsScale()
{
    // The init step has already installed the standard look, so it is removed before a scale of 2
    // takes its place.
    m_look.clear();
    m_look.installScale(2.0f);
    OrvIndicatorProgressBar bar;
    // 42 is twice the height of 21 that the segment test expects, so the whole height scales.
    QCOMPARE(bar.height(), 2 * 16 + 10);
}

ORV_GUI_TEST_MAIN(TestProgressBars)
#include "tst_progressbars.moc"
