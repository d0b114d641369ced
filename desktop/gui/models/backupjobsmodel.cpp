/*
 * Presents a list of backup and restore jobs to Qt item views, deriving titles, status texts and
 * icons from each job's type and state at the time of asking. Reads go through m_jobs and changes
 * through m_rows; both work on the same list, which belongs to the caller and must outlive the
 * model. Rows have to be added and removed through the model's methods, since these put the begin
 * and end notifications round the change. Field changes enter by setData(), which then tells the
 * views and the listeners of backupJobUpdated.
 */
#include "gui/models/backupjobsmodel.h"

#include "gui/guiutils.h"
#include "gui/models/jobrowtexts.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/jobmodelrole.h"

namespace {
// The order must follow the Pix enum, because the constructor pairs path and pixmap by position.
// The static_assert there compares only the counts, so two swapped paths would compile and show
// the wrong icons.
const char* const kPixmapPaths[] = {
    ":/jobsview/backup_20_20.svg",        ":/jobsview/backupr_error_20_20.svg", ":/jobsview/backup_paused_20_20.svg",
    ":/jobsview/restore_20_20.svg",       ":/jobsview/restore_error_20_20.svg", ":/jobsview/restore_paused_20_20.svg",
    ":/statuses/pending_15_15.svg",       ":/statuses/check_15_15.svg",         ":/infostates/warning_red_15_15.svg",
    ":/statuses/backup_paused_15_15.svg", ":/statuses/orange_15_15.svg",        ":/statuses/backup_15_15.svg",
    ":/statuses/restore_15_15.svg",
};
} // namespace

BackupJobsModel::BackupJobsModel(QList<IOrvJob*>* jobs, QObject* parent)
    : QAbstractListModel(parent), m_jobs(jobs), m_rows(jobs)
{
    static_assert(sizeof(kPixmapPaths) / sizeof(kPixmapPaths[0]) == PixCount, "one path per pixmap");
    // The images are rendered once here, and jobIcon() and statusIcon() then pick them by index
    // without loading anything during painting.
    for (int i = 0; i < PixCount; ++i)
        m_pixmaps[i] = GuiUtils::svgToPixmap(QString::fromLatin1(kPixmapPaths[i]));
    retranslate();
}

int BackupJobsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : m_rows.count();
}

QVariant BackupJobsModel::data(const QModelIndex& index, int role) const
{
    // An index kept from before a removal can point past the end, and at() requires an existing
    // row.
    if (!index.isValid() || !m_rows.isRow(index.row()))
        return QVariant();
    const IOrvJob* job = m_jobs->at(index.row());
    switch (role) {
    case JobModelRole::TitleRole:
        return title(job);
    case JobModelRole::IconRole:
        return jobIcon(job);
    case JobModelRole::HoveredButtonRole:
        return m_hoveredButton;
    case JobModelRole::StatusTextRole:
        return statusText(job);
    case JobModelRole::StateRole:
        return job->m_state;
    case JobModelRole::StatusIconRole:
        return statusIcon(job);
    case JobModelRole::ProgressRole:
        // Other states give an invalid QVariant, which lets the caller tell "no progress to show"
        // from a progress of 0.
        if (job->m_state == JobState::Paused || job->m_state == JobState::InProgress)
            return job->m_progress;
        return QVariant();
    case JobModelRole::JobDataRole:
        return QVariant::fromValue(displayData(index.row()));
    case JobModelRole::CompletedFilesRole:
        // The clamp comes before the conversion to unsigned: a count of -1 would otherwise turn
        // into 18446744073709551615.
        return GuiUtils::toEnglishString(quint64(qMax(0, job->m_completedFiles)));
    case JobModelRole::TotalFilesRole:
        return GuiUtils::toEnglishString(quint64(qMax(0, job->m_numFiles)));
    default:
        return QVariant();
    }
}

// Takes two kinds of values: the hovered button, which is kept in the model, and job fields, which
// m_rows writes into the job. False means that nothing was accepted and no signal was sent.
bool BackupJobsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_rows.isRow(index.row()))
        return false;
    if (role == JobModelRole::HoveredButtonRole) {
        const int button = value.toInt();
        // Mouse moves within one button repeat the same values. Returning here spares the view a
        // repaint for each of them; since m_hoveredRow starts at -1, the first hover always gets
        // through.
        if (index.row() == m_hoveredRow && button == m_hoveredButton)
            return false;
        m_hoveredRow = index.row();
        m_hoveredButton = button;
    } else {
        bool changed = false;
        // The result says whether the role was accepted, and the flag whether listeners need to
        // hear of it. The data for the signal is put together after the write and so carries the
        // new values.
        if (!m_rows.writeRole(index.row(), value, role, &changed))
            return false;
        if (changed)
            emit backupJobUpdated(QVariant::fromValue(displayData(index.row())));
    }
    emit dataChanged(index, index);
    return true;
}

