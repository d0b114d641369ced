/*
 * Renders a tooltip with an error message at a fixed anchor and saves a picture of each of its two
 * vertical placements. Both tests go through shoot() and differ in the bounds they pass, which
 * decide whether the tooltip stays below or flips above.
 */
#include <QLabel>
#include <QTest>

#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tooltips/tooltipmessage.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

// A tooltip below its anchor and one flipped above it, under the default skin, for review.
class TestPopupScreens : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_look.installStandardLookWithSkin(); }
    void cleanup() { m_look.clear(); }

    void tooltipBelow() { shoot(QRect(0, 0, 800, 900), false, QStringLiteral("tooltip_below")); }
    void tooltipAbove() { shoot(QRect(0, 0, 800, 420), true, QStringLiteral("tooltip_above")); }

private:
    // The anchor ends at y 400. Bounds 900 high leave ample room beneath it, while 420 leaves 20
    // pixels, too few for the message. The flip is checked before saving, so a picture cannot show
    // the wrong placement under its name.
    void shoot(const QRect& bounds, bool flipped, const QString& name)
    {
        QWidget anchor;
        anchor.setGeometry(200, 380, 40, 20);
        anchor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anchor));
        auto* tip = new TooltipContainer(&anchor);
        auto* message = new TooltipMessage;
        message->setType(1);
        message->setErrorText(QStringLiteral("Wrong password"));
        message->setErrorDesc(QStringLiteral("Check the password and try again, or <a href=\"reset\">reset it</a>."));
        tip->setContentWidget(message);
        tip->adjustSize();
        tip->showTooltip(0, -1, -1, bounds);
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        QCOMPARE(tip->isFlipped(), flipped);
        QVERIFY(!saveScreenshot(tip, name).isEmpty());
    }

    GuiTestLook m_look;
};

ORV_GUI_TEST_MAIN(TestPopupScreens)
#include "tst_popupscreens.moc"
