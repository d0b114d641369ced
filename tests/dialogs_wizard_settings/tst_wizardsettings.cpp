/*
 * Puts a real PageWizardSettings on screen and checks how it treats the proxy and language
 * settings. init() gives a test an emptied proxy store, a recorder and a scripted service with a
 * connected IpcCommunicator. A test typically fills the store through SettingsManager, builds the
 * page with makePage(), shows it and works the widgets found by child(). The outcome is read in
 * three places: the store, the messages requests() finds at the service, and the actions
 * pageActions() returns. The page loads the store when it is shown, so values must be stored
 * before show().
 */
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "eventlog/eventlogger.h"
#include "gui/language/languagemanager.h"
#include "gui/orvwidgets/combobox/comboboxmodel.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/settings/pagewizardsettings.h"
#include "gui/settings/settingsfooter.h"
#include "gui/settings/viewwizardsettings.h"
#include "guitestapp.h"
#include "guitestlook.h"
#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "logsecretscanner.h"
#include "scriptedipcservice.h"
#include "settings/settingsmanager.h"
#include "tracking/trackingmanager.h"
#include "trackingrecorder.h"

using namespace gui_test;

namespace {
// Upper limit in milliseconds for one wait; a wait ends as soon as its condition holds.
const int kWait = 20000;
// Unusual enough that a hit in the settings file, the logs or the tracked events can only come
// from the typed password.
const QString kSecret = QStringLiteral("pr0xy-s3cret");
const QString kPage = QStringLiteral("PageWizardSettings");
// Compared as whole strings with the "class" property, so the order of the words counts too.
const QString kFieldClass = QStringLiteral("orv_border orv_text");
const QString kErrorClass = QStringLiteral("orv_border orv_text error_box");

// The caller owns the result. It opens the store under SettingsManager's own names, so a test can
// look at single keys or plant a bad value without going through the manager.
QSettings* rawStore()
{
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, SettingsManager::ORGANIZATION_NAME,
                         SettingsManager::APPLICATION_NAME);
}

// English and one more, so the choice can change.
class TwoLanguages : public LanguageManager
{
protected:
    void fillLanguageTable() override
    {
        // The base entries stay, so English keeps its place and the added language becomes the
        // second row of the combo.
        LanguageManager::fillLanguageTable();
        m_languages.insert(static_cast<LangIds>(9), LanguageData{QStringLiteral("de_DE"), QStringLiteral("Deutsch")});
    }
    // Left empty so that a language switch in the test announces nothing through this hook.
    void notifyLanguageChanged() override {}
};

// The type is the bare stored number: 0 is HTTP, 1 is SOCKS5 and 2 is no type. Port 0 is passed on
// unchanged, since tests use it as "no port".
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

// The service, recorder and page are made anew for a test function or data row; the temporary
// folder and the log in it last for the whole run.
class TestWizardSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void viewHoldsThePage();
    void loadFromStore_data();
    void loadFromStore();
    void saveValidation_data();
    void saveValidation();
    void portFieldTakesOnlyPortNumbers();
    void saveStoresEncryptedAndSendsOnce();
    void checkingStoresNothingUncheckingResets();
    void restoreDefaultsWhileEnabled();
    void showDropsUnsavedEdits();
    void languageChoice();

private:
    void startService();
    PageWizardSettings* makePage();
    // Needs makePage() first. Both the object name and the type T must match, otherwise
    // findChild() gives null, so the names here have to follow those in the page.
    template <typename T>
    T* child(const char* name) const
    {
        return m_page->findChild<T*>(QString::fromLatin1(name));
    }
    QList<IpcMessage> requests(IpcMessageType type) const;
    // Tests compare the whole list, so an extra action or another order fails as well as a missing
    // one.
    QStringList pageActions() const { return m_recorder->userActions(kPage); }

    GuiTestLook m_look;
    // Holds the log folder and the names the services are started under.
    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedIpcService> m_service;
    std::unique_ptr<TrackingRecorder> m_recorder;
    std::unique_ptr<PageWizardSettings> m_page;
};

