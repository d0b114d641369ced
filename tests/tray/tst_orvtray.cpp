/*
 * Drives an OrvTray through a fake system tray icon and checks the theme it picks, the images it
 * sets, its reaction to clicks and the calls it passes on. For each test init builds the skin, the
 * settings and then the tray, and cleanup takes them down. Themes go from the settings store into
 * the tray and back into the store, while the light or dark appearance is injected into the skin.
 * Clicks are made by emitting the fake's activated signal, and results are read from the tray, the
 * fake's counters and the stored setting.
 */
#include <QDialog>
#include <QMenu>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include "fakesystrayicon.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/skinmanager.h"
#include "gui/tray/orvtray.h"
#include "gui/tray/orvtraywindowbase.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "orvdeskcoretestaccess.h"
#include "settings/settingsmanager.h"

using namespace gui_test;

class TestOrvTray : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void themeFromSettings_data();
    void themeFromSettings();
    void coloredThemeIsStoredAndNotReapplied();
    void unknownThemeLeavesTheIconEmpty();
    void monochromeFollowsTheAppearance();
    void activation_data();
    void activation();
    void clickWhileAModalDialogIsOpenRaisesTheDialog();
    void messagesAndConnectionArePassedOn();

private:
    QVariant storedTheme() const { return m_settings->value(SettingsGroup::General, SettingsKey::TrayIconTheme); }
    // Compares the rendered pixels at 22 x 22, since QIcon has no equality operator and two icons
    // made from one file share no usable identity.
    static bool sameImage(const QIcon& icon, const QString& path)
    {
        return icon.pixmap(22, 22).toImage() == QIcon(path).pixmap(22, 22).toImage();
    }

    // The raw pointers below are valid only between init and cleanup; the next init overwrites
    // them.
    GuiTestLook m_look;
    SettingsManager* m_settings = nullptr;
    SkinManager* m_skin = nullptr;
    FakeSysTrayIcon* m_icon = nullptr;
    OrvTray* m_tray = nullptr;
    // Keeps counting across data rows, because Qt Test reuses one test object. Each row of
    // themeFromSettings so gets a user of its own: theme-user-1, theme-user-2 and so on, with
    // nothing stored by the row before.
    int m_user = 0;
};

void TestOrvTray::init()
{
    m_look.installStandardLook();
    m_skin = m_look.installDefaultSkin();
    // The tests that don't inject an appearance themselves rely on this one: with theme 0 it gives
    // the dark monochrome image.
    OrvDeskCoreTestAccess::injectAppearance(m_skin, os_themes::Light);
    m_settings = m_look.install(new SettingsManager);
    // The tray gets the icon by pointer; m_icon is kept so that tests can emit its signals and
    // read its counters.
    m_icon = new FakeSysTrayIcon;
    m_tray = m_look.install(new OrvTray(m_icon, nullptr));
}

void TestOrvTray::cleanup()
{
    m_look.clear();
}

void TestOrvTray::themeFromSettings_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("appearance");
    QTest::addColumn<QString>("iconPath");
    QTest::addColumn<QVariant>("storedAfter");
    const QVariant none;
    // An invalid QVariant means that nothing is stored. The tray then falls back to theme 0 and
    // writes it to the store, so 0 is expected afterwards. Light appearance (1) pairs with the
    // dark image, dark appearance (0) with the white one.
    QTest::newRow("none, light") << none << 1 << ":/tray/idle_mono_dark.png" << QVariant(0);
    QTest::newRow("none, dark") << none << 0 << ":/tray/idle_mono_white.png" << QVariant(0);
    QTest::newRow("0, light") << QVariant(0) << 1 << ":/tray/idle_mono_dark.png" << QVariant(0);
    QTest::newRow("0, dark") << QVariant(0) << 0 << ":/tray/idle_mono_white.png" << QVariant(0);
    // The coloured image is the same in both appearances.
    QTest::newRow("1, light") << QVariant(1) << 1 << ":/tray/idle_colored.png" << QVariant(1);
    QTest::newRow("1, dark") << QVariant(1) << 0 << ":/tray/idle_colored.png" << QVariant(1);
    // There are no images for theme 7, so the path stays empty, and the stored 7 is kept rather
    // than replaced by 0.
    QTest::newRow("7, light") << QVariant(7) << 1 << "" << QVariant(7);
    QTest::newRow("7, dark") << QVariant(7) << 0 << "" << QVariant(7);
}

