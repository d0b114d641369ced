// The main window's info bar during a real backup: the desktop core signed in against the real
// orvservice and the back-end double, a folder backed up, and the "Backup progress..." row read
// each time it shows and each time the job's progress moves.

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPropertyAnimation>
#include <QtTest>

#include "filesystem/orvfsitem.h"
#include "gui/mainwindow.h"
#include "gui/orvdeskcore.h"
#include "gui/states/infostatehandlerregistry.h"
#include "gui/states/infostates/iinfostateinprogress.h"
#include "gui/states/mainwndinfostatehandler.h"
#include "guitestapp.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/orvbackupjob.h"
#include "orvjobs/orvjobsmanager.h"
#include "coreservicefixture.h"
#include "startup/startupmanager.h"
#include "states/statesmanagersholder.h"

namespace {

const QString kEmail = QStringLiteral("infobar@example.org");
const QString kPassword = QStringLiteral("info-bar-pass");
constexpr int kWait = 180000;

// Reads the backup row's value into a list: once when its fade-in has made it visible (driven
// to that point as soon as the row is made), then on every progress signal.
class RowWatcher : public QObject
{
public:
    RowWatcher(IInfoStateHandler* bar, QStringList* values) : m_bar(bar), m_values(values) {}

    void watch(QWidget* area) { area->installEventFilter(this); }
    void note(IInfoStateInProgress* row)
    {
        if (row && row->isVisible() && (m_values->isEmpty() || m_values->last() != row->value()))
            m_values->append(row->value());
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ChildAdded)
            return false;
        QPointer<IInfoStateInProgress> row =
            qobject_cast<IInfoStateInProgress*>(static_cast<QChildEvent*>(event)->child());
        if (!row || row->getStateId() != 1)
            return false;
        // Its fade starts once the presenter returns; the service's notices queue behind this.
        QMetaObject::invokeMethod(
            this,
            [this, row] {
                for (auto* fade : m_bar->findChildren<QPropertyAnimation*>())
                    if (row && fade->targetObject() == row && fade->state() == QAbstractAnimation::Running)
                        fade->setCurrentTime(600);
                note(row);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    IInfoStateHandler* m_bar;
    QStringList* m_values;
};

} // namespace

class TestInfoStatesE2e : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void backupMovesThePercent();

private:
    std::unique_ptr<ServiceFixture> m_fixture;
};

void TestInfoStatesE2e::initTestCase()
{
    m_fixture = gui_test::makeCoreServiceFixture();
    QVERIFY2(m_fixture->start(kEmail, kPassword, QStringLiteral("Info PC")), qPrintable(m_fixture->error()));
}

void TestInfoStatesE2e::cleanupTestCase()
{
    QVERIFY(gui_test::closeStartedCore(kWait));
    m_fixture.reset();
}

void TestInfoStatesE2e::backupMovesThePercent()
{
    QVERIFY(gui_test::startSignedInCore(kWait));
    OrvDeskCore* core = OrvDeskCore::instance();

    MainWndInfoStateHandler* bar = nullptr;
    for (IInfoStateHandler* handler : core->getStatesManagersHolder()->infoStateHandlerRegistry()->stateHandlers())
        if (auto* main = qobject_cast<MainWndInfoStateHandler*>(handler))
            bar = main;
    QVERIFY(bar);
    QCOMPARE(bar->currentState()->getStateId(), 11); // nothing backed up yet

    QStringList values;
    RowWatcher watcher(bar, &values);
    const auto areas = core->getStatesManagersHolder()->infoStateHandlerRegistry()->handlers();
    for (const auto& area : areas)
        if (area.first == InfoStateHandlerRegistry::MainWindow)
            watcher.watch(area.second->parentWidget());
    OrvJobsManager* jobs = core->getJobsManager();
    connect(jobs, &OrvJobsManager::backupJobProgressChanged, &watcher,
            [&] { watcher.note(qobject_cast<IInfoStateInProgress*>(bar->state(1))); }, Qt::QueuedConnection);

    const QString folder = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("fixture"));
    QVERIFY(QDir().mkpath(folder));
    for (int i = 0; i < 4; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("part%1.bin").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(ServiceFixture::varyingContent(3 << 20, quint32(i + 1))), qint64(3 << 20));
    }
    auto* job = new OrvBackupJob(jobs, {new OrvFsItem(folder, OrvFsItem::Folder)}, false, true);
    const QPointer<OrvBackupJob> guard(job);
    jobs->addJob(job);
    QTRY_VERIFY_WITH_TIMEOUT(values.contains(QStringLiteral("100%")), kWait);
    QTRY_VERIFY_WITH_TIMEOUT(guard && guard->m_state == int(JobState::Completed), kWait);
    QCOMPARE(values.first(), QStringLiteral("0%"));
    // Never backwards on the way up.
    for (int i = 1; i < values.size(); ++i)
        QVERIFY2(values.at(i - 1).chopped(1).toInt() <= values.at(i).chopped(1).toInt(), qPrintable(values.join(' ')));
    QTRY_COMPARE_WITH_TIMEOUT(bar->currentState()->getStateId(), 5, kWait);
}

ORV_GUI_TEST_MAIN(TestInfoStatesE2e)
#include "tst_infostatese2e.moc"
