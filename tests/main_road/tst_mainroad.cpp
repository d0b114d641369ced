// The user's main road under X, through the very start-up of orvdesktop (runDesktop), against the
// real orvservice and the back-end double: sign in, back a folder up, change one file and back it
// up again (a delta), restore both snapshots into one folder and compare every byte. Every step
// is a click or a key where the user's would land, waits for what the user would see, and leaves
// a picture of the window in the build tree's screenshots/.

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "../dates_and_ranges/calendarcells.h"
#include "dialogdriver.h"
#include "filetree.h"
#include "eventlog/logrecordreader.h"
#include "gui/dialogs/conflictingfiles/dlgconflictingfiles.h"
#include "gui/dialogs/conflictingfiles/dlgconflictingfilescontent.h"
#include "gui/dialogs/restorelocation/preservefilestructwidget.h"
#include "gui/dialogs/started/dlginitiatebackup.h"
#include "gui/dialogs/started/dlginitiaterestore.h"
#include "gui/dialogs/started/orvfinishwidget.h"
#include "gui/filebrowser/browsefoldersdelegate.h"
#include "gui/filebrowser/browsefoldersview.h"
#include "gui/filebrowser/restoresplitterview.h"
#include "gui/guiutils.h"
#include "gui/mainwindow.h"
#include "gui/models/fileitemrole.h"
#include "gui/models/restore/calendarsnapshotmodel.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/models/restore/restoretreeproxy.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvarrowedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvcalendarwidget/orvcalendarwidget.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/orvwidgets/orvnavbar/orvnavbar.h"
#include "gui/orvwidgets/orvnavbar/orvnavbtn.h"
#include "gui/restore/orvcalendarsnapshots.h"
#include "gui/rundesktop.h"
#include "gui/tooltips/tooltipcontainer.h"
#include "gui/tray/orvtray.h"
#include "gui/tray/orvtraywindowbase.h"
#include "gui/views/iorvview.h"
#include "gui/views/mainwindow/viewbackup/pagebackup.h"
#include "gui/views/mainwindow/viewrestore/pagerestore.h"
#include "gui/views/orvviewsstack.h"
#include "gui/wizards/wizardinitial.h"
#include "guitestapp.h"
#include "orvconstants.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/orvjobsmanager.h"
#include "orvjobs/restoreoptions.h"
#include "screenshots.h"
#include "servicefixture.h"
#include "startup/pageid.h"

namespace {

const QString kEmail = QStringLiteral("main.road@orvane.test");
const QString kPassword = QStringLiteral("Main-road-pass-1");
const QString kThisPc = QStringLiteral("Main Road PC");
constexpr int kFiles = 100;
constexpr int kBig = 12 << 20;
// Generous: a loaded CI machine runs the sanitizer build of three programs at once.
constexpr int kWait = 150000;

using file_tree::filesBelow;
using file_tree::writeFile;

// The last lines of a program's log that say something went wrong.
QStringList logProblems(const QString& folder)
{
    QList<QByteArray> texts;
    LogRecordReader reader;
    reader.readFolder(folder, texts);
    QStringList out;
    for (const QByteArray& text : qAsConst(texts)) {
        if (text.contains("arn") || text.contains("rror") || text.contains("ritical") || text.contains("ailed"))
            out.append(QString::fromUtf8(text.left(400)));
    }
    return out.mid(qMax(0, out.size() - 25));
}

// The row of a folder tree whose name is that, below parent; invalid while not listed.
QModelIndex childNamed(const QAbstractItemModel* model, const QModelIndex& parent, const QStringList& names)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (names.contains(index.data(FileItemRole::NameRole).toString()))
            return index;
    }
    return QModelIndex();
}

QStringList rowNames(const QAbstractItemModel* model, const QModelIndex& parent)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data(FileItemRole::NameRole).toString();
    return names;
}

} // namespace

