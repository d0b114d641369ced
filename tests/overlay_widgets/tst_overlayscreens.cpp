/*
 * Builds a small page with a tree of documents, lays the loading screen over it and saves a
 * picture of the result. Look, skin and sprites are installed before any widget exists, and the
 * page is exposed before the screen goes on top. The animation is then driven by hand to a set
 * frame, and the picture is taken only after the subtitle has the room it needs.
 */
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/skin/skinmanager.h"
#include "gui/skin/spritecache.h"
#include "gui/orvdeskcore.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"

using namespace gui_test;

class TestOverlayScreens : public QObject
{
    Q_OBJECT
private slots:
    void loadingScreenOverSamplePage();
};

void TestOverlayScreens::loadingScreenOverSamplePage()
{
    // Declared before the page, so the page and its child widgets are destroyed while the look
    // still exists.
    GuiTestLook look;
    look.installStandardLook();
    auto* skin = look.install(new SkinManager(OrvDeskCore::instance()->getUiScale()));
    skin->applyColorScheme(QStringLiteral("default"));
    look.install(new SpriteCache)->loadSprites();

    QWidget page;
    page.resize(600, 400);
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(new QLabel(QStringLiteral("Restore files"), &page));
    auto* tree = new QTreeWidget(&page);
    for (int i = 0; i < 12; ++i)
        tree->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Document %1.txt").arg(i)}));
    layout->addWidget(tree);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    auto* screen = new OrvLoadingScreen(&page);
    // Far too long for a page 600 pixels wide, so the label has to elide it.
    screen->setSubtitle(QStringLiteral("/home/alice/Documents/projects/2026/quarterly/reports/final/drafts/reviewed/summary of the year.txt"));
    screen->addButton(new QPushButton(QStringLiteral("Cancel"), screen));
    screen->show();
    // Some frames of the sprite, so the picture shows one.
    auto* animation = screen->findChild<OrvAnimation*>(QStringLiteral("m_wAnimation"));
    QVERIFY(animation && animation->isRunning());
    // No event loop runs in here, so only these hand-made timer events move the animation on.
    // Frame 20 is reached without waiting for real time.
    while (animation->currentFrame() < 20) {
        QTimerEvent tick(animation->timerId());
        QCoreApplication::sendEvent(animation, &tick);
    }
    // The subtitle, elided again at the shown width, gets its room once the layout has run.
    auto* subtitle = screen->findChild<QLabel*>(QStringLiteral("m_lblSubtitle"));
    QTRY_VERIFY(subtitle->width() >= subtitle->sizeHint().width());
    QVERIFY(!saveScreenshot(&page, QStringLiteral("loading_screen")).isEmpty());
}

ORV_GUI_TEST_MAIN(TestOverlayScreens)
#include "tst_overlayscreens.moc"
