// The backup page of the desktop core signed in against the real orvservice and the back-end
// double: a start cancelled while it indexes, a start that backs a folder up, and a start
// queued behind it. The double holds the snapshot's completion until the test releases it, so
// the running job is still in progress when the second start comes.

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QtTest>

#include "coreservicefixture.h"
#include "gui/filebrowser/backupsplitterwithheader.h"
#include "gui/mainwindow.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/orvloadingscreen.h"
#include "gui/views/iorvview.h"
#include "gui/views/mainwindow/viewbackup/pagebackup.h"
#include "gui/views/orvviewsstack.h"
#include "guitestapp.h"
#include "orvjobs/jobmodelrole.h"
#include "orvjobs/orvbackupjob.h"
#include "orvjobs/orvjobsmanager.h"
#include "startup/pageid.h"
#include "startup/startupmanager.h"

namespace {

const QString kEmail = QStringLiteral("backup.page@example.org");
const QString kPassword = QStringLiteral("backup-page-pass");
constexpr int kWait = 240000;
// Folders and files of the tree whose walk lasts several progress ticks.
constexpr int kBigFolders = 300;
constexpr int kBigFilesPerFolder = 250;

// Counts the times a widget is shown.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return QObject::eventFilter(watched, event);
    }
};

bool writeFiles(const QString& folder, int count, int size, quint32 seed)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < count; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("file%1.bin").arg(i)));
        const QByteArray content = ServiceFixture::varyingContent(size, seed + quint32(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return false;
    }
    return true;
}

} // namespace

class TestBackupPageE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cancelWhileIndexingRemovesTheJob();
    void startBacksUpAndASecondStartQueues();

private:
    // The folder in the selection and "Start Backup" pressed, as the user would.
    bool start(const QString& folder);
    int doubleCount(const char* key) const
    {
        return m_fixture->doubleState(kWait).value(QLatin1String(key)).toInt(-1);
    }

    std::unique_ptr<ServiceFixture> m_fixture;
    PageBackup* m_page = nullptr;
    OrvJobsManager* m_jobs = nullptr;
    QString m_home;
};

void TestBackupPageE2e::initTestCase()
{
    m_home = QDir::toNativeSeparators(qEnvironmentVariable("HOME"));
    m_fixture = gui_test::makeCoreServiceFixture();
    // Held for as long as the double allows, and released once the second start is queued.
    m_fixture->setDoubleArguments({QStringLiteral("--slow-ms=600000"), QStringLiteral("--slow-path=/snapshot/complete$")});
    QVERIFY2(m_fixture->start(kEmail, kPassword, QStringLiteral("Backup Page PC")), qPrintable(m_fixture->error()));
    // The fixture folders are there before the browser lists the home folder.
    const QString big = QDir(m_home).filePath(QStringLiteral("big"));
    for (int i = 0; i < kBigFolders; ++i)
        QVERIFY(writeFiles(QDir(big).filePath(QStringLiteral("d%1").arg(i)), kBigFilesPerFolder, 0, quint32(i)));
    QVERIFY(writeFiles(QDir(m_home).filePath(QStringLiteral("docs")), 4, 1 << 20, 101));
    QVERIFY(writeFiles(QDir(m_home).filePath(QStringLiteral("later")), 2, 64 << 10, 201));

    QVERIFY(gui_test::startSignedInCore(kWait));
    OrvDeskCore* core = OrvDeskCore::instance();
    m_jobs = core->getJobsManager();
    IOrvView* view = core->getMainWindow()->viewsStack()->view(ViewId::Backup);
    QVERIFY(view);
    m_page = qobject_cast<PageBackup*>(view->page(PageId::Backup));
    QVERIFY(m_page);
    core->getMainWindow()->showView(ViewId::Backup, PageId::Backup, true);
    // The signed-in user's exclusions came: the home folder is a source.
    QTRY_VERIFY_WITH_TIMEOUT(m_page->rootItem(), kWait);
    QVERIFY(m_page->rootItem()->findChild(m_home));
}

void TestBackupPageE2e::cleanupTestCase()
{
    m_page = nullptr;
    if (m_fixture) // a test that failed before it released the held completion
        m_fixture->getFromDouble(QStringLiteral("/_double/release_slow"), kWait);
    QVERIFY(gui_test::closeStartedCore(kWait));
    m_fixture.reset();
}

