/*
 * Checks the arithmetic of UiScale and then its use on widgets, layouts and spacers. The number
 * tests fix how a length is multiplied, rounded and capped, and which factors are accepted. The
 * widget tests start from known design sizes, apply one operation and compare every affected
 * property, at factor 1 where nothing may change and at factor 2 where the results are easy to
 * follow. Scaling works on the current values, so a second call on the same object would scale it
 * again.
 */
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWidget>

#include <cmath>

#include "gui/skin/uiscale.h"
#include "guitestapp.h"

class TestUiScale : public QObject
{
    Q_OBJECT
private slots:
    void scalesLengths_data();
    void scalesLengths();
    void pairsScaleEachNumber();
    void onlyPositiveFactorsAreStored();
    void dpiFollowsFactor();
    void widgetOperationsLeaveEverythingAtOne();
    void widgetOperationsScaleAtTwo();
    void layoutOperationsScaleAtTwo();
    void spacingFromStyleStaysFromStyle();
};

// At factor 1 the input passes through untouched. At other factors the product is rounded with
// halves away from zero and capped at 16777215, Qt's largest widget size, but there is no matching
// cap for negative values.
void TestUiScale::scalesLengths_data()
{
    QTest::addColumn<float>("factor");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("expected");
    // Above the cap and still unchanged, because factor 1 skips the cap as well.
    QTest::newRow("1.0 no clamp") << 1.0f << 20000000 << 20000000;
    QTest::newRow("1.0 negative") << 1.0f << -7 << -7;
    QTest::newRow("1.25 of 3 is 3.75") << 1.25f << 3 << 4;
    QTest::newRow("1.25 of 2, half away from zero") << 1.25f << 2 << 3;
    // -2.5 becomes -3, the mirror image of 2.5 becoming 3. Adding 0.5 and cutting off would give
    // -2.
    QTest::newRow("1.25 of -2") << 1.25f << -2 << -3;
    QTest::newRow("1.25 of 1") << 1.25f << 1 << 1;
    QTest::newRow("2.0 at the limit") << 2.0f << 16777215 << 16777215;
    QTest::newRow("2.0 clamped") << 2.0f << 10000000 << 16777215;
    // 8388607 x 2 = 16777214, one below the cap, so it must come out exact.
    QTest::newRow("2.0 just below the limit") << 2.0f << 8388607 << 16777214;
    QTest::newRow("2.0 negatives pass") << 2.0f << -10000000 << -20000000;
    // The product does not fit an int, so it has to be capped before it is turned back into one.
    QTest::newRow("2.0 int max") << 2.0f << INT_MAX << 16777215;
    // Twice the smallest int does not fit either; the result stops at that smallest value instead
    // of wrapping round to a positive one.
    QTest::newRow("2.0 int min") << 2.0f << INT_MIN << INT_MIN;
    QTest::newRow("0.5 of 3") << 0.5f << 3 << 2;
    QTest::newRow("0.5 of -3") << 0.5f << -3 << -2;
    QTest::newRow("1.5 of 0") << 1.5f << 0 << 0;
}

void TestUiScale::scalesLengths()
{
    QFETCH(float, factor);
    QFETCH(int, input);
    QFETCH(int, expected);
    QCOMPARE(UiScale(factor).scale(input), expected);
}

void TestUiScale::pairsScaleEachNumber()
{
    const UiScale scale(1.25f);
    QCOMPARE(scale.scale(3, -2), QSize(4, -3));
    QCOMPARE(scale.scale(QSize(2, 1)), QSize(3, 1));
    QCOMPARE(scale.scale(QPoint(-2, 3)), QPoint(-3, 4));
    // The cap works on each number by itself: the width stops at 16777215 while the height is
    // simply doubled to 10.
    QCOMPARE(UiScale(2.0f).scale(QSize(10000000, 5)), QSize(16777215, 10));
}

void TestUiScale::onlyPositiveFactorsAreStored()
{
    UiScale scale;
    QCOMPARE(scale.factor(), 1.0f);
    // NaN compares false with everything, so a test that rejects factors "<= 0" would let it in.
    // The condition has to ask for a factor above 0.
    for (const float bad : {0.0f, -1.5f, std::nanf("")}) {
        scale.setFactor(bad);
        QCOMPARE(scale.factor(), 1.0f);
    }
    scale.setFactor(1.5f);
    QCOMPARE(scale.factor(), 1.5f);
    // A refused value keeps the last good factor, here 1.5, and does not reset it to 1.
    scale.initialize(-1);
    QCOMPARE(scale.factor(), 1.5f);
    QCOMPARE(UiScale(-2.0f).factor(), 1.0f);
}

void TestUiScale::dpiFollowsFactor()
{
    QCOMPARE(UiScale().dpi(), 96.0f);
    // 96 x 1.5 = 144.
    QCOMPARE(UiScale(1.5f).dpi(), 144.0f);
}

namespace {

// A widget at design sizes: minimum 10x20, maximum 100x200, size 50x60, at (5, 7).
void designWidget(QWidget& w)
{
    // The limits are set first, and the size after them lies within both, so Qt does not adjust
    // it.
    w.setMinimumSize(10, 20);
    w.setMaximumSize(100, 200);
    w.resize(50, 60);
    w.move(5, 7);
}

} // namespace

