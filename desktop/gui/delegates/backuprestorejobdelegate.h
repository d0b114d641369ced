#pragma once

#include "gui/delegates/ijobdelegate.h"

// Backup and restore rows: a progress block with percent, bar and "12 of 1,250 files" while
// paused or in progress, and "More Info..." as the hover button of every row.
class BackupRestoreJobDelegate : public IJobDelegate
{
    Q_OBJECT
public:
    explicit BackupRestoreJobDelegate(QObject* parent = nullptr);

    void retranslate() override;
    QString hoverButtonText(const QModelIndex& index) const override;

protected:
    bool loadProgress(const QModelIndex& index) const override;
    void drawProgress(QPainter* painter, int state, const QRect& textArea) const override;
    void reserveProgressText(QRect& textArea) const override;

private:
    // The row painted last; reloaded before every progress block.
    mutable QVariant m_progress;
    mutable QString m_completedFilesText;
    mutable QString m_totalFilesText;
    mutable int m_percentTextWidth = 0;
    QString m_moreInfoText;
    QString m_completedLabel;
    int m_percentGap;
    int m_barHeight;
    int m_infoGap;
    int m_infoHeight;
};