bool TestBackupPageE2e::start(const QString& folder)
{
    m_page->ui().m_wBackupSplitterWithHeader->dropIntoSelectedItems(folder);
    OrvButton* button = m_page->ui().m_btnStartBackup;
    if (!QTest::qWaitFor([button] { return button->isEnabled(); }, kWait))
        return false;
    // The notice of an earlier start is dismissed first, as the user would.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
        if (!QTest::qWaitFor([modal] { return QApplication::activeModalWidget() != modal; }, kWait))
            return false;
    }
    const int before = m_jobs->jobList().size();
    QTest::mouseClick(button, Qt::LeftButton);
    return m_jobs->jobList().size() == before + 1 && !m_page->ui().m_wBackupSplitterWithHeader->hasSelectedItems();
}

void TestBackupPageE2e::cancelWhileIndexingRemovesTheJob()
{
    const QString big = QDir(m_home).filePath(QStringLiteral("big"));
    const int snapshots = doubleCount("snapshots");
    QVERIFY(snapshots >= 0);

    QVERIFY(start(big));
    QPointer<OrvBackupJob> job = m_page->backupJob();
    QVERIFY(job);
    const qint64 id = job->m_jobId;
    OrvLoadingScreen* overlay = m_page->indexingScreen();
    QVERIFY(overlay->isVisible());

    // The walk reports where it is, path after path, while the overlay stays up.
    QStringList seen;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QString now = overlay->subtitle();
            if (!now.isEmpty() && !seen.contains(now))
                seen << now;
            return seen.size() >= 2 || !overlay->isVisible();
        },
        kWait));
    QVERIFY2(overlay->isVisible(), qPrintable(seen.join(QLatin1Char(' '))));
    for (const QString& path : qAsConst(seen))
        QVERIFY2(path.startsWith(big + QDir::separator()), qPrintable(path));
    QCOMPARE(job->m_state, int(JobState::Indexing));

    QTest::mouseClick(m_page->abortIndexingButton(), Qt::LeftButton);
    QVERIFY(!overlay->isVisible());
    QVERIFY(!m_page->backupJob());
    QVERIFY(job.isNull());
    QCOMPARE(m_jobs->findJobRow(id), -1);
    QCOMPARE(m_jobs->currentJobId(), qint64(-1));
    // Nothing of it reached the back end.
    QCOMPARE(doubleCount("open_snapshots"), 0);
    QCOMPARE(doubleCount("snapshots"), snapshots);
}

void TestBackupPageE2e::startBacksUpAndASecondStartQueues()
{
    const QString docs = QDir(m_home).filePath(QStringLiteral("docs"));
    const QString later = QDir(m_home).filePath(QStringLiteral("later"));
    const int versions = doubleCount("versions");
    QVERIFY(versions >= 0);
    auto* shows = new ShowCounter(m_page->indexingScreen());

    QVERIFY(start(docs));
    QPointer<OrvBackupJob> first = m_page->backupJob();
    QVERIFY(first);
    QCOMPARE(shows->shown, 1);
    // Indexed: the overlay goes and the service backs the list up.
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->indexingScreen()->isVisible(), kWait);
    QVERIFY(!m_page->backupJob());
    QVERIFY(first);
    QCOMPARE(first->m_state, int(JobState::InProgress));
    QCOMPARE(first->m_numFiles, 4);

    // The snapshot's completion is held at the double: this one waits behind it.
    QVERIFY(start(later));
    QPointer<OrvBackupJob> second = m_page->backupJob();
    QVERIFY(second && second != first);
    QCOMPARE(second->m_state, int(JobState::Queued));
    QVERIFY(first && first->m_state == int(JobState::InProgress));
    QVERIFY(!m_page->indexingScreen()->isVisible());
    QCOMPARE(m_fixture->getFromDouble(QStringLiteral("/_double/release_slow"), kWait), 200);

    QTRY_VERIFY_WITH_TIMEOUT(first && first->m_state == int(JobState::Completed), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(second && second->m_state == int(JobState::Completed), kWait);
    QVERIFY(!m_page->backupJob());
    // The queued job indexed without the overlay.
    QCOMPARE(shows->shown, 1);
    QCOMPARE(second->m_numFiles, 2);
    QCOMPARE(doubleCount("versions"), versions + 6);
    QCOMPARE(doubleCount("open_snapshots"), 0);
}

ORV_GUI_TEST_MAIN(TestBackupPageE2e)
#include "tst_backuppagee2e.moc"
