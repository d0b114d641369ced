// The restore page's actions in the signed-in desktop core against the real orvservice and the
// back-end double: a fixture folder backed up, then restored into new folders with and without
// its structure, a deleted file brought back to its original place, a delete through the page
// and the disaster-recovery wizard handed the shown device.

#include <QDir>
#include <QCheckBox>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "coreservicefixture.h"
#include "dialogdriver.h"
#include "filetree.h"
#include "filesystem/orvfsitem.h"
#include "gui/dialogs/dlgdeletefile.h"
#include "gui/dialogs/restorelocation/preservefilestructwidget.h"
#include "gui/filebrowser/restoresplitterview.h"
#include "gui/mainwindow.h"
#include "gui/models/restore/restoremodel.h"
#include "gui/models/restore/restoretreeproxy.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/combobox/orvcombobox.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/restore/resdeletemanager.h"
#include "gui/views/iorvview.h"
#include "gui/views/mainwindow/viewrestore/pagerestore.h"
#include "gui/views/mainwindow/viewrestore/selectedfilesrestoremodel.h"
#include "gui/views/orvviewsstack.h"
#include "gui/wizards/wizarddisasterrecovery.h"
#include "guitestapp.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/orvbackupjob.h"
#include "orvjobs/orvjobsmanager.h"
#include "orvjobs/orvrestorejob.h"
#include "records/comboboxitem.h"
#include "settings/settingsmanager.h"
#include "startup/pageid.h"
#include "startup/startupmanager.h"

namespace {

const QString kEmail = QStringLiteral("restoreactions@example.org");
const QString kPassword = QStringLiteral("restore-actions-pass");
const QString kThisPc = QStringLiteral("Actions PC");
// Three minutes in milliseconds. The waits that pass it return as soon as their condition holds,
// so the length is only spent when something fails.
constexpr int kWait = 180000;

using file_tree::filesBelow;
using file_tree::readFile;
using file_tree::writeFile;

} // namespace

// The slots share one running core, one backup and one home folder, and Qt Test runs them in
// declaration order. That order matters: restoreIntoNewFolders() expects every entry of m_files in
// the backup, so it has to run before deleteReloadsTheTree() takes notes.txt out.
class TestRestoreActionsService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void restoreIntoNewFolders();
    void originalLocationBringsADeletedFileBack();
    void deleteReloadsTheTree();
    void disasterRecoveryOfTheShownDevice();

private:
    PageRestore* page() const;
    RestoreItemData* item(const QString& path) const;
    bool openFolder(const QString& path);
    bool check(const QString& path);
    // Restore Now, then the job through the service to its end; the overlay's texts seen meanwhile.
    bool restoreNow(QStringList* subtitles = nullptr);

    std::unique_ptr<ServiceFixture> m_fixture;
    QString m_home;
    // Keys are paths relative to the fixture folder, values the exact contents written there. This
    // is the reference that restored files are compared with.
    QMap<QString, QByteArray> m_files;
};

