/*
 * Collects e-mail, password and consent, checks them locally and sends the sign-up request to the
 * back end. The reply comes later as a signal, connected only while the page is active, and one
 * flag, m_signUpRunning, ties it to the request sent from here. While that flag is set the fields
 * and the button are locked; endSignUp is the one place that releases them. Success hands the
 * credentials to the account object and moves on; a failure is shown in a popup, at the field
 * concerned where there is one.
 */
#include "gui/wizards/setup/pagecreateaccount.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "account/accounterrorcodes.h"
#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/language/languagemanager.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/orvwidgets/passwordstrength/passwordstrengthwidget.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/fielderrorpopup.h"
#include "gui/tooltips/tooltipmessage.h"
#include "gui/wizards/setup/wizardpagekit.h"
#include "gui/wizards/wizardtitle.h"
#include "ipc/ipccommunicator.h"
#include "netutils/weblink.h"
#include "settings/settingsmanager.h"
#include "startup/backendlink.h"
#include "startup/pageid.h"
#include "tracking/trackingmanager.h"

namespace {

// The class is set here and again by applyColorScheme, so a label added to the page should also
// join the list there.
QLabel* makeClassedLabel(QWidget* parent, const char* name, bool bold)
{
    QLabel* label = WizardPageKit::makeLabel(parent, name, bold);
    GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    return label;
}

// Can give null, so each caller tests the result before using it.
IpcCommunicator* ipc()
{
    return OrvDeskCore::instance()->getIpcCommunicator();
}
} // namespace

