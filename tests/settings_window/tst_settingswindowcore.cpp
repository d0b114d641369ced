// The settings window as the desktop core keeps it, in this process, signed in against the real
// orvservice and the back-end double, whose settings reply carries the page links.

#include <QDesktopServices>
#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"
#include "gui/settings/pageabout.h"
#include "gui/settings/settingswindow.h"
#include "gui/skin/skinmanager.h"
#include "gui/views/iorvview.h"
#include "gui/views/orvviewsstack.h"
#include "gui/wizards/wizardinitial.h"
#include "guitestapp.h"
#include "recordingpages.h"
#include "screenshots.h"
#include "coreservicefixture.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "startup/pageid.h"
#include "startup/startupmanager.h"

namespace {

const QString kEmail = QStringLiteral("settings@example.org");
const QString kPassword = QStringLiteral("settings-window-pass");
const QString kDeviceName = QStringLiteral("Test PC");
// In milliseconds, so two minutes. It is an upper limit: the waits below go on as soon as their
// condition holds.
constexpr int kWait = 120000;

// Takes over http, https and file links for as long as it lives, so a click under test adds to
// urls and starts no browser. Handlers are kept per scheme for the whole process, so two recorders
// must not overlap: the first one destroyed would also unhook the other.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder()
    {
        for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlRecorder() override
    {
        for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;
public slots:
    // Has to stay a slot with this name, because setUrlHandler() finds it through the string
    // "open".
    void open(const QUrl& url) { urls.append(url); }
};

// Strips the markup from a label's rich text, so that `<a href="#">x</a>` compares as `x`.
QString plainText(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

} // namespace

// One long scenario whose steps build on each other: start-up, Settings, Help, closing, About,
// sign-out. The core is a process-wide singleton, so its state carries over from step to step and
// into cleanupTestCase().
class TestSettingsWindowCore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void coreKeepsTheWindowAndTheMainWindowOpensIt();

private:
    std::unique_ptr<ServiceFixture> m_fixture;
};

void TestSettingsWindowCore::initTestCase()
{
    m_fixture = gui_test::makeCoreServiceFixture();
    // A failure here skips the scenario, but Qt Test still runs cleanupTestCase().
    QVERIFY2(m_fixture->start(kEmail, kPassword, kDeviceName), qPrintable(m_fixture->error()));
}

void TestSettingsWindowCore::cleanupTestCase()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    // Without a start-up manager there is nothing to close, as when the fixture failed to start
    // and initialize() was not reached.
    if (core->getStartUpManager()) {
        core->closeApp();
        QTRY_VERIFY_WITH_TIMEOUT(!core->getMainWindow(), kWait);
        QVERIFY(!core->getSettingsWindow());
    }
    // Goes last, so the service and the back end outlive the core's windows.
    m_fixture.reset();
}

