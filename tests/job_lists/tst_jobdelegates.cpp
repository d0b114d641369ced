/*
 * Checks the row heights, button clicks and look of the two job delegates. The click tests use no
 * view: send() feeds a hand-made mouse event and a row rectangle to editorEvent(), and the test
 * then counts hoverBtnClicked signals or reads the hover value left in the model. The screenshot
 * test puts model and delegate into a QListView on screen instead. BackupJobsModel works on a job
 * list owned by the test, which frees the jobs with qDeleteAll() when it is done with the model.
 */
#include <QIcon>
#include <QListView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include "guitestapp.h"
#include "guitestlook.h"
#include "gui/delegates/backuprestorejobdelegate.h"
#include "gui/delegates/drivejobdelegate.h"
#include "gui/guiutils.h"
#include "gui/models/backupjobsmodel.h"
#include "gui/models/syncjobsmodel.h"
#include "orvjobs/jobmodelrole.h"
#include "screenshots.h"
#include "testjob.h"

namespace R = JobModelRole;

namespace {
const int kWidth = 400;

QStyleOptionViewItem rowOption(int top, int height)
{
    QStyleOptionViewItem option;
    option.rect = QRect(0, top, kWidth, height);
    return option;
}

// Returns the delegate's own answer. The row is always scaled(55) high, so this does not fit
// states 1 and 4, whose rows are taller. A move is sent with no button held, which makes it a
// hover and not a drag.
bool send(IJobDelegate& delegate, QAbstractItemModel& model, const QModelIndex& index, QEvent::Type type,
          const QPoint& pos, int top = 0)
{
    QMouseEvent event(type, pos, Qt::LeftButton, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    return delegate.editorEvent(&event, &model, rowOption(top, GuiUtils::scaled(55)), index);
}
} // namespace

class TstJobDelegates : public QObject
{
    Q_OBJECT
    gui_test::GuiTestLook m_look;

private slots:
    void initTestCase() { m_look.installStandardLookWithSkin(); }

