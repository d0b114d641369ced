// The running and the tasks-completed cards during a real backup: the desktop core signed in
// against the real orvservice and the back-end double, a folder backed up, the "Backup
// progress..." card read on every progress signal, then the summary shown at the end.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

#include "filesystem/orvfsitem.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/states/dashboardstates/dashboardstatebackup.h"
#include "gui/states/dashboardstates/dashboardstatetaskscomplete.h"
#include "guitestapp.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/orvbackupjob.h"
#include "orvjobs/orvjobsmanager.h"
#include "coreservicefixture.h"
#include "servicefixture.h"
#include "startup/startupmanager.h"

namespace {

const QString kEmail = QStringLiteral("cards@example.org");
const QString kPassword = QStringLiteral("dashboard-cards-pass");
constexpr int kWait = 180000;

} // namespace

class TestDashboardCardsE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void backupMovesTheCardToTasksCompleted();

private:
    std::unique_ptr<ServiceFixture> m_fixture;
};

void TestDashboardCardsE2e::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Limited"));
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Backup"));
    m_fixture = std::make_unique<ServiceFixture>(
        qEnvironmentVariable("HOME"), qEnvironmentVariable("ORV_IPC_NAME"),
        ServiceFixture::Programs{QStringLiteral(ORV_BACKEND_DOUBLE_PATH), QStringLiteral(ORVSERVICE_PATH),
                                 QStringLiteral(ORV_DEMO_SIGNIN_PATH)});
    QVERIFY2(m_fixture->start(kEmail, kPassword, QStringLiteral("Cards PC")), qPrintable(m_fixture->error()));
}

void TestDashboardCardsE2e::cleanupTestCase()
{
    OrvDeskCore* core = OrvDeskCore::instance();
    if (core->getStartUpManager()) {
        core->closeApp();
        QTRY_VERIFY_WITH_TIMEOUT(!core->getMainWindow(), kWait);
    }
    m_fixture.reset();
}

void TestDashboardCardsE2e::backupMovesTheCardToTasksCompleted()
{
    QVERIFY(gui_test::startSignedInCore(kWait));
    OrvDeskCore* core = OrvDeskCore::instance();

    // The two cards in a panel-sized host, one shown at a time.
    QWidget host;
    host.setFixedSize(750, 220);
    auto* layout = new QVBoxLayout(&host);
    auto* running = new DashboardStateBackup(&host);
    auto* complete = new DashboardStateTasksComplete(5, &host);
    layout->addWidget(running);
    layout->addWidget(complete);
    running->hide();
    complete->hide();
    host.show();

    QStringList percents;
    QList<double> bar;
    auto note = [&] {
        if (running->isVisible() && (percents.isEmpty() || percents.last() != running->progressValueLabel()->text())) {
            percents << running->progressValueLabel()->text();
            bar << running->progressBar()->value();
        }
    };
    OrvJobsManager* jobs = core->getJobsManager();
    // Queued: the card's own direct connection has run by then. Bound to the host, so that a
    // report still queued when the test ends is dropped with the cards it reads.
    connect(jobs, &OrvJobsManager::backupJobProgressChanged, &host, note, Qt::QueuedConnection);

    const QString folder = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("fixture"));
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < 4; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("part%1.bin").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(ServiceFixture::varyingContent(3 << 20, quint32(i + 11))), qint64(3 << 20));
    }
    auto* job = new OrvBackupJob(jobs, {new OrvFsItem(folder, OrvFsItem::Folder)}, false, true);
    const QPointer<OrvBackupJob> guard(job);
    jobs->addJob(job);
    running->show();
    QVERIFY(running->isFollowingProgress());
    note();
    QTRY_VERIFY_WITH_TIMEOUT(percents.contains(QStringLiteral("100%")), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(guard && guard->m_state == int(JobState::Completed), kWait);
    QCOMPARE(percents.first(), QStringLiteral("0%"));
    QCOMPARE(bar.first(), 0.0);
    QCOMPARE(bar.last(), 100.0);
    // Never backwards on the way up, the bar with the label.
    for (int i = 1; i < percents.size(); ++i) {
        QVERIFY2(percents.at(i - 1).chopped(1).toInt() <= percents.at(i).chopped(1).toInt(),
                 qPrintable(percents.join(' ')));
        QCOMPARE(bar.at(i), double(percents.at(i).chopped(1).toInt()));
    }
    QCOMPARE(running->numFilesLabel()->text().isEmpty(), false);

    running->hide();
    QVERIFY(!running->isFollowingProgress());
    complete->show();
    QCOMPARE(complete->titleLabel()->text(), QStringLiteral("Tasks Completed"));
    QCOMPARE(guard->m_numFiles, 4);
    QCOMPARE(complete->processedLabel()->text(), QStringLiteral("Processed:"));
    QCOMPARE(complete->filesNumLabel()->text(), QStringLiteral("4 files"));
    QCOMPARE(complete->completedLabel()->text(), QStringLiteral("Completed:"));
    QVERIFY(guard->m_timeFinished.isValid());
    QVERIFY2(complete->completionDateLabel()->text().startsWith(QStringLiteral("Today, ")),
             qPrintable(complete->completionDateLabel()->text()));
}

ORV_GUI_TEST_MAIN(TestDashboardCardsE2e)
#include "tst_dashboardcardse2e.moc"