void TestSettingsWindowCore::coreKeepsTheWindowAndTheMainWindowOpensIt()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    SettingsWindow* settings = core->getSettingsWindow();
    QVERIFY(settings);
    QVERIFY(!settings->isVisible());
    // Having no parent, it is a top-level window that the main window does not own through Qt's
    // object tree.
    QVERIFY(!settings->parent());
    QCOMPARE(settings->viewsStack()->currentView()->viewId(), 51);
    QVERIFY(settings->viewsStack()->navBar()->button(51)->isChecked());
    // Until the back end's links are in, the licence line is empty.
    auto* about = qobject_cast<PageAbout*>(settings->viewsStack()->view(110)->page(PageId::About));
    QVERIFY(about);
    QLabel* licence = about->findChild<QLabel*>(QStringLiteral("m_lblLicenseLink"));
    QVERIFY(licence->text().isEmpty());

    // wait() needs an emission made while it runs the event loop, so this relies on initialize()
    // returning before start-up has finished.
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    MainWindow* window = core->getMainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), kWait);
    const QMap<int, QString> links = core->getSettingsManager()->backendLinks();
    const QString helpLink = links.value(int(BackendLink::HelpLink));
    // The loopback address shows that the link came from the local back-end double. The prefix
    // stops before the port, so any port passes.
    QVERIFY(helpLink.startsWith(QStringLiteral("http://127.0.0.1:")));

    // "Settings" shows the window with its current page activated.
    QStringList journal;
    IOrvView* account = settings->viewsStack()->view(51);
    account->addPage(new RecordingPage(71, &journal), QByteArray(), OrvTrString(), QString());
    // Done while the window is still hidden. The exact journal check after the click proves that
    // the page was not activated early or twice.
    account->showInitialPage(71);
    OrvNavBar* mainBar = window->viewsStack()->navBar();
    QTest::mouseClick(mainBar->button(NavActionId::Settings), Qt::LeftButton);
    QVERIFY(settings->isVisible());
    QCOMPARE(journal, QStringList{"+71"});

    // Its "Help" hands the back end's address to the opener, exactly.
    {
        UrlRecorder opener;
        QTest::mouseClick(settings->viewsStack()->navBar()->button(NavActionId::SettingsHelp), Qt::LeftButton);
        QCOMPARE(opener.urls, QList<QUrl>{QUrl(helpLink)});
    }
    // A link that is no web address opens nothing.
    for (const QString& bad : {QString(), QStringLiteral("file:///etc/passwd")}) {
        // Each round starts from the good links and replaces the help link alone.
        QMap<int, QString> changed = links;
        changed.insert(int(BackendLink::HelpLink), bad);
        core->getSettingsManager()->setBackendLinks(changed);
        UrlRecorder opener;
        // Besides silencing the warning, this fails the test if the message does not appear, so
        // the refusal has to be reported as well.
        QTest::ignoreMessage(QtWarningMsg, "Not valid url");
        QTest::mouseClick(settings->viewsStack()->navBar()->button(NavActionId::SettingsHelp), Qt::LeftButton);
        QVERIFY(opener.urls.isEmpty());
    }
    // The licence and column checks below compare against these links, so the good set goes back
    // first.
    core->getSettingsManager()->setBackendLinks(links);

    // Closing reports once; the window stays for the next opening.
    QSignalSpy closed(settings, &SettingsWindow::windowClosed);
    QVERIFY(settings->close());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(journal.last(), QStringLiteral("-71"));
    QCOMPARE(core->getSettingsWindow(), settings);

    // "About" opens view 110 with the licence address of the reply.
    QTest::mouseClick(mainBar->button(NavActionId::About), Qt::LeftButton);
    QVERIFY(settings->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(settings));
    QCOMPARE(settings->viewsStack()->currentView()->viewId(), 110);
    QVERIFY(settings->viewsStack()->navBar()->button(110)->isChecked());
    // name() gives the #rrggbb form, which the label's inline style is expected to contain.
    const QString accent = core->getSkinManager()->getColor(QStringLiteral("[action_blue]")).name();
    QCOMPARE(plainText(licence->text()), links.value(int(BackendLink::LicenceLink)));
    QVERIFY(licence->text().contains(QStringLiteral("color:%1").arg(accent)));
    {
        UrlRecorder opener;
        const QList<QPair<const char*, BackendLink>> column = {
            {"m_lblSupportLink", BackendLink::SupportLink},
            {"m_lblTermsOfServiceLink", BackendLink::EulaLink},
            {"m_lblPrivacyPolicyLink", BackendLink::PrivacyPolicyLink},
            {"m_lblSpecialDiscountTerms", BackendLink::SpecialDiscountTerms},
            {"m_lblOrvaneLink", BackendLink::OrvaneComPage}};
        QList<QUrl> expected;
        for (const auto& entry : column) {
            // Emits the label's signal directly, with "#" as the link. The recorded address must
            // therefore come from the back end's links and not from the label's markup. The
            // comparison below also checks the order.
            emit about->findChild<QLabel*>(QLatin1String(entry.first))->linkActivated(QStringLiteral("#"));
            expected << QUrl(links.value(int(entry.second)));
        }
        QCOMPARE(opener.urls, expected);
        QVERIFY(links.value(int(BackendLink::SpecialDiscountTerms)).contains(QStringLiteral("special-discount-terms")));
    }
    QVERIFY(!gui_test::saveScreenshot(settings, QStringLiteral("settings_about")).isEmpty());

    // Sign-out brings it back to Account.
    core->signOut();
    // Checked without waiting, so signOut() must have switched the view by the time it returns.
    // The wizard may take longer to appear and is polled for.
    QCOMPARE(settings->viewsStack()->currentView()->viewId(), 51);
    QVERIFY(settings->viewsStack()->navBar()->button(51)->isChecked());
    QVERIFY(journal.contains(QStringLiteral("reset 71")));
    QTRY_VERIFY_WITH_TIMEOUT(core->getWizardInitial()->isVisible(), kWait);
}

ORV_GUI_TEST_MAIN(TestSettingsWindowCore)
#include "tst_settingswindowcore.moc"
