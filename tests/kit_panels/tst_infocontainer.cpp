/*
 * Checks how a container sizes itself around a content widget and how it carries a collapse strip
 * along one side. The content becomes a child of an inner frame; shadow margins and a header add
 * to the outer size, and a container built to follow takes over later size changes of its content.
 * The strip is another child of that frame, as high as the frame and stacked above the content.
 * Its painting is checked pixel by pixel on a strip without a container, against colours from the
 * skin that is installed before a test runs.
 */
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/collapsewidget.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/skin/skinmanager.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

class TestInfoContainer : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLook();
        m_look.installDefaultSkin();
    }
    void cleanup() { m_look.clear(); }

    void sizes_data();
    void sizes();
    void replacedContentIsHiddenAndKept();
    void stripPlacement_data();
    void stripPlacement();
    void secondStripChangesNothing();
    void sideBeforeAStripIsIgnored();
    void stripPaintsBarAndOuterLine_data();
    void stripPaintsBarAndOuterLine();
    void clickAsksToCollapse();

private:
    GuiTestLook m_look;
};

// A shadow adds 20 pixels on four sides and a header adds 33 in height. With both, a content of
// 200 x 100 gives 200 + 40 = 240 by 100 + 33 + 40 = 173. Rows without follow expect the same size
// twice, because the later resize must not reach the container.
void TestInfoContainer::sizes_data()
{
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("shadow");
    QTest::addColumn<bool>("follow");
    QTest::addColumn<QSize>("expected");       // after setContentWidget with a 200 x 100 content
    QTest::addColumn<QSize>("expectedResized"); // after the content goes to 300 x 120
    QTest::newRow("bare") << false << false << false << QSize(200, 100) << QSize(200, 100);
    QTest::newRow("shadow") << false << true << false << QSize(240, 140) << QSize(240, 140);
    QTest::newRow("header") << true << false << false << QSize(200, 133) << QSize(200, 133);
    QTest::newRow("header shadow") << true << true << false << QSize(240, 173) << QSize(240, 173);
    QTest::newRow("follow") << false << false << true << QSize(200, 100) << QSize(300, 120);
    QTest::newRow("follow shadow") << false << true << true << QSize(240, 140) << QSize(340, 160);
    // Following adds no header height: only the first size has it.
    QTest::newRow("follow header") << true << false << true << QSize(200, 133) << QSize(300, 120);
}

void TestInfoContainer::sizes()
{
    QFETCH(bool, header);
    QFETCH(bool, shadow);
    QFETCH(bool, follow);
    QFETCH(QSize, expected);
    QFETCH(QSize, expectedResized);
    InfoContainer container(shadow, nullptr, follow);
    container.setHeaderVisible(header);
    QCOMPARE(container.shadowMargins(), shadow ? QMargins(20, 20, 20, 20) : QMargins());
    // Created without a parent on purpose: setContentWidget() has to move it into the frame, which
    // the parent check below confirms and which makes the frame delete it.
    auto* content = new QWidget;
    content->resize(200, 100);
    container.setContentWidget(content);
    QCOMPARE(container.size(), expected);
    QCOMPARE(content->parentWidget(), container.frameWidget());

    // Qt holds back the resize event of a hidden widget until it is shown, so the container must
    // be on screen before the content changes size.
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    content->resize(300, 120);
    QCOMPARE(container.size(), expectedResized);
    // A fixed container never follows; a following one never loops on its own layout pass.
    QCoreApplication::processEvents();
    QCOMPARE(container.size(), expectedResized);
}

void TestInfoContainer::replacedContentIsHiddenAndKept()
{
    InfoContainer container(false, nullptr, true);
    // The guarded pointer turns null if the container deletes the replaced content, so the later
    // checks can tell hidden from destroyed.
    QPointer<QWidget> first = new QWidget;
    first->resize(200, 100);
    container.setContentWidget(first);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    auto* second = new QWidget;
    second->resize(150, 80);
    container.setContentWidget(second);
    QVERIFY(first);
    QVERIFY(!first->isVisible());
    QCOMPARE(first->parentWidget(), container.frameWidget());
    QVERIFY(second->isVisible());
    QCOMPARE(container.contentWidget(), second);
    // The old content is no longer followed.
    const QSize before = container.size();
    // The old content is still a child of the frame, so a leftover connection or event filter on
    // it would show up here as a changed container size.
    first->resize(500, 500);
    QCOMPARE(container.size(), before);
}

void TestInfoContainer::stripPlacement_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("shadow");
    QTest::newRow("left") << int(CollapseWidget::Left) << false;
    QTest::newRow("right") << int(CollapseWidget::Right) << false;
    QTest::newRow("right shadow") << int(CollapseWidget::Right) << true;
}

