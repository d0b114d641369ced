/*
 * Drives the network settings page as a user would and checks each action in three places: the
 * stored settings, the requests that reach a scripted IPC link, and the recorded tracking events.
 * Before each test, init() builds a new look, recorder and link and removes the stored proxy, so a
 * test first stores what it needs and then creates the page, which loads the settings when shown.
 * Applying stores and sends a proxy, while unchecking the box or restoring defaults sends a reset.
 * The raw settings file is opened beside the settings manager to see which keys exist and that the
 * password is not there in plain text.
 */
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "eventlog/eventlogger.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/settings/pagenetwork.h"
#include "gui/settings/settingsfooter.h"
#include "gui/settings/viewnetwork.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "logsecretscanner.h"
#include "scriptedclientlink.h"
#include "settings/settingsmanager.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {
const int kWait = 20000;
const QString kSecret = QStringLiteral("netw0rk-s3cret");
const QString kPage = QStringLiteral("PageNetwork");
// The whole class string is compared, so order and spacing count. A field in error keeps its
// normal classes and gains error_box at the end.
const QString kFieldClass = QStringLiteral("orv_border orv_text");
const QString kErrorClass = QStringLiteral("orv_border orv_text error_box");
// Used in both directions: all six keys must exist after Apply, and none may remain after a
// restore or after an unreadable password.
const char* const kProxyKeys[] = {"ProxyEnabled", "ProxyType", "ProxyHostname", "ProxyPort", "ProxyUsername", "ProxyPassword"};

// Opens the same store as the settings manager but without its decoding, to look at bare keys or
// to plant a broken value. The caller owns the result.
QSettings* rawStore()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsManager::ORGANIZATION_NAME,
                         SettingsManager::APPLICATION_NAME);
}

IOrvHttpProxy makeProxy(quint8 type, const QString& host, quint16 port, const QString& user, const QString& password)
{
    IOrvHttpProxy proxy;
    proxy.setType(type);
    proxy.setHostName(host);
    proxy.setPort(port);
    proxy.setUsername(user);
    proxy.setPassword(password);
    return proxy;
}
} // namespace

class TestPageNetwork : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void viewHoldsThePage();
    void throttleStaysHiddenAndInert();
    void applyValidation_data();
    void applyValidation();
    void applyStoresEncryptedAndSends();
    void noTypeAppliesHttp();
    void uncheckKeepsStoredFieldsGreyed();
    void restoreDefaults_data();
    void restoreDefaults();
    void unreadablePasswordDropsTheProxy();

private:
    PageNetwork* showPage();
    // The name must be the widget's object name and T a class it really has. findChild() returns
    // null otherwise, and the callers dereference the result directly.
    template <typename T>
    T* child(const char* name) const
    {
        return m_page->findChild<T*>(QString::fromLatin1(name));
    }
    QList<IpcMessage> requests(IpcMessageType type) { return m_link.requestsSoFar(type); }
    QStringList pageActions() const { return m_recorder->userActions(kPage); }

    GuiTestLook m_look;
    // Shared by all tests of the run, so the logs of earlier tests are still there when a later
    // one scans them.
    QTemporaryDir m_dir;
    ScriptedClientLink m_link;
    std::unique_ptr<TrackingRecorder> m_recorder;
    std::unique_ptr<PageNetwork> m_page;
};

void TestPageNetwork::initTestCase()
{
    QVERIFY(m_dir.isValid());
    EventLogger::initEventLogger(m_dir.filePath(QStringLiteral("logs")), QByteArray("network page"));
    registerIpcMetaTypes();
}

// The look comes first, because the tracking manager is installed in it and the link is started
// with it. Stored settings outlive a test, so the proxy is removed here to give each test and each
// data row the same empty start.
void TestPageNetwork::init()
{
    m_look.installStandardLookWithSkin();
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    SettingsManager::removeProxySettings();
    // Gives each start of the link its own name. init() also runs for each data row, so in a full
    // run the five rows of applyValidation() use ipc-3 to ipc-7.
    static int round = 0;
    QVERIFY(m_link.start(m_look, m_dir.filePath(QStringLiteral("ipc-%1").arg(++round))));
}

