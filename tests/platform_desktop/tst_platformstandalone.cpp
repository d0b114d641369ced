// Linked with every object of the platform library and without the desktop core: building this
// test is the check that the platform layer uses no core class. Running it makes sure the archive
// really was taken whole.

#include <QtTest>

#include "platform/linux/launchagentautorun.h"

class TestPlatformStandalone : public QObject
{
    Q_OBJECT
private slots:
    void linksWithoutTheCore()
    {
        // Only the linker's verdict matters; a call into the library shows it is in.
        QVERIFY(!platform_linux::LaunchAgentAutorun::label().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPlatformStandalone)
#include "tst_platformstandalone.moc"