void TestWizardSettings::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The log goes to a folder the test knows, because saveStoresEncryptedAndSendsOnce() later
    // searches it for the password.
    EventLogger::initEventLogger(m_dir.filePath(QStringLiteral("logs")), QByteArray("wizard settings"));
    registerIpcMetaTypes();
}

void TestWizardSettings::init()
{
    m_look.installStandardLookWithSkin();
    // The recorder is built on the installed TrackingManager, so the manager comes first, and both
    // exist before a page can report an action.
    m_recorder = std::make_unique<TrackingRecorder>(m_look.install(new TrackingManager));
    // The store outlives a single test. Without this, settings saved by one test or row would show
    // up in the next, and checkingStoresNothingUncheckingResets() would find a ProxyEnabled key it
    // did not expect.
    SettingsManager::removeProxySettings();
    // Stays last: a failed check inside returns only from startService(), and Qt Test then skips
    // the test function because init() has failed.
    startService();
}

void TestWizardSettings::cleanup()
{
    // The page goes first, while the objects installed through m_look are still there for its
    // destructor; the service goes last, after the communicator's side has been cleared.
    m_page.reset();
    m_look.clear();
    m_recorder.reset();
    m_service.reset();
}

void TestWizardSettings::startService()
{
    // Counts up for the whole run, giving ipc-1, ipc-2 and so on, so a new service does not meet
    // the endpoint of an earlier one.
    static int round = 0;
    const QString name = m_dir.filePath(QStringLiteral("ipc-%1").arg(++round));
    // The communicator gets no name as an argument, so the environment must carry the service's
    // name before the communicator is created.
    qputenv("ORV_IPC_NAME", name.toUtf8());
    m_service = std::make_unique<ScriptedIpcService>(name);
    QVERIFY(m_service->start());
    IpcCommunicator* ipc = m_look.install(new IpcCommunicator(nullptr, 250));
    // Attached before connect() so the signal cannot slip by. wait() succeeds only for a signal
    // that arrives while it is waiting.
    QSignalSpy connected(ipc, &IpcCommunicator::connected);
    ipc->connect();
    QVERIFY(connected.wait(kWait));
}

PageWizardSettings* TestWizardSettings::makePage()
{
    // The new page is constructed before the assignment destroys the old one. The page is not
    // shown yet, so a test can still prepare widgets; m_page keeps ownership of the returned
    // pointer.
    m_page = std::make_unique<PageWizardSettings>();
    return m_page.get();
}

QList<IpcMessage> TestWizardSettings::requests(IpcMessageType type) const
{
    // A snapshot in the order of arrival. Messages still under way are not in it, which is why
    // callers poll this method when they expect one.
    QList<IpcMessage> out;
    for (const IpcMessage& m : m_service->received())
        if (m.getType() == toCode(type))
            out << m;
    return out;
}

void TestWizardSettings::viewHoldsThePage()
{
    // Uses the view's own page instead of m_page. The view is local, so it is gone before
    // cleanup() clears the installed objects.
    ViewWizardSettings view;
    view.initialize();
    QCOMPARE(view.viewId(), 190);
    QCOMPARE(view.trackingName(), QStringLiteral("ViewWizardSettings"));
    QCOMPARE(view.pageIds(), QList<int>{191});
    QVERIFY(view.currentPage());
    QCOMPARE(view.currentPage()->pageId(), 191);
    QVERIFY(!view.currentPage()->isNavigable());
    QCOMPARE(view.currentPage()->trackingName(), kPage);
    QCOMPARE(view.currentPage()->objectName(), QStringLiteral("PageWizardSettingsClass"));
}