class TestMainRoad : public QObject
{
    Q_OBJECT
public:
    // Before the desktop's core starts: the files, the double and the service, this computer
    // registered with the account and no token kept.
    bool startPrograms();
    bool quitDone() const { return m_quitDone; }

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void signIn();
    void firstBackup();
    void secondBackupSendsADelta();
    void restoreOlderSnapshot();
    void restoreNewerSnapshotKeepsTheChangedFile();
    void restoredFolderMatchesBothSnapshots();
    void exitClosesTheDesktop();

private:
    OrvDeskCore* core() const { return OrvDeskCore::instance(); }
    MainWindow* window() const { return core()->getMainWindow(); }
    QAbstractItemModel* jobs() const { return core()->getJobsManager()->backupJobsModel(); }
    PageBackup* backupPage() const;
    PageRestore* restorePage() const;
    void shot(int step, const QString& name, QWidget* widget = nullptr);
    void click(QWidget* widget, const QPoint& pos = QPoint());
    void typeInto(QLineEdit* edit, const QString& text);
    void showView(int viewId);
    // Makes the row current by a click on its name and opens it by its branch arrow.
    void expandRow(BrowseFoldersView* tree, const QModelIndex& index);
    void clickCheckBox(BrowseFoldersView* tree, const QModelIndex& index);
    // The newest job row reached Completed; its numbers of errors and skipped files.
    void waitForCompletedRow(int rows, int* errors, int* skipped);
    void backUp(int rows);
    void chooseSnapshot(bool newest);
    void checkRestoreRoad();
    // Runs the action once the dialog is the active modal window, from inside its exec().
    template <typename Dialog>
    void whenModalShown(std::function<void(Dialog*)> action);
    // The started notice: its picture, then "Got It!".
    template <typename Dialog>
    void acceptStarted(int step, const QString& name);

    std::unique_ptr<ServiceFixture> m_fixture;
    QTemporaryDir m_doubleData{QStringLiteral("/tmp/orv-main-road-double-XXXXXX")};
    QString m_road;
    QString m_restored;
    QString m_changed;
    QMap<QString, QByteArray> m_first;
    QMap<QString, QByteArray> m_second;
    QList<quint64> m_snapshots;
    bool m_broken = false;
    bool m_quitDone = false;
};

bool TestMainRoad::startPrograms()
{
    const QString home = QDir::homePath();
    m_road = QDir(home).filePath(QStringLiteral("Documents/Road"));
    m_restored = QDir(home).filePath(QStringLiteral("restored"));
    if (!m_doubleData.isValid() || !QDir().mkpath(m_restored))
        return false;
    // 100 files in four folders, 1 KiB to 2 MiB, and one of 12 MiB (the one that changes).
    for (int i = 0; i < kFiles - 1; ++i) {
        const int size = i % 20 == 0 ? (2 << 20) : 1024 + (i * 7919) % (96 << 10);
        const QString name = QStringLiteral("%1/file-%2.dat").arg(QStringLiteral("abcd").at(i % 4)).arg(i, 2, 10, QLatin1Char('0'));
        m_first.insert(name, ServiceFixture::varyingContent(size, quint32(i + 1)));
    }
    m_changed = QStringLiteral("b/big.bin");
    m_first.insert(m_changed, ServiceFixture::varyingContent(kBig, 4242));
    for (auto it = m_first.cbegin(); it != m_first.cend(); ++it) {
        if (!writeFile(QDir(m_road).filePath(it.key()), it.value()))
            return false;
    }
    m_fixture = std::make_unique<ServiceFixture>(
        home, qEnvironmentVariable("ORV_IPC_NAME"),
        ServiceFixture::Programs{QStringLiteral(ORV_BACKEND_DOUBLE_PATH), QStringLiteral(ORVSERVICE_PATH),
                                 QStringLiteral(ORV_DEMO_SIGNIN_PATH)});
    // The double's stored versions stay out of the home the desktop scans.
    m_fixture->setDoubleDataDir(m_doubleData.path());
    if (!m_fixture->startDouble(kEmail, kPassword) || !m_fixture->startService()
        || !m_fixture->signIn(kEmail, kPassword, kThisPc, false)) {
        qWarning() << "main road fixture:" << m_fixture->error();
        return false;
    }
    return true;
}

void TestMainRoad::init()
{
    // The steps build on each other: after a failed one the rest would only wait out time-outs.
    if (m_broken)
        QSKIP("an earlier step failed");
}

