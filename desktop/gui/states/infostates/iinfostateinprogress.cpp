/*
 * Adds a value label and a pause button to the common row and keeps the value current while the
 * row is visible. Since opacity decides visibility, a fade in leads to showEvent, which connects
 * to the jobs manager, and the end of a fade out leads to hideEvent, which disconnects.
 */
#include "gui/states/infostates/iinfostateinprogress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/orvjobsmanager.h"

IInfoStateInProgress::IInfoStateInProgress(QWidget* parent) : IInfoState(parent)
{
    m_lblValue = new QLabel(this);
    m_btnPause = new QPushButton(this);
    m_btnPause->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    m_lblValue->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    m_lblValue->setFont(GuiUtils::createFont(10, true, false));
    // Insertion order is display order: the value comes first, then the pause button.
    insertWidget(m_lblValue);
    insertWidget(m_btnPause);
    GuiUtils::setCssClass(m_btnPause, QStringLiteral("orv_btn pause_btn"));
}

IInfoStateInProgress::~IInfoStateInProgress()
{
    delete m_btnPause;
    delete m_lblValue;
}

void IInfoStateInProgress::setCssStyles()
{
    GuiUtils::setCssClass(m_lblValue, QStringLiteral("info_state_value orv_white_text"));
    setTextColor(QStringLiteral("[header_text_light]"));
}

QString IInfoStateInProgress::value() const
{
    return m_lblValue->text();
}

void IInfoStateInProgress::setProgressPercent(int percent)
{
    // The number is not clamped: 150 reads "150%".
    m_lblValue->setText(QString::number(percent) + QLatin1Char('%'));
}

void IInfoStateInProgress::showEvent(QShowEvent* event)
{
    IInfoState::showEvent(event);
    OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager();
    if (!m_followsJobProgress || !jobs)
        return;
    // The signal brings later changes, so the present percent is fetched here; without a current
    // job the old text stays.
    if (IOrvJob* job = jobs->getCurrentJob())
        setProgressPercent(job->m_progress);
    // Show events repeat without a hide between them (a parent shown again): one connection.
    if (!m_progressConnection)
        m_progressConnection = connect(jobs, &OrvJobsManager::backupJobProgressChanged, this,
                                       &IInfoStateInProgress::setProgressPercent);
}

void IInfoStateInProgress::hideEvent(QHideEvent* event)
{
    IInfoState::hideEvent(event);
    disconnect(m_progressConnection);
    // Cleared so that isFollowingProgress() reads false while hidden and the next showEvent
    // connects again.
    m_progressConnection = QMetaObject::Connection();
}
