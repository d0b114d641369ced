/*
 * Checks the start-up picture window: the size of its picture, the text it reports, that a click
 * does not dismiss it, and that long text wraps without resizing it. The tests build their own
 * splash, so their order does not matter.
 */
#include <QtTest>

#include <QApplication>
#include <QLabel>

#include "gui/splash/orvsplashscreen.h"

class TestSplashScreen : public QObject
{
    Q_OBJECT
private slots:
    void showsPictureAndText();
    void clickLeavesItOpen();
    void longTextWraps();
};

void TestSplashScreen::showsPictureAndText()
{
    OrvSplashScreen splash;
    QCOMPARE(splash.pixmap().size(), QSize(375, 390));
    splash.setText(QStringLiteral("Starting up..."));
    QCOMPARE(splash.text(), QStringLiteral("Starting up..."));
}

void TestSplashScreen::clickLeavesItOpen()
{
    OrvSplashScreen splash;
    splash.setText(QStringLiteral("Signing in..."));
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // A plain QSplashScreen hides on a mouse press, which would lose the status text while the
    // start-up is still running.
    QTest::mouseClick(&splash, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCoreApplication::sendPostedEvents(); // a hide or close the click posted
    QVERIFY(splash.isVisible());
}

void TestSplashScreen::longTextWraps()
{
    OrvSplashScreen splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    const QSize before = splash.size();
    splash.setText(QStringLiteral("A rather long status line that would never fit on one line of the start-up "
                                  "picture, so it has to wrap onto several lines instead of widening it."));
    QCoreApplication::sendPostedEvents(); // the layout requests the new text posted
    QCOMPARE(splash.size(), before);
    const QList<QLabel*> labels = splash.findChildren<QLabel*>();
    QLabel* text = nullptr;
    // The label is private to the splash, so it is found by its text. Being taller than one line
    // of its font then proves the wrap.
    for (QLabel* l : labels) {
        if (l->text() == splash.text())
            text = l;
    }
    QVERIFY(text);
    QVERIFY(text->wordWrap());
    QVERIFY(text->geometry().right() <= splash.width());
    QVERIFY(text->height() > text->fontMetrics().height());
}

QTEST_MAIN(TestSplashScreen)
#include "tst_splashscreen.moc"