void TestOrvTray::themeFromSettings()
{
    QFETCH(QVariant, stored);
    QFETCH(int, appearance);
    QFETCH(QString, iconPath);
    QFETCH(QVariant, storedAfter);
    OrvDeskCoreTestAccess::injectAppearance(m_skin, os_themes::Themes(appearance));
    const QString user = QStringLiteral("theme-user-%1").arg(++m_user);
    // The store of a new user, with the stored value in it; a tray made then sees its first load.
    m_settings->loadUserSettings(user);
    if (stored.isValid())
        m_settings->setValue(SettingsGroup::General, SettingsKey::TrayIconTheme, stored);
    // The tray from init is still alive beside this one, so the checks use the local tray and its
    // own icon.
    auto* icon = new FakeSysTrayIcon;
    OrvTray tray(icon, nullptr);
    m_settings->loadUserSettings(user);

    QCOMPARE(tray.currentIconPath(), iconPath);
    QCOMPARE(storedTheme(), storedAfter);
    if (iconPath.isEmpty())
        QCOMPARE(icon->iconSets, 0); // never refreshed
    else
        QVERIFY(sameImage(icon->icon, iconPath));
}

void TestOrvTray::coloredThemeIsStoredAndNotReapplied()
{
    m_settings->loadUserSettings(QStringLiteral("colored-user"));
    m_tray->setIconTheme(1, true);
    QCOMPARE(m_tray->currentIconPath(), QStringLiteral(":/tray/idle_colored.png"));
    QVERIFY(sameImage(m_icon->icon, QStringLiteral(":/tray/idle_colored.png")));
    QCOMPARE(storedTheme(), QVariant(1));
    // The count is noted so that the second call with the same theme can be shown to set no icon.
    const int sets = m_icon->iconSets;
    m_tray->setIconTheme(1, true);
    QCOMPARE(m_icon->iconSets, sets);
    // The appearance leaves the coloured images alone but stores the theme again.
    m_settings->setValue(SettingsGroup::General, SettingsKey::TrayIconTheme, 5);
    // The 5 was put into the store without telling the tray, so a 1 found there afterwards shows
    // that the tray wrote its theme again.
    OrvDeskCoreTestAccess::injectAppearance(m_skin, os_themes::Dark);
    QCOMPARE(m_tray->currentIconPath(), QStringLiteral(":/tray/idle_colored.png"));
    QCOMPARE(storedTheme(), QVariant(1));
}

void TestOrvTray::unknownThemeLeavesTheIconEmpty()
{
    m_settings->loadUserSettings(QStringLiteral("unknown-user"));
    m_tray->setIconTheme(1, true);
    const int sets = m_icon->iconSets;
    // An unknown theme empties the path but neither sets an icon nor touches the store: the fake
    // keeps the coloured image and the setting stays 1.
    m_tray->setIconTheme(3, true);
    QVERIFY(m_tray->currentIconPath().isEmpty());
    QCOMPARE(m_icon->iconSets, sets);
    QCOMPARE(storedTheme(), QVariant(1));
    // A valid theme afterwards fills the map again.
    m_tray->setIconTheme(0, false);
    QCOMPARE(m_tray->currentIconPath(), QStringLiteral(":/tray/idle_mono_dark.png"));
}

void TestOrvTray::monochromeFollowsTheAppearance()
{
    m_settings->loadUserSettings(QStringLiteral("mono-user"));
    QCOMPARE(m_tray->currentIconPath(), QStringLiteral(":/tray/idle_mono_dark.png"));
    // A value the tray would not choose; reading 0 after the change of appearance shows that the
    // theme was stored again.
    m_settings->setValue(SettingsGroup::General, SettingsKey::TrayIconTheme, 9);
    OrvDeskCoreTestAccess::injectAppearance(m_skin, os_themes::Dark);
    QCOMPARE(m_tray->currentIconPath(), QStringLiteral(":/tray/idle_mono_white.png"));
    QVERIFY(sameImage(m_icon->icon, QStringLiteral(":/tray/idle_mono_white.png")));
    QCOMPARE(storedTheme(), QVariant(0));
    // State 4 switches from the idle to the working image and stays in the white set chosen by the
    // appearance.
    m_tray->setState(4);
    QVERIFY(sameImage(m_icon->icon, QStringLiteral(":/tray/working_mono_white.png")));
}