void TestWizardSettings::loadFromStore_data()
{
    // The first four columns are what goes into the store, the last four what the page must show.
    // Whether the fields are enabled has no column, because loadFromStore() derives it.
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<int>("typeRow");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("portText");
    QTest::addColumn<QString>("password");
    // The type combo starts on SOCKS5 (row 1) before the show.
    QTest::newRow("enabled http 8080") << true << 0 << 8080 << false << 0 << "h.local" << "8080" << "pw";
    // Switching the proxy off does not hide the stored values: they are shown, only disabled.
    QTest::newRow("disabled socks5") << false << 1 << 8080 << false << 1 << "h.local" << "8080" << "pw";
    QTest::newRow("port 0 shows empty") << true << 0 << 0 << false << 0 << "h.local" << "" << "pw";
    // Type 2 has no row in the combo, so the selection stays at row 1 while host and port are
    // still loaded.
    QTest::newRow("type none keeps selection") << true << 2 << 3128 << false << 1 << "h.local" << "3128" << "pw";
    // One unreadable value discards the whole record: type 0 would select row 0, but the combo
    // stays on row 1, the fields stay empty and the box is unchecked although the store says
    // enabled.
    QTest::newRow("unreadable password") << true << 0 << 3128 << true << 1 << "" << "" << "";
}

void TestWizardSettings::loadFromStore()
{
    QFETCH(bool, enabled);
    QFETCH(int, type);
    QFETCH(int, port);
    QFETCH(bool, unreadable);
    QFETCH(int, typeRow);
    QFETCH(QString, host);
    QFETCH(QString, portText);
    QFETCH(QString, password);

    SettingsManager::setProxySettings(makeProxy(quint8(type), QStringLiteral("h.local"), quint16(port), QStringLiteral("u"),
                                                QStringLiteral("pw")));
    SettingsManager::setProxyEnabled(enabled);
    if (unreadable) {
        // Overwrites the password after the manager has written it. QSettings writes pending
        // changes when destroyed, so the bad value is in place at the end of this block, before
        // the page loads.
        std::unique_ptr<QSettings> raw(rawStore());
        raw->setValue(QStringLiteral("ProxyPassword"), QByteArray("not a ciphertext"));
    }
    makePage();
    // Moves the combo off row 0 to tell "loaded as row 0" from "not touched". For "enabled http
    // 8080" the show must bring it from 1 back to 0; for type 2 it must stay at 1.
    child<OrvComboBox>("m_cbProxyType")->setCurrentIndex(1);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));

    QCOMPARE(child<QCheckBox>("m_chbProxy")->isChecked(), enabled && !unreadable);
    QCOMPARE(child<OrvComboBox>("m_cbProxyType")->currentIndex(), typeRow);
    QCOMPARE(child<QLineEdit>("m_leServer")->text(), host);
    QCOMPARE(child<QLineEdit>("m_lePort")->text(), portText);
    QCOMPARE(child<QLineEdit>("m_leProxyPassword")->text(), password);
    QCOMPARE(child<QLineEdit>("m_leProxyPassword")->echoMode(), QLineEdit::Password);
    // An unreadable record counts as proxy off, whatever the stored flag says.
    const bool fieldsOn = enabled && !unreadable;
    for (const char* name : {"m_leServer", "m_lePort", "m_leProxyUserName", "m_leProxyPassword", "m_lblPort",
                             "m_lblProxyType", "m_lblProxyLogin", "m_lblServerAndPort"})
        QVERIFY2(child<QWidget>(name)->isEnabled() == fieldsOn, name);
    QCOMPARE(child<OrvButton>("m_btnSave")->isEnabled(), fieldsOn);
    QCOMPARE(child<OrvComboBox>("m_cbProxyType")->isEnabled(), fieldsOn);
    // The check box, the language combo and this label do not depend on the proxy being on, so
    // they are checked against true for all rows.
    QVERIFY(child<QCheckBox>("m_chbProxy")->isEnabled());
    QVERIFY(child<OrvComboBox>("m_cbLanguage")->isEnabled());
    QVERIFY(child<QWidget>("m_lblProxyServer")->isEnabled());
    // Loading stores and sends nothing.
    QVERIFY(m_service->received().isEmpty());
    // Filling the widgets from the store must not pass for something the user did.
    QVERIFY(pageActions().isEmpty());
}

