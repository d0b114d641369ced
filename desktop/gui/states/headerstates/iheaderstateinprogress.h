#pragma once

#include <QPointer>

#include "gui/states/iorvstate.h"

class OrvJobsManager;
class QHBoxLayout;
class QLabel;
class QPushButton;

// A running job on the blue strip: icon, "n of N files" line, "(42%)". While shown it follows
// the jobs manager's progress and completed-files signals; the total is read from the current
// job at each show.
class IHeaderStateInProgress : public IOrvState
{
    Q_OBJECT
public:
    explicit IHeaderStateInProgress(QWidget* parent);
    ~IHeaderStateInProgress() override;

    void setCssStyles() override;
    QString text() const;
    QString percentText() const;
    QPushButton* pauseButton() const { return m_btnPause; }
    uint completedFilesCount() const { return m_completedFilesCount; }
    uint totalFilesCount() const { return m_totalFilesCount; }

signals:
    void completedFilesCountChanged();
    void totalFilesCountChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QHBoxLayout* m_hlLayout = nullptr;
    QLabel* m_lblStateIcon = nullptr;
    QLabel* m_lblText = nullptr;
    QLabel* m_lblPercent = nullptr;
    QPushButton* m_btnPause = nullptr;
    // The line's source, translated by the concrete class: %L2 done of %L1 and a plural token on
    // %L1. The total and the plural are filled in here, the completed count on each change.
    void setTextTemplate(const QString& translatedSource);

    uint m_completedFilesCount = 0;
    uint m_totalFilesCount = 0;
    QString m_textTemplate;

private slots:
    void setProgressPercent(int percent);
    void setTotalFilesCount(uint numFiles);
    void setCompletedFilesCount(uint numFiles);
    // The jobs manager's count is an int: a negative one counts as 0.
    void onJobCompletedFilesCount(int numFiles);
    void onTotalFilesCountChanged();
    void onCompletedFilesCountChanged();

private:
    QPointer<OrvJobsManager> m_jobs;
};