void TestMainRoad::cleanup()
{
    if (!QTest::currentTestFailed())
        return;
    m_broken = true;
    const QString data = QDir::homePath() + QStringLiteral("/.local/share");
    qWarning().noquote() << "service log:\n" << logProblems(data + ORVSERVICE_LOGS_LOCATION_PATH).join('\n');
    qWarning().noquote() << "desktop log:\n" << logProblems(data + ORVDESKTOP_LOGS_LOCATION_PATH).join('\n');
}

void TestMainRoad::cleanupTestCase()
{
    if (m_fixture)
        m_fixture->stop();
    m_fixture.reset();
}

PageBackup* TestMainRoad::backupPage() const
{
    return qobject_cast<PageBackup*>(window()->viewsStack()->view(ViewId::Backup)->page(PageId::Backup));
}

PageRestore* TestMainRoad::restorePage() const
{
    return qobject_cast<PageRestore*>(window()->viewsStack()->view(ViewId::Restore)->page(PageId::Restore));
}

void TestMainRoad::shot(int step, const QString& name, QWidget* widget)
{
    QWidget* target = widget ? widget : QApplication::activeWindow();
    if (!target)
        target = window();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const QString file = QStringLiteral("main_road_%1_%2").arg(step, 2, 10, QLatin1Char('0')).arg(name);
    QVERIFY2(!gui_test::saveScreenshot(target->window(), file).isEmpty(), qPrintable(file));
}

void TestMainRoad::click(QWidget* widget, const QPoint& pos)
{
    QVERIFY(widget);
    QTRY_VERIFY_WITH_TIMEOUT(widget->isVisible() && widget->isEnabled(), kWait);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos.isNull() ? widget->rect().center() : pos);
}

void TestMainRoad::typeInto(QLineEdit* edit, const QString& text)
{
    QVERIFY(edit);
    click(edit);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

void TestMainRoad::showView(int viewId)
{
    QWidget* button = window()->viewsStack()->navBar()->button(viewId);
    click(button);
    QTRY_VERIFY_WITH_TIMEOUT(window()->viewsStack()->currentView()
                                 && window()->viewsStack()->currentView()->viewId() == viewId,
                             kWait);
}

void TestMainRoad::expandRow(BrowseFoldersView* tree, const QModelIndex& index)
{
    QVERIFY(index.isValid());
    tree->scrollTo(index);
    const QRect row = tree->visualRect(index);
    click(tree->viewport(), QPoint(row.left() + row.width() / 2, row.center().y()));
    QTRY_COMPARE_WITH_TIMEOUT(tree->currentIndex(), index, kWait);
    // A folder's arrow shows once its listing brought rows.
    QTRY_VERIFY_WITH_TIMEOUT(tree->model()->rowCount(index) > 0, kWait);
    const QRect branch(row.left() - tree->indentation(), row.top(), tree->indentation(), row.height());
    if (!tree->isExpanded(index))
        click(tree->viewport(), tree->branchArrowRect(branch).center());
    QVERIFY2(QTest::qWaitFor([&] { return tree->isExpanded(index); }, kWait),
             qPrintable(QStringLiteral("rows %1, arrow at %2,%3, row at %4,%5")
                            .arg(tree->model()->rowCount(index))
                            .arg(tree->branchArrowRect(branch).center().x())
                            .arg(tree->branchArrowRect(branch).center().y())
                            .arg(row.x())
                            .arg(row.y())));
}

void TestMainRoad::clickCheckBox(BrowseFoldersView* tree, const QModelIndex& index)
{
    QVERIFY(index.isValid());
    auto* delegate = qobject_cast<BrowseFoldersDelegate*>(tree->itemDelegate());
    QVERIFY(delegate);
    tree->scrollTo(index);
    click(tree->viewport(), delegate->checkBoxRect(tree->visualRect(index)).center());
    QTRY_COMPARE_WITH_TIMEOUT(index.data(FileItemRole::CheckKindRole).toInt(), FileItemRole::checkKindFromState(Qt::Checked),
                              kWait);
}

void TestMainRoad::waitForCompletedRow(int rows, int* errors, int* skipped)
{
    QAbstractItemModel* model = jobs();
    QVERIFY(model);
    auto ended = [model, rows] {
        if (model->rowCount() != rows)
            return false;
        const int state = model->index(0, 0).data(JobModelRole::StateRole).toInt();
        return state == JobState::Completed || state == JobState::Failed;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ended(), 2 * kWait);
    const QModelIndex row = model->index(0, 0);
    QCOMPARE(row.data(JobModelRole::StateRole).toInt(), int(JobState::Completed));
    const JobData data = row.data(JobModelRole::JobDataRole).value<JobData>();
    *errors = data.value(JobDataField::NumErrors).toInt();
    *skipped = data.value(JobDataField::NumSkippedFiles).toInt();
}

template <typename Dialog>
void TestMainRoad::whenModalShown(std::function<void(Dialog*)> action)
{
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [poll, action] {
        auto* dialog = gui_test::openDialog<Dialog>();
        if (!dialog || QApplication::activeModalWidget() != dialog)
            return;
        poll->stop();
        poll->deleteLater();
        action(dialog);
    });
    poll->start(20);
}

