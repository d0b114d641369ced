#pragma once

#include "gui/states/dashboardstates/idashboardstateanimated.h"

class OrvButton;
class OrvWordWrapLabel;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The back end cannot be reached: the support line's numbers and "Try Again", which signs in
// again with the stored token.
class DashboardStateConnectionLost : public IDashboardStateAnimated
{
    Q_OBJECT
public:
    explicit DashboardStateConnectionLost(QWidget* parent = nullptr);

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* subtitleLabel() const;
    QList<QLabel*> phoneLabels() const;
    OrvButton* tryAgainButton() const { return m_btnTryAgain; }
    int phoneFontSize() const { return m_phoneFontSize; }

protected:
    // The numbers may have come with the back end's settings reply since the last show.
    void showEvent(QShowEvent* event) override;

private slots:
    void onBtnTryAgainClicked();

private:
    void setPhoneTexts();

    QHBoxLayout* m_hlMainLayout = nullptr;
    QVBoxLayout* m_vlInfo = nullptr;
    QLabel* m_lblTitle = nullptr;
    OrvWordWrapLabel* m_lblSubtitle = nullptr;
    QHBoxLayout* m_hlSupportPhoneNumbers = nullptr;
    QLabel* m_lblPhoneNumberIreland = nullptr;
    QLabel* m_lblPhoneNumberUSA = nullptr;
    QLabel* m_lblPhoneNumberUSATollFree = nullptr;
    QHBoxLayout* m_hlBtnsGrp = nullptr;
    OrvButton* m_btnTryAgain = nullptr;
    int m_phoneFontSize = 11;
};