void TestOrvTray::activation_data()
{
    // Each row is a whole series of activations on a fresh tray, and windowShown is the state
    // after the last one.
    QTest::addColumn<QList<int>>("reasons");
    QTest::addColumn<bool>("windowShown");
    QTest::newRow("click opens") << QList<int>{QSystemTrayIcon::Trigger} << true;
    QTest::newRow("second click closes") << QList<int>{QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger} << false;
    QTest::newRow("third click opens again")
        << QList<int>{QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger} << true;
    QTest::newRow("right click does nothing") << QList<int>{QSystemTrayIcon::Context} << false;
    QTest::newRow("right click leaves it open") << QList<int>{QSystemTrayIcon::Trigger, QSystemTrayIcon::Context}
                                                << true;
    QTest::newRow("double click hides it") << QList<int>{QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick}
                                           << false;
    QTest::newRow("middle click does nothing") << QList<int>{QSystemTrayIcon::MiddleClick} << false;
}

void TestOrvTray::activation()
{
    QFETCH(QList<int>, reasons);
    QFETCH(bool, windowShown);
    // Without this the fake would report a null rectangle, as if the icon had no known place.
    m_icon->rect = QRect(700, 0, 22, 22);
    for (int reason : reasons)
        emit m_icon->activated(QSystemTrayIcon::ActivationReason(reason));
    // Checked right after the emits with no event loop in between, so the tray has to act on a
    // click synchronously. Real visibility and the tray's own flag must agree.
    QCOMPARE(m_tray->trayWindow()->isVisible(), windowShown);
    QCOMPARE(m_tray->trayWindow()->isShownByTray(), windowShown);
    QVERIFY(QApplication::topLevelWidgets().size() > 0);
    // No context menu is ever made.
    QVERIFY(m_tray->findChildren<QMenu*>().isEmpty());
}

void TestOrvTray::clickWhileAModalDialogIsOpenRaisesTheDialog()
{
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    // Puts the dialog behind other windows, so that the click has something to raise.
    dialog.lower();
    emit m_icon->activated(QSystemTrayIcon::Trigger);
    QVERIFY(!m_tray->trayWindow()->isVisible());
    QVERIFY(dialog.isVisible());
    // The window system activates a window asynchronously, hence the retry instead of a single
    // comparison.
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    dialog.close();
    // The same click opens the window once the dialog is gone, which shows that only the dialog
    // held it back.
    emit m_icon->activated(QSystemTrayIcon::Trigger);
    QVERIFY(m_tray->trayWindow()->isVisible());
}

void TestOrvTray::messagesAndConnectionArePassedOn()
{
    m_tray->showMessage(QStringLiteral("Backup Complete"), QStringLiteral("All saved."), 4);
    // The fake joins title, text and id with bars, so one string checks all three arguments and
    // their order.
    QCOMPARE(m_icon->messages, QStringList{QStringLiteral("Backup Complete|All saved.|4")});
    m_tray->setConnectionAvailable(false);
    QVERIFY(!m_tray->trayWindow()->isConnectionAvailable());
    m_tray->showTrayIcon();
    QVERIFY(m_tray->isTrayIconShown());
    // A second call is passed on too, which is why two shows are expected below.
    m_tray->showTrayIcon();
    // Opens the window, so that hideTray can be seen to close it along with the icon.
    emit m_icon->activated(QSystemTrayIcon::Trigger);
    m_tray->hideTray();
    QCOMPARE(m_icon->shows, 2);
    QCOMPARE(m_icon->hides, 1);
    QVERIFY(!m_tray->trayWindow()->isVisible());
}

ORV_GUI_TEST_MAIN(TestOrvTray)
#include "tst_orvtray.moc"