// Builds widgets first, then geometry values, colours, popup and texts, and connects the signals
// last, so no slot of this page runs on a half-built page.
PageCreateAccount::PageCreateAccount(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageCreateAccountClass"));
    resize(GuiUtils::scaled(500), GuiUtils::scaled(500));

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setObjectName(QStringLiteral("m_mainLayout"));
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setTitleFont(GuiUtils::createFont(26, false, false));
    m_mainLayout->addWidget(m_wTitle);
    m_mainLayout->addItem(WizardPageKit::fixedGap(38));

    // Grid of two columns: row 0 holds the subtitle across both, row 1 a gap, row 2 the fields on
    // the left and the picture on the right, row 3 the consent part across both.
    m_glMainContent = new QGridLayout;
    m_glMainContent->setObjectName(QStringLiteral("m_glMainContent"));
    m_glMainContent->setHorizontalSpacing(0);
    m_glMainContent->setVerticalSpacing(0);
    m_glMainContent->setContentsMargins(GuiUtils::scaled(40), 0, 0, 0);
    m_lblSubtitle = makeClassedLabel(this, "m_lblSubtitle", false);
    m_glMainContent->addWidget(m_lblSubtitle, 0, 0, 1, 2);
    m_glMainContent->addItem(WizardPageKit::fixedGap(15), 1, 0);

    m_wRegCredentials = new QWidget(this);
    m_wRegCredentials->setObjectName(QStringLiteral("m_wRegCredentials"));
    auto* credentials = new QVBoxLayout(m_wRegCredentials);
    credentials->setObjectName(QStringLiteral("m_vlRegCreds"));
    credentials->setSpacing(GuiUtils::scaled(7));
    credentials->setContentsMargins(0, 0, 0, 0);
    m_lblEnterEmail = makeClassedLabel(m_wRegCredentials, "m_lblEnterEmail", true);
    m_txtEmail = WizardPageKit::makeLineEdit(m_wRegCredentials, "m_txtEmail", false);
    m_lblCreatePassword = makeClassedLabel(m_wRegCredentials, "m_lblCreatePassword", true);
    m_txtPassword = WizardPageKit::makeLineEdit(m_wRegCredentials, "m_txtPassword", true);
    m_wPasswordStrength = new PasswordStrengthWidget(m_wRegCredentials);
    m_wPasswordStrength->setObjectName(QStringLiteral("m_wPasswordStrength"));
    m_wPasswordStrength->setFixedWidth(GuiUtils::scaled(230));
    m_lblConfirmPassword = makeClassedLabel(m_wRegCredentials, "m_lblConfirmPassword", true);
    m_txtConfirmPassword = WizardPageKit::makeLineEdit(m_wRegCredentials, "m_txtConfirmPassword", true);
    // Takes the right-click menu and dropped text away from all three fields.
    for (QLineEdit* edit : {m_txtEmail, m_txtPassword, m_txtConfirmPassword}) {
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAcceptDrops(false);
    }
    credentials->addWidget(m_lblEnterEmail);
    credentials->addWidget(m_txtEmail);
    credentials->addItem(WizardPageKit::fixedGap(10));
    credentials->addWidget(m_lblCreatePassword);
    credentials->addWidget(m_txtPassword);
    credentials->addItem(WizardPageKit::fixedGap(4));
    credentials->addWidget(m_wPasswordStrength);
    credentials->addItem(WizardPageKit::fixedGap(12));
    credentials->addWidget(m_lblConfirmPassword);
    credentials->addWidget(m_txtConfirmPassword);
    m_glMainContent->addWidget(m_wRegCredentials, 2, 0);

    // An empty widget that shows a picture through its style class; the attribute below lets the
    // style sheet paint it.
    m_wBackground = new QWidget(this);
    m_wBackground->setObjectName(QStringLiteral("m_wBackground"));
    m_wBackground->setAttribute(Qt::WA_StyledBackground, true);
    m_wBackground->setFixedSize(GuiUtils::scaled(155), GuiUtils::scaled(215));
    m_glMainContent->addWidget(m_wBackground, 2, 1, Qt::AlignBottom);

    m_wMarketingConsent = new QWidget(this);
    m_wMarketingConsent->setObjectName(QStringLiteral("m_wMarketingConsent"));
    auto* consent = new QGridLayout(m_wMarketingConsent);
    consent->setObjectName(QStringLiteral("m_glMarketingConsent"));
    consent->setHorizontalSpacing(GuiUtils::scaled(10));
    consent->setVerticalSpacing(GuiUtils::scaled(15));
    consent->setContentsMargins(0, GuiUtils::scaled(25), GuiUtils::scaled(40), 0);
    // The small top margin and the stretch below hold the box beside the first line of the
    // statement, however many lines that wraps to.
    auto* box = new QVBoxLayout;
    box->setObjectName(QStringLiteral("m_chbLayout"));
    box->setSpacing(0);
    box->setContentsMargins(0, GuiUtils::scaled(3), 0, 0);
    m_chbMarketingConsent = new QCheckBox(m_wMarketingConsent);
    m_chbMarketingConsent->setObjectName(QStringLiteral("m_chbMarketingConsent"));
    box->addWidget(m_chbMarketingConsent, 0, Qt::AlignTop);
    box->addStretch();
    consent->addLayout(box, 0, 0);
    // The statement is a separate label because a QCheckBox does not wrap its own text. The event
    // filter installed further down makes it clickable like a real checkbox text.
    m_lblConsent = new QLabel(m_wMarketingConsent);
    m_lblConsent->setObjectName(QStringLiteral("m_lblConsent"));
    m_lblConsent->setWordWrap(true);
    m_lblConsent->setFont(GuiUtils::createFont(11, false, false));
    consent->addWidget(m_lblConsent, 0, 2);
    m_lblLegalDocs = new QLabel(m_wMarketingConsent);
    m_lblLegalDocs->setObjectName(QStringLiteral("m_lblLegalDocs"));
    m_lblLegalDocs->setWordWrap(true);
    m_lblLegalDocs->setFont(GuiUtils::createFont(11, false, false));
    m_lblLegalDocs->setTextFormat(Qt::RichText);
    // Makes the links clickable and reachable by keyboard. The label is not told to open external
    // links itself, so it emits linkActivated and the page decides what to open.
    m_lblLegalDocs->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Same column as the statement above, so both texts start at the same left edge; the column
    // stretch gives them the whole remaining width.
    consent->addWidget(m_lblLegalDocs, 1, 2);
    consent->setColumnStretch(2, 1);
    m_glMainContent->addWidget(m_wMarketingConsent, 3, 0, 1, 2);
    m_mainLayout->addLayout(m_glMainContent);

    m_mainLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_btnCreateAccount = new OrvAnimatedButton(this);
    m_btnCreateAccount->setObjectName(QStringLiteral("m_btnCreateAccount"));
    m_btnCreateAccount->setFixedHeight(GuiUtils::scaled(30));
    // Matches the unticked consent box. The box sends no signal for its initial state, so the
    // button has to start disabled explicitly.
    m_btnCreateAccount->setEnabled(false);
    // Stops the button from becoming the default through focus; activate sets the default instead.
    m_btnCreateAccount->setAutoDefault(false);
    m_mainLayout->addWidget(m_btnCreateAccount, 0, Qt::AlignHCenter);
    m_mainLayout->addItem(WizardPageKit::fixedGap(15));

    m_btnCreateAccount->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/plus_white_15_15_1.svg"));
    m_btnCreateAccount->setButtonType(1);
    m_btnTitleSettings = WizardPageKit::addTitleButton(m_wTitle, "m_btnTitleSettings",
                                                       QStringLiteral(":/wizards/settings_18_16.svg"));
    m_btnTitleLogin = WizardPageKit::addTitleButton(m_wTitle, "m_btnTitleLogin", QStringLiteral(":/wizards/login_18_16.svg"));

    // Scaled distances that showError uses to place the popup.
    m_arrowOffset = GuiUtils::scaled(20);
    m_popupGap = GuiUtils::scaled(30);
    m_loaderSize = QSize(GuiUtils::scaled(15), GuiUtils::scaled(15));

    applyColorScheme();
    m_errorPopup = new FieldErrorPopup(this, QStringLiteral("PageCreateAccountTooltipError"));
    // The popup gets the same three fields and the same style class that applyColorScheme uses for
    // them; keep both places in step when a field is added.
    m_errorPopup->setFields({m_txtEmail, m_txtPassword, m_txtConfirmPassword}, WizardPageKit::LINE_EDIT_CLASS);
    retranslate();
    // Routes the label's mouse events through eventFilter, which toggles the consent box.
    m_lblConsent->installEventFilter(this);
    // The loader is prepared once here; a click only switches the animation on.
    m_btnCreateAccount->load(QStringLiteral(":/wizards/loader_white_15_15.svg"), m_loaderSize);

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageCreateAccount::applyColorScheme);
    connect(m_btnTitleLogin, &OrvButtonWidget::clicked, this, &PageCreateAccount::onBtnLoginClicked);
    connect(m_btnTitleSettings, &OrvButtonWidget::clicked, this, &PageCreateAccount::onBtnSettingsClicked);
    connect(m_btnCreateAccount, &QPushButton::clicked, this, &PageCreateAccount::onBtnCreateAccountClicked);
    connect(m_txtPassword, &QLineEdit::textChanged, this, &PageCreateAccount::onPasswordTextChanged);
    connect(m_lblLegalDocs, &QLabel::linkActivated, this, &PageCreateAccount::onLblLegalDocsLinkActivated);
    connect(m_chbMarketingConsent, &QCheckBox::toggled, this, &PageCreateAccount::onChbMarketingConsentToggled);
}

