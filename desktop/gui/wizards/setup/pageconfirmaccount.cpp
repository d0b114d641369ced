/*
 * Shows the wait for the e-mail confirmation and turns the Next button into a sign-in attempt. A
 * click starts the login and locks the button; the outcome arrives later through the start-up
 * manager's finished signal, which is connected only between activate and deactivate. A failure
 * unlocks the button and fills the red message, and deactivate puts the page back to its resting
 * state. The phone numbers are read from the settings each time they are written, since they can
 * change while the page exists.
 */
#include "gui/wizards/setup/pageconfirmaccount.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "account/accounterrorcodes.h"
#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/skin/skinmanager.h"
#include "gui/wizards/setup/wizardpagekit.h"
#include "gui/wizards/wizardtitle.h"
#include "settings/supportphones.h"
#include "startup/pageid.h"
#include "startup/startupmanager.h"

namespace {

// Unscaled width shared by the no-email box and the error label, so that both wrap in the same
// column.
constexpr int kNoEmailWidth = 270;

// Label for running text. The caller sets the rich-text format where the text contains tags.
QLabel* makeWrapLabel(QWidget* parent, const char* name, int fontSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setFont(GuiUtils::createFont(fontSize, bold, false));
    return label;
}

// Rich text because setPhoneTexts puts a line break and a bold, sized number into it.
QLabel* makePhoneLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::RichText);
    label->setFont(GuiUtils::createFont(12, false, false));
    return label;
}
} // namespace

