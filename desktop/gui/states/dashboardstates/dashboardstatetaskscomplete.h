/*
 * Declares the card for finished tasks, an animated card with its own title and details grid.
 * Which state it stands for is decided by the constructor argument, not by a subclass.
 */
#pragma once

#include <QDateTime>

#include "gui/states/dashboardstates/idashboardstateanimated.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The tasks are done: the current job's number of files and its finish time. One class for the
// backup (5) and the restore (10) id.
class DashboardStateTasksComplete : public IDashboardStateAnimated
{
    Q_OBJECT
public:
    // The id is stored unchecked and handed back by getStateId, so the caller must pass the right
    // one.
    explicit DashboardStateTasksComplete(quint8 stateId, QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;
    void setFilesNum(quint64 count) override;

    // The labels belong to the card and are deleted with it.
    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* filesNumLabel() const { return m_lblFilesNum; }
    QLabel* completionDateLabel() const { return m_lblCompletionDate; }
    QLabel* processedLabel() const { return m_lblProcessed; }
    QLabel* completedLabel() const { return m_lblCompleted; }

public slots:
    void setCompletionDate(QDateTime completionDate);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateFilesNumText();

    // Both this row and the column below are created by buildPictureRow in the base.
    QHBoxLayout* m_hlMainLayout = nullptr;
    QVBoxLayout* m_vlInfo = nullptr;
    QGridLayout* m_glDetails = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblProcessed = nullptr;
    QLabel* m_lblFilesNum = nullptr;
    QLabel* m_lblCompleted = nullptr;
    QLabel* m_lblCompletionDate = nullptr;
    // Kept as a number so that the text can be rebuilt in another language.
    quint64 m_filesNum = 0;
    // Set once at construction; nothing in the class changes it later.
    quint8 m_stateId = 0;
};
