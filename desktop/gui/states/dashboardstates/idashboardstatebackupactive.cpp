#include "gui/states/dashboardstates/idashboardstatebackupactive.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/models/jobrowtexts.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "gui/skin/skinmanager.h"
#include "orvjobs/iorvjob.h"
#include "orvjobs/orvjobsmanager.h"

namespace {

QLabel* infoLabel(QWidget* parent, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setFont(GuiUtils::createFont(pixelSize, bold, false));
    return label;
}

} // namespace

IDashboardStateBackupActive::IDashboardStateBackupActive(QWidget* parent) : IDashboardStateAnimated(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("IDashboardStateBackupActiveClass"));
    buildPictureRow(m_hlMainLayout, m_vlInfo, 15, 15);
    m_vlInfo->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_hlTitle = new QHBoxLayout;
    m_hlTitle->setSpacing(GuiUtils::scaled(12));
    m_btnToggle = new QPushButton(this);
    m_btnToggle->setObjectName(QStringLiteral("m_btnToggle"));
    m_btnToggle->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    m_lblTitle = infoLabel(this, 21, false);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_lblProgressValue = infoLabel(this, 18, true);
    m_lblProgressValue->setObjectName(QStringLiteral("m_lblProgressValue"));
    m_lblProgressValue->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_hlTitle->addWidget(m_btnToggle);
    m_hlTitle->addWidget(m_lblTitle);
    m_hlTitle->addWidget(m_lblProgressValue);
    m_vlInfo->addLayout(m_hlTitle);

    m_frProgress = new OrvProgressBar(this);
    m_frProgress->setObjectName(QStringLiteral("m_frProgress"));
    m_frProgress->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_frProgress->setFixedHeight(GuiUtils::scaled(4));
    m_vlInfo->addWidget(m_frProgress);

    m_glDataGroup = new QGridLayout;
    const QMargins margins = m_glDataGroup->contentsMargins();
    m_glDataGroup->setContentsMargins(GuiUtils::scaled(margins.left()), GuiUtils::scaled(10),
                                      GuiUtils::scaled(margins.right()), GuiUtils::scaled(margins.bottom()));
    m_glDataGroup->setHorizontalSpacing(GuiUtils::scaled(12));
    m_glDataGroup->setVerticalSpacing(GuiUtils::scaled(2));
    m_lblAction = infoLabel(this, 13, true);
    m_lblAction->setObjectName(QStringLiteral("m_lblAction"));
    m_lblNumFiles = infoLabel(this, 13, true);
    m_lblNumFiles->setObjectName(QStringLiteral("m_lblNumFiles"));
    m_lblNumFiles->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_lblQueuedTasks = infoLabel(this, 13, true);
    m_lblQueuedTasks->setObjectName(QStringLiteral("m_lblQueuedTasks"));
    m_lblNumQueuedTasks = infoLabel(this, 13, false);
    m_lblNumQueuedTasks->setObjectName(QStringLiteral("m_lblNumQueuedTasks"));
    m_lblNumQueuedTasks->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_glDataGroup->addWidget(m_lblAction, 0, 0);
    m_glDataGroup->addWidget(m_lblNumFiles, 0, 1);
    m_glDataGroup->addWidget(m_lblQueuedTasks, 1, 0);
    m_glDataGroup->addWidget(m_lblNumQueuedTasks, 1, 1);
    m_vlInfo->addLayout(m_glDataGroup);
    m_vlInfo->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void IDashboardStateBackupActive::setFilesNum(quint64 count)
{
    if (count == m_filesNum)
        return;
    m_filesNum = count;
    emit filesNumChanged();
}

void IDashboardStateBackupActive::setNumQueuedTasks(int numQueuedTasks)
{
    m_lblNumQueuedTasks->setText(QString::number(numQueuedTasks));
}

void IDashboardStateBackupActive::setProgressPercent(int progressPercent)
{
    m_lblProgressValue->setText(QString::number(progressPercent) + QLatin1Char('%'));
    m_frProgress->setValue(progressPercent, false);
}

void IDashboardStateBackupActive::onFilesNumChanged()
{
    m_lblNumFiles->setText(
        JobRowTexts::pluralCount(tr("%L1 {/%L1/files|file/}"), GuiUtils::toEnglishString(m_filesNum)));
}

void IDashboardStateBackupActive::showEvent(QShowEvent* event)
{
    IDashboardStateAnimated::showEvent(event);
    OrvJobsManager* jobs = OrvDeskCore::instance()->getJobsManager();
    if (!m_followsJobProgress || !jobs)
        return;
    if (const IOrvJob* job = jobs->getCurrentJob()) {
        // The job's total, not the files done so far.
        setFilesNum(quint64(qMax(0, job->m_numFiles)));
        setProgressPercent(job->m_progress);
    }
    // A parent shown again sends another show event without a hide: one connection.
    if (!m_progressConnection)
        m_progressConnection = connect(jobs, &OrvJobsManager::backupJobProgressChanged, this,
                                       &IDashboardStateBackupActive::setProgressPercent);
}

void IDashboardStateBackupActive::hideEvent(QHideEvent* event)
{
    IDashboardStateAnimated::hideEvent(event);
    disconnect(m_progressConnection);
    m_progressConnection = QMetaObject::Connection();
}

void IDashboardStateBackupActive::setBarColors(const QString& trackId, const QString& fillId)
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    m_frProgress->setColors(skin ? skin->getColor(trackId) : QColor(), skin ? skin->getColor(fillId) : QColor());
}

void IDashboardStateBackupActive::setCommonCssStyles()
{
    for (QLabel* label : {m_lblAction, m_lblQueuedTasks, m_lblNumQueuedTasks})
        GuiUtils::setCssClass(label, QStringLiteral("orv_lighter_text"));
}

void IDashboardStateBackupActive::setupActiveCard(const QString& spritePath, int frameCount, bool loop,
                                                  const QString& toggleClass, const char* toggleSlot)
{
    setSprite(spritePath, frameCount, 173, loop);
    GuiUtils::setCssClass(m_btnToggle, toggleClass);
    setCssStyles();
    retranslateUi();
    connect(this, &IDashboardStateBackupActive::filesNumChanged, this, &IDashboardStateBackupActive::onFilesNumChanged);
    connect(m_btnToggle, SIGNAL(clicked()), this, toggleSlot);
}

void IDashboardStateBackupActive::setupIndexingCard(const QString& spritePath, int frameCount)
{
    setSprite(spritePath, frameCount, 173, true);
    setCssStyles();
    retranslateUi();
    const QList<QWidget*> hidden{m_frProgress, m_btnToggle, m_lblNumFiles, m_lblAction, m_lblQueuedTasks,
                                 m_lblNumQueuedTasks};
    for (QWidget* widget : hidden)
        widget->hide();
}