template <typename Dialog>
void TestMainRoad::acceptStarted(int step, const QString& name)
{
    Dialog* dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = gui_test::openDialog<Dialog>()) != nullptr, 2 * kWait);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    if (step > 0)
        shot(step, name, dialog);
    const QPointer<Dialog> guard(dialog);
    auto* finish = dialog->template findChild<OrvFinishWidget*>();
    QVERIFY(finish);
    QCOMPARE(finish->finishButton()->text(), QStringLiteral("Got It!"));
    click(finish->finishButton());
    QTRY_VERIFY_WITH_TIMEOUT(!guard || !guard->isVisible(), kWait);
}

void TestMainRoad::signIn()
{
    // No token: the setup wizard opens on its first page.
    WizardInitial* wizard = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((wizard = core()->getWizardInitial()) && wizard->isVisible()
                                 && wizard->currentPage() == PageId::CreateAccount,
                             kWait);
    // The title bar's "Login" of the create-account page.
    IPage* createAccount = wizard->view()->page(PageId::CreateAccount);
    click(gui_test::namedChild<OrvButtonWidget>(*createAccount, "m_btnTitleLogin"));
    QTRY_COMPARE_WITH_TIMEOUT(wizard->currentPage(), int(PageId::Login), kWait);
    IPage* login = wizard->view()->page(PageId::Login);
    typeInto(gui_test::namedChild<QLineEdit>(*login, "m_txtEmail"), kEmail);
    typeInto(gui_test::namedChild<QLineEdit>(*login, "m_txtPassword"), kPassword);
    shot(1, QStringLiteral("sign_in"), wizard);
    click(gui_test::namedChild<QWidget>(*login, "m_btnLogin"));
    // This computer is the account's already: no naming, no first backup, the main window.
    QTRY_VERIFY_WITH_TIMEOUT(window() && window()->isVisible() && !wizard->isVisible(), kWait);
    QVERIFY(backupPage());
    QVERIFY(restorePage());
}

void TestMainRoad::backUp(int rows)
{
    showView(ViewId::Backup);
    PageBackup* page = backupPage();
    auto* tree = gui_test::namedChild<BrowseFoldersView>(*page, "m_trvBrowseFolders");
    QAbstractItemModel* model = tree->model();
    // The home folder's own row (the shortcut rows above only lead to the folders below it).
    const QString home = QDir::homePath();
    const QStringList homeNames{GuiUtils::getStandardLocationName(QStandardPaths::HomeLocation),
                                QDir::toNativeSeparators(home), QDir(home).dirName()};
    QModelIndex folder;
    QModelIndex parent;
    for (const QStringList& names : {homeNames, QStringList{QStringLiteral("Documents")}}) {
        const bool listed = QTest::qWaitFor([&] { return (folder = childNamed(model, parent, names)).isValid(); }, kWait);
        QVERIFY2(listed, qPrintable(rowNames(model, parent).join(QLatin1Char(','))));
        expandRow(tree, folder);
        if (QTest::currentTestFailed())
            return;
        parent = folder;
    }
    QModelIndex road;
    const bool listed =
        QTest::qWaitFor([&] { return (road = childNamed(model, parent, {QStringLiteral("Road")})).isValid(); }, kWait);
    QVERIFY2(listed, qPrintable(rowNames(model, parent).join(QLatin1Char(','))));
    clickCheckBox(tree, road);
    OrvButton* start = page->ui().m_btnStartBackup;
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), kWait);
    if (rows == 1)
        shot(2, QStringLiteral("backup_selection"), window());
    click(start);
    acceptStarted<DlgInitiateBackup>(rows == 1 ? 3 : 0, QStringLiteral("backup_started"));
    int errors = -1;
    int skipped = -1;
    waitForCompletedRow(rows, &errors, &skipped);
    QCOMPARE(errors, 0);
}

