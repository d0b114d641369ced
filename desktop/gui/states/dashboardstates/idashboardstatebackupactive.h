#pragma once

#include <QMetaObject>

#include "gui/states/dashboardstates/idashboardstateanimated.h"

class OrvProgressBar;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A running, indexing or paused backup or restore card: the picture, a title with the percent,
// a thin bar, the job's number of files and a queued-tasks row.
class IDashboardStateBackupActive : public IDashboardStateAnimated
{
    Q_OBJECT
public:
    explicit IDashboardStateBackupActive(QWidget* parent);

    // Emits filesNumChanged() only for a number that differs from the stored one.
    void setFilesNum(quint64 count) override;
    quint64 filesNum() const { return m_filesNum; }
    bool isFollowingProgress() const { return bool(m_progressConnection); }

    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* progressValueLabel() const { return m_lblProgressValue; }
    OrvProgressBar* progressBar() const { return m_frProgress; }
    QPushButton* toggleButton() const { return m_btnToggle; }
    QLabel* actionLabel() const { return m_lblAction; }
    QLabel* numFilesLabel() const { return m_lblNumFiles; }
    QLabel* queuedTasksLabel() const { return m_lblQueuedTasks; }
    QLabel* numQueuedTasksLabel() const { return m_lblNumQueuedTasks; }

public slots:
    void setNumQueuedTasks(int numQueuedTasks);
    // "45%" and the bar at 45 at once; the bar ignores a negative percent.
    void setProgressPercent(int progressPercent);

signals:
    void filesNumChanged();

protected slots:
    void onFilesNumChanged();
    // No pause or resume is offered for a single job yet.
    void onPauseBtnClicked() {}
    void onPlayBtnClicked() {}

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The running cards read the current job on show and follow its progress until hidden.
    void setFollowsJobProgress(bool follows) { m_followsJobProgress = follows; }
    // Track and fill by skin colour id; an id the skin lacks gives an invalid colour.
    void setBarColors(const QString& trackId, const QString& fillId);
    // The classes every job card shares.
    void setCommonCssStyles();
    // Strip, toggle button and the file-count connection of a running or paused card.
    void setupActiveCard(const QString& spritePath, int frameCount, bool loop, const QString& toggleClass,
                         const char* toggleSlot);
    // An indexing card shows only its picture and title.
    void setupIndexingCard(const QString& spritePath, int frameCount);

    QHBoxLayout* m_hlMainLayout = nullptr;
    QVBoxLayout* m_vlInfo = nullptr;
    QHBoxLayout* m_hlTitle = nullptr;
    QPushButton* m_btnToggle = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblProgressValue = nullptr;
    OrvProgressBar* m_frProgress = nullptr;
    QGridLayout* m_glDataGroup = nullptr;
    QLabel* m_lblAction = nullptr;
    QLabel* m_lblNumFiles = nullptr;
    QLabel* m_lblQueuedTasks = nullptr;
    QLabel* m_lblNumQueuedTasks = nullptr;
    quint64 m_filesNum = 0;

private:
    bool m_followsJobProgress = false;
    QMetaObject::Connection m_progressConnection;
};
