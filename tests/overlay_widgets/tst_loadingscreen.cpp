/*
 * Puts an OrvLoadingScreen over a page and checks how it follows the page's size, shortens its
 * subtitle, orders its buttons, translates its title and runs its animation. The inner widgets are
 * found by object name. Before each test init() installs the look and then loads the sprites, and
 * the screen is built after that. Button positions are read after show(), and animation ticks are
 * sent by hand.
 */
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include "gui/orvwidgets/orvanimation.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/skin/spritecache.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace gui_test;

namespace {

// The lookup depends on type and object name together; a renamed label would come back as null.
// The two helpers below work the same way.
QLabel* titleOf(OrvLoadingScreen* screen)
{
    return screen->findChild<QLabel*>(QStringLiteral("m_lblTitle"));
}

QLabel* subtitleOf(OrvLoadingScreen* screen)
{
    return screen->findChild<QLabel*>(QStringLiteral("m_lblSubtitle"));
}

OrvAnimation* animationOf(OrvLoadingScreen* screen)
{
    return screen->findChild<OrvAnimation*>(QStringLiteral("m_wAnimation"));
}

// Gives 372 characters: 11, then 10 * 8 and 30 * 9 for the folders, then 11. That is far too long
// for the 360 pixels a subtitle has on the default page.
QString longPath()
{
    QString path = QStringLiteral("/home/alice");
    for (int i = 0; i < 40; ++i)
        path += QStringLiteral("/folder%1").arg(i);
    return path + QStringLiteral("/report.txt");
}

// A shown page of the size with a (still hidden) loading screen over it.
struct CoveredPage
{
    explicit CoveredPage(const QSize& size = QSize(400, 300))
    {
        page.resize(size);
        page.show();
        // The page owns the screen as its child. A child created after its parent was shown stays
        // hidden until show() is called on it.
        screen = new OrvLoadingScreen(&page);
    }
    QWidget page;
    OrvLoadingScreen* screen = nullptr;
};

} // namespace

class TestLoadingScreen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLook();
        m_look.install(new SpriteCache)->loadSprites();
    }
    void cleanup() { m_look.clear(); }

    void startsHiddenAndFollowsCoveredSize();
    void subtitleElidedInTheMiddle();
    void subtitleIsPlainText();
    void subtitleElidedAgainWhenShownWider();
    void buttonOrder_data();
    void buttonOrder();
    void titleRetranslated();
    void animationRunsWhileShown();

private:
    GuiTestLook m_look;
};

void TestLoadingScreen::startsHiddenAndFollowsCoveredSize()
{
    CoveredPage covered;
    QWidget& page = covered.page;
    OrvLoadingScreen* screen = covered.screen;
    QCOMPARE(screen->objectName(), QStringLiteral("OrvLoadingScreenClass"));
    QVERIFY(!screen->isVisible());
    QCOMPARE(titleOf(screen)->text(), QStringLiteral("Processing..."));

    screen->show();
    QCOMPARE(screen->size(), QSize(400, 300));
    QCOMPARE(screen->pos(), QPoint(0, 0));
    page.resize(520, 340);
    QCOMPARE(screen->size(), QSize(520, 340));

    // Hidden, it no longer follows; shown again it takes the covered size at once.
    screen->hide();
    page.resize(450, 320);
    QCOMPARE(screen->size(), QSize(520, 340));
    screen->show();
    QCOMPARE(screen->size(), QSize(450, 320));
    QVERIFY(screen->autoFillBackground());
    // The window colour is painted because autoFillBackground is on, and alpha 0.8 lets the page
    // shine through. The value comes back exactly from QColor's 16-bit channels, as 0.8 * 65535 is
    // the whole number 52428.
    QCOMPARE(screen->palette().color(QPalette::Window).alphaF(), 0.8);
}

void TestLoadingScreen::subtitleElidedInTheMiddle()
{
    CoveredPage covered;
    OrvLoadingScreen* screen = covered.screen;
    screen->show();
    const QString path = longPath();
    screen->setSubtitle(path);
    const QString shown = subtitleOf(screen)->text();
    QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY(shown.startsWith(QStringLiteral("/home/alice")));
    QVERIFY(shown.endsWith(QStringLiteral("report.txt")));
    // The subtitle may use the page's width less 30 pixels at either side: 400 - 60 = 360.
    QVERIFY(QFontMetrics(subtitleOf(screen)->font()).horizontalAdvance(shown) <= 400 - 2 * 30);
    QCOMPARE(screen->subtitle(), path);

    screen->setSubtitle(QStringLiteral("/home/alice/a.txt"));
    QCOMPARE(subtitleOf(screen)->text(), QStringLiteral("/home/alice/a.txt"));
}

void TestLoadingScreen::subtitleIsPlainText()
{
    CoveredPage covered;
    OrvLoadingScreen* screen = covered.screen;
    screen->show();
    screen->setSubtitle(QStringLiteral("<b>a</b>/x"));
    QCOMPARE(subtitleOf(screen)->text(), QStringLiteral("<b>a</b>/x"));
    // text() returns the raw string in any format, so the comparison above would pass for rich
    // text too. The format and the width settle it: as markup the label would need room for a/x
    // alone.
    QCOMPARE(subtitleOf(screen)->textFormat(), Qt::PlainText);
    // A plain-text label's size hint is that of the characters themselves.
    const QFontMetrics metrics(subtitleOf(screen)->font());
    QVERIFY(subtitleOf(screen)->sizeHint().width() >= metrics.horizontalAdvance(QStringLiteral("<b>a</b>/x")));
}

