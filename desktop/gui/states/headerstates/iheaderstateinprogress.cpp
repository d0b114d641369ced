/*
 * Shows a running job's file counts and percent, and follows the jobs manager only while visible.
 * A show reads the current job and connects to the manager; a hide disconnects again. The count
 * setters store a value and emit a signal only on a change, and the class's own slots then redraw
 * the line. A new total rebuilds the template through the concrete class's retranslateUi, while a
 * new completed count only refills the existing template.
 */
#include "gui/states/headerstates/iheaderstateinprogress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/language/languagemanager.h"
#include "gui/states/headerstates/headerstatekit.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/orvjobsmanager.h"

namespace {
// With 42 this gives "(42%)": only %1 is a place marker, and the second percent sign stays as
// text.
const char* const kPercentTemplate = "(%1%)";

// Guards the cast: -1 converted directly to uint would become a huge count.
uint nonNegative(int count)
{
    return count > 0 ? uint(count) : 0u;
}
} // namespace

IHeaderStateInProgress::IHeaderStateInProgress(QWidget* parent) : IOrvState(parent)
{
    setObjectName(QStringLiteral("IHeaderStateInProgressClass"));
    const HeaderStateKit::ProgressRow row = HeaderStateKit::progressRow(
        this, QStringLiteral("m_btnPause"), QStringLiteral("pause_btn header_states"));
    m_hlLayout = row.layout;
    m_lblStateIcon = row.icon;
    m_lblText = row.text;
    m_lblPercent = row.percent;
    m_btnPause = row.button;
    // An explicit hide persists when the parent is shown, and the layout reserves no room for a
    // hidden button.
    m_btnPause->hide();
    connect(this, &IHeaderStateInProgress::totalFilesCountChanged, this,
            &IHeaderStateInProgress::onTotalFilesCountChanged);
    connect(this, &IHeaderStateInProgress::completedFilesCountChanged, this,
            &IHeaderStateInProgress::onCompletedFilesCountChanged);
}

IHeaderStateInProgress::~IHeaderStateInProgress()
{
    delete m_btnPause;
    delete m_lblPercent;
    delete m_lblText;
    delete m_lblStateIcon;
    delete m_hlLayout;
}

void IHeaderStateInProgress::setCssStyles()
{
    GuiUtils::setCssClass(this, QStringLiteral("bg_action_blue"));
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_white_text"));
    GuiUtils::setCssClass(m_lblPercent, QStringLiteral("orv_white_text"));
}

QString IHeaderStateInProgress::text() const
{
    return m_lblText->text();
}

QString IHeaderStateInProgress::percentText() const
{
    return m_lblPercent->text();
}

void IHeaderStateInProgress::showEvent(QShowEvent* event)
{
    IOrvState::showEvent(event);
    OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager();
    // m_jobs is a QPointer, so a manager destroyed in the meantime reads as null and is skipped
    // here.
    if (m_jobs && m_jobs != jobs)
        disconnect(m_jobs, nullptr, this, nullptr);
    m_jobs = jobs;
    if (!jobs)
        return;
    // With no current job the previous counts and percent stay on screen.
    if (IOrvJob* job = jobs->getCurrentJob()) {
        // Going from 0 of 0 to 3 of 10, this call redraws with the old total, and the next one
        // rebuilds the template for 10 and fills in the 3.
        setCompletedFilesCount(nonNegative(job->m_completedFiles));
        setTotalFilesCount(nonNegative(job->m_numFiles));
        setProgressPercent(job->m_progress);
    }
    // A show without a hide in between (the parent shown again) must not add a second pair.
    disconnect(jobs, nullptr, this, nullptr);
    connect(jobs, &OrvJobsManager::backupJobProgressChanged, this, &IHeaderStateInProgress::setProgressPercent);
    connect(jobs, &OrvJobsManager::completedFilesCountChanged, this,
            &IHeaderStateInProgress::onJobCompletedFilesCount);
}

void IHeaderStateInProgress::hideEvent(QHideEvent* event)
{
    IOrvState::hideEvent(event);
    // Removes every connection from the manager to this object, including any that a subclass
    // might add.
    if (m_jobs)
        disconnect(m_jobs, nullptr, this, nullptr);
    m_jobs = nullptr;
}

void IHeaderStateInProgress::setProgressPercent(int percent)
{
    m_lblPercent->setText(QString::fromLatin1(kPercentTemplate).arg(percent));
}

void IHeaderStateInProgress::setTotalFilesCount(uint numFiles)
{
    if (numFiles == m_totalFilesCount)
        return;
    m_totalFilesCount = numFiles;
    emit totalFilesCountChanged();
}

void IHeaderStateInProgress::setCompletedFilesCount(uint numFiles)
{
    if (numFiles == m_completedFilesCount)
        return;
    m_completedFilesCount = numFiles;
    emit completedFilesCountChanged();
}

void IHeaderStateInProgress::onJobCompletedFilesCount(int numFiles)
{
    setCompletedFilesCount(nonNegative(numFiles));
}

void IHeaderStateInProgress::setTextTemplate(const QString& translatedSource)
{
    const QStringList total{GuiUtils::toEnglishString(m_totalFilesCount)};
    LanguageManager* language = OrvDeskCore::instance()->getLanguageManager();
    m_textTemplate = language ? language->parsePluralStr(translatedSource, total) : translatedSource;
    // The new template still lacks the completed count, so it is filled in at once even though
    // that count has not changed.
    onCompletedFilesCountChanged();
}

void IHeaderStateInProgress::onTotalFilesCountChanged()
{
    // The plural and the total live in the template: rebuilt from the translated source.
    retranslateUi();
}

void IHeaderStateInProgress::onCompletedFilesCountChanged()
{
    // arg() replaces the lowest-numbered marker left. With %L1 already filled in, that is %L2.
    // m_textTemplate itself keeps its marker for the next count.
    m_lblText->setText(m_textTemplate.arg(GuiUtils::toEnglishString(m_completedFilesCount)));
}