// Builds the page from top to bottom: title, form, a stretching gap, error area and button row.
// Sizes are scaled as they are set, so unlike a page that scales at the end there is no later pass
// that would catch a plain number.
PageConfirmAccount::PageConfirmAccount(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageConfirmAccountClass"));
    resize(GuiUtils::scaled(580), GuiUtils::scaled(408));

    m_vlMainLayout = new QVBoxLayout(this);
    m_vlMainLayout->setObjectName(QStringLiteral("m_vlMainLayout"));
    m_vlMainLayout->setSpacing(0);
    m_vlMainLayout->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setTitleFont(GuiUtils::createFont(26, false, false));
    m_vlMainLayout->addWidget(m_wTitle);
    m_vlMainLayout->addItem(WizardPageKit::fixedGap(30));

    auto* form = new QHBoxLayout;
    form->setObjectName(QStringLiteral("m_hlForm"));
    form->setSpacing(0);
    form->setContentsMargins(GuiUtils::scaled(42), 0, 0, 0);
    m_wContent = new QWidget(this);
    m_wContent->setObjectName(QStringLiteral("m_wContent"));
    // Leaves the right side of the form free. The no-email box inside is narrower still, 270
    // against 350 before scaling.
    m_wContent->setFixedWidth(GuiUtils::scaled(350));
    auto* content = new QVBoxLayout(m_wContent);
    content->setObjectName(QStringLiteral("m_vlContent"));
    content->setSpacing(0);
    content->setContentsMargins(0, 0, 0, 0);
    m_lblSubtitle = makeWrapLabel(m_wContent, "m_lblSubtitle", 12, true);
    m_lblPleaseConfirm = makeWrapLabel(m_wContent, "m_lblPleaseConfirm", 12, false);
    content->addWidget(m_lblSubtitle);
    content->addItem(WizardPageKit::fixedGap(12));
    content->addWidget(m_lblPleaseConfirm);
    content->addItem(WizardPageKit::fixedGap(25));

    m_wNoEmail = new QWidget(m_wContent);
    m_wNoEmail->setObjectName(QStringLiteral("m_wNoEmail"));
    // Needed for the style sheet to paint the box's background and border.
    m_wNoEmail->setAttribute(Qt::WA_StyledBackground, true);
    m_wNoEmail->setFixedWidth(GuiUtils::scaled(kNoEmailWidth));
    auto* noEmail = new QVBoxLayout(m_wNoEmail);
    noEmail->setObjectName(QStringLiteral("m_vlNoEmail"));
    noEmail->setSpacing(GuiUtils::scaled(15));
    noEmail->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(10), GuiUtils::scaled(12), GuiUtils::scaled(20));
    auto* dontSee = new QHBoxLayout;
    dontSee->setObjectName(QStringLiteral("m_hlDontSeeEmail"));
    dontSee->setSpacing(GuiUtils::scaled(6));
    dontSee->setContentsMargins(0, 0, 0, GuiUtils::scaled(5));
    m_lblNoEmailIcon = new QLabel(m_wNoEmail);
    m_lblNoEmailIcon->setObjectName(QStringLiteral("m_lblNoEmailIcon"));
    m_lblNoEmailIcon->setFixedSize(GuiUtils::scaled(25), GuiUtils::scaled(25));
    m_lblNoEmail = makeWrapLabel(m_wNoEmail, "m_lblNoEmail", 13, true);
    dontSee->addWidget(m_lblNoEmailIcon);
    dontSee->addWidget(m_lblNoEmail, 1);
    noEmail->addLayout(dontSee);
    m_lblWaitMore = makeWrapLabel(m_wNoEmail, "m_lblWaitMore", 12, false);
    // Set explicitly because the text carries an entity for the bullet and bold tags.
    m_lblWaitMore->setTextFormat(Qt::RichText);
    m_lblCheckSpam = makeWrapLabel(m_wNoEmail, "m_lblCheckSpam", 12, false);
    m_lblCheckSpam->setTextFormat(Qt::RichText);
    noEmail->addWidget(m_lblWaitMore);
    noEmail->addWidget(m_lblCheckSpam);
    content->addWidget(m_wNoEmail);
    form->addWidget(m_wContent);
    form->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlMainLayout->addLayout(form);
    // Absorbs the spare height, which keeps the error area and the button at the bottom of the
    // page.
    m_vlMainLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* error = new QVBoxLayout;
    error->setObjectName(QStringLiteral("m_vlError"));
    error->setSpacing(0);
    error->setContentsMargins(GuiUtils::scaled(40), 0, GuiUtils::scaled(15), 0);
    m_lblError = makeWrapLabel(this, "m_lblError", 12, false);
    m_lblError->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblError->setFrameShape(QFrame::NoFrame);
    m_lblError->setTextFormat(Qt::RichText);
    // Wrapped within the column of the no-email box: wider, it runs over the envelope that the
    // page's picture draws at its right.
    m_lblError->setFixedWidth(GuiUtils::scaled(kNoEmailWidth));
    error->addWidget(m_lblError, 0, Qt::AlignLeft);
    // The three numbers sit in one widget so that they can be shown and hidden together.
    m_wPhones = new QWidget(this);
    m_wPhones->setObjectName(QStringLiteral("m_wPhones"));
    auto* phones = new QHBoxLayout(m_wPhones);
    phones->setObjectName(QStringLiteral("horizontalLayout"));
    phones->setContentsMargins(GuiUtils::scaled(15), GuiUtils::scaled(3), 0, 0);
    m_lblIreland = makePhoneLabel(m_wPhones, "m_lblIreland");
    m_lblUSA = makePhoneLabel(m_wPhones, "m_lblUSA");
    m_lblTollFree = makePhoneLabel(m_wPhones, "m_lblTollFree");
    phones->addWidget(m_lblIreland);
    phones->addWidget(m_lblUSA);
    phones->addWidget(m_lblTollFree);
    error->addWidget(m_wPhones);
    m_vlMainLayout->addLayout(error);

    auto* bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("m_hlBottom"));
    bottom->setSpacing(0);
    bottom->setContentsMargins(0, GuiUtils::scaled(12), 0, GuiUtils::scaled(15));
    m_btnNext = new OrvAnimatedButton(this);
    m_btnNext->setObjectName(QStringLiteral("m_btnNext"));
    m_btnNext->setFixedHeight(GuiUtils::scaled(30));
    // Keeps the button from becoming the dialog's default by merely having the focus; activate
    // makes it the default explicitly.
    m_btnNext->setAutoDefault(false);
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    bottom->addWidget(m_btnNext);
    bottom->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlMainLayout->addLayout(bottom);

    m_loaderSize = QSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    // Must be set before retranslate runs below: setPhoneTexts writes this value into the
    // font-size of the numbers, and until here it is 0.
    m_phoneFontSize = GuiUtils::scaled(11);
    m_btnNext->setIcon(OrvButton::IconRight, QStringLiteral(":/common/arrow_right_15_15.svg"));
    m_btnNext->setButtonType(1);
    m_btnNext->load(QStringLiteral(":/wizards/loader_white_15_15.svg"), m_loaderSize);
    // The title button has to exist before retranslate, which sets its text.
    m_btnTitleLogin = WizardPageKit::addTitleButton(m_wTitle, "m_btnTitleLogin", QStringLiteral(":/wizards/login_18_16.svg"));
    // Uses the label's fixed size set above, already scaled, so icon and label match.
    m_lblNoEmailIcon->setPixmap(GuiUtils::svgToPixmap(QStringLiteral(":/wizards/help_15_15.svg"), m_lblNoEmailIcon->size()));

    applyColorScheme();
    retranslate();
    // Connected after the first applyColorScheme call, which covers the skin in use now.
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageConfirmAccount::applyColorScheme);
    connect(m_btnNext, &QPushButton::clicked, this, &PageConfirmAccount::onBtnNextClicked);
    connect(m_btnTitleLogin, &OrvButtonWidget::clicked, this, &PageConfirmAccount::onBtnLoginClicked);
    // The numbers belong to an error message, so they stay out of sight until onStartupFinished
    // shows them.
    m_wPhones->hide();
}

