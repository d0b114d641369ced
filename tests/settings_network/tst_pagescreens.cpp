/*
 * Puts two settings pages on screen with the standard look, brings each into the state worth
 * seeing and saves a picture of it in the screenshot folder. The checks cover the window being
 * exposed, the pop-up or the proxy box showing as expected and the file being written; pixels are
 * not compared. Each test installs the look before it makes its page and clears it at the end.
 */
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/settings/pageaccount.h"
#include "gui/settings/pagenetwork.h"
#include "gui/tooltips/fielderrorpopup.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "httpmodule/iorvhttpproxy.h"
#include "screenshots.h"
#include "settings/settingsmanager.h"

// The account page with its error pop-up and the network page with a proxy on, for review.
class TestPageScreens : public QObject
{
    Q_OBJECT
private slots:
    void accountPage();
    void networkPage();

private:
    gui_test::GuiTestLook m_look;
};

void TestPageScreens::accountPage()
{
    m_look.installStandardLookWithSkin();
    PageAccount page;
    page.resize(528, 404);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.findChild<QLineEdit*>(QStringLiteral("m_leOldPassword"))->setText(QStringLiteral("abc"));
    QTest::mouseClick(page.findChild<OrvAnimatedButton*>(QStringLiteral("m_btnChangePassword")), Qt::LeftButton);
    TooltipContainer* popup = page.findChild<FieldErrorPopup*>()->container();
    QTRY_VERIFY(popup->isVisible());
    // The pop-up is a window of its own: drawn onto the page's picture where it stands.
    const QPoint at = page.mapFromGlobal(popup->pos());
    // Widened when the pop-up sticks out on the right: at x 400 and 200 wide it needs 600, more
    // than the page's 528. The height stays the page's, so a part below the page is cut off.
    QPixmap picture(qMax(page.width(), at.x() + popup->width()), page.height());
    picture.fill(page.palette().window().color());
    {
        // The block ends the painter before the picture is saved.
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, page.grab());
        painter.drawPixmap(at, popup->grab());
    }
    QVERIFY(picture.save(QDir(gui_test::screenshotFolder()).filePath(QStringLiteral("settings_account.png"))));
    m_look.clear();
}

void TestPageScreens::networkPage()
{
    m_look.installStandardLookWithSkin();
    IOrvHttpProxy proxy;
    proxy.setType(IOrvHttpProxy::Socks5Proxy);
    proxy.setHostName(QStringLiteral("proxy.local"));
    proxy.setPort(1080);
    proxy.setUsername(QStringLiteral("u"));
    proxy.setPassword(QStringLiteral("secret"));
    // Stored before the page is made, so the checked box comes from the settings and not from a
    // click.
    SettingsManager::setProxySettings(proxy);
    SettingsManager::setProxyEnabled(true);
    PageNetwork page;
    page.resize(650, 465);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.findChild<QCheckBox*>(QStringLiteral("m_chbProxy"))->isChecked());
    QVERIFY(page.grab().save(QDir(gui_test::screenshotFolder()).filePath(QStringLiteral("settings_network.png"))));
    m_look.clear();
}

ORV_GUI_TEST_MAIN(TestPageScreens)
#include "tst_pagescreens.moc"
