#pragma once

#include "gui/states/infostates/iinfostate.h"

class QPushButton;

// A running state: icon, title, a value (percent or file count) and a pause button. A state that
// follows the job's progress listens to the jobs manager only while it is shown, and takes the
// current job's percent each time it shows.
class IInfoStateInProgress : public IInfoState
{
    Q_OBJECT
public:
    explicit IInfoStateInProgress(QWidget* parent);
    ~IInfoStateInProgress() override;

    void setCssStyles() override;

    QString value() const;
    QPushButton* pauseButton() const { return m_btnPause; }
    bool isFollowingProgress() const { return bool(m_progressConnection); }

public slots:
    // "42%".
    void setProgressPercent(int percent);

protected:
    void setFollowsJobProgress(bool follows) { m_followsJobProgress = follows; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QLabel* m_lblValue = nullptr;
    QPushButton* m_btnPause = nullptr;

private:
    bool m_followsJobProgress = false;
    QMetaObject::Connection m_progressConnection;
};
