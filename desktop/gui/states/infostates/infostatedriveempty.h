#pragma once

#include "gui/states/infostates/iinfostate.h"

// The drive holds no files; its button has no action yet.
class InfoStateDriveEmpty : public IInfoState
{
    Q_OBJECT
public:
    explicit InfoStateDriveEmpty(QWidget* parent = nullptr);
    ~InfoStateDriveEmpty() override;

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

    ActionButton* actionButton() const { return m_btnAction; }

private:
    ActionButton* m_btnAction = nullptr;
};
