// A first run under X against the real orvservice and the back-end double: the desktop core of
// this process on a fresh home holding a small tree of files, driven through the setup wizard by
// keys and clicks from the sign-up to the first backup and the dashboard; then the real
// orvdesktop on that home (signed in by the stored token) and on a second fresh home (the setup
// wizard), each found by its window title and ended with -terminate.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QSysInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "coreservicefixture.h"
#include "dialogdriver.h"
#include "gui/dialogs/started/orvfinishwidget.h"
#include "gui/mainwindow.h"
#include "gui/models/selectbackupgroupsmodel.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/infocontainer.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/tray/orvtray.h"
#include "gui/tray/orvtraywindowbase.h"
#include "gui/views/iorvview.h"
#include "gui/views/ipage.h"
#include "gui/views/orvviewsstack.h"
#include "gui/wizards/setup/pagewhatdoyouwanttobackup.h"
#include "gui/wizards/viewinitialwizard.h"
#include "gui/wizards/wizardinitial.h"
#include "gui/wizards/wizardtitle.h"
#include "guitestapp.h"
#include "orvjobs/orvjobsmanager.h"
#include "screenshots.h"
#include "selection/backupgroupselecteditemsgetter.h"
#include "servicelauncher.h"
#include "startup/pageid.h"
#include "startup/startupmanager.h"

namespace {

const QString kEmail = QStringLiteral("first.run@orvane.test");
const QString kPassword = QStringLiteral("First-run-pass-1");
constexpr int kWait = 180000;

// Below the home folder: three documents (one nested), two pictures, one song, and a file of no
// category, which the backup leaves out.
const QStringList kBackedUp = {
    QStringLiteral("Documents/letter.docx"), QStringLiteral("Documents/cv.docx"),
    QStringLiteral("Documents/Work/2026/plan.docx"), QStringLiteral("Pictures/beach.jpg"),
    QStringLiteral("Pictures/forest.jpg"), QStringLiteral("Music/song.mp3")};
const QString kOther = QStringLiteral("Misc/data.xyz");

bool writeTree(const QString& home)
{
    quint32 n = 0;
    for (const QString& relative : kBackedUp + QStringList{kOther}) {
        ++n;
        const QString path = QDir(home).filePath(relative);
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        QFile file(path);
        const QByteArray content = ServiceFixture::varyingContent(int(1000 + 517 * n), n);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
    }
    return true;
}

// The whole screen, the side panel and tray window included.
void grabScreen(const QString& name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QVERIFY(screen->grabWindow(0).save(QDir(gui_test::screenshotFolder()).filePath(name + QStringLiteral(".png"))));
}

int runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Some window of exactly that title made by that process is mapped (Qt's hidden helper windows
// carry the title too). Windows of this test process, which may reach the X server late as they
// go, have the same titles: the process id (_NET_WM_PID) tells them apart.
bool windowViewable(const QString& title, qint64 pid)
{
    QByteArray tree;
    if (runTool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, &tree) != 0)
        return false;
    const QByteArray quoted = '"' + title.toUtf8() + "\":";
    for (const QByteArray& line : tree.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        const int space = trimmed.indexOf(' ');
        if (space < 0 || trimmed.mid(space + 1, quoted.size()) != quoted)
            continue;
        const QString id = QString::fromLatin1(trimmed.left(space));
        QByteArray owner;
        if (runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_PID")}, &owner) != 0
            || owner.trimmed() != "_NET_WM_PID(CARDINAL) = " + QByteArray::number(pid))
            continue;
        QByteArray info;
        if (runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, &info) == 0 && info.contains("IsViewable"))
            return true;
    }
    return false;
}

} // namespace

class TestFirstRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstRunToTheDashboard();
    void binaryOnTheSameHome();
    void binaryOnAFreshHome();

private:
    WizardInitial* wizard() const { return OrvDeskCore::instance()->getWizardInitial(); }
    IPage* page(int id) const { return wizard()->view()->page(id); }
    void click(QWidget* page, const char* name);
    void type(QWidget* page, const char* name, const QString& text);
    void waitForPage(int id);
    void passed(int id) { grabScreen(QStringLiteral("first_run_%1").arg(id)); }
    QJsonObject doubleState();
    // orvdesktop with this home until it shows a viewable window of that title.
    void runBinary(const QString& home, const QString& expectedTitle, const QString& absentTitle,
                   const QString& screenshot);

    std::unique_ptr<ServiceFixture> m_fixture;
    QTemporaryDir m_doubleData{QStringLiteral("/tmp/orv-first-run-double-XXXXXX")};
    QNetworkAccessManager m_network;
};

void TestFirstRun::initTestCase()
{
    QVERIFY(m_doubleData.isValid());
    QVERIFY(writeTree(QDir::homePath()));
    m_fixture = gui_test::makeCoreServiceFixture();
    // The double's stored versions stay out of the scanned home.
    m_fixture->setDoubleDataDir(m_doubleData.path());
    QVERIFY2(m_fixture->startDouble(QStringLiteral("someone@orvane.test"), QStringLiteral("someone-pass")),
             qPrintable(m_fixture->error()));
    QVERIFY2(m_fixture->startService(), qPrintable(m_fixture->error()));
}