    // States 1 and 4, paused and in progress, get the tall row; the rest get 55, including -1 and
    // 8 at the ends of the range. The heights are unscaled here and scaled in the comparison.
    void sizeHints_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("height");
        for (int state = -1; state <= 8; ++state)
            QTest::newRow(qPrintable(QString::number(state))) << state << (state == 1 || state == 4 ? 76 : 55);
    }
    void sizeHints()
    {
        QFETCH(int, state);
        // The model keeps a pointer to this list, so the list is declared first and outlives it.
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        model.appendJob(new TestJob(0, state));
        BackupRestoreJobDelegate delegate;
        QFETCH(int, height);
        QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0)).height(), GuiUtils::scaled(height));
        qDeleteAll(jobs);
    }

    // Press and release sequences over the button of row 0 (and row 1 below it).
    void clickSequences_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("clicks");
        // Hover value after the last step: 1 after a press on the button, 2 after a move over it
        // or a completed click, 0 when no press or move hit it or the mouse moved off again.
        QTest::addColumn<int>("hover");
        // p press, r release, d double click, m move; i inside row 0's button, o outside,
        // n inside row 1's button.
        QTest::newRow("press release inside") << "pi ri" << 1 << 2;
        QTest::newRow("press inside release outside") << "pi ro" << 0 << 1;
        // Press and release must fall in the same row; landing on the other row's button is a
        // click for neither.
        QTest::newRow("release in another row") << "pi rn" << 0 << 1;
        // Qt sends a double click in place of the second press, so it has to arm the button as
        // well, or the second of two fast clicks would be lost.
        QTest::newRow("double click then release") << "di ri" << 1 << 2;
        QTest::newRow("release without press") << "ri" << 0 << 0;
        QTest::newRow("move inside") << "mi" << 0 << 2;
        QTest::newRow("move inside then out") << "mi mo" << 0 << 0;
        QTest::newRow("press outside") << "po ro" << 0 << 0;
    }
    void clickSequences()
    {
        QFETCH(QString, sequence);
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        model.appendJob(new TestJob(0, JobState::Failed));
        model.appendJob(new TestJob(0, JobState::Completed));
        BackupRestoreJobDelegate delegate;
        QSignalSpy clicked(&delegate, &IJobDelegate::hoverBtnClicked);
        const int height = GuiUtils::scaled(55);
        const QRect button0 = delegate.hoverButtonRect(QRect(0, 0, kWidth, height));
        const QRect button1 = delegate.hoverButtonRect(QRect(0, height, kWidth, height));
        // Each step is two letters, event then place: "pi ro" becomes a press at the centre of row
        // 0's button and a release at (5, 5), near the left corner of that row.
        for (const QString& step : sequence.split(QLatin1Char(' '))) {
            const QChar where = step.at(1);
            const QPoint pos = where == QLatin1Char('i') ? button0.center()
                               : where == QLatin1Char('n') ? button1.center()
                                                            : QPoint(5, 5);
            const int row = where == QLatin1Char('n') ? 1 : 0;
            const QEvent::Type type = step.at(0) == QLatin1Char('p')   ? QEvent::MouseButtonPress
                                      : step.at(0) == QLatin1Char('d') ? QEvent::MouseButtonDblClick
                                      : step.at(0) == QLatin1Char('r') ? QEvent::MouseButtonRelease
                                                                       : QEvent::MouseMove;
            // The delegate must answer false even when it reacts, which tells a view that the
            // event is not used up.
            QVERIFY(!send(delegate, model, model.index(row), type, pos, row * height));
        }
        QFETCH(int, clicks);
        QCOMPARE(clicked.count(), clicks);
        QFETCH(int, hover);
        QCOMPARE(model.index(0).data(R::HoveredButtonRole).toInt(), hover);
        if (!clicked.isEmpty()) {
            const JobData data = clicked.first().at(0).value<JobData>();
            QCOMPARE(data.value(JobDataField::JobId).toLongLong(), jobs.first()->m_jobId);
            QCOMPARE(clicked.first().at(1).toRect(), button0);
        }
        qDeleteAll(jobs);
    }

    void driveButtons()
    {
        SyncJobsModel model;
        // State 0 offers a link, to share or, when the last argument is true, to view; state 2
        // offers a retry. States 1 and 4 offer nothing, even when shared as in the last row.
        model.setModelData({SyncJobData(0, QIcon(), QStringLiteral("a"), QString(), false),
                            SyncJobData(0, QIcon(), QStringLiteral("b"), QString(), true),
                            SyncJobData(2, QIcon(), QStringLiteral("c"), QString(), false),
                            SyncJobData(1, QIcon(), QStringLiteral("d"), QString(), false),
                            SyncJobData(4, QIcon(), QStringLiteral("e"), QString(), true)});
        DriveJobDelegate delegate;
        const QStringList texts{QStringLiteral("Share Link..."), QStringLiteral("View Link..."),
                                QStringLiteral("Retry"), QString(), QString()};
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(delegate.hoverButtonText(model.index(i)), texts.at(i));

        // A row without a button reports nothing from the button's area.
        QSignalSpy clicked(&delegate, &IJobDelegate::hoverBtnClicked);
        // The same rectangle at top 0 serves whichever index is sent. QRect::right() is left +
        // width - 1, so where scaled(10) is 10 the expected edge is 400 - 10 - 1 = 389.
        const QRect button = delegate.hoverButtonRect(QRect(0, 0, kWidth, GuiUtils::scaled(55)));
        send(delegate, model, model.index(3), QEvent::MouseButtonPress, button.center());
        send(delegate, model, model.index(3), QEvent::MouseButtonRelease, button.center());
        QCOMPARE(clicked.count(), 0);
        // The same point does click in a row that has a button, so the zero above is due to the
        // row and not to a missed position.
        send(delegate, model, model.index(2), QEvent::MouseButtonPress, button.center());
        send(delegate, model, model.index(2), QEvent::MouseButtonRelease, button.center());
        QCOMPARE(clicked.count(), 1);
        // The drive button ends 10 px from the right edge.
        QCOMPARE(button.right(), kWidth - GuiUtils::scaled(10) - 1);
    }

    void rowKindsScreenshot()
    {
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        model.appendJob(new TestJob(0, JobState::Paused));
        model.appendJob(new TestJob(0, JobState::Failed));
        model.appendJob(new TestJob(1, JobState::InProgress));
        model.appendJob(new TestJob(0, JobState::Completed));
        QListView view;
        BackupRestoreJobDelegate delegate;
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        // Without tracking, the viewport gets move events only while a button is held, and row 1
        // would not react to the mouse.
        view.setMouseTracking(true);
        // Two tall and two low rows plus 4 pixels, 266 in all.
        view.resize(kWidth, 2 * 76 + 2 * 55 + 4);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The row under the mouse shows its button.
        const QRect row1 = view.visualRect(model.index(1));
        QTest::mouseMove(view.viewport(), delegate.hoverButtonRect(row1).center());
        QCOMPARE(view.visualRect(model.index(0)).height(), GuiUtils::scaled(76));
        QVERIFY(!gui_test::saveScreenshot(&view, QStringLiteral("job_rows")).isEmpty());
        // Detached before the jobs are freed, so that no repaint reads a deleted job.
        view.setModel(nullptr);
        qDeleteAll(jobs);
    }
};

ORV_GUI_TEST_MAIN(TstJobDelegates)
#include "tst_jobdelegates.moc"