void TestRestoreActionsService::initTestCase()
{
    m_fixture = gui_test::makeCoreServiceFixture();
    QVERIFY2(m_fixture->start(kEmail, kPassword, kThisPc), qPrintable(m_fixture->error()));
    OrvDeskCore* core = OrvDeskCore::instance();
    core->initialize();
    // The spy is attached after initialize(), so the wait counts on finished arriving later, from
    // the event loop.
    QSignalSpy finished(core->getStartUpManager(), &StartUpManager::finished);
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.first().at(0).toUInt(), 0u);
    QTRY_VERIFY_WITH_TIMEOUT(core->getMainWindow()->isVisible(), kWait);

    m_home = QDir::homePath();
    // Fifteen files in the end: these three and file-00.txt to file-11.txt. Their bare names must
    // all differ, because the restore without structure puts them into one folder.
    m_files.insert(QStringLiteral("notes.txt"), QByteArray("notes of the fixture\n"));
    m_files.insert(QStringLiteral("deep/photo.bin"), ServiceFixture::varyingContent(300000, 11));
    m_files.insert(QStringLiteral("list.csv"), QByteArray("a,b\n1,2\n"));
    // Enough files for the overlay's path, which follows every tenth file.
    for (int i = 0; i < 12; ++i)
        m_files.insert(QStringLiteral("many/file-%1.txt").arg(i, 2, 10, QLatin1Char('0')), QByteArray::number(i * 7919));
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        QVERIFY(writeFile(QDir(m_home).filePath(QStringLiteral("fixture/") + it.key()), it.value()));
    OrvJobsManager* jobs = core->getJobsManager();
    auto* job = new OrvBackupJob(jobs, {new OrvFsItem(QDir(m_home).filePath(QStringLiteral("fixture")),
                                                      OrvFsItem::Folder)},
                                 false, true);
    // The job may be deleted once it is done; the guard then turns null instead of dangling, and
    // the wait below reads m_state only through it.
    const QPointer<OrvBackupJob> guard(job);
    jobs->addJob(job);
    QTRY_VERIFY_WITH_TIMEOUT(guard && guard->m_state == int(JobState::Completed), kWait);
    // Completed alone is not enough: the manager must also have no current job, shown by -1,
    // before the tests queue their own.
    QTRY_COMPARE_WITH_TIMEOUT(jobs->currentJobId(), qint64(-1), kWait);

    MainWindow* window = core->getMainWindow();
    // The same two numbers by which page() finds the page.
    window->showView(13, 21, true);
    QVERIFY(page()->isActive());
    RestoreModel* tree = page()->restoreModel();
    // The tests need a listed device and a settled tree that already shows the backed-up folder,
    // so all of these must hold at the same moment.
    QTRY_VERIFY_WITH_TIMEOUT(page()->deviceSelector()->count() > 0 && tree->rootItem() && !tree->isRefreshing()
                                 && tree->findIndexByPath(QStringLiteral(":home:/fixture")).isValid(),
                             kWait);
}

void TestRestoreActionsService::cleanupTestCase()
{
    // The core is closed while the fixture still exists, and only then is the fixture released. If
    // closing fails, QVERIFY returns here and the unique_ptr releases the fixture along with the
    // test object.
    QVERIFY(gui_test::closeStartedCore(kWait));
    m_fixture.reset();
}

PageRestore* TestRestoreActionsService::page() const
{
    MainWindow* window = OrvDeskCore::instance()->getMainWindow();
    // The cast gives null if that page has another type. Callers use the result unchecked, so the
    // main window and this view must exist before any helper is called.
    return qobject_cast<PageRestore*>(window->viewsStack()->view(13)->page(21));
}

// Returns the node stored in the tree's index, or null if the path is not listed. The tree owns
// the node, so look it up again after a reload instead of keeping the pointer.
RestoreItemData* TestRestoreActionsService::item(const QString& path) const
{
    const QModelIndex index = page()->restoreModel()->findIndexByPath(path);
    return index.isValid() ? static_cast<RestoreItemData*>(index.internalPointer()) : nullptr;
}

bool TestRestoreActionsService::openFolder(const QString& path)
{
    RestoreModel* tree = page()->restoreModel();
    if (!QTest::qWaitFor([&] { return tree->findIndexByPath(path).isValid(); }, kWait))
        return false;
    // The browser works on the proxy's indexes while paths are searched in the source model, hence
    // the mapping.
    page()->browser()->selectBrowseFolder(page()->restoreTreeProxy()->mapFromSource(tree->findIndexByPath(path)));
    RestoreItemData* folder = item(path);
    // Selecting the folder only starts the loading; its children can be looked up once the state
    // says loaded. The node pointer is held during this wait, so the tree should not be reloading
    // meanwhile.
    return QTest::qWaitFor([folder] { return folder->getContentState() == RestoreItemData::ContentLoaded; }, kWait);
}

// Stands in for a click on the check box: sets the node, brings its parents' state in line, then
// emits the browser's signal so that the page notices. True means that the page enabled Restore
// Now in response; an unlisted path gives false.
bool TestRestoreActionsService::check(const QString& path)
{
    RestoreItemData* node = item(path);
    if (!node)
        return false;
    node->setCheckState(Qt::Checked);
    node->updateParentsCheckState();
    emit page()->browser()->folderCheckStateChanged(page()->restoreModel()->indexOfItem(node));
    return page()->restoreNowButton()->isEnabled();
}