PageConfirmAccount::~PageConfirmAccount() = default;

int PageConfirmAccount::pageId() const
{
    return PageId::ConfirmAccount;
}

QString PageConfirmAccount::trackingName() const
{
    return QStringLiteral("PageConfirmAccount");
}

bool PageConfirmAccount::isNavigable() const
{
    return false;
}

// Uses two translation contexts: the form name for the texts in the page body and the class,
// through tr(), for title, buttons, phone lines and messages. Moving a text between them loses its
// translation.
void PageConfirmAccount::retranslate()
{
    const char* form = "PageConfirmAccountClass";
    m_lblSubtitle->setText(QCoreApplication::translate(form, "An email with a confirmation link was sent to you."));
    m_lblPleaseConfirm->setText(QCoreApplication::translate(
        form, "Please click the confirmation link in the email you received to complete your registration and "
              "proceed with Orvane Backup!"));
    m_lblNoEmail->setText(QCoreApplication::translate(form, "Don't see the email?"));
    m_lblWaitMore->setText(QCoreApplication::translate(form, "&bull; Wait a <b>few more minutes.</b>"));
    m_lblCheckSpam->setText(QCoreApplication::translate(form, "&bull; Check your <b>Spam folder.</b>"));

    m_wTitle->setTitle(tr("Confirm Activation of Your Account"));
    m_btnNext->setText(tr("Next"));
    m_btnTitleLogin->setText(tr("Login"));
    setPhoneTexts();
    // A message on show stays as it is until the next failure.
    m_strGeneralError = tr("There was a problem, please try again. If the problem persists, please contact support at");
    m_strNotConfirmed = tr("Please confirm your account in the email sent to you by Orvane Backup to proceed.");
}

// Runs on a language change and again on each failed sign-in. Both values go into one arg() call,
// which fills %1 and %2 in a single pass, so a percent sign within a number is never taken for a
// placeholder. The numbers are escaped because the labels show rich text: an ampersand would
// otherwise start an entity.
void PageConfirmAccount::setPhoneTexts()
{
    const SupportPhones phones = SupportPhones::read(OrvDeskCore::instance()->getSettingsManager());
    const QString size = QString::number(m_phoneFontSize);
    m_lblIreland->setText(tr("International (Ireland)#: <br> <b style=\"font-size:%1px\"> %2 </b>")
                              .arg(size, phones.ireland.toHtmlEscaped()));
    m_lblUSA->setText(tr(" International (USA)#:<br> <b style=\"font-size:%1px\"> %2 </b>").arg(size, phones.usa.toHtmlEscaped()));
    m_lblTollFree->setText(tr(" USA Toll Free#: <br><b style=\"font-size:%1px\"> %2 </b>")
                               .arg(size, phones.usaTollFree.toHtmlEscaped()));
}