void TestLoadingScreen::subtitleElidedAgainWhenShownWider()
{
    // The usual order: built and given its subtitle hidden (at a child's default width), then shown.
    CoveredPage covered(QSize(600, 300));
    QWidget& page = covered.page;
    OrvLoadingScreen* screen = covered.screen;
    const QString path = QStringLiteral("/home/alice/Documents/reports/2026/summary.txt");
    screen->setSubtitle(path);
    screen->show();
    // The text was set at a narrow width, so show() has to fit it anew from the full path, not
    // from a shortened label text. At 150 pixels, less 60 for the margins, it no longer fits.
    QCOMPARE(subtitleOf(screen)->text(), path);
    page.resize(150, 300);
    QVERIFY(subtitleOf(screen)->text().contains(QChar(0x2026)));
}

void TestLoadingScreen::buttonOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("two buttons") << 2;
    QTest::newRow("three buttons") << 3;
}

void TestLoadingScreen::buttonOrder()
{
    QFETCH(int, count);
    CoveredPage covered;
    OrvLoadingScreen* screen = covered.screen;
    QList<QPushButton*> buttons;
    for (int i = 0; i < count; ++i) {
        buttons << new QPushButton(QStringLiteral("Button %1").arg(i), screen);
        screen->addButton(buttons.last());
    }
    screen->show();
    auto* row = screen->findChild<QHBoxLayout*>(QStringLiteral("m_hlBtns"));
    QVERIFY(row);
    // The two extra items are the spacers at the ends. Three buttons give five items: spacer,
    // Button 2, Button 1, Button 0, spacer.
    QCOMPARE(row->count(), count + 2);
    QVERIFY(row->itemAt(0)->spacerItem());
    QVERIFY(row->itemAt(count + 1)->spacerItem());
    // Each button lands left of the earlier ones.
    for (int i = 0; i < count; ++i)
        QCOMPARE(row->itemAt(1 + i)->widget(), buttons.at(count - 1 - i));
    for (int i = 1; i < count; ++i)
        QVERIFY(buttons.at(i)->geometry().right() < buttons.at(i - 1)->geometry().left() + 1);
    // Centred between the spacers.
    const int left = buttons.last()->geometry().left();
    // QRect::right() is the last pixel inside, so a button that ended at 399 in a width of 400
    // would leave a gap of 0. The last button added is the leftmost one.
    const int right = screen->width() - 1 - buttons.first()->geometry().right();
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 / %2").arg(left).arg(right)));
}

void TestLoadingScreen::titleRetranslated()
{
    QWidget page;
    auto* screen = new OrvLoadingScreen(&page);
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/languages/orv_xx_LS.qm")));
    QVERIFY(QCoreApplication::installTranslator(&catalogue));
    // The language change reaches widgets through the event queue.
    QTRY_COMPARE(titleOf(screen)->text(), QStringLiteral("Test-Processing..."));

    // The title takes source text with its context, not a finished translation; that is what
    // brings the plain text back when the catalogue is removed.
    screen->setTitle(OrvTrString("Reading files...", "OrvLoadingScreen"));
    QCOMPARE(titleOf(screen)->text(), QStringLiteral("Test-Reading files..."));

    QVERIFY(QCoreApplication::removeTranslator(&catalogue));
    QTRY_COMPARE(titleOf(screen)->text(), QStringLiteral("Reading files..."));
}

void TestLoadingScreen::animationRunsWhileShown()
{
    CoveredPage covered;
    OrvLoadingScreen* screen = covered.screen;
    OrvAnimation* animation = animationOf(screen);
    QVERIFY(animation);
    QCOMPARE(animation->frameCount(), 60);
    QCOMPARE(animation->frameSize(), QSize(200, 120));
    QCOMPARE(animation->size(), QSize(100, 60));
    QVERIFY(!animation->isRunning());

    screen->show();
    QVERIFY(animation->isRunning());
    for (int i = 0; i < 3; ++i) {
        // The id is read anew for each event, as a restart may bring a different timer.
        QTimerEvent tick(animation->timerId());
        QCoreApplication::sendEvent(animation, &tick);
    }
    QCOMPARE(animation->currentFrame(), 3);

    screen->hide();
    QVERIFY(!animation->isRunning());
    // hide() stops the run but keeps frame 3; the restart in show() goes back to 0.
    QCOMPARE(animation->currentFrame(), 3);
    screen->show();
    QVERIFY(animation->isRunning());
    QCOMPARE(animation->currentFrame(), 0);
    QTimerEvent tick(animation->timerId());
    QCoreApplication::sendEvent(animation, &tick);
    QCOMPARE(animation->currentFrame(), 1);
}

ORV_GUI_TEST_MAIN(TestLoadingScreen)
#include "tst_loadingscreen.moc"