bool TestRestoreActionsService::restoreNow(QStringList* subtitles)
{
    OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager();
    // The job can vanish between two polls. The last state seen on the manager's signal is kept,
    // so a job that completed and was deleted at once still counts as completed.
    QPointer<OrvRestoreJob> job;
    int lastState = -1;
    // The page names its job before handing it to the manager, whose list then grows.
    QMetaObject::Connection watch = connect(jobs, &OrvJobsManager::jobsViewDataChanged, this, [&] {
        // Taken once, while no job is held yet, so the progress slot is not connected again with
        // each change of the list.
        if (!job && page()->restoreJob()) {
            job = page()->restoreJob();
            // After the page's own slot: the overlay shows the path already.
            connect(job, &OrvRestoreJob::enumerationProgress, this, [subtitles, this](QString path) {
                // A path is recorded only if the visible overlay shows that very text, so a
                // non-empty list proves that the user could have read it.
                if (subtitles && page()->restoreIndexingScreen()->isVisible()
                    && page()->restoreIndexingScreen()->subtitle() == path)
                    subtitles->append(path);
            });
        }
        if (job)
            lastState = job->m_state;
    });
    // The watch is connected before the click, so the job's first appearance in the list is not
    // missed.
    QTest::mouseClick(page()->restoreNowButton(), Qt::LeftButton);
    const bool created = QTest::qWaitFor([&] { return bool(job); }, kWait);
    const bool ended = created && QTest::qWaitFor([&] {
        // Failed and deleted jobs end the wait too, so a failure is reported at once and not after
        // the full time limit.
        return !job || job->m_state == int(JobState::Completed) || job->m_state == int(JobState::Failed);
    }, kWait);
    const int state = job ? job->m_state : lastState;
    // The watch's lambda refers to locals of this function, so it must be gone before the function
    // returns.
    disconnect(watch);
    if (!ended || state != int(JobState::Completed)) {
        qWarning() << "restore job" << created << ended << state;
        return false;
    }
    return QTest::qWaitFor([jobs] { return jobs->currentJobId() == -1; }, kWait)
        && !page()->restoreIndexingScreen()->isVisible();
}

void TestRestoreActionsService::restoreIntoNewFolders()
{
    // A fresh account: each file's original place, the structure box off and stored as on.
    OrvComboBox* locations = page()->locationSelector();
    QCOMPARE(locations->currentData(ComboBoxItem::TextRole).toString(), QString("Original Location"));
    QVERIFY(!page()->preserveFileStructWidget()->isEnabled());
    SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    QCOMPARE(settings->value(SettingsGroup::Restore, SettingsKey::PreserveFileStructure), QVariant(true));

    for (const bool structure : {true, false}) {
        const QString into = QDir(m_home).filePath(structure ? QStringLiteral("with-structure")
                                                             : QStringLiteral("flat"));
        QVERIFY(QDir().mkpath(into));
        // The chooser returns the folder straight away, so the browse button opens no dialog that
        // would wait for a user.
        page()->setFolderChooser([into](QWidget*, const QString&, const QString&) { return into; });
        QTest::mouseClick(page()->browseLocationButton(), Qt::LeftButton);
        QCOMPARE(locations->currentData(ComboBoxItem::TextRole).toString(), QDir::toNativeSeparators(into));
        QVERIFY(page()->preserveFileStructWidget()->isEnabled());
        // A click toggles the box, so it is made only when the box differs from the wanted state.
        if (page()->preserveFileStructWidget()->isChecked() != structure)
            page()->preserveFileStructWidget()->checkBox()->click();
        QCOMPARE(settings->value(SettingsGroup::Restore, SettingsKey::PreserveFileStructure), QVariant(structure));

        QVERIFY(check(QStringLiteral(":home:/fixture/")));
        QStringList subtitles;
        QVERIFY(restoreNow(&subtitles));
        QVERIFY(!subtitles.isEmpty());
        // The finished restore must leave nothing selected; the second pass then starts from an
        // empty selection.
        QCOMPARE(page()->selectedFilesModel()->rowCount(), 0);

        QMap<QString, QByteArray> expected;
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            // For deep/photo.bin the expected path is home/fixture/deep/photo.bin with structure
            // and photo.bin without.
            const QString name = structure ? QStringLiteral("home/fixture/") + it.key()
                                           : QFileInfo(it.key()).fileName();
            expected.insert(name, it.value());
        }
        const QMap<QString, QByteArray> restored = filesBelow(into);
        // Paths are compared before contents, so a missing or misplaced file is reported by name.
        QCOMPARE(restored.keys(), expected.keys());
        QVERIFY(restored == expected);
    }
}

