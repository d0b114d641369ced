#include <QtTest>

#include <QLabel>

#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/restore/deleteloadingscreen.h"
#include "gui/skin/spritecache.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

class TestDeleteScreens : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look = std::make_unique<GuiTestLook>();
        m_look->installStandardLookWithSkin();
        m_look->install(new SpriteCache)->loadSprites();
    }
    void cleanup() { m_look.reset(); }

    void followsTheCoveredWidgetOnlyWhileShown()
    {
        QWidget page;
        page.resize(500, 300);
        auto* screen = new DeleteLoadingScreen(&page);
        QVERIFY(screen->isHidden());
        page.show();
        screen->show();
        QCOMPARE(screen->size(), QSize(500, 300));
        QCOMPARE(screen->pos(), QPoint(0, 0));
        page.resize(640, 420);
        QCOMPARE(screen->size(), QSize(640, 420));
        screen->hide();
        page.resize(700, 450);
        QCOMPARE(screen->size(), QSize(640, 420));
        screen->show();
        QCOMPARE(screen->size(), QSize(700, 450));
    }

    void percentages_data()
    {
        QTest::addColumn<uint>("items");
        QTest::addColumn<uint>("completed");
        QTest::addColumn<int>("percent");
        QTest::newRow("3/4") << 4u << 3u << 75;
        QTest::newRow("2/3 truncated") << 3u << 2u << 66;
        QTest::newRow("5/4 not capped") << 4u << 5u << 125;
        QTest::newRow("no items") << 0u << 7u << 0;
    }
    void percentages()
    {
        QFETCH(uint, items);
        QFETCH(uint, completed);
        QFETCH(int, percent);
        QWidget page;
        DeleteLoadingScreen screen(&page);
        screen.setTotalSize(2048);
        screen.setItemsCount(items);
        screen.setCompletedItemsCount(completed);
        QCOMPARE(screen.percentage(), percent);
        QCOMPARE(screen.barValue(), double(percent));
        QVERIFY2(screen.subtitleText().startsWith(QStringLiteral("%1% of ").arg(percent)), qPrintable(screen.subtitleText()));
        QVERIFY(screen.subtitleText().endsWith(QStringLiteral(" Complete")));
        QVERIFY(!screen.subtitleText().contains(QLatin1String("%2")));
    }

    void titles_data()
    {
        QTest::addColumn<uint>("items");
        QTest::addColumn<QString>("title");
        QTest::newRow("one") << 1u << "Deleting 1 Item...";
        QTest::newRow("many, grouped") << 12345u << "Deleting 12,345 Items...";
    }
    void titles()
    {
        QFETCH(uint, items);
        QFETCH(QString, title);
        QWidget page;
        DeleteLoadingScreen screen(&page);
        screen.setItemsCount(items);
        QCOMPARE(screen.titleText(), title);
    }

    void screenshot()
    {
        QWidget page;
        page.resize(721, 417);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* screen = new DeleteLoadingScreen(&page);
        screen->setTotalSize(734003200);
        screen->setItemsCount(48);
        screen->setCompletedItemsCount(20);
        screen->show();
        auto* animation = screen->findChild<OrvAnimation*>(QStringLiteral("m_wAnimation"));
        QVERIFY(animation && animation->isRunning());
        while (animation->currentFrame() < 30) {
            QTimerEvent tick(animation->timerId());
            QCoreApplication::sendEvent(animation, &tick);
        }
        QVERIFY(!saveScreenshot(&page, QStringLiteral("delete_loading_screen")).isEmpty());
        screen->hide();
        QVERIFY(!animation->isRunning());
    }

private:
    std::unique_ptr<GuiTestLook> m_look;
};

ORV_GUI_TEST_MAIN(TestDeleteScreens)
#include "tst_deletescreens.moc"