// Runs after a failed test too. The page goes first, since it works with the objects held by the
// look, and the link stops last.
void TestPageNetwork::cleanup()
{
    m_page.reset();
    m_look.clear();
    m_recorder.reset();
    m_link.stop();
}

// Returns null when the window does not appear in time, so QVERIFY(showPage()) ends the test
// there. The wait matters for simulated mouse clicks and for the type list, which selects its
// first row only once painted.
PageNetwork* TestPageNetwork::showPage()
{
    m_page = std::make_unique<PageNetwork>();
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    return m_page.get();
}

// The view alone must create its page and make it current; nothing is shown or clicked.
void TestPageNetwork::viewHoldsThePage()
{
    ViewNetwork view;
    view.initialize();
    QCOMPARE(view.pageIds(), QList<int>{81});
    QVERIFY(view.currentPage());
    QCOMPARE(view.currentPage()->trackingName(), kPage);
    QVERIFY(!view.currentPage()->isNavigable());
    QCOMPARE(view.currentPage()->objectName(), QStringLiteral("PageNetworkClass"));
}

void TestPageNetwork::throttleStaysHiddenAndInert()
{
    QVERIFY(showPage());
    // isVisible() is false for any child of a window that is not shown. The check means something
    // only because showPage() has exposed the page first.
    for (const char* name : {"m_hslBandwidth", "m_lblBandwidthLimit", "m_lblBandwidthPercent", "m_lblBandwidthTrhrottle",
                             "m_chbLimitBandwidth"}) {
        QVERIFY2(!child<QWidget>(name)->isVisible(), name);
        QVERIFY2(!child<QWidget>(name)->isEnabled(), name);
    }
    QCOMPARE(child<QSlider>("m_hslBandwidth")->value(), 90);
    QCOMPARE(child<OrvComboBox>("m_cbProxyType")->trackingName(), QStringLiteral("Proxy type"));
    QVERIFY(!child<OrvButton>("m_btnApply")->isEnabled());
    // Opening the page must not send anything by itself.
    QVERIFY(requests(IpcMessageType::ProxySettings).isEmpty());
    QVERIFY(requests(IpcMessageType::ResetProxySettings).isEmpty());
}

void TestPageNetwork::applyValidation_data()
{
    // Each row gives the two inputs, the expected class of each field and whether the proxy is
    // applied.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("serverClass");
    QTest::addColumn<QString>("portClass");
    QTest::addColumn<bool>("applied");
    // Both fields are wrong here but only the host is marked: the port is not reported until the
    // host is filled in.
    QTest::newRow("empty host, bad port: host only") << "" << "" << kErrorClass << kFieldClass << false;
    QTest::newRow("empty port") << "proxy.local" << "" << kFieldClass << kErrorClass << false;
    // 0 fits a 16-bit port but is refused all the same.
    QTest::newRow("port 0") << "proxy.local" << "0" << kFieldClass << kErrorClass << false;
    // 70000 is above 65535, the largest 16-bit value. Cut down to 16 bits it would become 4464, a
    // port that looks valid.
    QTest::newRow("port 70000") << "proxy.local" << "70000" << kFieldClass << kErrorClass << false;
    QTest::newRow("port 8080") << "proxy.local" << "8080" << kFieldClass << kFieldClass << true;
}