void TestMainRoad::firstBackup()
{
    backUp(1);
    shot(4, QStringLiteral("first_backup_done"), window());
    const QJsonObject state = m_fixture->doubleState(kWait);
    QCOMPARE(state.value(QStringLiteral("snapshots")).toInt(), 1);
    QCOMPARE(state.value(QStringLiteral("versions")).toInt(), kFiles);
    QCOMPARE(state.value(QStringLiteral("begin_upload_paths")).toArray().size(), kFiles);
}

void TestMainRoad::secondBackupSendsADelta()
{
    // A part in the middle of the big file is rewritten; the rest stays as it was.
    m_second = m_first;
    QByteArray& changed = m_second[m_changed];
    changed.replace(kBig / 2, 4096, ServiceFixture::varyingContent(4096, 777));
    QVERIFY(writeFile(QDir(m_road).filePath(m_changed), changed));
    // The snapshot dates are seconds: the second backup starts in a later one.
    const qint64 first = QDateTime::currentSecsSinceEpoch();
    QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentSecsSinceEpoch() > first, kWait);

    backUp(2);
    shot(5, QStringLiteral("second_backup_done"), window());
    const QJsonObject state = m_fixture->doubleState(kWait);
    QCOMPARE(state.value(QStringLiteral("snapshots")).toInt(), 2);
    // Only the changed file got a second version, and it went up as a delta.
    QCOMPARE(state.value(QStringLiteral("versions")).toInt(), kFiles + 1);
    const QJsonArray deltas = state.value(QStringLiteral("delta_paths")).toArray();
    QCOMPARE(deltas.size(), 1);
    QVERIFY2(deltas.first().toString().endsWith(QStringLiteral("/Documents/Road/") + m_changed),
             qPrintable(deltas.first().toString()));
}

void TestMainRoad::chooseSnapshot(bool newest)
{
    PageRestore* page = restorePage();
    OrvArrowedButton* button = page->calendarButton();
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), kWait);
    click(button);
    QTRY_VERIFY_WITH_TIMEOUT(page->calendarTooltip()->isVisible(), kWait);
    OrvCalendarSnapshots* calendar = page->calendar();
    const QDate day = QDateTime::fromSecsSinceEpoch(qint64(page->latestSnapshotDate())).date();
    QVERIFY(calendar_test::clickDay(calendar->calendar()->calendar(), day));
    QTRY_VERIFY_WITH_TIMEOUT(calendar->menuPopup()->isVisible(), kWait);
    // Both snapshots of today, told apart by their rows even within one minute.
    const QList<quint64> dates = calendar->menuModel()->snapshots();
    QCOMPARE(dates.size(), 2);
    const quint64 wanted = newest ? qMax(dates.first(), dates.last()) : qMin(dates.first(), dates.last());
    const int row = dates.indexOf(wanted);
    QListView* menu = calendar->menu();
    const QModelIndex item = menu->model()->index(row, 0);
    menu->scrollTo(item);
    if (!newest)
        shot(6, QStringLiteral("calendar_time_menu"), calendar->menuPopup());
    click(menu->viewport(), menu->visualRect(item).center());
    QTRY_VERIFY_WITH_TIMEOUT(!page->calendarTooltip()->isVisible(), kWait);
    // The tree of that snapshot, with the folder listed.
    RestoreModel* tree = page->restoreModel();
    QTRY_VERIFY_WITH_TIMEOUT(tree->rootItem() && !tree->isRefreshing()
                                 && tree->findIndexByPath(QStringLiteral(":home:/Documents/Road")).isValid(),
                             kWait);
}

