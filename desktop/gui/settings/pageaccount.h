#pragma once

#include "gui/views/ipage.h"

class FieldErrorPopup;
class OrvAnimatedButton;
class PasswordStrengthWidget;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTimer;
class QVBoxLayout;
class QWidget;

// The settings window's account page: the signed-in e-mail and the password change, sent through
// the user account to the service. The answer shows in a pop-up at the form; a success keeps the
// user signed in with the new token the account stored. The form waits for one answer at a time
// and gives up with the general error when the service link drops or stays silent for a minute.
class PageAccount : public IPage
{
    Q_OBJECT
public:
    explicit PageAccount(QWidget* parent = nullptr);
    ~PageAccount() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override;
    void retranslate() override;
    void activate() override;

    static constexpr int MIN_PASSWORD_LENGTH = 6;
    static constexpr int MAX_PASSWORD_LENGTH = 50;
    static constexpr int ANSWER_TIMEOUT_MS = 60000;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void applyColorScheme();
    void onBtnChangePasswordClicked();
    void onChangePasswordCompleted(uint errCode);
    void onNewPasswordTextChanged(QString password);
    void onTooltipLinkActivated(QString link);
    void onAnswerLost();

private:
    bool verifyInput(const QString& current, const QString& newPassword, const QString& confirmation);
    void showTooltip(int kind, QWidget* field, const QString& title, const QString& text);
    void updateEmailLabel();
    void resetLineEditStyles();
    void retranslateTexts();
    void setChanging(bool changing);
    void endRequest();
    QString lengthText() const;

    int m_arrowPos;
    int m_noFieldOffset;
    int m_fieldMessageWidth;
    int m_noFieldMessageWidth;
    QString m_email;
    FieldErrorPopup* m_popup = nullptr;
    QTimer* m_answerTimer = nullptr;

    QGridLayout* m_glMain = nullptr;
    QLabel* m_lblUsername = nullptr;
    QLabel* m_lblUserEmail = nullptr;
    QLabel* m_lblChangePassword = nullptr;
    QWidget* m_wPassword = nullptr;
    QVBoxLayout* m_vlPassword = nullptr;
    QLabel* m_lblOldPassword = nullptr;
    QLineEdit* m_leOldPassword = nullptr;
    QLabel* m_lblNewPassword = nullptr;
    QLineEdit* m_leNewPassword = nullptr;
    PasswordStrengthWidget* m_wPassStrength = nullptr;
    QLabel* m_lblReEnterPassword = nullptr;
    QLineEdit* m_leReEnterPassword = nullptr;
    OrvAnimatedButton* m_btnChangePassword = nullptr;
};
