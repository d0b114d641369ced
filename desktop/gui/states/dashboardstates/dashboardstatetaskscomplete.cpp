/*
 * Reports finished tasks with a picture, a title and a small grid holding the file count and the
 * finish time. Each time the card shows, it takes both values from the jobs manager's current job;
 * they can also be set from outside. The count is stored and its text rebuilt on a language
 * change, while the finish time is kept only as label text.
 */
#include "gui/states/dashboardstates/dashboardstatetaskscomplete.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/models/jobrowtexts.h"
#include "gui/orvdeskcore.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/orvjobsmanager.h"
#include "states/stateids.h"

namespace {

QLabel* detailLabel(QWidget* parent, bool bold)
{
    auto* label = new QLabel(parent);
    label->setFont(GuiUtils::createFont(13, bold, false));
    return label;
}

} // namespace

DashboardStateTasksComplete::DashboardStateTasksComplete(quint8 stateId, QWidget* parent)
    : IDashboardStateAnimated(parent)
    , m_stateId(stateId)
{
    // Creates the row and the column and stores them in the two members through reference
    // parameters, so it must come before the first use of m_vlInfo.
    buildPictureRow(m_hlMainLayout, m_vlInfo, 15, 15);
    setSprite(QStringLiteral(":/sprites/up_to_date_19f_173_173.png"), 19, 173);
    // Together with the stretch after the grid, this centres the texts vertically beside the
    // picture.
    m_vlInfo->addStretch();
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setFont(GuiUtils::createFont(21, false, false));
    m_lblTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_vlInfo->addWidget(m_lblTitle);
    m_glDetails = new QGridLayout;
    m_glDetails->setContentsMargins(0, 0, 0, 0);
    m_glDetails->setHorizontalSpacing(GuiUtils::scaled(12));
    m_glDetails->setVerticalSpacing(GuiUtils::scaled(2));
    m_lblProcessed = detailLabel(this, true);
    m_lblProcessed->setObjectName(QStringLiteral("m_lblProcessed"));
    m_lblFilesNum = detailLabel(this, true);
    m_lblFilesNum->setObjectName(QStringLiteral("m_lblFilesNum"));
    // The value column takes the spare width, so the captions to its left stay narrow.
    m_lblFilesNum->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_lblCompleted = detailLabel(this, true);
    m_lblCompleted->setObjectName(QStringLiteral("m_lblCompleted"));
    m_lblCompletionDate = detailLabel(this, false);
    m_lblCompletionDate->setObjectName(QStringLiteral("m_lblCompletionDate"));
    m_glDetails->addWidget(m_lblProcessed, 0, 0);
    m_glDetails->addWidget(m_lblFilesNum, 0, 1);
    m_glDetails->addWidget(m_lblCompleted, 1, 0);
    m_glDetails->addWidget(m_lblCompletionDate, 1, 1);
    m_vlInfo->addLayout(m_glDetails);
    m_vlInfo->addStretch();
    DashboardStateTasksComplete::setCssStyles();
    // m_filesNum is still 0 here, so the card starts with a count of zero.
    DashboardStateTasksComplete::retranslateUi();
}

int DashboardStateTasksComplete::getStateId() const
{
    return m_stateId;
}

int DashboardStateTasksComplete::getStateGroup() const
{
    return StateGroup::Jobs;
}

void DashboardStateTasksComplete::retranslateUi()
{
    m_lblTitle->setText(tr("Tasks Completed"));
    updateFilesNumText();
    m_lblProcessed->setText(tr("Processed:"));
    m_lblCompleted->setText(tr("Completed:"));
}

void DashboardStateTasksComplete::setCssStyles()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblProcessed, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_lblFilesNum, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblCompleted, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_lblCompletionDate, QStringLiteral("orv_lighter_text"));
}

void DashboardStateTasksComplete::setFilesNum(quint64 count)
{
    m_filesNum = count;
    updateFilesNumText();
}

void DashboardStateTasksComplete::setCompletionDate(QDateTime completionDate)
{
    // The date itself is not stored, so the text changes only on the next call, for example when
    // the card shows again.
    m_lblCompletionDate->setText(JobRowTexts::relativeDateTime(completionDate));
}

void DashboardStateTasksComplete::showEvent(QShowEvent* event)
{
    // The base starts the animation; without this call the picture would not play.
    IDashboardStateAnimated::showEvent(event);
    // With no manager or no current job, the labels keep what they showed before.
    OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager();
    // Whichever kind the job is: both ids show the current job.
    if (const IOrvJob* job = jobs ? jobs->getCurrentJob() : nullptr) {
        // Clamped before the cast: a count of -1 would otherwise turn into 18446744073709551615.
        setFilesNum(quint64(qMax(0, job->m_numFiles)));
        setCompletionDate(job->m_timeFinished);
    }
}

void DashboardStateTasksComplete::updateFilesNumText()
{
    // Shared by setFilesNum and retranslateUi, as the text depends on both the number and the
    // language. The template carries both noun forms, so a translation can replace them along with
    // the number's position.
    m_lblFilesNum->setText(
        JobRowTexts::pluralCount(tr("%L1 {/%L1/files|file/}"), GuiUtils::toEnglishString(m_filesNum)));
}