void BackupJobsModel::prependJob(IOrvJob* job)
{
    // Views need the announcement before the list changes and endInsertRows() after it; otherwise
    // their row counts and stored indexes no longer fit the list.
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.prependJob(job);
    endInsertRows();
}

void BackupJobsModel::appendJob(IOrvJob* job)
{
    // The count before the insertion is the new job's row: with three jobs in rows 0 to 2, the
    // next one becomes row 3.
    const int row = m_rows.count();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.appendJob(job);
    endInsertRows();
}

void BackupJobsModel::insertJob(int row, IOrvJob* job)
{
    // The position has to pass the same test that data() uses for an existing row; adding after
    // the last job is left to appendJob(). A rejected job isn't added, and the caller gets no sign
    // of it.
    if (!m_rows.isRow(row))
        return;
    beginInsertRows(QModelIndex(), row, row);
    m_rows.insertJob(row, job);
    endInsertRows();
}

void BackupJobsModel::removeJob(int row)
{
    if (!m_rows.isRow(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeJob(row);
    endRemoveRows();
}

bool BackupJobsModel::hasJob(qint64 jobId) const
{
    return m_rows.hasJob(jobId);
}

bool BackupJobsModel::setRowData(int row, const QVariant& value, int role)
{
    // For a row outside the list index() returns an invalid index, which setData() turns down with
    // false.
    return setData(index(row), value, role);
}

// Refills the fixed texts after a change of language; the constructor calls it too, as m_texts is
// empty until then. It emits nothing, so a view shows the new texts when it next asks for them.
void BackupJobsModel::retranslate()
{
    m_texts[BackupPendingText] = tr("Backup - Pending...");
    m_texts[RestorePendingText] = tr("Restore - Pending...");
    m_texts[BackupPausedText] = tr("Backup (paused)");
    m_texts[RestorePausedText] = tr("Restore (paused)");
    m_texts[BackupProgressText] = tr("Backup progress...");
    m_texts[RestoreProgressText] = tr("Restore progress...");
    m_texts[BackupErrorText] = tr("Backup (error)");
    m_texts[RestoreErrorText] = tr("Restore (error)");
    m_texts[ScheduledText] = tr("Scheduled backup");
    m_texts[QueuedText] = tr("Queued");
    m_texts[IndexingFilesText] = tr("Indexing files");
    m_texts[BackupIndexingText] = tr("Backup - Indexing...");
    m_texts[RestoreIndexingText] = tr("Restore - Indexing...");
}

QString BackupJobsModel::title(const IOrvJob* job) const
{
    const bool backup = job->m_jobType == JobType::Backup;
    if (!backup && job->m_jobType != JobType::Restore)
        return QString();
    switch (job->m_state) {
    case JobState::Completed:
        // Translated at each call and not kept in m_texts, because the text depends on the job's
        // file count.
        return JobRowTexts::pluralCount(backup ? tr("%L1 {/%L1/Files|File/} Updated")
                                               : tr("%L1 {/%L1/Files|File/} Restored"),
                                        GuiUtils::toEnglishString(quint64(qMax(0, job->m_numFiles))));
    case JobState::Paused:
        return m_texts[backup ? BackupPausedText : RestorePausedText];
    case JobState::Failed:
        return m_texts[backup ? BackupErrorText : RestoreErrorText];
    case JobState::InProgress:
        return m_texts[backup ? BackupProgressText : RestoreProgressText];
    case JobState::Queued:
        return m_texts[backup ? BackupPendingText : RestorePendingText];
    case JobState::Scheduled:
        // Scheduling applies to backups alone: a scheduled restore gets an empty title here and no
        // icon from jobIcon().
        return backup ? m_texts[ScheduledText] : QString();
    case JobState::Indexing:
        return m_texts[backup ? BackupIndexingText : RestoreIndexingText];
    default:
        return QString();
    }
}

QString BackupJobsModel::statusText(const IOrvJob* job) const
{
    if (job->m_jobType != JobType::Backup && job->m_jobType != JobType::Restore)
        return QString();
    switch (job->m_state) {
    case JobState::Completed:
        return JobRowTexts::completedDateTime(job->m_timeFinished);
    case JobState::Failed:
    case JobState::Scheduled:
        return JobRowTexts::relativeDateTime(job->m_timeFinished);
    case JobState::Queued:
        return m_texts[QueuedText];
    case JobState::Indexing:
        return m_texts[IndexingFilesText];
    // Paused and running jobs have no status text; for them data() supplies a progress value
    // instead.
    default:
        return QString();
    }
}

QVariant BackupJobsModel::jobIcon(const IOrvJob* job) const
{
    const bool backup = job->m_jobType == JobType::Backup;
    if (!backup && job->m_jobType != JobType::Restore)
        return QVariant();
    // -1 stands for "no icon" and must not reach the array. It remains for a scheduled restore or
    // an unlisted state, and the last line turns it into an invalid QVariant.
    int pix = -1;
    switch (job->m_state) {
    case JobState::Completed:
    case JobState::InProgress:
    case JobState::Queued:
    case JobState::Indexing:
        pix = backup ? BackupPix : RestorePix;
        break;
    case JobState::Scheduled:
        pix = backup ? BackupPix : -1;
        break;
    case JobState::Paused:
        pix = backup ? BackupPausedPix : RestorePausedPix;
        break;
    case JobState::Failed:
        pix = backup ? BackupErrorPix : RestoreErrorPix;
        break;
    default:
        break;
    }
    return pix < 0 ? QVariant() : QVariant(QIcon(m_pixmaps[pix]));
}

QVariant BackupJobsModel::statusIcon(const IOrvJob* job) const
{
    const bool backup = job->m_jobType == JobType::Backup;
    if (!backup && job->m_jobType != JobType::Restore)
        return QVariant();
    int pix = -1;
    switch (job->m_state) {
    case JobState::Completed:
        pix = CheckPix;
        break;
    case JobState::Paused:
        // The two job types differ here and for running jobs; the other states share one status
        // icon. Unlike jobIcon(), a scheduled restore does get an icon, the pending one.
        pix = backup ? BackupPausedStatusPix : OrangePix;
        break;
    case JobState::Failed:
        pix = WarningPix;
        break;
    case JobState::InProgress:
        pix = backup ? BackupStatusPix : RestoreStatusPix;
        break;
    case JobState::Queued:
    case JobState::Scheduled:
    case JobState::Indexing:
        pix = PendingPix;
        break;
    default:
        break;
    }
    return pix < 0 ? QVariant() : QVariant(QIcon(m_pixmaps[pix]));
}

// Collects the fields for one job, leaving out the keys that don't apply to its state. The row
// isn't checked here, so callers have to do that first, as data() and setData() do.
JobData BackupJobsModel::displayData(int row) const
{
    const IOrvJob* job = m_jobs->at(row);
    JobData data;
    data.insert(JobDataField::JobType, job->m_jobType);
    data.insert(JobDataField::JobId, job->m_jobId);
    data.insert(JobDataField::DeviceName, job->m_deviceName);
    // Both values go into one arg() call, which fills the two places together, so a percent sign
    // in the first text can't be taken for a placeholder.
    data.insert(JobDataField::NumFiles, QStringLiteral("%1 (%2)")
                                            .arg(GuiUtils::toEnglishString(quint64(qMax(0, job->m_numFiles))),
                                                 JobRowTexts::size(job->m_totalSize)));
    data.insert(JobDataField::State, job->m_state);
    const QString errors = GuiUtils::toEnglishString(quint64(qMax(0, job->m_numErrors)));
    switch (job->m_state) {
    case JobState::Completed:
        data.insert(JobDataField::NumErrors, errors);
        data.insert(JobDataField::TimeFinished, JobRowTexts::relativeDateTime(job->m_timeFinished));
        break;
    case JobState::Failed:
        data.insert(JobDataField::TimeFinished, JobRowTexts::relativeDateTime(job->m_timeFinished));
        break;
    case JobState::Queued:
        break;
    case JobState::Scheduled:
        data.insert(JobDataField::StartTime, JobRowTexts::relativeDateTime(job->m_startTime));
        break;
    // Covers paused, running and indexing jobs, which carry an error count and an estimated time
    // but no start or finish time.
    default:
        data.insert(JobDataField::NumErrors, errors);
        data.insert(JobDataField::EstimatedTime, job->m_estimatedTime);
        break;
    }
    // Depends on the type as well as the state, hence outside the switch: a queued restore gets
    // this count although its case above adds nothing, while a failed one goes without.
    if (job->m_jobType == JobType::Restore && job->m_state != JobState::Failed)
        data.insert(JobDataField::NumSkippedFiles, GuiUtils::toEnglishString(quint64(qMax(0, job->m_numSkippedFiles))));
    return data;
}
