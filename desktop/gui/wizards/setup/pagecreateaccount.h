#pragma once

#include "gui/views/ipage.h"

class FieldErrorPopup;
class OrvAnimatedButton;
class OrvButtonWidget;
class PasswordStrengthWidget;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class WizardTitle;

// The setup wizard's create-account page (121): e-mail, password twice with its strength meter,
// the consent box that enables "Create my Account", and the links to the terms and the privacy
// policy. The sign-up goes to the service; on success the credentials stay with the account
// object for the confirm-account page, which follows. Input and back-end errors show in the
// field-error pop-up at the field concerned. Leaving the page while a sign-up runs ends the
// wait: its reply is then ignored.
class PageCreateAccount : public IPage
{
    Q_OBJECT
public:
    explicit PageCreateAccount(QWidget* parent = nullptr);
    ~PageCreateAccount() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    void activate() override;
    void deactivate() override;

    FieldErrorPopup* errorPopup() const { return m_errorPopup; }
    bool isSignUpRunning() const { return m_signUpRunning; }

public slots:
    void applyColorScheme();
    void onBtnLoginClicked();
    void onBtnSettingsClicked();
    void onBtnCreateAccountClicked();
    void onPasswordTextChanged(QString password);
    void onSignUpResult(uint error, QString response);
    void onLblLegalDocsLinkActivated(QString link);
    void onChbMarketingConsentToggled(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool verifyInput(const QString& email, const QString& password);
    void showError(QWidget* field, const QString& title, const QString& message);
    void endSignUp();
    void updateLegalDocs();

    QVBoxLayout* m_mainLayout = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QGridLayout* m_glMainContent = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QWidget* m_wRegCredentials = nullptr;
    QLabel* m_lblEnterEmail = nullptr;
    QLineEdit* m_txtEmail = nullptr;
    QLabel* m_lblCreatePassword = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    PasswordStrengthWidget* m_wPasswordStrength = nullptr;
    QLabel* m_lblConfirmPassword = nullptr;
    QLineEdit* m_txtConfirmPassword = nullptr;
    QWidget* m_wBackground = nullptr;
    QWidget* m_wMarketingConsent = nullptr;
    QCheckBox* m_chbMarketingConsent = nullptr;
    QLabel* m_lblConsent = nullptr;
    QLabel* m_lblLegalDocs = nullptr;
    OrvAnimatedButton* m_btnCreateAccount = nullptr;
    OrvButtonWidget* m_btnTitleSettings = nullptr;
    OrvButtonWidget* m_btnTitleLogin = nullptr;
    FieldErrorPopup* m_errorPopup = nullptr;

    int m_arrowOffset = 0;
    int m_popupGap = 0;
    QSize m_loaderSize;

    QString m_strErrorTitle;
    QString m_strInvalidEmail;
    QString m_strEmailExists;
    QString m_strPasswordsMismatch;
    QString m_strPasswordLength;
    QString m_strGeneralError;
    QString m_strEmailOfOtherProduct;
    bool m_signUpRunning = false;
};
