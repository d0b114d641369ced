/*
 * Declares the waiting-message row with its action button and the slot that the constructor
 * connects to it.
 */
#pragma once

#include "gui/states/infostates/iinfostate.h"

// A support answer waits; the button opens the user's tickets.
class InfoStateMessage : public IInfoState
{
    Q_OBJECT
public:
    explicit InfoStateMessage(QWidget* parent = nullptr);
    ~InfoStateMessage() override;

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

    // The state keeps ownership and deletes the button itself, so callers must not.
    ActionButton* actionButton() const { return m_btnAction; }

public slots:
    void onBtnViewMessageClicked();

private:
    ActionButton* m_btnAction = nullptr;
};
