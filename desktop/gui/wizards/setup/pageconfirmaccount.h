#pragma once

#include "gui/views/ipage.h"

class OrvAnimatedButton;
class OrvButtonWidget;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class WizardTitle;

// The setup wizard's confirm-account page (123): the new account must confirm its e-mail before
// it signs in. "Next" signs in with the credentials the account object keeps from the sign-up
// (or from the sign-in page's not-confirmed link); the start-up chain moves the wizard on after a
// success. A failure signs the application out again and shows a red message, with the support
// numbers unless the e-mail is still unconfirmed. Leaving the page drops the kept credentials.
class PageConfirmAccount : public IPage
{
    Q_OBJECT
public:
    explicit PageConfirmAccount(QWidget* parent = nullptr);
    ~PageConfirmAccount() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    void activate() override;
    void deactivate() override;

public slots:
    void applyColorScheme();
    void onBtnNextClicked();
    void onBtnLoginClicked();
    void onStartupFinished(uint errCode);

private:
    void setPhoneTexts();

    QVBoxLayout* m_vlMainLayout = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QWidget* m_wContent = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QLabel* m_lblPleaseConfirm = nullptr;
    QWidget* m_wNoEmail = nullptr;
    QLabel* m_lblNoEmailIcon = nullptr;
    QLabel* m_lblNoEmail = nullptr;
    QLabel* m_lblWaitMore = nullptr;
    QLabel* m_lblCheckSpam = nullptr;
    QLabel* m_lblError = nullptr;
    QWidget* m_wPhones = nullptr;
    QLabel* m_lblIreland = nullptr;
    QLabel* m_lblUSA = nullptr;
    QLabel* m_lblTollFree = nullptr;
    OrvAnimatedButton* m_btnNext = nullptr;
    OrvButtonWidget* m_btnTitleLogin = nullptr;

    QSize m_loaderSize;
    int m_phoneFontSize = 0;
    QString m_strGeneralError;
    QString m_strNotConfirmed;
    bool m_finishedConnected = false;
};
