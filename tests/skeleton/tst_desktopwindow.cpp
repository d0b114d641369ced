/*
 * Shows the real main window and checks its title, then checks that the icon resource can be found
 * without an initialisation call in the test.
 */
#include <QtTest>

#include "gui/mainwindow.h"

class TstDesktopWindow : public QObject
{
    Q_OBJECT
private slots:
    void showsMainWindow()
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Orvane Backup"));
    }

    void resourcesRegisterThemselves()
    {
        QVERIFY(QFile::exists(QStringLiteral(":/icons/app.svg")));
    }
};

QTEST_MAIN(TstDesktopWindow)
#include "tst_desktopwindow.moc"