void TestFirstRun::cleanupTestCase()
{
    QVERIFY(gui_test::closeStartedCore(kWait));
    m_fixture.reset();
}

void TestFirstRun::click(QWidget* on, const char* name)
{
    auto* widget = gui_test::namedChild<QWidget>(*on, name);
    QVERIFY2(widget, name);
    QTRY_VERIFY_WITH_TIMEOUT(widget->isVisible() && widget->isEnabled(), kWait);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void TestFirstRun::type(QWidget* on, const char* name, const QString& text)
{
    auto* edit = gui_test::namedChild<QLineEdit>(*on, name);
    QVERIFY2(edit, name);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

void TestFirstRun::waitForPage(int id)
{
    QTRY_COMPARE_WITH_TIMEOUT(wizard()->currentPage(), id, kWait);
    QVERIFY(wizard()->isVisible());
}

QJsonObject TestFirstRun::doubleState()
{
    QNetworkReply* reply = m_network.get(QNetworkRequest(QUrl(m_fixture->backendUrl() + QStringLiteral("/_double/state"))));
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(30000);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return status == 200 ? QJsonDocument::fromJson(body).object() : QJsonObject();
}

void TestFirstRun::firstRunToTheDashboard()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    QSignalSpy started(core->getStartUpManager(), &StartUpManager::finished);
    QVERIFY(started.wait(kWait));
    waitForPage(PageId::CreateAccount);
    QVERIFY(qobject_cast<ViewInitialWizard*>(wizard()->view()));

    IPage* signUp = page(PageId::CreateAccount);
    type(signUp, "m_txtEmail", kEmail);
    type(signUp, "m_txtPassword", kPassword);
    type(signUp, "m_txtConfirmPassword", kPassword);
    click(signUp, "m_chbMarketingConsent");
    passed(PageId::CreateAccount);
    click(signUp, "m_btnCreateAccount");
    waitForPage(PageId::ConfirmAccount);
    passed(PageId::ConfirmAccount);

    QCOMPARE(m_fixture->getFromDouble(QStringLiteral("/_double/confirm?email=first.run%40orvane.test")), 200);
    click(page(PageId::ConfirmAccount), "m_btnNext");
    // Signed in, on a device the account does not list yet.
    waitForPage(PageId::NameYourPc);
    IPage* name = page(PageId::NameYourPc);
    QCOMPARE(gui_test::namedChild<QLineEdit>(*name, "m_txtComputerName")->text(), QSysInfo::machineHostName());
    // A host name may be shorter than a device name may be.
    if (QSysInfo::machineHostName().size() < 3)
        type(name, "m_txtComputerName", QStringLiteral("First Run PC"));
    passed(PageId::NameYourPc);
    click(name, "m_btnNext");

    waitForPage(PageId::StartProtecting);
    IPage* start = page(PageId::StartProtecting);
    QVERIFY(gui_test::namedChild<QRadioButton>(*start, "m_rbAutomaticBackup")->isChecked());
    passed(PageId::StartProtecting);
    click(start, "m_btnNext");
    // The scan page comes at once; the scan moves on by itself.
    QCOMPARE(wizard()->currentPage(), int(PageId::ScanningFiles));
    passed(PageId::ScanningFiles);

    waitForPage(PageId::WhatDoYouWantToBackup);
    auto* what = static_cast<PageWhatDoYouWantToBackup*>(page(PageId::WhatDoYouWantToBackup));
    const SelectBackupGroupsModel* model = what->groupsModel();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            const QString cellName = cell.data(SelectBackupGroupsModel::NameRole).toString();
            if (cellName.isEmpty())
                continue;
            names << cellName;
            QCOMPARE(cell.data(SelectBackupGroupsModel::CheckKindRole).toInt(), 0);
            QVERIFY(cell.data(SelectBackupGroupsModel::SizeRole).toULongLong() > 0);
        }
    }
    QCOMPARE(names, (QStringList{QStringLiteral("Documents"), QStringLiteral("Music"), QStringLiteral("Pictures")}));
    QCOMPARE(wizard()->getNumberOfSelectedFiles(), kBackedUp.size());
    QTRY_VERIFY_WITH_TIMEOUT(!what->itemsGetter()->isRetrieving(), kWait);
    passed(PageId::WhatDoYouWantToBackup);
    click(what, "m_btnAddMoreFiles");
    QTRY_VERIFY(wizard()->infoContainer()->isVisible());
    QTRY_VERIFY(!what->panelLoadingScreen()->isVisible());
    grabScreen(QStringLiteral("first_run_129_panel"));
    click(what, "m_btnAddMoreFiles");
    QTRY_VERIFY(!wizard()->infoContainer()->isVisible());
    click(what, "m_btnNext");

    waitForPage(PageId::FinishBackup);
    IPage* finish = page(PageId::FinishBackup);
    auto* summary = gui_test::namedChild<WizardTitle>(*finish, "m_wTitle");
    QVERIFY2(summary->title().contains(QStringLiteral("6 Files")), qPrintable(summary->title()));
    passed(PageId::FinishBackup);

    // The first backup runs: one snapshot, and begin_upload names exactly the six files.
    QJsonObject state;
    QTRY_VERIFY_WITH_TIMEOUT((state = doubleState()).value(QStringLiteral("snapshots")).toInt() >= 1, kWait);
    QCOMPARE(state.value(QStringLiteral("snapshot_starts")).toInt(), 1);
    QSet<QString> uploaded;
    for (const QJsonValue& path : state.value(QStringLiteral("begin_upload_paths")).toArray())
        uploaded << path.toString().section(QLatin1Char('/'), 1);
    QSet<QString> expected;
    for (const QString& relative : kBackedUp)
        expected << relative;
    QCOMPARE(state.value(QStringLiteral("begin_upload_paths")).toArray().size(), kBackedUp.size());
    QCOMPARE(uploaded, expected);

    click(gui_test::namedChild<OrvFinishWidget>(*finish, "m_finishWidget"), "m_btnFinish");
    QTRY_VERIFY(!wizard()->isVisible());
    MainWindow* window = core->getMainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), kWait);
    QVERIFY(window->viewsStack()->currentView());
    QCOMPARE(window->viewsStack()->currentView()->viewId(), int(ViewId::Dashboard));
    QTRY_VERIFY(core->getTray()->trayWindow()->isVisible());
    grabScreen(QStringLiteral("first_run_main_window"));
    QTRY_COMPARE_WITH_TIMEOUT(core->getJobsManager()->currentJobId(), qint64(-1), kWait);

    // Opened again on the start choice, as the backup view's "Launch Wizard" does: a custom backup
    // and a restore close it onto their main-window views.
    const QList<std::tuple<const char*, int, int>> choices{{"m_rbCustomBackup", ViewId::Backup, PageId::Backup},
                                                           {"m_rbRestore", ViewId::Restore, PageId::Restore}};
    for (const auto& [radio, viewId, pageId] : choices) {
        wizard()->showPage(PageId::StartProtecting);
        waitForPage(PageId::StartProtecting);
        click(start, radio);
        click(start, "m_btnNext");
        QTRY_VERIFY(!wizard()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), kWait);
        IOrvView* shown = window->viewsStack()->currentView();
        QVERIFY(shown);
        QCOMPARE(shown->viewId(), viewId);
        // The backup view's page comes from another branch; a view holding the page shows it.
        if (shown->page(pageId) || viewId == ViewId::Restore)
            QCOMPARE(shown->currentPage() ? shown->currentPage()->pageId() : 0, pageId);
    }
}