void TestPageNetwork::applyValidation()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, serverClass);
    QFETCH(QString, portClass);
    QFETCH(bool, applied);
    QVERIFY(showPage());
    child<QCheckBox>("m_chbProxy")->setChecked(true);
    child<QLineEdit>("m_leServer")->setText(host);
    // Set past the field's validator: what a stored or pasted value could be.
    child<QLineEdit>("m_lePort")->setValidator(nullptr);
    child<QLineEdit>("m_lePort")->setText(port);
    QTest::mouseClick(child<OrvButton>("m_btnApply"), Qt::LeftButton);
    QCOMPARE(child<QLineEdit>("m_leServer")->property("class").toString(), serverClass);
    QCOMPARE(child<QLineEdit>("m_lePort")->property("class").toString(), portClass);
    // For the refused rows this also shows that checking the box stores nothing on its own: the
    // box is on, yet the stored flag stays off.
    QCOMPARE(SettingsManager::isProxyEnabled(), applied);
    QCOMPARE(requests(IpcMessageType::ProxySettings).size(), applied ? 1 : 0);
    // The footer may still show the saving state or already the saved one, so either counts. After
    // a refused Apply neither may be shown.
    QCOMPARE(child<SettingsFooter>("m_wFooter")->isSavedShown() || child<SettingsFooter>("m_wFooter")->isSavingShown(), applied);
    // Apply logs nothing of its own.
    QCOMPARE(pageActions(), QStringList{QStringLiteral("Use Proxy Checkbox checked")});
}