void TestUiScale::widgetOperationsLeaveEverythingAtOne()
{
    const UiScale scale(1.0f);
    QWidget w;
    designWidget(w);
    scale.scaleWidth(&w);
    scale.scaleHeight(&w);
    scale.scaleSize(&w);
    scale.scaleGeometry(&w);
    QCOMPARE(w.minimumSize(), QSize(10, 20));
    QCOMPARE(w.maximumSize(), QSize(100, 200));
    QCOMPARE(w.size(), QSize(50, 60));
    QCOMPARE(w.pos(), QPoint(5, 7));

    QWidget host;
    auto* box = new QHBoxLayout(&host);
    box->setContentsMargins(1, 2, 3, 4);
    box->setSpacing(5);
    // Stands alone on the stack and is never added to a layout, which would take ownership and
    // delete it.
    QSpacerItem spacer(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    scale.scaleMargins(box);
    scale.scaleSpacing(box);
    // At factor 1 even the policies passed in are ignored: the spacer stays Expanding.
    scale.scaleSpacer(&spacer, QSizePolicy::Fixed, QSizePolicy::Fixed);
    QCOMPARE(box->contentsMargins(), QMargins(1, 2, 3, 4));
    QCOMPARE(box->spacing(), 5);
    QCOMPARE(spacer.sizeHint(), QSize(10, 20));
    QCOMPARE(spacer.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    // Null widgets and layouts are no fault at any factor.
    scale.scaleSize(nullptr);
    UiScale(2.0f).scaleSize(nullptr);
    UiScale(2.0f).scaleMargins(nullptr);
}

void TestUiScale::widgetOperationsScaleAtTwo()
{
    const UiScale scale(2.0f);
    {
        // Each block takes a fresh widget, since the operations would otherwise add up.
        QWidget w;
        designWidget(w);
        // Minimum, maximum and current width double together; the heights stay at 20, 200 and 60.
        // Scaling the size alone could run into the old limits.
        scale.scaleWidth(&w);
        QCOMPARE(w.minimumSize(), QSize(20, 20));
        QCOMPARE(w.maximumSize(), QSize(200, 200));
        QCOMPARE(w.size(), QSize(100, 60));
    }
    {
        QWidget w;
        designWidget(w);
        scale.scaleHeight(&w);
        QCOMPARE(w.minimumSize(), QSize(10, 40));
        QCOMPARE(w.maximumSize(), QSize(100, 400));
        QCOMPARE(w.size(), QSize(50, 120));
    }
    {
        QWidget w;
        designWidget(w);
        // Covers the position as well as limits and size: (5, 7) moves to (10, 14).
        scale.scaleGeometry(&w);
        QCOMPARE(w.minimumSize(), QSize(20, 40));
        QCOMPARE(w.maximumSize(), QSize(200, 400));
        QCOMPARE(w.size(), QSize(100, 120));
        QCOMPARE(w.pos(), QPoint(10, 14));
    }
    {
        // No maximum stays no maximum.
        QWidget w;
        w.setMinimumSize(3, 4);
        w.resize(30, 40);
        scale.scaleSize(&w);
        // An unset maximum is already 16777215. Doubling it hits the cap and gives the same value
        // again.
        QCOMPARE(w.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(w.minimumSize(), QSize(6, 8));
        QCOMPARE(w.size(), QSize(60, 80));
    }
}

void TestUiScale::layoutOperationsScaleAtTwo()
{
    const UiScale scale(2.0f);
    QWidget host;
    auto* box = new QVBoxLayout(&host);
    box->setContentsMargins(1, 2, 3, 4);
    box->setSpacing(5);
    scale.scaleMargins(box);
    scale.scaleSpacing(box);
    QCOMPARE(box->contentsMargins(), QMargins(2, 4, 6, 8));
    QCOMPARE(box->spacing(), 10);

    QGridLayout grid;
    // The two spacings differ on purpose: a grid with unequal ones reports -1 from spacing(), so
    // each direction has to be read and scaled by itself.
    grid.setHorizontalSpacing(3);
    grid.setVerticalSpacing(4);
    scale.scaleSpacing(&grid);
    QCOMPARE(grid.horizontalSpacing(), 6);
    QCOMPARE(grid.verticalSpacing(), 8);

    QFormLayout form;
    form.setHorizontalSpacing(3);
    form.setVerticalSpacing(4);
    scale.scaleSpacing(&form);
    QCOMPARE(form.horizontalSpacing(), 6);
    QCOMPARE(form.verticalSpacing(), 8);

    QSpacerItem spacer(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Away from factor 1 the policies passed in replace the spacer's own, along with the doubled
    // size.
    scale.scaleSpacer(&spacer, QSizePolicy::Fixed, QSizePolicy::Preferred);
    QCOMPARE(spacer.sizeHint(), QSize(20, 40));
    QCOMPARE(spacer.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(spacer.sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
}

void TestUiScale::spacingFromStyleStaysFromStyle()
{
    // Spacing -1 means "from the style"; -2 is still negative, so the style's value holds.
    auto* loose = new QHBoxLayout;
    // Without a parent there is no style to ask, so the layout reports the bare -1.
    QCOMPARE(loose->spacing(), -1);
    UiScale(2.0f).scaleSpacing(loose);
    QCOMPARE(loose->spacing(), -1);

    QWidget host;
    QWidget reference;
    auto* referenceLayout = new QHBoxLayout(&reference);
    // Inside a widget the layout can take its spacing from the style. It must then equal that of a
    // layout never scaled; a stored number would show up as a difference.
    host.setLayout(loose);
    QCOMPARE(loose->spacing(), referenceLayout->spacing());
}

ORV_GUI_TEST_MAIN(TestUiScale)
#include "tst_uiscale.moc"