void TestWizardSettings::saveValidation_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("serverClass");
    QTest::addColumn<QString>("portClass");
    QTest::addColumn<bool>("saved");
    // Both fields are empty but only the server is marked: the host is checked first, and the port
    // is not judged until the host is there.
    QTest::newRow("empty host and port") << "" << "" << kErrorClass << kFieldClass << false;
    QTest::newRow("empty host") << "" << "8080" << kErrorClass << kFieldClass << false;
    QTest::newRow("empty port") << "proxy.local" << "" << kFieldClass << kErrorClass << false;
    // Port 0 is treated like a missing port.
    QTest::newRow("port 0") << "proxy.local" << "0" << kFieldClass << kErrorClass << false;
    QTest::newRow("valid") << "proxy.local" << "8080" << kFieldClass << kFieldClass << true;
    // 65535 is the largest value a 16-bit port can hold.
    QTest::newRow("highest port") << "proxy.local" << "65535" << kFieldClass << kFieldClass << true;
}

void TestWizardSettings::saveValidation()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, serverClass);
    QFETCH(QString, portClass);
    QFETCH(bool, saved);

    makePage()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    child<QCheckBox>("m_chbProxy")->setChecked(true);
    // setText() puts the text in as a whole; what single keystrokes may enter is the matter of
    // portFieldTakesOnlyPortNumbers().
    child<QLineEdit>("m_leServer")->setText(host);
    child<QLineEdit>("m_lePort")->setText(port);
    QTest::mouseClick(child<OrvButton>("m_btnSave"), Qt::LeftButton);
    // Read straight after the click, with no wait: the marks must be set while the click is
    // handled.
    QCOMPARE(child<QLineEdit>("m_leServer")->property("class").toString(), serverClass);
    QCOMPARE(child<QLineEdit>("m_lePort")->property("class").toString(), portClass);
    QCOMPARE(SettingsManager::isProxyEnabled(), saved);
    // A refused Save is not recorded as a click on the button, so the action appears only when the
    // settings were stored.
    QCOMPARE(pageActions().contains(QStringLiteral("Save button clicked.")), saved);
    if (saved) {
        // The store is written at once, but the message travels through the communicator, so it
        // has to be waited for.
        QVERIFY(QTest::qWaitFor([&] { return requests(IpcMessageType::ProxySettings).size() == 1; }, kWait));
        return;
    }
    QVERIFY(!child<SettingsFooter>("m_wFooter")->isSavingShown());
    // The mark goes on unchecking.
    child<QCheckBox>("m_chbProxy")->setChecked(false);
    // Both fields are checked, though only one was marked, so unchecking must leave neither with
    // the error look.
    QCOMPARE(child<QLineEdit>("m_leServer")->property("class").toString(), kFieldClass);
    QCOMPARE(child<QLineEdit>("m_lePort")->property("class").toString(), kFieldClass);
}

void TestWizardSettings::portFieldTakesOnlyPortNumbers()
{
    makePage()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    child<QCheckBox>("m_chbProxy")->setChecked(true);
    QLineEdit* port = child<QLineEdit>("m_lePort");
    port->setFocus();
    QTest::keyClicks(port, QStringLiteral("65536"));
    // The first four digits are accepted; the last 6 would make 65536, one above the limit, and is
    // dropped.
    QCOMPARE(port->text(), QStringLiteral("6553"));
    port->clear();
    QTest::keyClicks(port, QStringLiteral("8a0-8x +1"));
    // Letters, the minus, the space and the plus are swallowed one by one, leaving 8, 0, 8 and 1.
    QCOMPARE(port->text(), QStringLiteral("8081"));

    // Port 0 is stored as no port: the page then shows none and refuses the next Save.
    SettingsManager::setProxySettings(makeProxy(0, QStringLiteral("proxy.local"), 0, QString(), QStringLiteral("p")));
    SettingsManager::setProxyEnabled(true);
    // Hiding and showing the same page makes it load the store again, so the pointer to the port
    // field stays valid.
    m_page->hide();
    m_page->show();
    QCOMPARE(port->text(), QString());
    QTest::mouseClick(child<OrvButton>("m_btnSave"), Qt::LeftButton);
    QCOMPARE(port->property("class").toString(), kErrorClass);
    QVERIFY(requests(IpcMessageType::ProxySettings).isEmpty());
}

