// The add-more-files panel over a real scan pictured for review under Xvfb.

#include <QtTest>

#include "guitestapp.h"
#include "panelfixture.h"
#include "screenshots.h"

using namespace panel_fixture;

class TestAddMoreFilesScreens : public QObject
{
    Q_OBJECT
    PanelFixture m_fx;

private slots:
    void initTestCase() { QVERIFY(m_fx.setUpHeader()); }
    void cleanupTestCase() { m_fx.tearDown(); }

    void panel()
    {
        // Comes before the results are shown, as showResults() reads the tree and groups the scan
        // leaves in the fixture.
        QVERIFY(m_fx.scan());
        auto panel = m_fx.makePanel();
        QVERIFY(panel);
        m_fx.showResults(*panel);
        // Opens the home folder so that the picture shows its content.
        QVERIFY(PanelFixture::openFolder(*panel->browser(), m_fx.home));
        // An empty return value counts as a failed save.
        QVERIFY(!gui_test::saveScreenshot(panel.get(), QStringLiteral("add_more_files")).isEmpty());
        panel->reset();
    }
};

ORV_GUI_TEST_MAIN(TestAddMoreFilesScreens)
#include "tst_addmorefilesscreens.moc"
