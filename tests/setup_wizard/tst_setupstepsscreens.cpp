// Pictures of the setup wizard's step pages under Xvfb, for review: the device name with the
// name-taken pop-up, the scan in progress, the schedule, the not-enough-space notice, the start
// choice with the restore offered and the finish notice. Never compared.

#include <QLineEdit>
#include <QtTest>

#include "account/useraccount.h"
#include "accountpagesrig.h"
#include "gui/orvwidgets/orvanimation.h"
#include "gui/wizards/pagefinish.h"
#include "gui/wizards/setup/pagenameyourpc.h"
#include "gui/wizards/setup/pagenotenoughspacebackup.h"
#include "gui/wizards/setup/pagescanningfiles.h"
#include "gui/wizards/setup/pagesetupschedule.h"
#include "gui/wizards/setup/pagestartprotecting.h"
#include "guitestapp.h"
#include "guitestlook.h"

using namespace account_test;

// Builds the pages one after another at a fixed size, brings each into the state worth seeing and
// saves a picture of it. Each block in pictures() has its own page and host, so one page is gone
// from the screen before the next is shown. The account is the only state they share and has to be
// ready before the first page is built. A picture is taken only after the window is exposed, since
// an unexposed one may not have been painted yet.
class TestSetupStepsScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pictures();

private:
    // The page at the wizard's page size, shown and exposed, then saved.
    bool save(IPage* page, const FieldErrorPopup* popup = nullptr);

    gui_test::GuiTestLook m_look;
    UserAccount* m_account = nullptr;
};

void TestSetupStepsScreens::initTestCase()
{
    m_look.installStandardLookWithSkin();
    // Built without an IPC client and without settings: the pictures need no service, and the
    // results shown are handed to the pages directly.
    m_account = m_look.install(new UserAccount(nullptr, nullptr, nullptr));
    // Set before the pages exist, so the start page offers its restore option at once.
    m_account->setHasBackup(true);
}

void TestSetupStepsScreens::cleanupTestCase()
{
    m_look.clear();
}

bool TestSetupStepsScreens::save(IPage* page, const FieldErrorPopup* popup)
{
    // The page id makes the picture's name, for example wizard_page_130 for the finish page, so
    // each id can be saved once per run without replacing an earlier picture.
    return savePagePicture(page, popup, QStringLiteral("wizard_page_%1").arg(page->pageId()));
}

void TestSetupStepsScreens::pictures()
{
    {
        auto* page = new PageNameYourPc;
        page->setFixedSize(500, 300);
        PageHost host(page);
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        page->activate();
        edit(page, "m_txtComputerName")->setText(QStringLiteral("Study computer"));
        // The result is passed straight to the page's slot, with no click and no registration
        // before it; this code is the one for a name already taken.
        page->onUserDeviceRegistered(0x4000006);
        QVERIFY(page->errorPopup()->isVisible());
        // The pop-up has a container that is exposed on its own, later than the page's window, so
        // it needs its own wait.
        QVERIFY(QTest::qWaitForWindowExposed(page->errorPopup()->container()));
        QVERIFY(save(page, page->errorPopup()));
        page->errorPopup()->hide();
    }
    {
        auto* page = new PageScanningFiles;
        page->setFixedSize(500, 460);
        PageHost host(page);
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        page->setProgress(42.5, QStringLiteral("/home/me/Pictures/Holidays/2026/a very long folder name of the "
                                               "summer trip to the coast/IMG_0042.jpg"));
        // A frame with the lens over the documents.
        auto* animation = gui_test::namedChild<OrvAnimation>(*page, "m_wScanningAnimation");
        // The animation runs by itself once the page is shown. It is stopped as soon as frame 10
        // is reached, so that it stands still while the picture is taken.
        QTRY_VERIFY(animation->currentFrame() >= 10);
        animation->stopAnimation();
        QVERIFY(save(page));
    }
    {
        auto* page = new PageSetupSchedule;
        page->setFixedSize(500, 500);
        PageHost host(page);
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(save(page));
    }
    {
        auto* page = new PageNotEnoughSpaceBackup;
        page->setFixedSize(500, 500);
        PageHost host(page);
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The ULL suffix is needed: 2 * 1024 * 1024 * 1024 is 2147483648, one more than a 32-bit
        // int can hold.
        page->setSpaceInfo(2ULL * 1024 * 1024 * 1024, 7ULL * 1024 * 1024 * 1024);
        QVERIFY(save(page));
    }
    {
        auto* page = new PageStartProtecting;
        page->setFixedSize(500, 460);
        PageHost host(page);
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(save(page));
    }
    {
        auto* page = new PageFinish(130);
        page->setFixedSize(500, 500);
        PageHost host(page);
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        page->setFilesInfo(1234, 3ULL * 1024 * 1024 * 1024);
        QVERIFY(save(page));
    }
}

ORV_GUI_TEST_MAIN(TestSetupStepsScreens)
#include "tst_setupstepsscreens.moc"
