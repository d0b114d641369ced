#pragma once

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include "orvjobs/jobdata.h"

class InfoIcon;
class OrvElidedButton;
class OrvProgressBar;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The body of a job row's "More Info..." pop-up: what is known of one backup or restore job and
// the account's remaining space. Hosts refill it with every newer record of the job it shows.
class MoreInfoContent : public QWidget
{
    Q_OBJECT
public:
    explicit MoreInfoContent(int jobType, QWidget* parent = nullptr);
    ~MoreInfoContent() override;

    // Rows whose key the record lacks are hidden; device, files, type and state keep what the
    // previous record set.
    void setJobData(const JobData& data);

    // Total minus used, never below zero.
    static quint64 remainingSpace(quint64 total, quint64 used);
    // Used share in percent of the total; 0 while no total is known, at most 100.
    static double usedPercent(quint64 total, quint64 used);

signals:
    void cancelTask();
    void editSchedule();
    void abortTask();
    void retryTask();

public slots:
    void applyColorScheme();

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* addRow(QHBoxLayout** row, QLabel** label, InfoIcon** icon = nullptr);
    OrvElidedButton* addButton(const QString& icon, const char* signal);
    void retranslate();
    void retranslateTexts();
    void applyState();
    void updateErrorTooltips();
    void updateFilesLabel();
    void updateRemainingSpace();
    void setRowVisible(QLabel* label, QLabel* value, bool visible);

    int m_jobType;
    int m_jobState = 0;
    int m_errorCount = -1;
    QMap<int, QString> m_statusTexts;
    QString m_filesToUpdateText;
    QString m_filesToRestoreText;
    QString m_filesUpdatedText;
    QString m_filesRestoredText;
    QString m_timeFinishedText;
    QString m_timeFailedText;
    QString m_startTimeText;
    QString m_estimatingText;
    QString m_backupStateTip;
    QString m_backupErrorsTip;
    QString m_restoreStateTip;
    QString m_restoreErrorsTip;
    QPointer<QLabel> m_errorStatusTooltip;
    QPointer<QLabel> m_errorCountTooltip;
    QColor m_barColor;
    QColor m_barTrackColor;

    QVBoxLayout* m_mainLayout = nullptr;
    QLabel* m_lblPcIcon = nullptr;
    QLabel* m_lblPcName = nullptr;
    QLabel* m_lblFiles = nullptr;
    QLabel* m_lblFilesValue = nullptr;
    QLabel* m_lblSkippedFiles = nullptr;
    QLabel* m_lblSkippedFilesValue = nullptr;
    QLabel* m_lblTaskStatus = nullptr;
    QLabel* m_lblTaskStatusValue = nullptr;
    InfoIcon* m_wInfoErrorStatusIcon = nullptr;
    QLabel* m_lblErrors = nullptr;
    QLabel* m_lblErrorsValue = nullptr;
    InfoIcon* m_wInfoErrorCountIcon = nullptr;
    QLabel* m_lblEstimatedTime = nullptr;
    QLabel* m_lblEstimatedTimeValue = nullptr;
    QLabel* m_lblTime = nullptr;
    QLabel* m_lblTimeValue = nullptr;
    QLabel* m_lblRemainingSpace = nullptr;
    QLabel* m_lblRemainingSpaceValue = nullptr;
    OrvProgressBar* m_remainingSpaceBar = nullptr;
    QFrame* m_separatorFooterLine = nullptr;
    QHBoxLayout* m_buttonsLayout = nullptr;
    OrvElidedButton* m_btnAbort = nullptr;
    OrvElidedButton* m_btnEditSchedule = nullptr;
    OrvElidedButton* m_btnCancelTask = nullptr;
    OrvElidedButton* m_btnTryAgain = nullptr;
};