PageCreateAccount::~PageCreateAccount() = default;

int PageCreateAccount::pageId() const
{
    return PageId::CreateAccount;
}

QString PageCreateAccount::trackingName() const
{
    return QStringLiteral("PageCreateAccount");
}

bool PageCreateAccount::isNavigable() const
{
    return false;
}

// Refreshes the visible texts and also the message strings, which are kept in members because both
// verifyInput and onSignUpResult show them. Body texts use the form name as context, the rest the
// class name through tr().
void PageCreateAccount::retranslate()
{
    const char* form = "PageCreateAccountClass";
    m_lblSubtitle->setText(QCoreApplication::translate(form, "A confirmation email is going to be sent to the email entered below"));
    m_lblEnterEmail->setText(QCoreApplication::translate(form, "Enter your email"));
    // The third argument separates this text from the label with the same English words, so the
    // two can be translated differently. The confirm field's placeholder does the same.
    m_txtEmail->setPlaceholderText(QCoreApplication::translate(form, "Enter your email", "Textbox"));
    m_lblCreatePassword->setText(QCoreApplication::translate(form, "Create Password"));
    m_txtPassword->setPlaceholderText(QCoreApplication::translate(form, "Password"));
    m_lblConfirmPassword->setText(QCoreApplication::translate(form, "Confirm password"));
    m_txtConfirmPassword->setPlaceholderText(QCoreApplication::translate(form, "Password", "Confirm Field"));
    m_lblConsent->setText(QCoreApplication::translate(
        form, "By ticking this box I agree to receive communications about apps, services, products, special offers, "
              "news and events from Orvane Limited, its affiliated companies and business partners by email, post or "
              "other electronic means. I can unsubscribe from these communications at any time by following the "
              "unsubscribe instructions they contain or by calling the support line. I certify that I am authorised "
              "to give this consent for the telephone numbers and addresses I provide."));
    m_btnCreateAccount->setText(QCoreApplication::translate(form, "Create my Account"));

    m_wTitle->setTitle(tr("Create a Orvane Backup Account"));
    m_btnTitleSettings->setText(tr("Settings"));
    m_btnTitleLogin->setText(tr("Login"));
    m_strErrorTitle = tr("Error");
    m_strInvalidEmail = tr("Invalid email. Please enter a valid email.");
    m_strEmailExists = tr("Email already exists");
    m_strPasswordsMismatch = tr("Passwords mismatch");
    // Can be completed right away, since the limits are constants and, unlike the phone numbers
    // below, do not change at run time.
    m_strPasswordLength = tr("Password must be between %1 and %2 characters").arg(WizardPageKit::MIN_PASSWORD_LENGTH).arg(WizardPageKit::MAX_PASSWORD_LENGTH);
    // A template: the numbers come with the back end's settings reply, so they are filled in when shown.
    m_strGeneralError = tr("There was a problem, please try again. If the problem persists, please contact Support at <br> <br> "
                           "International (Ireland)#: %1 <br> <br> International (USA)#: %2 <br><br> USA Toll Free#: %3");
    m_strEmailOfOtherProduct = tr("Email already used in another product. Enter new email.");
    // The sentence and the link words are translated too, so the whole label is built anew.
    updateLegalDocs();
}

