/*
 * Checks the list model that the windows use for backup jobs, first on its own and then behind the
 * manager. The model works on a list owned by its caller, so the tests can compare that list
 * directly with the rows and signals the model reports. Writes go through setData() into the job
 * objects, and the signal spies show which of them are passed on to views and other listeners.
 */
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include "fakejob.h"
#include "gui/models/backupjobsmodel.h"
#include "gui/models/jobsmodelfactory.h"
#include "gui/models/syncjobsmodel.h"
#include "orvjobs/jobmodelrole.h"

namespace R = JobModelRole;

class TstJobsModel : public QObject
{
    Q_OBJECT
private slots:
    void rowOperationsNotify()
    {
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        auto* a = new FakeJob(QStringLiteral("A"), nullptr);
        auto* b = new FakeJob(QStringLiteral("B"), nullptr);
        auto* c = new FakeJob(QStringLiteral("C"), nullptr);
        model.prependJob(a);
        model.prependJob(b);
        model.appendJob(c);
        QCOMPARE(jobs, QList<IOrvJob*>({b, a, c}));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(inserted.count(), 3);
        // The second argument of rowsInserted is the first new row: appending to two jobs gives
        // row 2, whereas both prepends went in at row 0.
        QCOMPARE(inserted.last().at(1).toInt(), 2);

        auto* stray = new FakeJob(QStringLiteral("S"), nullptr);
        // Only rows that already exist are accepted as a place to insert. With three rows, 3 and
        // -1 are ignored without a signal, so the same stray job can still be inserted at row 1.
        model.insertJob(3, stray); // rowCount() does not append
        model.insertJob(-1, stray);
        QCOMPARE(inserted.count(), 3);
        model.insertJob(1, stray);
        QCOMPARE(jobs, QList<IOrvJob*>({b, stray, a, c}));
        QVERIFY(model.hasJob(a->m_jobId));
        QVERIFY(!model.hasJob(12345));

        QPointer<FakeJob> guard(a);
        model.removeJob(9);
        QCOMPARE(removed.count(), 0);
        // Removing a row also deletes its job, as the guard shows, while a row out of range such
        // as 9 changes nothing.
        model.removeJob(2);
        QVERIFY(guard.isNull());
        QCOMPARE(removed.count(), 1);
        QCOMPARE(jobs, QList<IOrvJob*>({b, stray, c}));
        // The jobs still in the list are freed by the test; the removed one is no longer in it and
        // so is not deleted twice.
        qDeleteAll(jobs);
    }

    void setDataWritesTheJob()
    {
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        auto* job = new FakeJob(QStringLiteral("A"), nullptr, JobType::Restore, JobState::Indexing);
        model.prependJob(job);
        const QModelIndex row = model.index(0);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy updated(&model, &BackupJobsModel::backupJobUpdated);

        QVERIFY(model.setData(row, JobState::InProgress, R::StateRole));
        QVERIFY(model.setData(row, 30, R::ProgressRole));
        QVERIFY(model.setData(row, 30, R::ProgressRole)); // unchanged: dataChanged only
        QVERIFY(model.setData(row, qint64(90), R::EstimatedTimeRole));
        QVERIFY(model.setData(row, 4, R::CompletedFilesRole));
        QVERIFY(model.setData(row, QDateTime::fromSecsSinceEpoch(5), R::TimeFinishedRole));
        QVERIFY(!model.setData(row, 1, R::TitleRole));
        QVERIFY(!model.setData(model.index(3), 1, R::StateRole));
        // Six accepted writes give six dataChanged signals, the repeated 30 included; the title
        // and the missing row 3 are refused. backupJobUpdated comes only three times, so it is not
        // sent for each changed field.
        QCOMPARE(changed.count(), 6);
        QCOMPARE(updated.count(), 3);
        const JobData shown = updated.last().at(0).value<JobData>();
        QCOMPARE(shown.value(JobDataField::JobId).toLongLong(), job->m_jobId);
        QCOMPARE(shown.value(JobDataField::State).toInt(), int(JobState::InProgress));
        QCOMPARE(job->m_progress, 30);
        QCOMPARE(job->m_estimatedTime, qint64(90));
        QCOMPARE(job->m_completedFiles, 4);
        QCOMPARE(job->m_timeFinished, QDateTime::fromSecsSinceEpoch(5));

        QCOMPARE(model.data(row, R::StateRole).toInt(), int(JobState::InProgress));
        QCOMPARE(model.data(row, R::ProgressRole).toInt(), 30);
        model.setData(row, JobState::Completed, R::StateRole);
        // Progress is shown only while it applies: the model gave 30 for the running job and gives
        // an invalid value once the state is completed.
        QVERIFY(!model.data(row, R::ProgressRole).isValid());

        QVERIFY(model.setData(row, 2, R::HoveredButtonRole));
        // Unlike progress, the hovered button reports an unchanged value as not set, so the second
        // identical write returns false.
        QVERIFY(!model.setData(row, 2, R::HoveredButtonRole));
        QCOMPARE(model.data(row, R::HoveredButtonRole).toInt(), 2);
        qDeleteAll(jobs);
    }

    // The manager over the windows' models passes every change of the lists on.
    void managerWithTheWindowsModels()
    {
        OrvJobsManager manager;
        // The factory must be in place before init(), which creates the models. No database is
        // passed in this test.
        manager.setModelFactory(std::make_unique<JobsModelFactory>());
        manager.init(nullptr, nullptr);
        QVERIFY(qobject_cast<BackupJobsModel*>(manager.backupJobsModel()));
        auto* sync = qobject_cast<SyncJobsModel*>(manager.syncJobsModel());
        QVERIFY(sync);
        QSignalSpy viewChanged(&manager, &OrvJobsManager::jobsViewDataChanged);
        auto* job = new FakeJob(QStringLiteral("A"), nullptr);
        manager.addJob(job);
        QCOMPARE(manager.backupJobsModel()->rowCount(), 1);
        QCOMPARE(viewChanged.count(), 2); // the row, then its state
        manager.setSyncJobs({SyncJobData(4, QIcon(), QStringLiteral("doc.txt"), QString(), false)});
        QCOMPARE(sync->rowCount(), 1);
        QCOMPARE(sync->data(sync->index(0), R::TitleRole).toString(), QStringLiteral("doc.txt"));
        QCOMPARE(viewChanged.count(), 3);
        // The running total is two for the added job, one for the sync list and one for this
        // removal, four in all.
        manager.removeJob(job->m_jobId);
        QCOMPARE(viewChanged.count(), 4);
        // After cleanUp() the manager no longer hands out its model, so the test does not use its
        // model pointers beyond this point.
        manager.cleanUp();
        QVERIFY(!manager.backupJobsModel());
    }
};

// The sync row carries a QIcon, a GUI class, so this test runs with a GUI application and not with
// the core one alone.
QTEST_MAIN(TstJobsModel)
#include "tst_jobsmodel.moc"
