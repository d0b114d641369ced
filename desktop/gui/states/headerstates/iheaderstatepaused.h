#pragma once

#include "gui/states/iorvstate.h"

class QHBoxLayout;
class QLabel;
class QPushButton;

// A paused job on the orange strip: icon, line, the percent it stopped at ("42%") and a resume
// button that nothing is connected to yet. It reads the percent from the current job on show.
class IHeaderStatePaused : public IOrvState
{
    Q_OBJECT
public:
    explicit IHeaderStatePaused(QWidget* parent);
    ~IHeaderStatePaused() override;

    void setCssStyles() override;
    QString text() const;
    QString percentText() const;
    QPushButton* resumeButton() const { return m_btnResume; }

protected:
    void showEvent(QShowEvent* event) override;

    QHBoxLayout* m_hlLayout = nullptr;
    QLabel* m_lblStateIcon = nullptr;
    QLabel* m_lblText = nullptr;
    QLabel* m_lblPercent = nullptr;
    QPushButton* m_btnResume = nullptr;

private slots:
    void setProgressPercent(int percent);
};
