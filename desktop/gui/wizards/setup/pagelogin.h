#pragma once

#include "gui/views/ipage.h"

class FieldErrorPopup;
class OrvAnimatedButton;
class OrvButton;
class OrvButtonWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class WizardTitle;

// The setup wizard's sign-in page (122): e-mail and password, "Forgot password?", "Sign Up"
// (back to the create-account page) and the wizard's settings. The credentials go to the
// account object; the outcome arrives as the start-up chain's finished(), which moves the wizard
// on by itself after a success. A failure signs the application out again and shows its message
// in the field-error pop-up.
class PageLogin : public IPage
{
    Q_OBJECT
public:
    explicit PageLogin(QWidget* parent = nullptr);
    ~PageLogin() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    void activate() override;
    void deactivate() override;

    FieldErrorPopup* errorPopup() const { return m_errorPopup; }

public slots:
    void applyColorScheme();
    void setupTooltip();
    void onBtnForgottenPassClicked();
    void onBtnRegisterClicked();
    void onBtnLoginClicked();
    void onStartUpFinished(uint errCode);
    void onTitleLoginButtonClicked();
    void onTooltipLinkActivated(QString link);

private:
    bool verifyInput(const QString& email, const QString& password);
    void showError(QWidget* field, const QString& title, const QString& message);
    void setInputsEnabled(bool enabled);
    void rebuildNotConfirmedMessage();

    QVBoxLayout* m_verticalLayout = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QVBoxLayout* m_formLayout = nullptr;
    QLabel* m_lblUserEmail = nullptr;
    QLineEdit* m_txtEmail = nullptr;
    QLabel* m_lblPassword = nullptr;
    QLineEdit* m_txtPassword = nullptr;
    QPushButton* m_btnForgottenPass = nullptr;
    OrvButton* m_btnRegister = nullptr;
    OrvAnimatedButton* m_btnLogin = nullptr;
    OrvButtonWidget* m_btnTitleSettings = nullptr;
    FieldErrorPopup* m_errorPopup = nullptr;

    int m_arrowOffset = 0;
    int m_popupGap = 0;
    QSize m_loaderSize;

    QString m_strErrorTitle;
    QString m_strWrongCredentials;
    QString m_strInvalidEmail;
    QString m_strPasswordLength;
    QString m_strNotConfirmed;
    QString m_strGeneralError;
    bool m_finishedConnected = false;
};