void TestRestoreActionsService::originalLocationBringsADeletedFileBack()
{
    const QString lost = QDir(m_home).filePath(QStringLiteral("fixture/list.csv"));
    // With the local copy gone, the content checked below can only come from the backup.
    QVERIFY(QFile::remove(lost));
    OrvComboBox* locations = page()->locationSelector();
    locations->setCurrentData(QString("Original Location"), ComboBoxItem::TextRole, true);
    QVERIFY(!page()->preserveFileStructWidget()->isEnabled());
    // The folder is opened first so that its files are loaded when check() looks one up.
    QVERIFY(openFolder(QStringLiteral(":home:/fixture/")));
    QVERIFY(check(QStringLiteral(":home:/fixture/list.csv")));
    QVERIFY(restoreNow());
    QCOMPARE(readFile(lost), m_files.value(QStringLiteral("list.csv")));
    QVERIFY(QFileInfo::exists(lost));
}

void TestRestoreActionsService::deleteReloadsTheTree()
{
    QVERIFY(openFolder(QStringLiteral(":home:/fixture/")));
    QVERIFY(item(QStringLiteral(":home:/fixture/notes.txt")));
    QVERIFY(check(QStringLiteral(":home:/fixture/notes.txt")));
    int confirmations = 0;
    // The confirmation may run its own event loop inside the emit below. The timer is started
    // beforehand so that it can fire there and accept the dialog, once it is the active modal
    // widget.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [&confirmations, poll] {
        auto* dialog = gui_test::openDialog<DlgDeleteFile>();
        if (!dialog || QApplication::activeModalWidget() != dialog)
            return;
        poll->stop();
        poll->deleteLater();
        ++confirmations;
        dialog->accept();
    });
    poll->start(10);
    const int devicesBefore = page()->deviceSelector()->count();
    emit page()->browser()->deleteFilesClicked();
    QTRY_COMPARE_WITH_TIMEOUT(confirmations, 1, kWait);
    // The page reloads its devices, dates and tree; the deleted file is gone, the others stay.
    QTRY_VERIFY_WITH_TIMEOUT(!page()->deleteManager()->isBusy(), kWait);
    // The manager is done once it has asked for the devices: the tree is reloaded after their
    // answer, so the old tree, with the file listed, may still be up here.
    RestoreModel* tree = page()->restoreModel();
    // A missing file alone proves little, since a half-loaded tree lacks it too; the fixture
    // folder must be back and the refresh over.
    QTRY_VERIFY_WITH_TIMEOUT(!item(QStringLiteral(":home:/fixture/notes.txt")) && !tree->isRefreshing()
                                 && tree->findIndexByPath(QStringLiteral(":home:/fixture")).isValid(),
                             kWait);
    QCOMPARE(page()->deviceSelector()->count(), devicesBefore);
    // An unopened folder would also hide notes.txt, so its content is loaded before the absence is
    // checked again.
    QVERIFY(openFolder(QStringLiteral(":home:/fixture/")));
    QVERIFY(!item(QStringLiteral(":home:/fixture/notes.txt")));
    QVERIFY(item(QStringLiteral(":home:/fixture/list.csv")));
}

void TestRestoreActionsService::disasterRecoveryOfTheShownDevice()
{
    WizardDisasterRecovery* wizard = OrvDeskCore::instance()->getWizardDisasterRecovery();
    QVERIFY(wizard);
    QTRY_VERIFY_WITH_TIMEOUT(page()->disasterRecoveryButton()->isEnabled(), kWait);
    QTest::mouseClick(page()->disasterRecoveryButton(), Qt::LeftButton);
    QCOMPARE(wizard->getDeviceId(), SettingsManager::getDeviceId());
    QCOMPARE(wizard->getDeviceName(), kThisPc);
    QCOMPARE(wizard->currentPage(), int(PageId::Warning));
    QVERIFY(wizard->isVisible());
    // The wizard is put away so that the test ends with the main window on screen.
    wizard->hide();
    QTRY_VERIFY(OrvDeskCore::instance()->getMainWindow()->isVisible());
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
ORV_GUI_TEST_MAIN(TestRestoreActionsService)
#include "tst_restoreactionsservice.moc"
