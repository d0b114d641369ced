#include "gui/wizards/setup/pagelogin.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "account/accounterrorcodes.h"
#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/fielderrorpopup.h"
#include "gui/tooltips/tooltipmessage.h"
#include "gui/wizards/setup/wizardpagekit.h"
#include "gui/wizards/wizardtitle.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "startup/pageid.h"
#include "startup/startupmanager.h"
#include "tracking/trackingmanager.h"

PageLogin::PageLogin(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageLoginClass"));
    resize(GuiUtils::scaled(500), GuiUtils::scaled(500));

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_verticalLayout->addWidget(m_wTitle);
    m_verticalLayout->addItem(WizardPageKit::fixedGap(104));

    m_formLayout = new QVBoxLayout;
    m_formLayout->setObjectName(QStringLiteral("m_formLayout"));
    m_formLayout->setSpacing(GuiUtils::scaled(4));
    m_formLayout->setContentsMargins(GuiUtils::scaled(40), 0, 0, 0);
    m_lblUserEmail = WizardPageKit::makeLabel(this, "m_lblUserEmail", true);
    m_txtEmail = WizardPageKit::makeLineEdit(this, "m_txtEmail", false);
    m_lblPassword = WizardPageKit::makeLabel(this, "m_lblPassword", true);
    m_txtPassword = WizardPageKit::makeLineEdit(this, "m_txtPassword", true);
    m_btnForgottenPass = new QPushButton(this);
    m_btnForgottenPass->setObjectName(QStringLiteral("m_btnForgottenPass"));
    m_btnForgottenPass->setCursor(Qt::PointingHandCursor);
    m_btnForgottenPass->setFont(GuiUtils::createFont(12, true, false));
    m_btnForgottenPass->setAutoDefault(false);
    m_formLayout->addWidget(m_lblUserEmail);
    m_formLayout->addWidget(m_txtEmail);
    m_formLayout->addItem(WizardPageKit::fixedGap(34));
    m_formLayout->addWidget(m_lblPassword);
    m_formLayout->addWidget(m_txtPassword);
    m_formLayout->addItem(WizardPageKit::fixedGap(24));
    m_formLayout->addWidget(m_btnForgottenPass, 0, Qt::AlignLeft);
    m_verticalLayout->addLayout(m_formLayout);
    m_verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("m_buttonsLayout"));
    buttons->setSpacing(GuiUtils::scaled(13));
    buttons->setContentsMargins(0, 0, 0, GuiUtils::scaled(15));
    m_btnRegister = new OrvButton(this);
    m_btnRegister->setObjectName(QStringLiteral("m_btnRegister"));
    m_btnLogin = new OrvAnimatedButton(this);
    m_btnLogin->setObjectName(QStringLiteral("m_btnLogin"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_btnRegister);
    buttons->addWidget(m_btnLogin);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_verticalLayout->addLayout(buttons);

    m_btnLogin->setIcon(OrvButton::IconLeft, QStringLiteral(":/wizards/login_key_15_15.svg"));
    m_btnLogin->setButtonType(1);
    m_btnRegister->setIcon(OrvButton::IconLeft, QStringLiteral(":/wizards/plus_blue_1_15_15.svg"));
    m_btnRegister->setButtonType(1);
    for (OrvButton* button : {static_cast<OrvButton*>(m_btnRegister), static_cast<OrvButton*>(m_btnLogin)}) {
        button->setFixedHeight(GuiUtils::scaled(30));
        button->setAutoDefault(false);
    }
    m_btnTitleSettings = WizardPageKit::addTitleButton(m_wTitle, "m_btnTitleSettings",
                                                       QStringLiteral(":/wizards/settings_18_16.svg"));

    m_arrowOffset = GuiUtils::scaled(20);
    m_popupGap = GuiUtils::scaled(30);
    m_loaderSize = QSize(GuiUtils::scaled(15), GuiUtils::scaled(15));

    applyColorScheme();
    setupTooltip();
    retranslate();
    m_btnLogin->load(QStringLiteral(":/wizards/loader_white_15_15.svg"), m_loaderSize);

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageLogin::applyColorScheme);
    connect(m_btnRegister, &QPushButton::clicked, this, &PageLogin::onBtnRegisterClicked);
    connect(m_btnForgottenPass, &QPushButton::clicked, this, &PageLogin::onBtnForgottenPassClicked);
    connect(m_btnLogin, &QPushButton::clicked, this, &PageLogin::onBtnLoginClicked);
    connect(m_btnTitleSettings, &OrvButtonWidget::clicked, this, &PageLogin::onTitleLoginButtonClicked);
    connect(m_errorPopup, &FieldErrorPopup::linkActivated, this, &PageLogin::onTooltipLinkActivated);
}