void TestWizardSettings::saveStoresEncryptedAndSendsOnce()
{
    makePage()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // A real click, because the list of user actions checked further down must begin with this
    // one.
    QTest::mouseClick(child<QCheckBox>("m_chbProxy"), Qt::LeftButton);
    QVERIFY(child<QCheckBox>("m_chbProxy")->isChecked());
    OrvComboBox* type = child<OrvComboBox>("m_cbProxyType");
    // Looks the row up by its value in role 277, the role that also gives "Deutsch" in
    // languageChoice(). The call returns whether it succeeded, and the chosen row must end up
    // stored as type 1.
    QVERIFY(type->setCurrentData(QStringLiteral("SOCKS5"), 277, true));
    QTest::keyClicks(child<QLineEdit>("m_leServer"), QStringLiteral("proxy.local"));
    QTest::keyClicks(child<QLineEdit>("m_lePort"), QStringLiteral("8080"));
    QTest::keyClicks(child<QLineEdit>("m_leProxyUserName"), QStringLiteral("u"));
    QTest::keyClicks(child<QLineEdit>("m_leProxyPassword"), kSecret);
    SettingsFooter* footer = child<SettingsFooter>("m_wFooter");
    QTest::mouseClick(child<OrvButton>("m_btnSave"), Qt::LeftButton);
    // Checked before the event loop runs again: the footer has to show saving first and switch to
    // saved only later.
    QVERIFY(footer->isSavingShown());
    QVERIFY(!footer->isSavedShown());
    QTRY_VERIFY_WITH_TIMEOUT(footer->isSavedShown(), kWait);
    QVERIFY(!footer->isSavingShown());

    QVERIFY(SettingsManager::isProxyEnabled());
    const IOrvHttpProxy stored = SettingsManager::getProxySettings();
    QCOMPARE(int(stored.getType()), 1);
    QCOMPARE(stored.getHostName(), QStringLiteral("proxy.local"));
    QCOMPARE(int(stored.getPort()), 8080);
    QCOMPARE(stored.getUsername(), QStringLiteral("u"));
    // The password is compared through the manager, so it must come back readable here, while the
    // file itself is searched for it below.
    QCOMPARE(stored.getPassword(), kSecret);

    // Waits for the first message and only then counts, so a second one that has already arrived
    // makes the size check fail.
    QVERIFY(QTest::qWaitFor([&] { return !requests(IpcMessageType::ProxySettings).isEmpty(); }, kWait));
    const QList<IpcMessage> sent = requests(IpcMessageType::ProxySettings);
    QCOMPARE(sent.size(), 1);
    IOrvHttpProxy received;
    // The payload is parsed back into a proxy, so the fields are compared and not the layout of
    // the bytes.
    QVERIFY(IpcDataSerializator::parseProxySettings(sent.first().getPayload(), received));
    QCOMPARE(int(received.getType()), 1);
    QCOMPARE(received.getHostName(), QStringLiteral("proxy.local"));
    QCOMPARE(int(received.getPort()), 8080);
    QCOMPARE(received.getUsername(), QStringLiteral("u"));
    QCOMPARE(received.getPassword(), kSecret);
    QVERIFY(requests(IpcMessageType::ResetProxySettings).isEmpty());

    // The exact list also shows that choosing the type and typing into the four fields record
    // nothing.
    QCOMPARE(pageActions(), (QStringList{QStringLiteral("Use Proxy Checkbox checked"), QStringLiteral("Save button clicked.")}));
    // Goes through the events of all sources, not just those of this page.
    for (const TrackedEvent& e : m_recorder->events())
        QVERIFY(!e.action.contains(kSecret) && !e.label.contains(kSecret));

    std::unique_ptr<QSettings> raw(rawStore());
    // Brings the file on disk up to date before it is read as plain bytes.
    raw->sync();
    // Relies on the native format being kept in a file, as on Unix systems; fileName() is then a
    // path that can be opened.
    QFile file(raw->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains(kSecret.toUtf8()));
    const QStringList hits = LogSecretScanner::scan(m_dir.filePath(QStringLiteral("logs")), {kSecret});
    // On failure the hits themselves are printed, one to a line.
    QVERIFY2(hits.isEmpty(), qPrintable(hits.join('\n')));
}