// Follows one password through every place it can reach. It must come back intact from the
// settings manager and from the IPC payload, and must not appear in the settings file, the
// tracking events or the logs.
void TestPageNetwork::applyStoresEncryptedAndSends()
{
    QVERIFY(showPage());
    QTest::mouseClick(child<QCheckBox>("m_chbProxy"), Qt::LeftButton);
    // Type 1 is also row 1 of the list, which the index check after the second showing relies on.
    QVERIFY(child<OrvComboBox>("m_cbProxyType")->setCurrentData(1, Qt::UserRole, true));
    QTest::keyClicks(child<QLineEdit>("m_leServer"), QStringLiteral("proxy.local"));
    QTest::keyClicks(child<QLineEdit>("m_lePort"), QStringLiteral("1080"));
    QTest::keyClicks(child<QLineEdit>("m_leProxyUserName"), QStringLiteral("u"));
    QTest::keyClicks(child<QLineEdit>("m_leProxyPassword"), kSecret);
    QTest::mouseClick(child<OrvButton>("m_btnApply"), Qt::LeftButton);

    const IOrvHttpProxy stored = SettingsManager::getProxySettings();
    QVERIFY(SettingsManager::isProxyEnabled());
    QCOMPARE(int(stored.getType()), 1);
    QCOMPARE(stored.getHostName(), QStringLiteral("proxy.local"));
    QCOMPARE(int(stored.getPort()), 1080);
    QCOMPARE(stored.getPassword(), kSecret);
    const QList<IpcMessage> sent = requests(IpcMessageType::ProxySettings);
    QCOMPARE(sent.size(), 1);
    IOrvHttpProxy received;
    // The payload is decoded with the serializer's own parser, so the check covers what a receiver
    // would read and not just that a message was sent.
    QVERIFY(IpcDataSerializator::parseProxySettings(sent.first().getPayload(), received));
    QCOMPARE(int(received.getType()), 1);
    QCOMPARE(int(received.getPort()), 1080);
    QCOMPARE(received.getUsername(), QStringLiteral("u"));
    QCOMPARE(received.getPassword(), kSecret);

    std::unique_ptr<QSettings> raw(rawStore());
    raw->sync();
    for (const char* key : kProxyKeys)
        QVERIFY2(raw->contains(QString::fromLatin1(key)), key);
    QFile file(raw->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Read with the getPassword() check above, this shows that the password is stored in another
    // form and not simply missing.
    QVERIFY(!file.readAll().contains(kSecret.toUtf8()));
    for (const TrackedEvent& e : m_recorder->events())
        QVERIFY(!e.action.contains(kSecret) && !e.label.contains(kSecret));
    const QStringList hits = LogSecretScanner::scan(m_dir.filePath(QStringLiteral("logs")), {kSecret});
    QVERIFY2(hits.isEmpty(), qPrintable(hits.join('\n')));

    // Shown again: the stored proxy, the box on.
    m_page->hide();
    m_page->show();
    QCOMPARE(child<OrvComboBox>("m_cbProxyType")->currentIndex(), 1);
    QCOMPARE(child<QLineEdit>("m_lePort")->text(), QStringLiteral("1080"));
    QVERIFY(child<QLineEdit>("m_leServer")->isEnabled());
}

void TestPageNetwork::noTypeAppliesHttp()
{
    // Not shown: the list picks its first row when it is first painted.
    m_page = std::make_unique<PageNetwork>();
    // -1 means that no row is selected. Cast to the quint8 used for proxy types it would turn into
    // 255, so Apply has to replace it with 0 in both the stored and the sent proxy.
    QCOMPARE(child<OrvComboBox>("m_cbProxyType")->currentIndex(), -1);
    child<QCheckBox>("m_chbProxy")->setChecked(true);
    child<QLineEdit>("m_leServer")->setText(QStringLiteral("proxy.local"));
    child<QLineEdit>("m_lePort")->setText(QStringLiteral("3128"));
    // click() is called on the button itself, because there is no shown window to aim a simulated
    // mouse at.
    child<OrvButton>("m_btnApply")->click();
    QCOMPARE(int(SettingsManager::getProxySettings().getType()), 0);
    const QList<IpcMessage> sent = requests(IpcMessageType::ProxySettings);
    QCOMPARE(sent.size(), 1);
    IOrvHttpProxy received;
    QVERIFY(IpcDataSerializator::parseProxySettings(sent.first().getPayload(), received));
    QCOMPARE(int(received.getType()), 0);
}

void TestPageNetwork::uncheckKeepsStoredFieldsGreyed()
{
    // Stored before the page is created, because the page takes its values from the settings when
    // it is shown.
    SettingsManager::setProxySettings(makeProxy(0, QStringLiteral("saved.local"), 3128, QStringLiteral("u"), kSecret));
    SettingsManager::setProxyEnabled(true);
    QVERIFY(showPage());
    // The page checks the box itself while loading the stored flag, and that is recorded just like
    // a user's click.
    QCOMPARE(pageActions(), QStringList{QStringLiteral("Use Proxy Checkbox checked")});
    QCheckBox* box = child<QCheckBox>("m_chbProxy");
    // An edit that is never applied. Unchecking must discard it and bring "saved.local" back into
    // the field.
    child<QLineEdit>("m_leServer")->setText(QStringLiteral("typed.local"));
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QVERIFY(!SettingsManager::isProxyEnabled());
    QCOMPARE(SettingsManager::getProxySettings().getHostName(), QStringLiteral("saved.local"));
    QCOMPARE(child<QLineEdit>("m_leServer")->text(), QStringLiteral("saved.local"));
    QCOMPARE(child<QLineEdit>("m_leProxyPassword")->text(), kSecret);
    // Everything that belongs to the proxy is greyed, including the labels and Apply. Only the box
    // stays enabled, as it is the way back.
    for (const char* name : {"m_leServer", "m_lePort", "m_leProxyUserName", "m_leProxyPassword", "m_lblPort", "m_lblProxyType",
                             "m_lblProxyLogin", "m_lblServerAndPort", "m_cbProxyType", "m_btnApply"})
        QVERIFY2(!child<QWidget>(name)->isEnabled(), name);
    QVERIFY(box->isEnabled());
    // Unchecking works at once: it clears the flag and sends a reset without Apply. Checking is
    // different and waits for Apply.
    QCOMPARE(requests(IpcMessageType::ResetProxySettings).size(), 1);
    QVERIFY(requests(IpcMessageType::ProxySettings).isEmpty());

    // Checked again: the stored values, editable; nothing stored or sent until Apply.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(child<QLineEdit>("m_leServer")->isEnabled());
    QVERIFY(!SettingsManager::isProxyEnabled());
    QTest::mouseClick(child<OrvButton>("m_btnApply"), Qt::LeftButton);
    // No proxy had been sent before, so the one request comes from this Apply. It carries the
    // stored values, as nothing was typed after the box was checked again.
    QCOMPARE(requests(IpcMessageType::ProxySettings).size(), 1);
    QVERIFY(SettingsManager::isProxyEnabled());
}

void TestPageNetwork::restoreDefaults_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("resets");
    QTest::addColumn<QStringList>("actions");
    const QString restore = QStringLiteral("Restore default settings button clicked.");
    // With the box on, unchecking it sends one reset and the restore sends another, hence 2 resets
    // and two recorded actions. With the box off only the restore's own remain.
    QTest::newRow("box on") << true << 2 << QStringList{QStringLiteral("Use Proxy Checkbox unchecked"), restore};
    QTest::newRow("box off") << false << 1 << QStringList{restore};
}