// Runs with a following container, so resizing the content changes the frame and the strip has to
// be placed again. The first size equals the current one and checks the initial placement; the
// second checks the update.
void TestInfoContainer::stripPlacement()
{
    QFETCH(int, side);
    QFETCH(bool, shadow);
    InfoContainer container(shadow, nullptr, true);
    container.setHeaderVisible(false);
    auto* content = new QWidget;
    content->resize(200, 100);
    container.setContentWidget(content);
    container.addCollapseWidget(side);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));

    for (const QSize& size : {QSize(200, 100), QSize(320, 260)}) {
        content->resize(size);
        QWidget* frame = container.frameWidget();
        QCOMPARE(frame->size(), size);
        CollapseWidget* strip = container.collapseWidget();
        QCOMPARE(strip->parentWidget(), frame);
        QCOMPARE(strip->width(), 20);
        QCOMPARE(strip->height(), frame->height());
        QCOMPARE(strip->y(), 0);
        // On the right the strip ends flush with the frame: for a frame 320 wide it starts at 320
        // - 20 = 300.
        QCOMPARE(strip->x(), side == CollapseWidget::Right ? frame->width() - strip->width() : 0);
        // The bar is 4 columns wide and hugs the outer edge of the 20 pixel strip: columns 16 to
        // 19 on the right, 0 to 3 on the left. The outer line is the bar's column nearest the
        // edge, 19 or 0.
        QCOMPARE(strip->barStart(), side == CollapseWidget::Right ? 16 : 0);
        QCOMPARE(strip->outerColumn(), side == CollapseWidget::Right ? 19 : 0);
    }
    // Raised above the content, even above a content set after it.
    auto* later = new QWidget;
    later->resize(200, 100);
    container.setContentWidget(later);
    const QObjectList children = container.frameWidget()->children();
    // Qt stacks sibling widgets in the order of the child list, so a higher index means the strip
    // lies above the content.
    QVERIFY(children.indexOf(container.collapseWidget()) > children.indexOf(later));
}

void TestInfoContainer::secondStripChangesNothing()
{
    InfoContainer container(false);
    container.addCollapseWidget(CollapseWidget::Right);
    CollapseWidget* strip = container.collapseWidget();
    // The second call asks for the other side, so the checks below would notice either a new strip
    // or a moved one.
    container.addCollapseWidget(CollapseWidget::Left);
    QCOMPARE(container.collapseWidget(), strip);
    QCOMPARE(strip->side(), int(CollapseWidget::Right));
    QCOMPARE(container.findChildren<CollapseWidget*>().size(), 1);
    QCOMPARE(strip->collapseButton()->property("class").toString(), QStringLiteral("orv_collapse_button right"));

    // Moving an existing strip goes through this setter. It has to update the position and the
    // button's style class along with the side, since the class names the side.
    container.setCollapseSide(CollapseWidget::Left);
    QCOMPARE(strip->side(), int(CollapseWidget::Left));
    QCOMPARE(strip->x(), 0);
    QCOMPARE(strip->collapseButton()->property("class").toString(), QStringLiteral("orv_collapse_button left"));
}

void TestInfoContainer::sideBeforeAStripIsIgnored()
{
    InfoContainer container(false);
    // With no strip there is nothing to move, and the value is not remembered: the strip added
    // afterwards takes the side passed to addCollapseWidget().
    container.setCollapseSide(CollapseWidget::Right);
    QVERIFY(!container.collapseWidget());
    container.addCollapseWidget(CollapseWidget::Left);
    QCOMPARE(container.collapseWidget()->side(), int(CollapseWidget::Left));
}

void TestInfoContainer::stripPaintsBarAndOuterLine_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("left") << int(CollapseWidget::Left);
    QTest::newRow("right") << int(CollapseWidget::Right);
}

void TestInfoContainer::stripPaintsBarAndOuterLine()
{
    QFETCH(int, side);
    QWidget parent;
    parent.resize(100, 300);
    CollapseWidget strip(&parent, side);
    QImage image(strip.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Empty flags switch off the defaults of render(), window background and children, so the
    // transparent fill survives wherever the strip itself paints nothing.
    strip.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());

    const QColor blue = OrvDeskCore::instance()->getSkinManager()->getColor(QStringLiteral("[action_blue]"));
    QColor shaded = blue;
    // The outer line is expected to look like black at opacity 44/255 laid over the bar colour,
    // which scales a channel by about 0.83: 200 becomes roughly 165. The comparison allows a
    // difference of 1 per channel for rounding.
    const qreal alpha = 0x2C / 255.0;
    shaded.setRgbF(blue.redF() * (1 - alpha), blue.greenF() * (1 - alpha), blue.blueF() * (1 - alpha));
    const int outer = side == CollapseWidget::Right ? 19 : 0;
    // The button sits in the middle; the first rows show the bar and the line alone.
    for (int y : {0, 5}) {
        for (int x = strip.barStart(); x < strip.barStart() + 4; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const QColor want = x == outer ? shaded : blue;
            QVERIFY2(qAbs(pixel.red() - want.red()) <= 1 && qAbs(pixel.green() - want.green()) <= 1 &&
                         qAbs(pixel.blue() - want.blue()) <= 1 && pixel.alpha() == 255,
                     qPrintable(QStringLiteral("x %1: %2 vs %3").arg(x).arg(pixel.name(QColor::HexArgb), want.name(QColor::HexArgb))));
        }
    }
    // Between the bar and the far edge nothing is painted.
    QCOMPARE(image.pixelColor(10, 0).alpha(), 0);
}

void TestInfoContainer::clickAsksToCollapse()
{
    InfoContainer container(false);
    auto* content = new QWidget;
    content->resize(200, 200);
    container.setContentWidget(content);
    container.addCollapseWidget(CollapseWidget::Right);
    QSignalSpy spy(&container, &InfoContainer::collapsePressed);
    container.show();
    QVERIFY(QTest::qWaitForWindowExposed(&container));
    // The simulated click is delivered before mouseClick() returns, so the count is read without
    // waiting. Exactly one signal is expected for one click.
    QTest::mouseClick(container.collapseWidget()->collapseButton(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

ORV_GUI_TEST_MAIN(TestInfoContainer)
#include "tst_infocontainer.moc"
