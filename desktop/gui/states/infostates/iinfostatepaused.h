#pragma once

#include "gui/states/infostates/iinfostate.h"

class QPushButton;

// A paused state: icon, title and a play button.
class IInfoStatePaused : public IInfoState
{
    Q_OBJECT
public:
    explicit IInfoStatePaused(QWidget* parent);
    ~IInfoStatePaused() override;

    void setCssStyles() override;

    QPushButton* playButton() const { return m_btnPlay; }

protected:
    QPushButton* m_btnPlay = nullptr;
};