// Runs on a language change and on each activate, because the addresses may have arrived in
// between.
void PageCreateAccount::updateLegalDocs()
{
    // The addresses come from the back end: escaped inside the attribute, opened only as web pages.
    const SettingsManager* settings = OrvDeskCore::instance()->getSettingsManager();
    // Without a settings manager the map is empty, and a missing entry yields an empty address;
    // the sentence is shown in either case.
    const QMap<int, QString> links = settings ? settings->backendLinks() : QMap<int, QString>();
    const QString color = WizardPageKit::skinColor(QStringLiteral("[action_blue]"));
    // All values go into one arg() call, here and in the sentence below. An address may hold an
    // escape such as %20, which a second, chained arg() would take for placeholder number 20 and
    // could overwrite; a single pass does not look into inserted text.
    auto anchor = [&](BackendLink link, const QString& text) {
        return QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:none;\">%3</a>")
            .arg(links.value(int(link)).toHtmlEscaped(), color, text.toHtmlEscaped());
    };
    m_lblLegalDocs->setText(tr("* By clicking \"Create my Account\" you confirm that you have read and agree to the %1 "
                               "and the %2.")
                                .arg(anchor(BackendLink::EulaLink, tr("Terms of Service")),
                                     anchor(BackendLink::PrivacyPolicyLink, tr("Privacy Policy"))));
}

// Sets style classes only, so it can be repeated for each skin change.
void PageCreateAccount::applyColorScheme()
{
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
    for (QLabel* label : {m_lblSubtitle, m_lblEnterEmail, m_lblCreatePassword, m_lblConfirmPassword})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    for (QLineEdit* edit : {m_txtEmail, m_txtPassword, m_txtConfirmPassword})
        GuiUtils::setCssClass(edit, WizardPageKit::LINE_EDIT_CLASS);
    GuiUtils::setCssClass(m_wBackground, QStringLiteral("create_account_page"));
    GuiUtils::setCssClass(m_chbMarketingConsent, QStringLiteral("orv_checkbox"));
    GuiUtils::setCssClass(m_btnCreateAccount, QStringLiteral("accented_btn"));
}

// The unique connection means that two activate calls in a row still deliver a reply once.
void PageCreateAccount::activate()
{
    if (IpcCommunicator* communicator = ipc())
        connect(communicator, &IpcCommunicator::signUpResult, this, &PageCreateAccount::onSignUpResult,
                Qt::UniqueConnection);
    m_btnCreateAccount->setDefault(true);
    // Picks up addresses that came after the page was built.
    updateLegalDocs();
}

