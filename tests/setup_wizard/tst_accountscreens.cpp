// Pictures of the setup wizard's account pages under Xvfb, for review: the create-account
// page filled in, the sign-in page with its error pop-up and the confirm page with its red
// message. Never compared.

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QtTest>

#include "account/useraccount.h"
#include "accountpagesrig.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/wizards/setup/pageconfirmaccount.h"
#include "gui/wizards/setup/pagecreateaccount.h"
#include "gui/wizards/setup/pagelogin.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "startup/istartupui.h"
#include "startup/startupmanager.h"

using namespace account_test;

// Each block of pictures() builds one page in a PageHost of its own, waits until the window is
// exposed, brings the page to the state wanted and saves the picture before deactivating it. The
// blocks share no page, only what initTestCase() installs through m_look: the look, an account and
// a start-up manager, which must be there before the first page is built. cleanupTestCase() clears
// m_look again.
class TestAccountScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pictures();

private:
    gui_test::GuiTestLook m_look;
    // A member, since the start-up manager is given its address and is still in use after
    // initTestCase() returns.
    NoStartUpUi m_ui;
};

void TestAccountScreens::initTestCase()
{
    // Fixed numbers, set before a page is built, keep the machine's own environment out of the
    // pictures.
    qputenv("ORV_SUPPORT_PHONE_IRELAND", "+000 1111");
    qputenv("ORV_SUPPORT_PHONE_USA", "+000 2222");
    qputenv("ORV_SUPPORT_PHONE_USA_TOLL_FREE", "000 3333");
    m_look.installStandardLookWithSkin();
    StartUpManager::Context context;
    context.account = m_look.install(new UserAccount(nullptr, nullptr, nullptr));
    context.ui = &m_ui;
    m_look.install(new StartUpManager(context));
}

void TestAccountScreens::cleanupTestCase()
{
    m_look.clear();
}

void TestAccountScreens::pictures()
{
    {
        auto* page = new PageCreateAccount;
        page->setFixedSize(500, 660);
        PageHost host(page);
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        page->activate();
        edit(page, "m_txtEmail")->setText(QStringLiteral("new@orvane.test"));
        // Typed key by key, because setText() would send the field no key events. The confirm
        // field then gets the same text, so the two match.
        QTest::keyClicks(edit(page, "m_txtPassword"), QStringLiteral("Secret-pass 1"));
        edit(page, "m_txtConfirmPassword")->setText(QStringLiteral("Secret-pass 1"));
        gui_test::namedChild<QCheckBox>(*page, "m_chbMarketingConsent")->setChecked(true);
        QVERIFY(savePagePicture(page, nullptr, QStringLiteral("wizard_page_121")));
        page->deactivate();
    }
    {
        auto* page = new PageLogin;
        page->setFixedSize(500, 460);
        PageHost host(page);
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        page->activate();
        edit(page, "m_txtEmail")->setText(QStringLiteral("me@orvane"));
        edit(page, "m_txtPassword")->setText(QStringLiteral("Secret-pass 1"));
        // Return in the password field submits the form, with no click on a button.
        QTest::keyClick(edit(page, "m_txtPassword"), Qt::Key_Return);
        QTRY_VERIFY(page->errorPopup()->isVisible());
        // The pop-up has a container of its own, so the host being exposed does not mean that this
        // one is drawn yet.
        QVERIFY(QTest::qWaitForWindowExposed(page->errorPopup()->container()));
        QVERIFY(savePagePicture(page, page->errorPopup(), QStringLiteral("wizard_page_122")));
        // Hidden before the page goes, so that it cannot stay on screen over the next picture.
        page->errorPopup()->hide();
        page->deactivate();
    }
    {
        auto* page = new PageConfirmAccount;
        page->setFixedSize(500, 460);
        PageHost host(page);
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        page->activate();
        // Nothing kept to sign in with: the general failure, with the support numbers.
        QTest::mouseClick(gui_test::namedChild<OrvAnimatedButton>(*page, "m_btnNext"), Qt::LeftButton);
        // Checked without waiting: the failure has to be shown by the time the click returns.
        QVERIFY(gui_test::namedChild<QWidget>(*page, "m_wPhones")->isVisible());
        QVERIFY(!gui_test::namedChild<QLabel>(*page, "m_lblError")->text().isEmpty());
        // Without the design font the title wraps: the page as tall as its content wants.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // 460 is the least height: content wanting 520 gives 520, content wanting 400 stays at
        // 460. The layout requests sent just above make the new error text count in this height.
        page->setFixedSize(500, qMax(460, page->layout()->totalHeightForWidth(500)));
        QVERIFY(savePagePicture(page, nullptr, QStringLiteral("wizard_page_123")));
        page->deactivate();
    }
}

ORV_GUI_TEST_MAIN(TestAccountScreens)
#include "tst_accountscreens.moc"