PageLogin::~PageLogin() = default;

int PageLogin::pageId() const
{
    return PageId::Login;
}

QString PageLogin::trackingName() const
{
    return QStringLiteral("PageLogin");
}

bool PageLogin::isNavigable() const
{
    return false;
}

void PageLogin::setupTooltip()
{
    if (m_errorPopup)
        return;
    m_errorPopup = new FieldErrorPopup(this, QStringLiteral("PageLoginTooltipError"));
    m_errorPopup->setFields({m_txtEmail, m_txtPassword}, WizardPageKit::LINE_EDIT_CLASS);
}

void PageLogin::retranslate()
{
    m_lblUserEmail->setText(QCoreApplication::translate("PageLoginClass", "Email"));
    m_txtEmail->setPlaceholderText(QCoreApplication::translate("PageLoginClass", "Enter your email"));
    m_lblPassword->setText(QCoreApplication::translate("PageLoginClass", "Password"));
    m_txtPassword->setPlaceholderText(QCoreApplication::translate("PageLoginClass", "Password", "Placeholder String"));
    m_btnForgottenPass->setText(QCoreApplication::translate("PageLoginClass", "Forgot password?"));
    m_btnRegister->setText(QCoreApplication::translate("PageLoginClass", "Sign Up"));
    m_btnLogin->setText(QCoreApplication::translate("PageLoginClass", "Login to Orvane Backup"));

    m_wTitle->setTitle(tr("Login"));
    m_btnTitleSettings->setText(tr("Settings"));
    m_strErrorTitle = tr("Error");
    m_strWrongCredentials = tr("Wrong Email or password.");
    m_strInvalidEmail = tr("Invalid email");
    m_strPasswordLength = tr("Password must be between %1 and %2 characters").arg(WizardPageKit::MIN_PASSWORD_LENGTH).arg(WizardPageKit::MAX_PASSWORD_LENGTH);
    // A template: the numbers come with the back end's settings reply, so they are filled in when shown.
    m_strGeneralError = tr("There was a problem, please try again. If the problem persists, please contact Support at <br> <br> "
                           "International (Ireland)#: %1 <br> <br> International (USA)#: %2 <br> <br> USA Toll Free#: %3");
    rebuildNotConfirmedMessage();
}

void PageLogin::rebuildNotConfirmedMessage()
{
    m_strNotConfirmed = tr("The email that you have entered has not yet been confirmed. <b><a href=# "
                           "style=color:\"%1\" style=text-decoration:none>Click Here</a></b> for instructions about "
                           "email confirmations.")
                            .arg(WizardPageKit::skinColor(QStringLiteral("[action_blue]")));
}

void PageLogin::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("login_page"));
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_txtEmail, WizardPageKit::LINE_EDIT_CLASS);
    GuiUtils::setCssClass(m_txtPassword, WizardPageKit::LINE_EDIT_CLASS);
    GuiUtils::setCssClass(m_btnForgottenPass, QStringLiteral("orv_btn orv_blue_text"));
    GuiUtils::setCssClass(m_btnRegister, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnLogin, QStringLiteral("accented_btn"));
    rebuildNotConfirmedMessage();
}

void PageLogin::activate()
{
    if (StartUpManager* startUp = OrvDeskCore::instance()->getStartUpManager()) {
        connect(startUp, &StartUpManager::finished, this, &PageLogin::onStartUpFinished, Qt::UniqueConnection);
        m_finishedConnected = true;
    }
    m_btnLogin->setDefault(true);
    const QString username = SettingsManager::getUsername();
    if (!username.isEmpty())
        m_txtEmail->setText(username);
}