void TestWizardSettings::checkingStoresNothingUncheckingResets()
{
    makePage()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QCheckBox* box = child<QCheckBox>("m_chbProxy");
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(child<QLineEdit>("m_leServer")->isEnabled());
    QVERIFY(child<OrvButton>("m_btnSave")->isEnabled());
    std::unique_ptr<QSettings> raw(rawStore());
    // Asks for the key itself, because isProxyEnabled() only answers yes or no and would not tell
    // an unwritten flag from one written as false.
    QVERIFY(!raw->contains(QStringLiteral("ProxyEnabled")));

    child<QLineEdit>("m_leServer")->setText(QStringLiteral("typed.local"));
    // Unchecking takes effect at once, without Save: the flag goes off, the page reloads and the
    // service is told to reset.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QVERIFY(!SettingsManager::isProxyEnabled());
    // Reloaded from the store: the unsaved host is gone.
    QCOMPARE(child<QLineEdit>("m_leServer")->text(), QString());
    QVERIFY(!child<QLineEdit>("m_leServer")->isEnabled());
    // The message type matters: switching off sends one ResetProxySettings and no ProxySettings
    // with empty fields.
    QVERIFY(QTest::qWaitFor([&] { return requests(IpcMessageType::ResetProxySettings).size() == 1; }, kWait));
    QVERIFY(requests(IpcMessageType::ProxySettings).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(child<SettingsFooter>("m_wFooter")->isSavedShown(), kWait);
    QCOMPARE(pageActions(), (QStringList{QStringLiteral("Use Proxy Checkbox checked"),
                                         QStringLiteral("Use Proxy Checkbox unchecked")}));
}

void TestWizardSettings::restoreDefaultsWhileEnabled()
{
    SettingsManager::setProxySettings(makeProxy(1, QStringLiteral("proxy.local"), 8080, QStringLiteral("u"), kSecret));
    // The proxy has to be on here, because restoring then also unchecks the box, and that adds an
    // action of its own.
    SettingsManager::setProxyEnabled(true);
    makePage()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QCOMPARE(child<OrvComboBox>("m_cbProxyType")->currentIndex(), 1);

    QTest::mouseClick(child<SettingsFooter>("m_wFooter")->restoreDefaultsButton(), Qt::LeftButton);
    // The box is unchecked first and the restore is recorded after it, so the order in this list
    // is part of the check.
    QCOMPARE(pageActions(), (QStringList{QStringLiteral("Use Proxy Checkbox unchecked"),
                                         QStringLiteral("Restore default settings button clicked.")}));
    QVERIFY(!child<QCheckBox>("m_chbProxy")->isChecked());
    // The stored SOCKS5 proxy had put the combo on row 1; the default is row 0.
    QCOMPARE(child<OrvComboBox>("m_cbProxyType")->currentIndex(), 0);
    for (const char* name : {"m_leServer", "m_lePort", "m_leProxyUserName", "m_leProxyPassword"})
        QVERIFY2(child<QLineEdit>(name)->text().isEmpty(), name);
    std::unique_ptr<QSettings> raw(rawStore());
    // The keys must be gone, not just emptied, so the raw store is asked and not the getters.
    for (const char* key : {"ProxyType", "ProxyHostname", "ProxyPort", "ProxyUsername", "ProxyPassword"})
        QVERIFY2(!raw->contains(QString::fromLatin1(key)), key);
    QVERIFY(!SettingsManager::isProxyEnabled());
    QVERIFY(QTest::qWaitFor([&] { return !requests(IpcMessageType::ResetProxySettings).isEmpty(); }, kWait));
    QVERIFY(requests(IpcMessageType::ProxySettings).isEmpty());

    // Restoring while disabled logs only the restore.
    m_recorder->clear();
    // The box is already off now, so there is no unchecking to record and one action remains.
    QTest::mouseClick(child<SettingsFooter>("m_wFooter")->restoreDefaultsButton(), Qt::LeftButton);
    QCOMPARE(pageActions(), QStringList{QStringLiteral("Restore default settings button clicked.")});
}

void TestWizardSettings::showDropsUnsavedEdits()
{
    SettingsManager::setProxySettings(makeProxy(0, QStringLiteral("saved.local"), 3128, QString(), QStringLiteral("p")));
    SettingsManager::setProxyEnabled(true);
    makePage()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Changed in the widget only; without a Save the store keeps saved.local, and the next show
    // brings that back.
    child<QLineEdit>("m_leServer")->setText(QStringLiteral("edited.local"));
    m_page->hide();
    m_page->show();
    QCOMPARE(child<QLineEdit>("m_leServer")->text(), QStringLiteral("saved.local"));
    QVERIFY(m_service->received().isEmpty());
}

void TestWizardSettings::languageChoice()
{
    {
        // The first half runs with the standard language manager, which offers one language. The
        // combo is already filled before the page is shown.
        makePage();
        OrvComboBox* languages = child<OrvComboBox>("m_cbLanguage");
        QCOMPARE(languages->count(), 1);
        QCOMPARE(languages->currentText(), QStringLiteral("English"));
        // Qt::UserRole holds the language id: 8 is English here, and the second half adds 9.
        QCOMPARE(languages->currentData(Qt::UserRole).toInt(), 8);
        QCOMPARE(languages->trackingName(), QStringLiteral("Language"));
        QCOMPARE(languages->comboType(), 2);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        // Choosing the current language again writes nothing.
        std::unique_ptr<QSettings> raw(rawStore());
        // With the key removed, any write caused by the click below would show as a language in
        // the store.
        raw->remove(QStringLiteral("Language"));
        // Checking the combo opens its list, and choosing a row must uncheck it again.
        languages->setChecked(true);
        // Item views take mouse events on their viewport, and visualRect() is in viewport
        // coordinates, so the centre of row 0 can be clicked as it is.
        QTest::mouseClick(languages->listView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          languages->listView()->visualRect(languages->model()->index(0, 0)).center());
        QVERIFY(!languages->isChecked());
        raw->sync();
        QVERIFY(pageActions().isEmpty());
        QVERIFY(SettingsManager::getLanguage().isEmpty());
        // This page was built on the manager that is about to be replaced, so it goes before the
        // new one is installed.
        m_page.reset();
    }

    auto* manager = new TwoLanguages;
    // Initialized before the page is built, so that both languages are in the table when the combo
    // is filled.
    manager->initialize();
    // The template argument is spelled out so that the object is installed as the LanguageManager;
    // deduction would take TwoLanguages.
    m_look.install<LanguageManager>(manager);
    makePage();
    OrvComboBox* languages = child<OrvComboBox>("m_cbLanguage");
    QCOMPARE(languages->count(), 2);
    QCOMPARE(languages->currentData(Qt::UserRole).toInt(), 8);
    QCOMPARE(languages->itemData(1, 277).toString(), QStringLiteral("Deutsch"));
    // This one call must switch the manager, store the locale code and record the action, as the
    // next checks show.
    QVERIFY(languages->setCurrentData(9, Qt::UserRole, true));
    QCOMPARE(manager->getCurrentLanguage().localeCode, QStringLiteral("de_DE"));
    QCOMPARE(SettingsManager::getLanguage(), QStringLiteral("de_DE"));
    QVERIFY(languages->setCurrentData(8, Qt::UserRole, true));
    // The recorder still covers the first half of the test, so two entries also mean that nothing
    // was recorded there.
    QCOMPARE(pageActions(), (QStringList{QStringLiteral("User changed language to de_DE"),
                                         QStringLiteral("User changed language to en_US")}));
    QCOMPARE(SettingsManager::getLanguage(), QStringLiteral("en_US"));
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included at
// its end.
ORV_GUI_TEST_MAIN(TestWizardSettings)
#include "tst_wizardsettings.moc"
