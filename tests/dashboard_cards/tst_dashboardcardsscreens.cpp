// Every dashboard card at the panel's size, on its last picture, in one grid for review.

#include <QGridLayout>
#include <QtTest>

#include "dashboardcardfactory.h"
#include "gui/orvwidgets/orvanimation.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

class TestDashboardCardsScreens : public QObject
{
    Q_OBJECT
private slots:
    void gridOfCards();
};

void TestDashboardCardsScreens::gridOfCards()
{
    qputenv("ORV_SUPPORT_PHONE_IRELAND", "+000 1111");
    qputenv("ORV_SUPPORT_PHONE_USA", "+000 2222");
    qputenv("ORV_SUPPORT_PHONE_USA_TOLL_FREE", "000 3333");
    GuiTestLook look;
    look.installStandardLookWithSkin();
    QWidget grid;
    grid.setAttribute(Qt::WA_StyledBackground);
    // On the cards' white, the rule for the grid alone so the buttons keep their own.
    grid.setObjectName(QStringLiteral("cardsGrid"));
    grid.setStyleSheet(QStringLiteral("#cardsGrid { background: white; }"));
    auto* layout = new QGridLayout(&grid);
    layout->setSpacing(4);
    QList<IOrvState*> cards;
    for (int id : dashboardCardIds()) {
        IOrvState* card = makeDashboardCard(id, &grid);
        card->setFixedSize(750, 220);
        layout->addWidget(card, cards.size() / 3, cards.size() % 3);
        cards << card;
    }
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    for (IOrvState* card : cards) {
        QVERIFY(card->isVisible());
        // Each strip held on its last picture.
        if (auto* animation = card->findChild<OrvAnimation*>()) {
            animation->startAnimation();
            QTimerEvent tick(animation->timerId());
            for (int i = 0; i < animation->frameCount(); ++i)
                QApplication::sendEvent(animation, &tick);
            animation->stopAnimation();
            QCOMPARE(animation->currentFrame(), animation->frameCount());
        }
    }
    QVERIFY(!saveScreenshot(&grid, QStringLiteral("dashboard_cards")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestDashboardCardsScreens)
#include "tst_dashboardcardsscreens.moc"