// Disconnects first, so a reply to an abandoned request cannot move the wizard on from a page the
// user has left.
void PageCreateAccount::deactivate()
{
    if (IpcCommunicator* communicator = ipc())
        disconnect(communicator, &IpcCommunicator::signUpResult, this, &PageCreateAccount::onSignUpResult);
    // A sign-up still running is given up: the page must not come back disabled and spinning.
    if (m_signUpRunning)
        endSignUp();
}

// Passwords do not stay in a page that is out of sight; the e-mail does, so the user need not type
// it again. Clearing the password field also sends textChanged, which recomputes the strength
// display for the empty text.
void PageCreateAccount::hideEvent(QHideEvent* event)
{
    m_txtPassword->clear();
    m_txtConfirmPassword->clear();
    IPage::hideEvent(event);
}

bool PageCreateAccount::eventFilter(QObject* watched, QEvent* event)
{
    // The whole statement is the box's label.
    if (watched == m_lblConsent && event->type() == QEvent::MouseButtonRelease) {
        // Goes through toggle(), so the toggled signal fires and the button follows as if the box
        // itself had been clicked.
        m_chbMarketingConsent->toggle();
        // The event is used up here; the label does not see it.
        return true;
    }
    return IPage::eventFilter(watched, event);
}

// The box stays usable during a sign-up. Ticking it then gives checked = true but m_signUpRunning
// = true, so the button stays disabled; endSignUp later reads the box again and enables the button
// if it is still ticked.
void PageCreateAccount::onChbMarketingConsentToggled(bool checked)
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Marketing concent checkbox toggled"),
                            checked ? QStringLiteral("checked") : QStringLiteral("unchecked"));
    // Never usable without consent, and not twice for one running sign-up.
    m_btnCreateAccount->setEnabled(checked && !m_signUpRunning);
}

// Guidance for the user only: verifyInput looks at the length of the password, not at its
// strength.
void PageCreateAccount::onPasswordTextChanged(QString password)
{
    m_wPasswordStrength->setStrength(GuiUtils::passwordStrength(password));
}

// Reports the first problem found, in the order e-mail, mismatch, length. With a malformed e-mail
// and two different passwords only the e-mail is reported. Two empty passwords count as equal, so
// they pass the second test and are judged by the length test. Returns true without side effects
// when everything fits; otherwise it logs and shows the error itself, and the caller just stops.
bool PageCreateAccount::verifyInput(const QString& email, const QString& password)
{
    QWidget* field = nullptr;
    QString message;
    QString label;
    if (!GuiUtils::isValidEmail(email)) {
        field = m_txtEmail;
        message = m_strInvalidEmail;
        // The label goes to the log and is not translated, so entries read the same in every
        // language; message is the translated text for the user.
        label = QStringLiteral("Invalid email");
    } else if (password != m_txtConfirmPassword->text()) {
        field = m_txtConfirmPassword;
        message = m_strPasswordsMismatch;
        label = QStringLiteral("Passwords mismatch");
    } else if (!WizardPageKit::isPasswordLengthValid(password)) {
        field = m_txtPassword;
        message = m_strPasswordLength;
        label = QStringLiteral("Invalid password length");
    } else {
        return true;
    }
    if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
        tracking->logError(trackingName(), QStringLiteral("verifyInput()"), label);
    showError(field, m_strErrorTitle, message);
    return false;
}

// Points the popup at a field, or, with a null field, places it beside the password field for
// errors that concern no single input.
void PageCreateAccount::showError(QWidget* field, const QString& title, const QString& message)
{
    // Has to come first: the position below depends on the height of the message, which depends on
    // its text.
    m_errorPopup->setTexts(title, message);
    if (field) {
        m_errorPopup->showAtField(field, m_arrowOffset);
        return;
    }
    // Starts from the top right corner of the password field in screen coordinates. With a field
    // 230 wide the corner is at x = 229; with a gap of 30 and a message 80 high, the point ends up
    // 30 to the right of it and 40 above.
    const QPoint corner = m_txtPassword->mapToGlobal(QPoint(m_txtPassword->width() - 1, 0));
    m_errorPopup->showAtPoint(corner + QPoint(m_popupGap, -(m_errorPopup->message()->height() / 2)), m_arrowOffset);
}

