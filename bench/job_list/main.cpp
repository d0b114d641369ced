// BackupJobsModel with 1,000 and 10,000 jobs shown by a jobs page: the page's content height,
// one paint pass of every row with BackupRestoreJobDelegate, and prependJob followed by the
// height the dashboard asks for. Beside it the same work on a QStandardItemModel of plain text
// rows with QStyledItemDelegate (Qt's own list), from the same run.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>

#include <cstdio>

#include "gui/delegates/backuprestorejobdelegate.h"
#include "gui/jobsview/ijobspage.h"
#include "gui/models/backupjobsmodel.h"
#include "orvjobs/iorvjob.h"

namespace {

// Sets the base class's fields straight from the index, so the rows differ and yet come out alike
// in each run apart from their times. Job type and state repeat together every 12 jobs: job 5 is a
// failed backup, job 6 a restore in progress. Starting or stopping does nothing, so no real job
// work enters the times.
class BenchJob : public IOrvJob
{
public:
    explicit BenchJob(int i)
    {
        m_jobType = i % 3 == 0 ? JobType::Restore : JobType::Backup;
        const int states[] = {JobState::Completed, JobState::Failed, JobState::InProgress, JobState::Queued};
        m_state = states[i % 4];
        m_deviceName = QStringLiteral("laptop");
        m_numFiles = 1000 + i;
        // Stays below the file total for each index: job 2345 has 345 of 3345 files and a progress
        // of 45, which is not worked out from the two.
        m_completedFiles = i % 1000;
        m_progress = i % 100;
        m_timeFinished = QDateTime::currentDateTime().addSecs(-i);
    }
    JobData getJobData() const override { return JobData(); }
    void start() override {}
    void stop() override {}
};

class BenchPage : public IJobsPage
{
public:
    explicit BenchPage(QAbstractItemModel* model, IJobDelegate* delegate)
    {
        setModel(model);
        if (delegate)
            setDelegate(delegate);
    }
    int pageId() const override { return 51; }
    QString trackingName() const override { return QStringLiteral("Bench"); }
};

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The row count comes from the model and the heights from the list, so the list must be showing
// that same model.
int plainHeight(const QListView& list, const QAbstractItemModel& model)
{
    int height = 0;
    for (int row = 0; row < model.rowCount(); ++row)
        height += list.sizeHintForRow(row);
    return height;
}

// Calls the view's delegate directly, so scrolling and the view's own repainting stay out of the
// time. Each row is painted over the one before it in a single image.
double paintAll(QAbstractItemView& view, QAbstractItemModel& model)
{
    QImage image(400, 76, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        // Asking for the size is part of the measured time, as it is done for each row just before
        // painting.
        option.rect = QRect(QPoint(0, 0), view.itemDelegate()->sizeHint(option, index));
        // Both delegates paint the full width of the image, whatever width their size hint gave.
        option.rect.setWidth(400);
        view.itemDelegate()->paint(&painter, option, index);
    }
    return msSince(timer);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Set before the application object exists, so that settings looked up under the home folder
    // land in the temporary one.
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    // A platform given from outside wins; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    std::printf("%-6s %-26s %12s %22s\n", "jobs", "step", "job list ms", "plain text list ms");
    // Ten times the rows: a step whose time grows about tenfold is linear, one that grows a
    // hundredfold is quadratic.
    for (const int count : {1000, 10000}) {
        // Declared before the model, which holds a pointer to this list, and so destroyed after
        // it.
        QList<IOrvJob*> jobs;
        BackupJobsModel model(&jobs);
        for (int i = 0; i < count; ++i)
            model.appendJob(new BenchJob(i));
        BenchPage page(&model, new BackupRestoreJobDelegate);
        page.resize(400, 300);

        QStandardItemModel plain;
        for (int i = 0; i < count; ++i)
            plain.appendRow(new QStandardItem(QStringLiteral("%1 Files Updated").arg(1000 + i)));
        QListView plainList;
        plainList.setModel(&plain);
        plainList.resize(400, 300);

        QElapsedTimer timer;
        timer.start();
        const int height = page.listContentHeight();
        const double ours = msSince(timer);
        timer.restart();
        const int plainTotal = plainHeight(plainList, plain);
        const double peer = msSince(timer);
        std::printf("%-6d %-26s %12.2f %22.2f   (%d px, %d px)\n", count, "listContentHeight", ours, peer, height,
                    plainTotal);

        const double paintOurs = paintAll(*page.jobsList(), model);
        const double paintPeer = paintAll(plainList, plain);
        std::printf("%-6d %-26s %12.2f %22.2f\n", count, "paint every row", paintOurs, paintPeer);

        timer.restart();
        model.prependJob(new BenchJob(count));
        // Timed together with the insertion, so work that the insertion leaves to the next height
        // query is counted too.
        const int grown = page.listContentHeight();
        const double prependOurs = msSince(timer);
        timer.restart();
        plain.insertRow(0, new QStandardItem(QStringLiteral("new")));
        const int plainGrown = plainHeight(plainList, plain);
        const double prependPeer = msSince(timer);
        std::printf("%-6d %-26s %12.2f %22.2f   (%d px, %d px)\n", count, "prependJob + height", prependOurs,
                    prependPeer, grown, plainGrown);
        qDeleteAll(jobs);
        // The page and the model live until the end of this pass, so the list they were built on
        // must not keep pointers to deleted jobs.
        jobs.clear();
    }
    return 0;
}
