/*
 * Builds the row of a paused job and shows the percent reached. The percent is read from the
 * current job at each show and, unlike in the running header, no manager signal is followed
 * afterwards. The concrete class sets the icon and the line, and calls setCssStyles from its
 * constructor.
 */
#include "gui/states/headerstates/iheaderstatepaused.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/states/headerstates/headerstatekit.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/orvjobsmanager.h"

IHeaderStatePaused::IHeaderStatePaused(QWidget* parent) : IOrvState(parent)
{
    setObjectName(QStringLiteral("IHeaderStatePausedClass"));
    const HeaderStateKit::ProgressRow row = HeaderStateKit::progressRow(
        this, QStringLiteral("m_btnResume"), QStringLiteral("play_btn header_states"));
    m_hlLayout = row.layout;
    m_lblStateIcon = row.icon;
    m_lblText = row.text;
    m_lblPercent = row.percent;
    m_btnResume = row.button;
}

// The children go before the layout, which then frees the remaining spacer.
IHeaderStatePaused::~IHeaderStatePaused()
{
    delete m_btnResume;
    delete m_lblPercent;
    delete m_lblText;
    delete m_lblStateIcon;
    delete m_hlLayout;
}

void IHeaderStatePaused::setCssStyles()
{
    GuiUtils::setCssClass(this, QStringLiteral("bg_paused_orange"));
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_white_text"));
    GuiUtils::setCssClass(m_lblPercent, QStringLiteral("orv_white_text"));
}

QString IHeaderStatePaused::text() const
{
    return m_lblText->text();
}

QString IHeaderStatePaused::percentText() const
{
    return m_lblPercent->text();
}

void IHeaderStatePaused::showEvent(QShowEvent* event)
{
    IOrvState::showEvent(event);
    // Without a manager or a current job the label keeps its last percent, or stays empty if there
    // was none.
    if (OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager()) {
        if (IOrvJob* job = jobs->getCurrentJob())
            setProgressPercent(job->m_progress);
    }
}

void IHeaderStatePaused::setProgressPercent(int percent)
{
    // 42 becomes "42%", without the brackets of the running header.
    m_lblPercent->setText(QString::number(percent) + QLatin1Char('%'));
}
