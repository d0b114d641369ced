/*
 * Serves a list of sync jobs to a view, turning each job's numeric state into a status text and
 * icon. The job list is replaced whole by setModelData, while setData accepts nothing but the
 * hovered button. Pixmaps are loaded once and texts are cached by retranslate, so data only picks
 * among ready values.
 */
#include "gui/models/syncjobsmodel.h"

#include <QIcon>

#include "gui/guiutils.h"
#include "orvjobs/jobmodelrole.h"

SyncJobsModel::SyncJobsModel(QObject* parent)
    : QAbstractListModel(parent),
      m_checkPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/statuses/check_15_15.svg"))),
      m_warningPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/common/warning_red_15_15.svg"))),
      m_pausedPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/statuses/sync_paused_15_15.svg"))),
      m_syncPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/statuses/sync_15_15.svg")))
{
    // Fills the cached status texts, which data would otherwise return empty.
    retranslate();
}

int SyncJobsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_syncJobs.size();
}

QVariant SyncJobsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_syncJobs.size())
        return QVariant();
    const SyncJobData& job = m_syncJobs.at(index.row());
    switch (role) {
    case JobModelRole::TitleRole:
        return job.getTitle();
    case JobModelRole::IconRole:
        return job.getIcon();
    case JobModelRole::HoveredButtonRole:
        return m_hoveredButton;
    case JobModelRole::IsSharedRole:
        return job.isShared();
    case JobModelRole::StatusTextRole:
        // Only state 0 shows the job's own text; 1, 2 and 4 use the cached ones. Any other state,
        // such as 3, gives an empty text here and no icon under StatusIconRole.
        switch (job.getState()) {
        case 0:
            return job.getText();
        case 1:
            return m_pausedText;
        case 2:
            return m_failedText;
        case 4:
            return m_syncingText;
        default:
            return QString();
        }
    case JobModelRole::StateRole:
        return job.getState();
    case JobModelRole::StatusIconRole:
        switch (job.getState()) {
        case 0:
            return QIcon(m_checkPixmap);
        case 1:
            return QIcon(m_pausedPixmap);
        case 2:
            return QIcon(m_warningPixmap);
        case 4:
            return QIcon(m_syncPixmap);
        default:
            return QVariant();
        }
    default:
        return QVariant();
    }
}

bool SyncJobsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_syncJobs.size() || role != JobModelRole::HoveredButtonRole)
        return false;
    const int button = value.toInt();
    // An unchanged hover record returns early, so repeated mouse moves over one button cause no
    // repaint.
    if (index.row() == m_hoveredRow && button == m_hoveredButton)
        return false;
    m_hoveredRow = index.row();
    m_hoveredButton = button;
    emit dataChanged(index, index);
    return true;
}

// The texts are stored already translated, so this must run again after each language change.
void SyncJobsModel::retranslate()
{
    m_pausedText = tr("Paused...");
    m_syncingText = tr("Syncronizing...");
    m_failedText = tr("File couldn't be synced");
}

void SyncJobsModel::setModelData(const SyncJobDataList& data)
{
    beginResetModel();
    // Assignment is skipped when both lists already share their data; the views are reset either
    // way.
    if (!m_syncJobs.isSharedWith(data))
        m_syncJobs = data;
    endResetModel();
}