// Sets style classes only, so it can run any number of times. The no-email box gets two classes in
// one string, separated by a blank.
void PageConfirmAccount::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("confirm_account_page"));
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_wNoEmail, QStringLiteral("confirm_account_no_email orv_border_active"));
    GuiUtils::setCssClass(m_lblNoEmail, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblError, QStringLiteral("orv_lighter_red"));
    for (QLabel* label : {m_lblIreland, m_lblUSA, m_lblTollFree})
        GuiUtils::setCssClass(label, QStringLiteral("orv_red_text"));
    GuiUtils::setCssClass(m_btnNext, QStringLiteral("accented_btn"));
}

// Listens to the start-up manager only while the page is active, so a start-up result meant for
// another page does not put an error on this one. The unique connection keeps a second activate
// without a deactivate from delivering each result twice.
void PageConfirmAccount::activate()
{
    if (StartUpManager* startUp = OrvDeskCore::instance()->getStartUpManager()) {
        connect(startUp, &StartUpManager::finished, this, &PageConfirmAccount::onStartupFinished, Qt::UniqueConnection);
        // Remembers that there is something to disconnect; without a start-up manager it stays
        // false.
        m_finishedConnected = true;
    }
    // Return then presses Next in the surrounding dialog.
    m_btnNext->setDefault(true);
}

// Returns the page to the state it had before the first click, also when a sign-in is still
// running: button usable, no message, no numbers. Its result no longer reaches this page, because
// the connection is dropped too.
void PageConfirmAccount::deactivate()
{
    m_btnNext->setAnimated(false);
    m_btnNext->setEnabled(true);
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        account->clearCredentials();
    m_lblError->clear();
    m_wPhones->hide();
    // The flag makes a repeated deactivate skip this part. It is cleared even if the start-up
    // manager is gone by now.
    if (m_finishedConnected) {
        if (StartUpManager* startUp = OrvDeskCore::instance()->getStartUpManager())
            disconnect(startUp, &StartUpManager::finished, this, &PageConfirmAccount::onStartupFinished);
        m_finishedConnected = false;
    }
}

// Only starts the login; no result is read here. The button stays locked, which prevents a second
// login for the same attempt, until onStartupFinished reports a failure or the page is
// deactivated.
void PageConfirmAccount::onBtnNextClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Next button clicked"));
    m_btnNext->setAnimated(true);
    m_btnNext->setEnabled(false);
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        account->login();
}

// Handles failures alone. On 0 it returns at once and leaves the button spinning, since the page
// is about to be left and deactivate resets it.
void PageConfirmAccount::onStartupFinished(uint errCode)
{
    if (errCode == 0)
        return;
    m_btnNext->setAnimated(false);
    m_btnNext->setEnabled(true);
    WizardPageKit::signOutAfterFailedSignIn();
    // Picks message and numbers together. With EmailNotConfirmed the user is told to confirm and
    // the numbers are hidden, even if an earlier failure had shown them. With any other nonzero
    // code the general text appears, which ends in "contact support at" and needs the numbers
    // right below it.
    const bool notConfirmed = errCode == AccountErrorCode::EmailNotConfirmed;
    setPhoneTexts(); // the back end's settings reply may have brought the numbers since
    m_wPhones->setVisible(!notConfirmed);
    // The strings are those of the last retranslate, so the message comes in the current language.
    m_lblError->setText(GuiUtils::withLineHeight(notConfirmed ? m_strNotConfirmed : m_strGeneralError, 115));
}

// The sign-in page is the one before this, so going there is a step back.
void PageConfirmAccount::onBtnLoginClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Title Login button clicked"),
                            QStringLiteral("Navigating to Login page"));
    emit navigateToPrevPage();
}