void TestFirstRun::runBinary(const QString& home, const QString& expectedTitle, const QString& absentTitle,
                             const QString& screenshot)
{
    QProcessEnvironment env =
        ServiceLauncher::environment(home, qEnvironmentVariable("ORV_IPC_NAME"), m_fixture->backendUrl());
    // The desktop's own single-instance socket and lock live there (a runtime folder is private),
    // under an id no other desktop on this machine uses.
    const QString runtime = home + QStringLiteral("/run");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("ORV_DESKTOP_SINGLE_INSTANCE_ID"),
               QStringLiteral("orv-first-run-%1").arg(QCoreApplication::applicationPid()));
    QProcess desktop;
    desktop.setProcessEnvironment(env);
    desktop.setProcessChannelMode(QProcess::ForwardedChannels);
    desktop.start(QStringLiteral(ORVDESKTOP_PATH), QStringList());
    QVERIFY(desktop.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(windowViewable(expectedTitle, desktop.processId()), kWait);
    QVERIFY(!windowViewable(absentTitle, desktop.processId()));
    QCOMPARE(runTool(QStringLiteral("import"),
                     {QStringLiteral("-window"), QStringLiteral("root"),
                      QDir(gui_test::screenshotFolder()).filePath(screenshot + QStringLiteral(".png"))}),
             0);
    QProcess terminate;
    terminate.setProcessEnvironment(env);
    terminate.start(QStringLiteral(ORVDESKTOP_PATH), {QStringLiteral("-terminate")});
    QVERIFY(terminate.waitForFinished(60000));
    QVERIFY(desktop.waitForFinished(kWait));
    QCOMPARE(desktop.exitStatus(), QProcess::NormalExit);
}

void TestFirstRun::binaryOnTheSameHome()
{
    // This process lets go of the home first: one desktop per user.
    QVERIFY(gui_test::closeStartedCore(kWait));
    runBinary(QDir::homePath(), QStringLiteral("Orvane Backup"), QStringLiteral("Orvane Backup Setup Wizard"),
              QStringLiteral("binary_run_main_window"));
}

void TestFirstRun::binaryOnAFreshHome()
{
    QTemporaryDir fresh(QStringLiteral("/tmp/orv-first-start-XXXXXX"));
    QVERIFY(fresh.isValid());
    runBinary(fresh.path(), QStringLiteral("Orvane Backup Setup Wizard"), QStringLiteral("Orvane Backup"),
              QStringLiteral("binary_first_start"));
}

ORV_GUI_TEST_MAIN(TestFirstRun)
#include "tst_firstrun.moc"
