#pragma once

#include "account/deviceregistrationwait.h"
#include "gui/views/ipage.h"

class FieldErrorPopup;
class OrvAnimatedButton;
class OrvButtonWidget;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class WizardTitle;

// Setup wizard page 124: the user names this computer (its host name is proposed on every
// activation) and the page registers it with the account. The name is sent as typed, 3 to 120
// UTF-16 units. Only a successful registration moves the wizard on; failures show in the
// field-error pop-up. An answer that does not come within the registration time-out ends the
// wait like an unknown error, and a late answer is then ignored while no registration waits.
class PageNameYourPc : public IPage
{
    Q_OBJECT
public:
    static constexpr int MIN_NAME_LENGTH = 3;
    static constexpr int MAX_NAME_LENGTH = 120;

    explicit PageNameYourPc(QWidget* parent = nullptr);
    ~PageNameYourPc() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;
    void activate() override;
    // Leaving while registering stops waiting for the answer.
    void deactivate() override;

    bool isRegistering() const { return m_registering; }
    FieldErrorPopup* errorPopup() const { return m_errorPopup; }

public slots:
    void applyColorScheme();
    void onBtnNextClicked();
    void onUserDeviceRegistered(uint errCode);
    void onTitleSettingsButtonClicked();

private slots:
    void onRegistrationTimeout();

private:
    void endRegistration();
    void setInputsEnabled(bool enabled);
    // At the field with its arrow; without a field, scale(30) right of the name field, no arrow.
    void showErrorTooltip(QWidget* field, const QString& title, const QString& message);

    QVBoxLayout* m_verticalLayout = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QLabel* m_lblComputerName = nullptr;
    QLineEdit* m_txtComputerName = nullptr;
    OrvAnimatedButton* m_btnNext = nullptr;
    OrvButtonWidget* m_btnTitleSettings = nullptr;
    FieldErrorPopup* m_errorPopup = nullptr;
    DeviceRegistrationWait m_registration;
    bool m_registering = false;

    int m_arrowOffset = 0;
    int m_popupGap = 0;
    QSize m_loaderSize;

    QString m_strErrorTitle;
    QString m_strLengthError;
    QString m_strGeneralError;
    QString m_strNameTaken;
};
