/*
 * Shows each of two restore pages at a fixed size, with the look set up before every test and
 * cleared after it, and passes when the window is exposed and a screenshot of it is saved.
 */
#include <QtTest>

#include "gui/wizards/pagenotenoughspacerestore.h"
#include "gui/wizards/pageselectrecoverylocation.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "settings/settingsmanager.h"

using namespace gui_test;

namespace {

// At the size the disaster-recovery wizard's frame gives its pages.
bool shoot(IPage& page, const QString& name)
{
    page.resize(650, 465);
    page.show();
    // The short circuit keeps a page that was not exposed in time from being captured; an empty
    // result of saveScreenshot() counts as a failure.
    return QTest::qWaitForWindowExposed(&page) && !saveScreenshot(&page, name).isEmpty();
}

} // namespace

// The disaster-recovery location and space pages under the default skin, saved for review
// (never compared).
class TestRecoveryPagesScreens : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_look.installStandardLookWithSkin();
        SettingsManager* settings = m_look.install(new SettingsManager);
        settings->loadUserSettings(QStringLiteral("recovery-screens@example.test"));
        settings->setValue(SettingsGroup::Restore, SettingsKey::RestoreDefaultPath, QStringLiteral("/home/me/Restored"));
    }
    void cleanup() { m_look.clear(); }

    void selectLocation();
    void notEnoughSpace();

private:
    GuiTestLook m_look;
};

void TestRecoveryPagesScreens::selectLocation()
{
    PageSelectRecoveryLocation page;
    page.setOriginalLocationEnabled(false);
    QVERIFY(shoot(page, QStringLiteral("recovery_page_select_location")));
}

void TestRecoveryPagesScreens::notEnoughSpace()
{
    // Shifted as a 64-bit value because the product needs it: 40 * GiB is 42949672960, more than
    // 32 bits can hold.
    const quint64 GiB = quint64(1) << 30;
    PageNotEnoughSpaceRestore page;
    page.setSpaceInfo(12 * GiB, 40 * GiB);
    QVERIFY(shoot(page, QStringLiteral("recovery_page_not_enough_space")));
}

ORV_GUI_TEST_MAIN(TestRecoveryPagesScreens)
#include "tst_recoverypagesscreens.moc"