// Both early returns come before anything is locked, so a rejected input or a missing connection
// leaves the page ready for another try.
void PageCreateAccount::onBtnCreateAccountClicked()
{
    m_errorPopup->resetFields();
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Create Account button clicked"));
    // Sent as typed: a blank may belong to the password.
    const QString email = m_txtEmail->text();
    const QString password = m_txtPassword->text();
    if (!verifyInput(email, password))
        return;
    IpcCommunicator* communicator = ipc();
    if (!communicator)
        return;
    // From here until endSignUp the user cannot edit the fields, so what they show is what was
    // sent.
    for (QLineEdit* edit : {m_txtEmail, m_txtPassword, m_txtConfirmPassword})
        edit->setEnabled(false);
    m_btnCreateAccount->setEnabled(false);
    m_btnCreateAccount->setAnimated(true);
    // Set before the request goes out, because onSignUpResult drops any reply that arrives while
    // the flag is false.
    m_signUpRunning = true;
    // The locale of the current language travels with the request; without a language manager it
    // is en_US.
    const LanguageManager* languages = OrvDeskCore::instance()->getLanguageManager();
    communicator->signUp(email, password,
                         languages ? languages->getCurrentLanguage().localeCode : QStringLiteral("en_US"));
}

// Counterpart of the locking in onBtnCreateAccountClicked, used for success, failure and leaving
// the page alike. Anything newly locked there has to be released here.
void PageCreateAccount::endSignUp()
{
    m_signUpRunning = false;
    m_btnCreateAccount->setAnimated(false);
    for (QLineEdit* edit : {m_txtEmail, m_txtPassword, m_txtConfirmPassword})
        edit->setEnabled(true);
    // Not simply true: the user may have removed the tick while the request was running.
    m_btnCreateAccount->setEnabled(m_chbMarketingConsent->isChecked());
}

// Each request is answered once: endSignUp clears the flag, so a second reply falls out at the
// check. The error code alone decides what happens; the response text is not used.
void PageCreateAccount::onSignUpResult(uint error, QString response)
{
    Q_UNUSED(response)
    // Only the answer to this page's own running request.
    if (!m_signUpRunning)
        return;
    // Runs ahead of both branches, so the page is unlocked whether it stays for a correction or is
    // left and visited again.
    endSignUp();
    if (error == 0) {
        if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
            account->setCredentials(m_txtEmail->text(), m_txtPassword->text());
        m_txtEmail->clear();
        m_txtPassword->clear();
        m_txtConfirmPassword->clear();
        // Emitted last, when the fields are already empty and the page is back at rest.
        emit navigateToNextPage();
        return;
    }
    // Starting values for a code without a case of its own: the general message with no field,
    // which showError puts beside the password field. The phone numbers are filled in now, so they
    // are the latest ones.
    QWidget* field = nullptr;
    QString message = WizardPageKit::withSupportPhones(m_strGeneralError);
    switch (error) {
    // The back end can reject an input that passed verifyInput, so the codes for e-mail and length
    // lead to the same texts and fields as the local check.
    case AccountErrorCode::InvalidEmail:
        field = m_txtEmail;
        message = m_strInvalidEmail;
        break;
    case AccountErrorCode::PasswordLength:
        field = m_txtPassword;
        message = m_strPasswordLength;
        break;
    case AccountErrorCode::EmailExists:
        field = m_txtEmail;
        message = m_strEmailExists;
        break;
    // Shown at the e-mail field like an existing address, but with its own text, which asks for a
    // different e-mail.
    case AccountErrorCode::EmailOfOtherProduct:
        field = m_txtEmail;
        message = m_strEmailOfOtherProduct;
        break;
    default:
        break;
    }
    showError(field, m_strErrorTitle, message);
}

// The sign-in page comes before this one in the wizard, so the button steps back.
void PageCreateAccount::onBtnLoginClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Title Login button clicked"), QStringLiteral("Show Login page"));
    emit navigateToPrevPage();
}

void PageCreateAccount::onBtnSettingsClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Title Settings button clicked"));
    WizardPageKit::runWizardSettings(this);
}

// The address comes from the label's HTML, which updateLegalDocs fills with back-end values; it
// goes through WebLink and is not opened directly.
void PageCreateAccount::onLblLegalDocsLinkActivated(QString link)
{
    WebLink::open(link);
}