void TestMainRoad::checkRestoreRoad()
{
    PageRestore* page = restorePage();
    auto* view = gui_test::namedChild<BrowseFoldersView>(*page->browser(), "m_trvBrowseFolders");
    RestoreModel* tree = page->restoreModel();
    auto inView = [&](const QString& path) {
        return page->restoreTreeProxy()->mapFromSource(tree->findIndexByPath(path));
    };
    QModelIndex road;
    QTRY_VERIFY_WITH_TIMEOUT((road = inView(QStringLiteral(":home:/Documents/Road"))).isValid(), kWait);
    QList<QPersistentModelIndex> above;
    for (QModelIndex parent = road.parent(); parent.isValid(); parent = parent.parent())
        above.prepend(parent);
    for (const QPersistentModelIndex& folder : qAsConst(above)) {
        expandRow(view, folder);
        if (QTest::currentTestFailed())
            return;
    }
    road = inView(QStringLiteral(":home:/Documents/Road"));
    clickCheckBox(view, road);
    QTRY_VERIFY_WITH_TIMEOUT(page->restoreNowButton()->isEnabled(), kWait);
}

void TestMainRoad::restoreOlderSnapshot()
{
    showView(ViewId::Restore);
    chooseSnapshot(false);
    checkRestoreRoad();
    PageRestore* page = restorePage();

    // The folder chooser of the location row ("Choose Restore Location").
    whenModalShown<QFileDialog>([this](QFileDialog* chooser) {
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Choose Restore Location"));
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // It opens on the home folder: the folder's name is typed, as a user would.
        QCOMPARE(QDir(chooser->directory()).absolutePath(), QDir::homePath());
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QFileInfo(m_restored).fileName());
        shot(7, QStringLiteral("restore_location_dialog"), chooser);
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(page->browseLocationButton());
    QTRY_COMPARE_WITH_TIMEOUT(page->locationSelector()->currentText(), QDir::toNativeSeparators(m_restored), kWait);
    PreserveFileStructWidget* structure = page->preserveFileStructWidget();
    QTRY_VERIFY_WITH_TIMEOUT(structure->isEnabled(), kWait);
    if (!structure->isChecked())
        click(structure->checkBox(), QPoint(8, structure->checkBox()->height() / 2));
    QVERIFY(structure->isChecked());

    click(page->restoreNowButton());
    acceptStarted<DlgInitiateRestore>(0, QString());
    int errors = -1;
    int skipped = -1;
    waitForCompletedRow(3, &errors, &skipped);
    QCOMPARE(errors, 0);
    QCOMPARE(skipped, 0);
    shot(8, QStringLiteral("first_restore_done"), window());
}

void TestMainRoad::restoreNewerSnapshotKeepsTheChangedFile()
{
    chooseSnapshot(true);
    checkRestoreRoad();
    PageRestore* page = restorePage();
    QCOMPARE(page->locationSelector()->currentText(), QDir::toNativeSeparators(m_restored));
    QVERIFY(page->preserveFileStructWidget()->isChecked());

    // Identical files are skipped; the changed one is the only conflict.
    QString title;
    whenModalShown<DlgConflictingFiles>([this, &title](DlgConflictingFiles* dialog) {
        title = dialog->conflictsContent()->titleWidget()->title();
        shot(9, QStringLiteral("conflict_dialog"), dialog);
        OrvButton* keep = dialog->conflictsContent()->optionButton(KeepRestore);
        QCOMPARE(keep->text(), QStringLiteral("Restore Files and Keep Existing"));
        QTest::mouseClick(keep, Qt::LeftButton);
    });
    click(page->restoreNowButton());
    acceptStarted<DlgInitiateRestore>(0, QString());
    QCOMPARE(title, QStringLiteral("1 File Already Exists On Your Computer"));
    int errors = -1;
    int skipped = -1;
    waitForCompletedRow(4, &errors, &skipped);
    QCOMPARE(errors, 0);
    QCOMPARE(skipped, kFiles - 1);
    shot(10, QStringLiteral("second_restore_done"), window());
}

void TestMainRoad::restoredFolderMatchesBothSnapshots()
{
    const QMap<QString, QByteArray> restored = filesBelow(QDir(m_restored).filePath(QStringLiteral("home/Documents/Road")));
    // The second snapshot's bytes, and beside the changed file its first version under a new name.
    QMap<QString, QByteArray> rest = restored;
    for (auto it = m_second.cbegin(); it != m_second.cend(); ++it) {
        QVERIFY2(rest.contains(it.key()), qPrintable(it.key()));
        QVERIFY2(rest.take(it.key()) == it.value(), qPrintable(it.key()));
    }
    QCOMPARE(rest.size(), 1);
    const QString kept = rest.firstKey();
    QCOMPARE(QFileInfo(kept).path(), QFileInfo(m_changed).path());
    QVERIFY2(QFileInfo(kept).fileName().startsWith(QStringLiteral("big")), qPrintable(kept));
    QVERIFY(rest.first() == m_first.value(m_changed));
    // Nothing else was written into the folder, and the original stays as it was.
    QCOMPARE(filesBelow(m_restored).size(), kFiles + 1);
    QVERIFY(filesBelow(m_road) == m_second);
}

void TestMainRoad::exitClosesTheDesktop()
{
    // The tray window's gear menu, "Exit Orvane". The started notice accepted last popped the
    // window up; once it hid again, it comes as a click on the tray icon brings it (no icon host
    // runs under the test's X server).
    OrvTray* tray = core()->getTray();
    QVERIFY(tray);
    OrvTrayWindowBase* trayWindow = tray->trayWindow();
    if (!trayWindow->isVisible())
        tray->autoSpawnTray();
    QTRY_VERIFY_WITH_TIMEOUT(trayWindow->isVisible(), kWait);
    click(gui_test::namedChild<QWidget>(*trayWindow, "m_btnGear"));
    OrvButtonWidget* exit = nullptr;
    auto findExit = [&exit] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (auto* button : top->findChildren<OrvButtonWidget*>()) {
                if (button->text() == QStringLiteral("Exit Orvane") && button->isVisible())
                    exit = button;
            }
        }
        return exit != nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(findExit(), kWait);
    shot(11, QStringLiteral("exit_menu"), exit);
    m_quitDone = true;
    click(exit);
    QTRY_VERIFY_WITH_TIMEOUT(!core()->getMainWindow(), kWait);
    // The programs end by their process ids; the home goes with the test.
    m_fixture->stop();
    QCOMPARE(m_fixture->service().state(), QProcess::NotRunning);
}

int main(int argc, char** argv)
{
    gui_test::GuiTestHome home;
    // The desktop's single-instance guard under an id of this run alone.
    qputenv("ORV_DESKTOP_SINGLE_INSTANCE_ID", QByteArray("orv-main-road-") + QByteArray::number(QCoreApplication::applicationPid()));
    TestMainRoad road;
    int testResult = 1;
    char program[] = "orvdesktop";
    char* desktopArgv[] = {program, nullptr};
    int desktopArgc = 1;
    const int exitCode = runDesktop(desktopArgc, desktopArgv, [&] {
        if (!road.startPrograms())
            return false;
        QTimer::singleShot(0, [&] {
            testResult = QTest::qExec(&road, argc, argv);
            // A road that stopped early leaves the desktop up: it closes as on its exit.
            if (!road.quitDone() && OrvDeskCore::instance()->getMainWindow())
                OrvDeskCore::instance()->closeApp();
            else if (!road.quitDone())
                QCoreApplication::exit(1);
        });
        return true;
    });
    if (exitCode != 0)
        qWarning() << "orvdesktop's start ended with" << exitCode;
    return testResult != 0 ? testResult : exitCode;
}

#include "tst_mainroad.moc"
