/*
 * Saves a picture of the wizard settings page with an enabled SOCKS5 proxy and the language list
 * dropped down. The settings are stored first, the page loads them when shown, and the list is
 * opened and painted onto the page's image before it goes to the screenshot folder.
 */
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/dropdowncontainer.h"
#include <QListView>
#include "gui/settings/pagewizardsettings.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "screenshots.h"
#include "settings/settingsmanager.h"

// The page with the proxy on and the language list open, for review.
class TestWizardSettingsScreens : public QObject
{
    Q_OBJECT
private slots:
    void pageWithProxyAndOpenLanguageList();

private:
    gui_test::GuiTestLook m_look;
};

void TestWizardSettingsScreens::pageWithProxyAndOpenLanguageList()
{
    m_look.installStandardLookWithSkin();
    IOrvHttpProxy proxy;
    proxy.setType(IOrvHttpProxy::Socks5Proxy);
    proxy.setHostName(QStringLiteral("proxy.local"));
    proxy.setPort(8080);
    proxy.setUsername(QStringLiteral("u"));
    proxy.setPassword(QStringLiteral("secret"));
    SettingsManager::setProxySettings(proxy);
    // Has to be stored before show(), which is when the page reads it.
    SettingsManager::setProxyEnabled(true);

    PageWizardSettings page;
    page.resize(650, 465);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(page.findChild<QCheckBox*>(QStringLiteral("m_chbProxy"))->isChecked());
    auto* languages = page.findChild<OrvComboBox*>(QStringLiteral("m_cbLanguage"));
    languages->setChecked(true);
    QTRY_VERIFY(languages->popup()->isVisible());

    // The pop-up is a window of its own: drawn onto the page's picture where it stands.
    QPixmap picture = page.grab();
    {
        // The painter lives in its own block so that it has finished with the picture before
        // save().
        QPainter painter(&picture);
        const QPixmap list = languages->listView()->grab();
        // The lower left corner of the combo in page coordinates, where the list hangs.
        const QPoint below = languages->mapTo(&page, QPoint(0, languages->height()));
        painter.drawPixmap(below, list);
    }
    const QString path = QDir(gui_test::screenshotFolder()).filePath(QStringLiteral("wizard_settings.png"));
    QVERIFY(picture.save(path));
    // Closes the pop-up while the page that owns the combo still exists.
    languages->setChecked(false);
}

ORV_GUI_TEST_MAIN(TestWizardSettingsScreens)
#include "tst_wizardsettingsscreens.moc"
