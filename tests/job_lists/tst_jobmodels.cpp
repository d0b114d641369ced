/*
 * Pins down what BackupJobsModel and SyncJobsModel return for their roles and how they answer
 * writes and row changes. The table tests put one job per data row through data() or setData() and
 * compare values, results and signals; the others run a fixed series of calls on one model.
 * BackupJobsModel works directly on the list whose address it gets: removeJob() deletes the job it
 * takes out, and the tests free the remaining ones with qDeleteAll(). Both models keep the hover
 * state as a single record for the whole model, not one per row.
 */
#include <QAbstractItemModelTester>
#include <QIcon>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include "guitestapp.h"
#include "guitestlook.h"
#include "gui/models/backupjobsmodel.h"
#include "gui/models/syncjobsmodel.h"
#include "orvjobs/jobmodelrole.h"
#include "testjob.h"

namespace R = JobModelRole;
namespace F = JobDataField;

class TstJobModels : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

private slots:
    void initTestCase() { m_look.installStandardLookWithSkin(); }

    void roles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hasStatus");
        QTest::addColumn<bool>("hasIcon");
        QTest::addColumn<bool>("hasStatusIcon");
        QTest::addColumn<bool>("progress");
        // JobDataField keys expected in the job data. 0, 1, 6, 11 and 12 are in each row. 9 comes
        // with completed and failed, 10 with scheduled, and 8 with the other states except queued,
        // which has none of the three. 7 is left out for failed, queued and scheduled.
        QTest::addColumn<QList<int>>("keys");

        using L = QList<int>;
        // States -1, 3 and 8 give no title, status text or icon, yet their job data is still
        // filled.
        QTest::newRow("backup notset") << 0 << -1 << QString() << false << false << false << false
                                       << L{0, 1, 6, 7, 8, 11, 12};
        // The number in the title is TestJob's m_numFiles, 1250, with its thousands grouped.
        QTest::newRow("backup completed") << 0 << 0 << QStringLiteral("1,250 Files Updated") << true << true << true
                                          << false << L{0, 1, 6, 7, 9, 11, 12};
        // Paused and running rows have progress and no status text; in the remaining states
        // progress is invalid.
        QTest::newRow("backup paused") << 0 << 1 << QStringLiteral("Backup (paused)") << false << true << true << true
                                       << L{0, 1, 6, 7, 8, 11, 12};
        QTest::newRow("backup failed") << 0 << 2 << QStringLiteral("Backup (error)") << true << true << true << false
                                       << L{0, 1, 6, 9, 11, 12};
        QTest::newRow("backup prepared") << 0 << 3 << QString() << false << false << false << false
                                         << L{0, 1, 6, 7, 8, 11, 12};
        QTest::newRow("backup running") << 0 << 4 << QStringLiteral("Backup progress...") << false << true << true
                                        << true << L{0, 1, 6, 7, 8, 11, 12};
        QTest::newRow("backup queued") << 0 << 5 << QStringLiteral("Backup - Pending...") << true << true << true
                                       << false << L{0, 1, 6, 11, 12};
        QTest::newRow("backup scheduled") << 0 << 6 << QStringLiteral("Scheduled backup") << true << true << true
                                          << false << L{0, 1, 6, 10, 11, 12};
        QTest::newRow("backup indexing") << 0 << 7 << QStringLiteral("Backup - Indexing...") << true << true << true
                                         << false << L{0, 1, 6, 7, 8, 11, 12};
        QTest::newRow("backup 8") << 0 << 8 << QString() << false << false << false << false
                                  << L{0, 1, 6, 7, 8, 11, 12};
        // Type 1 adds key 4 to the set of type 0, except when failed, where both types have the
        // same keys.
        QTest::newRow("restore completed") << 1 << 0 << QStringLiteral("1,250 Files Restored") << true << true << true
                                           << false << L{0, 1, 4, 6, 7, 9, 11, 12};
        QTest::newRow("restore paused") << 1 << 1 << QStringLiteral("Restore (paused)") << false << true << true
                                        << true << L{0, 1, 4, 6, 7, 8, 11, 12};
        QTest::newRow("restore failed") << 1 << 2 << QStringLiteral("Restore (error)") << true << true << true
                                        << false << L{0, 1, 6, 9, 11, 12};
        QTest::newRow("restore prepared") << 1 << 3 << QString() << false << false << false << false
                                          << L{0, 1, 4, 6, 7, 8, 11, 12};
        QTest::newRow("restore queued") << 1 << 5 << QStringLiteral("Restore - Pending...") << true << true << true
                                        << false << L{0, 1, 4, 6, 11, 12};
        // Unlike a scheduled backup, this has a status text and a status icon but neither title
        // nor main icon.
        QTest::newRow("restore scheduled") << 1 << 6 << QString() << true << false << true << false
                                           << L{0, 1, 4, 6, 10, 11, 12};
        // A type other than 0 and 1 gets no title, status text or icons, while progress and keys
        // still follow from the state.
        QTest::newRow("type 5 running") << 5 << 4 << QString() << false << false << false << true
                                        << L{0, 1, 6, 7, 8, 11, 12};
        QTest::newRow("type 5 completed") << 5 << 0 << QString() << false << false << false << false
                                          << L{0, 1, 6, 7, 9, 11, 12};
    }

    void roles()
    {
        QFETCH(int, type);
        QFETCH(int, state);
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        auto* job = new TestJob(type, state);
        model.appendJob(job);
        const QModelIndex row = model.index(0);
        QFETCH(QString, title);
        QCOMPARE(row.data(R::TitleRole).toString(), title);
        QFETCH(bool, hasStatus);
        QCOMPARE(!row.data(R::StatusTextRole).toString().isEmpty(), hasStatus);
        QFETCH(bool, hasIcon);
        QCOMPARE(!row.data(R::IconRole).value<QIcon>().isNull(), hasIcon);
        QFETCH(bool, hasStatusIcon);
        QCOMPARE(!row.data(R::StatusIconRole).value<QIcon>().isNull(), hasStatusIcon);
        QFETCH(bool, progress);
        QCOMPARE(row.data(R::ProgressRole).isValid(), progress);
        // The state comes back as it was set, even for -1 and 8.
        QCOMPARE(row.data(R::StateRole).toInt(), state);
        QCOMPARE(row.data(R::TotalFilesRole).toString(), QStringLiteral("1,250"));
        QCOMPARE(row.data(R::CompletedFilesRole).toString(), QStringLiteral("12"));
        // The finish time cannot be read through this role, although the job has one and setData()
        // accepts a write to it.
        QVERIFY(!row.data(R::TimeFinishedRole).isValid());
        // Qt's own display role stays empty, so a plain item delegate would find no text; the job
        // delegates have to use the custom roles.
        QVERIFY(!row.data(Qt::DisplayRole).isValid());

        const JobData shown = row.data(R::JobDataRole).value<JobData>();
        QFETCH(QList<int>, keys);
        // Compares order as well as content, so the expected lists must stand in the ascending
        // order in which keys() returns them.
        QCOMPARE(shown.keys(), keys);
        QCOMPARE(shown.value(F::JobId).toLongLong(), job->m_jobId);
        // Only the start is fixed: the count is followed by a bracket whose content is not
        // compared.
        QVERIFY(shown.value(F::NumFiles).toString().startsWith(QStringLiteral("1,250 (")));
        // Whether the key belongs here was settled by the key list above; where it is present, it
        // must hold TestJob's 3 as text.
        if (shown.contains(F::NumErrors))
            QCOMPARE(shown.value(F::NumErrors).toString(), QStringLiteral("3"));
        qDeleteAll(jobs);
    }

    // Fixes the exact wording for two states where roles() only asks that the text is not empty.
    void statusTexts()
    {
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        model.appendJob(new TestJob(0, JobState::Queued));
        model.appendJob(new TestJob(0, JobState::Indexing));
        QCOMPARE(model.index(0).data(R::StatusTextRole).toString(), QStringLiteral("Queued"));
        QCOMPARE(model.index(1).data(R::StatusTextRole).toString(), QStringLiteral("Indexing files"));
        qDeleteAll(jobs);
    }

    void setDataTable_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("accepted");
        // Counts dataChanged, which comes once for each accepted write in this table, even if the
        // value is equal. The next column counts backupJobUpdated, which comes only when state,
        // progress or estimate takes a new value: progress 40 to 40 gives 1 and 0, 40 to 41 gives
        // 1 and 1.
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("updates");
        // The job starts in progress at 40 %, 90 s left, hover record (row -1, 0).
        QTest::newRow("hover other row") << int(R::HoveredButtonRole) << QVariant(0) << true << 1 << 0;
        QTest::newRow("state equal") << int(R::StateRole) << QVariant(4) << true << 1 << 0;
        QTest::newRow("state new") << int(R::StateRole) << QVariant(0) << true << 1 << 1;
        QTest::newRow("progress equal") << int(R::ProgressRole) << QVariant(40) << true << 1 << 0;
        QTest::newRow("progress new") << int(R::ProgressRole) << QVariant(41) << true << 1 << 1;
        QTest::newRow("estimate equal") << int(R::EstimatedTimeRole) << QVariant(qint64(90)) << true << 1 << 0;
        QTest::newRow("estimate new") << int(R::EstimatedTimeRole) << QVariant(qint64(5)) << true << 1 << 1;
        // Finish time and completed files are accepted and reported to views, but do not count as
        // a job update, even with a new value.
        QTest::newRow("finish time") << int(R::TimeFinishedRole) << QVariant(QDateTime::fromSecsSinceEpoch(9)) << true
                                     << 1 << 0;
        QTest::newRow("completed files") << int(R::CompletedFilesRole) << QVariant(13) << true << 1 << 0;
        // This role and the two after it are refused: setData() returns false and neither signal
        // comes.
        QTest::newRow("title") << int(R::TitleRole) << QVariant(QStringLiteral("x")) << false << 0 << 0;
        QTest::newRow("total files") << int(R::TotalFilesRole) << QVariant(3) << false << 0 << 0;
        QTest::newRow("shared") << int(R::IsSharedRole) << QVariant(true) << false << 0 << 0;
    }

    void setDataTable()
    {
        QFETCH(int, role);
        QFETCH(QVariant, value);
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        model.appendJob(new TestJob(0, JobState::InProgress));
        // Attached once the job is in the model, so that only the effects of setData() are
        // counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy updated(&model, &BackupJobsModel::backupJobUpdated);
        QFETCH(bool, accepted);
        QCOMPARE(model.setData(model.index(0), value, role), accepted);
        QFETCH(int, changes);
        QCOMPARE(changed.count(), changes);
        QFETCH(int, updates);
        QCOMPARE(updated.count(), updates);
        if (!updated.isEmpty())
            QCOMPARE(updated.first().at(0).value<JobData>().value(F::JobId).toLongLong(), jobs.first()->m_jobId);
        qDeleteAll(jobs);
    }

    // The record is a pair of row and value that starts at (-1, 0). Writing 2 at row 0 makes it
    // (0, 2); the same write again returns false and emits nothing, whereas an equal state or
    // progress is accepted.
    void hoverIsOneRecord()
    {
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        model.appendJob(new TestJob(0, 0));
        model.appendJob(new TestJob(1, 0));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(model.index(0), 2, R::HoveredButtonRole));
        QVERIFY(!model.setData(model.index(0), 2, R::HoveredButtonRole));
        QCOMPARE(changed.count(), 1);
        // Row 1 reads 2 although row 0 was written: data() returns the record's value whatever row
        // is asked.
        QCOMPARE(model.index(1).data(R::HoveredButtonRole).toInt(), 2);
        // The value is the same but the row is not, so the record becomes (1, 2) and the write
        // counts as a change.
        QVERIFY(model.setData(model.index(1), 2, R::HoveredButtonRole));
        QVERIFY(!model.setData(QModelIndex(), 1, R::HoveredButtonRole));
        qDeleteAll(jobs);
    }

    void rowOperationsUnderTester()
    {
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        // Attached while the model is still empty, so each insertion and removal is checked as it
        // is signalled, and an inconsistency fails the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* first = new TestJob(0, 0);
        model.prependJob(first);
        model.prependJob(new TestJob(1, 4));
        model.appendJob(new TestJob(0, 5));
        // As (type, state) pairs the list goes from (1,4), (0,0), (0,5) to (1,4), (0,2), (0,0),
        // (0,5), which moves first to index 2.
        model.insertJob(1, new TestJob(0, 2));
        auto* stray = new TestJob(0, 2);
        // A row equal to rowCount(), here 4, is refused, so insertJob() does not append. The
        // refused job stays with the caller.
        model.insertJob(model.rowCount(), stray);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(jobs.at(2), first);
        QPointer<IOrvJob> guard(first);
        // Deletes the job at once, as guard is null without a return to the event loop. Row 7 in
        // the next call is past the end and is ignored.
        model.removeJob(2);
        model.removeJob(7);
        QVERIFY(guard.isNull());
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(!model.hasJob(stray->m_jobId));
        // Not in the list, so qDeleteAll() would miss it; freed only now because the hasJob()
        // check still reads its id.
        delete stray;
        qDeleteAll(jobs);
    }

    void syncModel()
    {
        SyncJobsModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // State 4 comes before state 3 in this list, so index 4 in the loop below is the row with
        // state 3.
        const SyncJobDataList list{SyncJobData(0, QIcon(), QStringLiteral("a.txt"), QStringLiteral("Synced now"), true),
                                   SyncJobData(1, QIcon(), QStringLiteral("b.txt"), QString(), false),
                                   SyncJobData(2, QIcon(), QStringLiteral("c.txt"), QString(), false),
                                   SyncJobData(4, QIcon(), QStringLiteral("d.txt"), QString(), false),
                                   SyncJobData(3, QIcon(), QStringLiteral("e.txt"), QString(), false)};
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setModelData(list);
        model.setModelData(list); // shared list: still reset
        QCOMPARE(reset.count(), 2);
        // Row 0 shows the text it was given. Rows 1 to 3 were given none and get one by their
        // state, while state 3 gets neither text nor status icon.
        const QStringList texts{QStringLiteral("Synced now"), QStringLiteral("Paused..."),
                                QStringLiteral("File couldn't be synced"), QStringLiteral("Syncronizing..."), QString()};
        for (int i = 0; i < texts.size(); ++i) {
            const QModelIndex row = model.index(i);
            QCOMPARE(row.data(R::StatusTextRole).toString(), texts.at(i));
            QCOMPARE(row.data(R::StatusIconRole).value<QIcon>().isNull(), i == 4);
            // Invalid even for the row in state 4, which a BackupJobsModel would give a progress
            // value.
            QVERIFY(!row.data(R::ProgressRole).isValid());
        }
        QCOMPARE(model.index(0).data(R::TitleRole).toString(), QStringLiteral("a.txt"));
        QVERIFY(model.index(0).data(R::IsSharedRole).toBool());
        // State cannot be written through setData() here, unlike in BackupJobsModel; a hover write
        // is taken once and refused when repeated.
        QVERIFY(!model.setData(model.index(0), 1, R::StateRole));
        QVERIFY(model.setData(model.index(0), 2, R::HoveredButtonRole));
        QVERIFY(!model.setData(model.index(0), 2, R::HoveredButtonRole));
        // Written at row 0 and read at row 3, which shows the single hover record in this model
        // too.
        QCOMPARE(model.index(3).data(R::HoveredButtonRole).toInt(), 2);
    }
};

ORV_GUI_TEST_MAIN(TstJobModels)
#include "tst_jobmodels.moc"