void TestPageNetwork::restoreDefaults()
{
    QFETCH(bool, enabled);
    QFETCH(int, resets);
    QFETCH(QStringList, actions);
    // The proxy is stored for both rows, so even with the box off there are filled fields and
    // existing keys to clear.
    SettingsManager::setProxySettings(makeProxy(1, QStringLiteral("proxy.local"), 8080, QStringLiteral("u"), kSecret));
    SettingsManager::setProxyEnabled(enabled);
    QVERIFY(showPage());
    // Showing the page with the flag on records a "checked" action. It is dropped here so that
    // only the actions of the restore are compared.
    m_recorder->clear();
    QTest::mouseClick(child<SettingsFooter>("m_wFooter")->restoreDefaultsButton(), Qt::LeftButton);
    QCOMPARE(pageActions(), actions);
    QCOMPARE(requests(IpcMessageType::ResetProxySettings).size(), resets);
    QVERIFY(requests(IpcMessageType::ProxySettings).isEmpty());
    QVERIFY(!child<QCheckBox>("m_chbProxy")->isChecked());
    QCOMPARE(child<OrvComboBox>("m_cbProxyType")->currentIndex(), 0);
    for (const char* name : {"m_leServer", "m_lePort", "m_leProxyUserName", "m_leProxyPassword"})
        QVERIFY2(child<QLineEdit>(name)->text().isEmpty(), name);
    std::unique_ptr<QSettings> raw(rawStore());
    // The keys have to be gone altogether; an empty value left under one of them would fail.
    for (const char* key : kProxyKeys)
        QVERIFY2(!raw->contains(QString::fromLatin1(key)), key);
    // The next showing keeps HTTP: nothing stored matches an entry.
    m_page->hide();
    m_page->show();
    QCOMPARE(child<OrvComboBox>("m_cbProxyType")->currentIndex(), 0);
}

void TestPageNetwork::unreadablePasswordDropsTheProxy()
{
    SettingsManager::setProxySettings(makeProxy(0, QStringLiteral("h.local"), 3128, QStringLiteral("u"), kSecret));
    SettingsManager::setProxyEnabled(true);
    {
        // Replaces only the stored password with bytes that cannot be decrypted. The scope ends
        // before the page is shown, and destroying the QSettings object writes the change out.
        std::unique_ptr<QSettings> raw(rawStore());
        raw->setValue(QStringLiteral("ProxyPassword"), QByteArray("not a ciphertext"));
    }
    QVERIFY(showPage());
    // The flag was read before the proxy: checked over empty fields this once.
    QVERIFY(child<QCheckBox>("m_chbProxy")->isChecked());
    for (const char* name : {"m_leServer", "m_lePort", "m_leProxyUserName", "m_leProxyPassword"})
        QVERIFY2(child<QLineEdit>(name)->text().isEmpty(), name);
    // One unreadable password removes the whole proxy, with host, port and flag, and not just the
    // password key.
    std::unique_ptr<QSettings> raw(rawStore());
    for (const char* key : kProxyKeys)
        QVERIFY2(!raw->contains(QString::fromLatin1(key)), key);
    // The second showing reads the flag again. Its key was removed during the first one, so the
    // box now comes up unchecked.
    m_page->hide();
    m_page->show();
    QVERIFY(!child<QCheckBox>("m_chbProxy")->isChecked());
}

ORV_GUI_TEST_MAIN(TestPageNetwork)
#include "tst_pagenetwork.moc"
