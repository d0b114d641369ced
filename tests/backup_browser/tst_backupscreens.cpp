// The backup browser with header pictured for review under Xvfb: a folder shown with one file
// selected, and the pop-up of a refused device name.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "gui/filebrowser/orvdevicename.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "guitestapp.h"
#include "headerfixture.h"
#include "screenshots.h"

using namespace header_fixture;

class TestBackupScreens : public QObject
{
    Q_OBJECT
    HeaderFixture m_fx;

private slots:
    void initTestCase() { QVERIFY(m_fx.setUpHeader()); }
    void cleanupTestCase() { m_fx.tearDown(); }

    void header()
    {
        auto header = m_fx.makeHeader();
        QVERIFY(header);
        header->setHeaderMode(0);
        header->dropIntoSelectedItems(m_fx.home + QStringLiteral("/F/a"));
        QTRY_VERIFY(header->hasSelectedItems());
        QVERIFY(HeaderFixture::openFolder(*header, m_fx.home + QStringLiteral("/F")));
        renameDevice(*header, QStringLiteral("PC"));
        QTRY_VERIFY(header->deviceNameTooltip()->isVisible());
        QVERIFY(!gui_test::saveScreenshot(header.get(), QStringLiteral("backup_browser_header")).isEmpty());
    }
};

ORV_GUI_TEST_MAIN(TestBackupScreens)
#include "tst_backupscreens.moc"
