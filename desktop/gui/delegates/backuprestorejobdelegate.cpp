#include "gui/delegates/backuprestorejobdelegate.h"

#include <QCoreApplication>
#include <QPainter>

#include "gui/guiutils.h"
#include "gui/models/jobrowtexts.h"
#include "gui/orvwidgets/orvprogressbar.h"
#include "orvjobs/jobdata.h"
#include "orvjobs/jobmodelrole.h"

BackupRestoreJobDelegate::BackupRestoreJobDelegate(QObject* parent)
    : IJobDelegate(parent),
      m_percentGap(GuiUtils::scaled(20)),
      m_barHeight(GuiUtils::scaled(4)),
      m_infoGap(GuiUtils::scaled(10)),
      m_infoHeight(GuiUtils::textHeight(m_statusFont))
{
    m_iconLeft = GuiUtils::scaled(15);
    m_iconSize = QSize(GuiUtils::scaled(20), GuiUtils::scaled(20));
    m_textLeft = GuiUtils::scaled(20) + GuiUtils::scaled(15) + GuiUtils::scaled(24);
    m_titleFont = GuiUtils::createFont(12, true, false);
    BackupRestoreJobDelegate::retranslate();
}

void BackupRestoreJobDelegate::retranslate()
{
    m_moreInfoText = QCoreApplication::translate("IJobDelegate", "More Info...");
    m_completedLabel = QCoreApplication::translate("IJobDelegate", "Completed:");
}

QString BackupRestoreJobDelegate::hoverButtonText(const QModelIndex&) const
{
    return m_moreInfoText;
}

bool BackupRestoreJobDelegate::loadProgress(const QModelIndex& index) const
{
    m_progress = index.data(JobModelRole::ProgressRole);
    m_completedFilesText = index.data(JobModelRole::CompletedFilesRole).toString();
    m_totalFilesText = index.data(JobModelRole::TotalFilesRole).toString();
    return m_progress.isValid();
}

void BackupRestoreJobDelegate::drawProgress(QPainter* painter, int state, const QRect& textArea) const
{
    QColor progressColor;
    if (state == JobState::InProgress)
        progressColor = m_stateColors.color(QPalette::Active, QPalette::HighlightedText);
    else if (state == JobState::Failed)
        progressColor = m_stateColors.color(QPalette::Disabled, QPalette::HighlightedText);
    else if (state == JobState::Paused)
        progressColor = m_stateColors.color(QPalette::Highlight);

    const QString percent = m_progress.toString() + QLatin1Char('%');
    m_percentTextWidth = GuiUtils::textWidth(percent, m_titleFont);
    painter->setFont(m_titleFont);
    painter->setPen(progressColor);
    painter->drawText(textArea.translated(0, m_progressTitleOffset), Qt::AlignRight | Qt::AlignTop, percent);

    const QRect bar(QPoint(textArea.left(), textArea.bottom() + 1), QSize(textArea.width(), m_barHeight));
    OrvProgressBar::paintProgress(painter, bar, m_stateColors.color(QPalette::Window), progressColor,
                                  m_progress.toDouble());

    const QRect info(QPoint(bar.left(), bar.bottom() + m_infoGap), QSize(bar.width(), m_infoHeight));
    painter->setFont(m_statusFont);
    painter->setPen(m_stateColors.color(QPalette::Text));
    painter->drawText(info, Qt::AlignLeft | Qt::AlignBottom, m_completedLabel);
    const QString counts = JobRowTexts::pluralCount(QCoreApplication::translate("IJobDelegate",
                                                                                "%L2 of %L1 {/%L1/files|file/}"),
                                                    m_totalFilesText)
                               .replace(QLatin1String("%L2"), m_completedFilesText);
    painter->drawText(info, Qt::AlignRight | Qt::AlignBottom, counts);
}

void BackupRestoreJobDelegate::reserveProgressText(QRect& textArea) const
{
    textArea.setRight(textArea.right() - (m_percentGap + m_percentTextWidth));
}
