/*
 * Checks where StyleObserver takes the light or dark theme from: the portal's colour scheme, the
 * ORV_APPEARANCE variable, or light when neither gives an answer. The mapping rows call the static
 * conversion directly; the other cases build an observer and ask for its theme. The portal case
 * talks to a fake portal over a private session bus, which main enters before the application
 * object exists.
 */
#include <QApplication>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include "fakeportal.h"
#include "platform/linux/styleobserver.h"
#include "privatebus.h"

using platform_linux::StyleObserver;

class TstStyleObserver : public QObject
{
    Q_OBJECT

private slots:
    // A value inherited from the shell would override both the portal and the light default in the
    // later cases.
    void initTestCase() { qunsetenv("ORV_APPEARANCE"); }

    void colorSchemeMapping_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("theme");
        QTest::newRow("no preference") << QVariant(uint(0)) << int(os_themes::Light);
        QTest::newRow("prefer dark") << QVariant(uint(1)) << int(os_themes::Dark);
        QTest::newRow("prefer light") << QVariant(uint(2)) << int(os_themes::Light);
        // The number sits inside two nested D-Bus variants, and both have to be unwrapped to reach
        // the 1.
        QTest::newRow("dark, wrapped twice")
            << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(1))))) << int(os_themes::Dark);
        QTest::newRow("not a number") << QVariant(QStringLiteral("dark")) << int(os_themes::Light);
        QTest::newRow("missing") << QVariant() << int(os_themes::Light);
    }

    void colorSchemeMapping()
    {
        QFETCH(QVariant, value);
        QFETCH(int, theme);
        QCOMPARE(int(StyleObserver::themeFromColorScheme(value)), theme);
    }

    void environmentOverrides_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("theme");
        QTest::newRow("dark") << QByteArray("dark") << int(os_themes::Dark);
        QTest::newRow("0") << QByteArray("0") << int(os_themes::Dark);
        QTest::newRow("light") << QByteArray("Light") << int(os_themes::Light);
    }

    void environmentOverrides()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, theme);
        qputenv("ORV_APPEARANCE", value);
        StyleObserver observer;
        // The observer has to keep what it read while being built. Unsetting comes before the
        // comparison because a failed QCOMPARE returns at once and would leave the variable set
        // for the next case.
        qunsetenv("ORV_APPEARANCE");
        QCOMPARE(int(observer.getCurrentTheme()), theme);
    }

    void withoutPortalIsLight()
    {
        // Qt Test calls slots in declaration order, so the fake portal of followsThePortal has not
        // been started yet.
        StyleObserver observer;
        QCOMPARE(observer.getCurrentTheme(), os_themes::Light);
    }

    void followsThePortal()
    {
        if (!PrivateBus::available())
            QSKIP("dbus-run-session is not installed: no private session bus for the portal case");
        // Starts with scheme 1, which maps to dark, and has to be running before the observer is
        // built for the first theme to be dark.
        FakePortal portal(1);
        QVERIFY(portal.start());

        StyleObserver observer;
        QCOMPARE(observer.getCurrentTheme(), os_themes::Dark);
        QSignalSpy changed(&observer, &StyleObserver::themeChanged);

        // A change of another key in the same namespace is no theme change: after both
        // announcements just one signal may have arrived.
        portal.announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1);
        portal.setColorScheme(0);
        QVERIFY(changed.wait(10000));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).value<os_themes::Themes>(), os_themes::Light);
        QCOMPARE(observer.getCurrentTheme(), os_themes::Light);

        portal.setColorScheme(1);
        QVERIFY(changed.wait(10000));
        QCOMPARE(changed.at(1).at(0).value<os_themes::Themes>(), os_themes::Dark);
        QCOMPARE(observer.getCurrentTheme(), os_themes::Dark);
    }
};

int main(int argc, char** argv)
{
    // Comes before QApplication because Qt opens its shared session bus connection once and keeps
    // it. QTEST_MAIN would leave no room for this step, hence the handwritten main.
    PrivateBus::enter(argv);
    QApplication app(argc, argv);
    TstStyleObserver test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_styleobserver.moc"
