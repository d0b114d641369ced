#pragma once

#include <QMap>
#include <QVariant>
#include <QWidget>

class OrvProgressBar;
class QGridLayout;
class QLabel;
class QSpacerItem;

// The figures of a finished job inside a notice window: files, skipped files, errors and the
// finish time for a restore; files updated, elapsed time, schedule and remaining space for a
// backup.
class JobCompletedNotificationContent : public QWidget
{
    Q_OBJECT
public:
    explicit JobCompletedNotificationContent(QWidget* parent = nullptr);

    // Missing keys read as zero counts and an invalid time.
    void setData(const QMap<int, QVariant>& jobData);

    bool isRestore() const { return m_isRestore; }
    QGridLayout* gridLayout() const { return m_grdMainLayout; }
    QSpacerItem* spacer() const { return m_spacer; }
    OrvProgressBar* remainingSpaceBar() const { return m_remainingSpaceBar; }

public slots:
    void applyColorScheme();

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* addRow(int row, QLabel** caption, const char* captionName, const char* valueName);
    void retranslateUi();

    bool m_isRestore = false;
    // Index 0 the restore layout, 1 the backup layout.
    int m_spacerHeights[2] = {0, 0};
    int m_topMargins[2] = {0, 0};

    QGridLayout* m_grdMainLayout = nullptr;
    QSpacerItem* m_spacer = nullptr;
    QLabel* m_lblFilesRestored = nullptr;
    QLabel* m_lblFilesRestoredCount = nullptr;
    QLabel* m_lblFilesUpdated = nullptr;
    QLabel* m_lblFilesUpdatedCount = nullptr;
    QLabel* m_lblFilesSkipped = nullptr;
    QLabel* m_lblFilesSkippedCount = nullptr;
    QLabel* m_lblErrors = nullptr;
    QLabel* m_lblErrorsCount = nullptr;
    QLabel* m_lblTimeFinished = nullptr;
    QLabel* m_lblTimeFinishedText = nullptr;
    QLabel* m_lblElapsedTime = nullptr;
    QLabel* m_lblElapsedTimeValue = nullptr;
    QLabel* m_lblSchedule = nullptr;
    QLabel* m_lblScheduleValue = nullptr;
    QLabel* m_lblRemainingSpace = nullptr;
    QLabel* m_lblRemainingSpaceText = nullptr;
    OrvProgressBar* m_remainingSpaceBar = nullptr;
};
