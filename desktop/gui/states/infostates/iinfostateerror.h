#pragma once

#include "gui/states/infostates/iinfostate.h"

// An error state: warning icon, title, "Try Again" and "Cancel" (neither acts yet).
class IInfoStateError : public IInfoState
{
    Q_OBJECT
public:
    explicit IInfoStateError(QWidget* parent);
    ~IInfoStateError() override;

    void retranslateUi() override;
    void setCssStyles() override;

    ActionButton* retryButton() const { return m_btnRetry; }
    ActionButton* cancelButton() const { return m_btnCancel; }

protected:
    ActionButton* m_btnRetry = nullptr;
    ActionButton* m_btnCancel = nullptr;
};
