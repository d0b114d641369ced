#pragma once

#include "gui/states/iorvstate.h"

class OrvButton;
class QHBoxLayout;
class QLabel;

// A failed job on the red strip: warning icon, bold line, "Try Again" and "Cancel" as links.
// Nothing is connected to the links yet.
class IHeaderStateError : public IOrvState
{
    Q_OBJECT
public:
    explicit IHeaderStateError(QWidget* parent);
    ~IHeaderStateError() override;

    void retranslateUi() override;
    void setCssStyles() override;
    QString text() const;
    OrvButton* tryAgainButton() const { return m_btnTryAgain; }
    OrvButton* abortButton() const { return m_btnAbort; }

protected:
    QHBoxLayout* m_hlLayout = nullptr;
    QLabel* m_lblStateIcon = nullptr;
    QLabel* m_lblText = nullptr;
    OrvButton* m_btnTryAgain = nullptr;
    OrvButton* m_btnAbort = nullptr;
};