void PageLogin::deactivate()
{
    m_txtEmail->clear();
    m_txtPassword->clear();
    setInputsEnabled(true);
    m_btnLogin->setAnimated(false);
    if (m_finishedConnected) {
        if (StartUpManager* startUp = OrvDeskCore::instance()->getStartUpManager())
            disconnect(startUp, &StartUpManager::finished, this, &PageLogin::onStartUpFinished);
        m_finishedConnected = false;
    }
}

void PageLogin::setInputsEnabled(bool enabled)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_txtEmail), static_cast<QWidget*>(m_txtPassword),
                            static_cast<QWidget*>(m_btnForgottenPass), static_cast<QWidget*>(m_btnRegister),
                            static_cast<QWidget*>(m_btnLogin)})
        widget->setEnabled(enabled);
}

bool PageLogin::verifyInput(const QString& email, const QString& password)
{
    QWidget* field = nullptr;
    QString message;
    if (!GuiUtils::isValidEmail(email)) {
        field = m_txtEmail;
        message = m_strInvalidEmail;
        m_txtPassword->clear();
    } else if (!WizardPageKit::isPasswordLengthValid(password)) {
        field = m_txtPassword;
        message = m_strPasswordLength;
    } else {
        return true;
    }
    if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
        tracking->logError(trackingName(), QStringLiteral("verifyInput()"), QStringLiteral("Invalid email or password"));
    showError(field, m_strErrorTitle, message);
    return false;
}

void PageLogin::showError(QWidget* field, const QString& title, const QString& message)
{
    m_errorPopup->setTexts(title, message);
    if (field) {
        m_errorPopup->showAtField(field, m_arrowOffset);
        return;
    }
    // Right of the e-mail field, as wide as the password field.
    const QPoint corner = m_txtEmail->mapToGlobal(QPoint(m_txtPassword->width() - 1, 0));
    m_errorPopup->showAtPoint(corner + QPoint(m_popupGap, 0), m_arrowOffset);
}

void PageLogin::onBtnLoginClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Login to Orvane button clicked"));
    m_errorPopup->resetFields();
    // Sent as typed: a blank may belong to the password.
    const QString email = m_txtEmail->text();
    const QString password = m_txtPassword->text();
    if (!verifyInput(email, password))
        return;
    setInputsEnabled(false);
    m_btnLogin->setAnimated(true);
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        account->login(email, password);
}

void PageLogin::onStartUpFinished(uint errCode)
{
    if (errCode == 0)
        return;
    WizardPageKit::signOutAfterFailedSignIn();
    setInputsEnabled(true);
    m_btnLogin->setAnimated(false);

    QWidget* field = nullptr;
    QString message = WizardPageKit::withSupportPhones(m_strGeneralError);
    if (errCode == AccountErrorCode::WrongCredentials || errCode == AccountErrorCode::WrongCredentialsLast) {
        message = m_strWrongCredentials;
    } else if (errCode == AccountErrorCode::EmailNotConfirmed) {
        message = m_strNotConfirmed;
        field = m_txtEmail;
    }
    // The link of the not-confirmed message takes the typed password to the confirm page.
    if (errCode != AccountErrorCode::EmailNotConfirmed)
        m_txtPassword->clear();
    showError(field, m_strErrorTitle, message);
}

void PageLogin::onBtnForgottenPassClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Forgot Password button clicked"));
    WizardPageKit::openBackendLink(int(BackendLink::ForgotPasswordPage));
}

void PageLogin::onBtnRegisterClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Register button clicked"));
    emit navigateToPrevPage();
}

void PageLogin::onTitleLoginButtonClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Title login button clicked"));
    WizardPageKit::runWizardSettings(this);
}

void PageLogin::onTooltipLinkActivated(QString link)
{
    Q_UNUSED(link)
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Email not confirmed error link clicked"),
                            QStringLiteral("Navigating to Confirm account page"));
    m_errorPopup->hide();
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        account->setCredentials(m_txtEmail->text(), m_txtPassword->text());
    emit navigateToNextPage();
}
