#pragma once

#include "gui/states/infostates/iinfostate.h"

// The service lost the back end; the button signs in again with the stored token.
class InfoStateConnectionLost : public IInfoState
{
    Q_OBJECT
public:
    explicit InfoStateConnectionLost(QWidget* parent = nullptr);
    ~InfoStateConnectionLost() override;

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

    ActionButton* actionButton() const { return m_btnAction; }

public slots:
    void onBtnRetryClicked();

private:
    ActionButton* m_btnAction = nullptr;
};
