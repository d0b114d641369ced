#include "gui/settings/pageaccount.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/passwordstrength/passwordstrengthwidget.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/fielderrorpopup.h"
#include "gui/tooltips/tooltipmessage.h"
#include "gui/views/support/supportwindow.h"
#include "gui/wizards/setup/wizardpagekit.h"
#include "ipc/ipccommunicator.h"
#include "startup/pageid.h"
#include "tracking/trackingmanager.h"

namespace {
const QString kEmailTemplate = QStringLiteral("<span style=\"color:%1;\">%2</span>");

QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(GuiUtils::createFont(pixelSize, bold, false));
    return label;
}

QLineEdit* makePasswordField(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedSize(GuiUtils::scaled(220), GuiUtils::scaled(30));
    edit->setEchoMode(QLineEdit::Password);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
    return edit;
}

QSpacerItem* fixedSpacer(int width, int height)
{
    return new QSpacerItem(GuiUtils::scaled(width), GuiUtils::scaled(height), QSizePolicy::Fixed, QSizePolicy::Fixed);
}

UserAccount* account()
{
    return OrvDeskCore::instance()->getUserAccount();
}
} // namespace

PageAccount::PageAccount(QWidget* parent)
    : IPage(parent)
    , m_arrowPos(GuiUtils::scaled(20))
    , m_noFieldOffset(GuiUtils::scaled(20))
    , m_fieldMessageWidth(GuiUtils::scaled(140))
    , m_noFieldMessageWidth(GuiUtils::scaled(120))
{
    setObjectName(QStringLiteral("PageAccountClass"));
    resize(GuiUtils::scaled(528), GuiUtils::scaled(404));

    m_glMain = new QGridLayout(this);
    m_glMain->setObjectName(QStringLiteral("m_glMain"));
    m_glMain->setSpacing(0);
    m_glMain->setContentsMargins(GuiUtils::scaled(20), GuiUtils::scaled(10), GuiUtils::scaled(30), 0);
    m_glMain->addItem(new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(20), QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 1);
    m_glMain->addItem(new QSpacerItem(GuiUtils::scaled(88), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Minimum), 3, 0);
    m_lblUsername = makeLabel(this, "m_lblUsername", 11, true);
    m_glMain->addWidget(m_lblUsername, 3, 1, Qt::AlignRight | Qt::AlignVCenter);
    m_lblUserEmail = makeLabel(this, "m_lblUserEmail", 12, true);
    m_lblUserEmail->setTextFormat(Qt::RichText);
    m_glMain->addWidget(m_lblUserEmail, 3, 4, 1, 2);
    m_glMain->addItem(new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(30), QSizePolicy::Minimum, QSizePolicy::Fixed), 4, 4);
    m_lblChangePassword = makeLabel(this, "m_lblChangePassword", 11, true);
    m_glMain->addWidget(m_lblChangePassword, 5, 1, Qt::AlignRight | Qt::AlignTop);
    m_glMain->addItem(new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(20), QSizePolicy::Fixed, QSizePolicy::Minimum), 5, 2);

    m_wPassword = new QWidget(this);
    m_wPassword->setObjectName(QStringLiteral("m_wPassword"));
    m_wPassword->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_vlPassword = new QVBoxLayout(m_wPassword);
    m_vlPassword->setObjectName(QStringLiteral("m_vlPassword"));
    m_vlPassword->setSpacing(GuiUtils::scaled(6));
    m_vlPassword->setContentsMargins(0, 0, 0, 0);
    m_lblOldPassword = makeLabel(m_wPassword, "m_lblOldPassword", 11, false);
    m_leOldPassword = makePasswordField(m_wPassword, "m_leOldPassword");
    m_lblNewPassword = makeLabel(m_wPassword, "m_lblNewPassword", 11, false);
    m_leNewPassword = makePasswordField(m_wPassword, "m_leNewPassword");
    m_wPassStrength = new PasswordStrengthWidget(m_wPassword);
    m_wPassStrength->setObjectName(QStringLiteral("m_wPassStrength"));
    m_wPassStrength->setFixedWidth(GuiUtils::scaled(220));
    m_wPassStrength->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_lblReEnterPassword = makeLabel(m_wPassword, "m_lblReEnterPassword", 11, false);
    m_leReEnterPassword = makePasswordField(m_wPassword, "m_leReEnterPassword");
    m_btnChangePassword = new OrvAnimatedButton(m_wPassword);
    m_btnChangePassword->setObjectName(QStringLiteral("m_btnChangePassword"));
    m_btnChangePassword->setFixedHeight(GuiUtils::scaled(30));
    m_btnChangePassword->setDefault(true);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("m_hlBtnChange"));
    buttonRow->setSpacing(0);
    int left = 0, top = 0, bottom = 0;
    buttonRow->getContentsMargins(&left, &top, nullptr, &bottom);
    buttonRow->setContentsMargins(left, top, 0, bottom);
    buttonRow->addWidget(m_btnChangePassword, 0, Qt::AlignRight);

    m_vlPassword->addWidget(m_lblOldPassword);
    m_vlPassword->addWidget(m_leOldPassword);
    m_vlPassword->addItem(fixedSpacer(20, 8));
    m_vlPassword->addWidget(m_lblNewPassword);
    m_vlPassword->addWidget(m_leNewPassword);
    m_vlPassword->addItem(fixedSpacer(20, 3));
    m_vlPassword->addWidget(m_wPassStrength);
    m_vlPassword->addItem(fixedSpacer(20, 10));
    m_vlPassword->addWidget(m_lblReEnterPassword);
    m_vlPassword->addWidget(m_leReEnterPassword);
    m_vlPassword->addItem(fixedSpacer(20, 3));
    m_vlPassword->addLayout(buttonRow);
    m_glMain->addWidget(m_wPassword, 5, 4, 3, 1);
    m_glMain->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 5, 5);
    m_glMain->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0, 1, 7);

    m_btnChangePassword->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/check_15_15.svg"));
    m_btnChangePassword->setButtonType(1);

    m_popup = new FieldErrorPopup(this, QStringLiteral("PageAccountTooltip"));
    m_popup->setFields({m_leOldPassword, m_leNewPassword, m_leReEnterPassword}, WizardPageKit::LINE_EDIT_CLASS);

    retranslate();
    applyColorScheme();

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageAccount::applyColorScheme);
    connect(m_btnChangePassword, &QPushButton::clicked, this, &PageAccount::onBtnChangePasswordClicked);
    connect(m_leNewPassword, &QLineEdit::textChanged, this, &PageAccount::onNewPasswordTextChanged);
    connect(m_popup, &FieldErrorPopup::linkActivated, this, &PageAccount::onTooltipLinkActivated);

    m_answerTimer = new QTimer(this);
    m_answerTimer->setObjectName(QStringLiteral("m_answerTimer"));
    m_answerTimer->setSingleShot(true);
    m_answerTimer->setInterval(ANSWER_TIMEOUT_MS);
    connect(m_answerTimer, &QTimer::timeout, this, &PageAccount::onAnswerLost);

    for (QLineEdit* edit : {m_leOldPassword, m_leNewPassword, m_leReEnterPassword})
        edit->installEventFilter(this);
    m_btnChangePassword->load(QStringLiteral(":/common/loader_15_15.svg"), QSize(GuiUtils::scaled(15), GuiUtils::scaled(15)));
}

PageAccount::~PageAccount() = default;

int PageAccount::pageId() const
{
    return PageId::Account;
}

QString PageAccount::trackingName() const
{
    return QStringLiteral("PageAccount");
}

bool PageAccount::isNavigable() const
{
    return false;
}

void PageAccount::retranslate()
{
    m_lblOldPassword->setText(QCoreApplication::translate("PageAccountClass", "Current Password"));
    m_lblNewPassword->setText(QCoreApplication::translate("PageAccountClass", "New Password"));
    m_lblReEnterPassword->setText(QCoreApplication::translate("PageAccountClass", "Confirm New Password"));
    m_lblChangePassword->setText(QCoreApplication::translate("PageAccountClass", "Change Password:"));
    retranslateTexts();
}

void PageAccount::retranslateTexts()
{
    m_lblUsername->setText(tr("Username:"));
    m_btnChangePassword->setText(m_btnChangePassword->isAnimated() ? tr("Changing...") : tr("Change Password"));
}

void PageAccount::activate()
{
    UserAccount* user = account();
    m_email = user ? user->getUserEmail() : QString();
    updateEmailLabel();
}

void PageAccount::showEvent(QShowEvent* event)
{
    for (QLineEdit* edit : {m_leOldPassword, m_leNewPassword, m_leReEnterPassword})
        edit->clear();
    IPage::showEvent(event);
}

bool PageAccount::eventFilter(QObject* watched, QEvent* event)
{
    const bool field = watched == m_leOldPassword || watched == m_leNewPassword || watched == m_leReEnterPassword;
    if (field && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
        return true;
    // The selection paste of the middle button as well.
    if (field && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
        return true;
    return IPage::eventFilter(watched, event);
}

void PageAccount::applyColorScheme()
{
    GuiUtils::setCssClass(m_btnChangePassword, QStringLiteral("unaccented_btn"));
    for (QLabel* label : {m_lblUsername, m_lblNewPassword, m_lblOldPassword, m_lblChangePassword, m_lblReEnterPassword})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    updateEmailLabel();
    resetLineEditStyles();
}

void PageAccount::updateEmailLabel()
{
    const SkinManager* skin = OrvDeskCore::instance()->getSkinManager();
    QColor color = skin ? skin->getColor(QStringLiteral("[action_blue]")) : QColor();
    color.setAlphaF(0.8);
    // The address comes from the token: shown as text, never as markup.
    m_lblUserEmail->setText(kEmailTemplate.arg(color.name(QColor::HexArgb), m_email.toHtmlEscaped()));
}

void PageAccount::resetLineEditStyles()
{
    m_popup->resetFields();
}

void PageAccount::onNewPasswordTextChanged(QString password)
{
    m_wPassStrength->setStrength(GuiUtils::passwordStrength(password));
}

QString PageAccount::lengthText() const
{
    return tr("Please Enter a Password Between %1 and %2 Characters").arg(MIN_PASSWORD_LENGTH).arg(MAX_PASSWORD_LENGTH);
}

void PageAccount::onBtnChangePasswordClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Change password button clicked"));
    const QString current = m_leOldPassword->text();
    const QString newPassword = m_leNewPassword->text();
    const QString confirmation = m_leReEnterPassword->text();
    if (!verifyInput(current, newPassword, confirmation))
        return;
    UserAccount* user = account();
    setChanging(true);
    if (user)
        connect(user, &UserAccount::changePasswordCompleted, this, &PageAccount::onChangePasswordCompleted);
    if (IpcCommunicator* ipc = OrvDeskCore::instance()->getIpcCommunicator()) {
        connect(ipc, &IpcCommunicator::disconnected, this, &PageAccount::onAnswerLost);
        connect(ipc, &IpcCommunicator::noConnection, this, &PageAccount::onAnswerLost);
    }
    m_answerTimer->start();
    if (user)
        user->changePassword(current, newPassword);
    else
        QTimer::singleShot(0, this, &PageAccount::onAnswerLost);
}

bool PageAccount::verifyInput(const QString& current, const QString& newPassword, const QString& confirmation)
{
    QLineEdit* field = nullptr;
    QString text;
    QString label;
    if (!WizardPageKit::isPasswordLengthValid(current)) {
        field = m_leOldPassword;
        text = tr("Invalid Password");
        label = QStringLiteral("Invalid old password length");
    } else if (newPassword != confirmation) {
        field = m_leReEnterPassword;
        text = tr("Passwords mismatch.");
        label = QStringLiteral("Passwords mismatch");
    } else if (!WizardPageKit::isPasswordLengthValid(newPassword)) {
        field = m_leNewPassword;
        text = lengthText();
        label = QStringLiteral("Invalid new password length");
    } else {
        return true;
    }
    if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
        tracking->logError(trackingName(), QStringLiteral("verifyInput()"), label);
    showTooltip(1, field, tr("Error"), text);
    return false;
}

void PageAccount::setChanging(bool changing)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_leOldPassword), static_cast<QWidget*>(m_leNewPassword),
                            static_cast<QWidget*>(m_leReEnterPassword), static_cast<QWidget*>(m_btnChangePassword)})
        widget->setEnabled(!changing);
    m_btnChangePassword->setAnimated(changing);
    retranslateTexts();
}

void PageAccount::endRequest()
{
    m_answerTimer->stop();
    if (UserAccount* user = account())
        disconnect(user, &UserAccount::changePasswordCompleted, this, &PageAccount::onChangePasswordCompleted);
    if (IpcCommunicator* ipc = OrvDeskCore::instance()->getIpcCommunicator()) {
        disconnect(ipc, &IpcCommunicator::disconnected, this, &PageAccount::onAnswerLost);
        disconnect(ipc, &IpcCommunicator::noConnection, this, &PageAccount::onAnswerLost);
    }
}

void PageAccount::onAnswerLost()
{
    // Any code the answer table does not name: the general error with its support link.
    onChangePasswordCompleted(0xFFFFFFFFu);
}

void PageAccount::onChangePasswordCompleted(uint errCode)
{
    endRequest();
    setChanging(false);
    switch (errCode) {
    case 0:
        showTooltip(0, nullptr, tr("Success!"), tr("Your password has been successfully changed."));
        break;
    case 0x3000006:
        showTooltip(1, nullptr, tr("Error"), lengthText());
        break;
    case 0x4000003:
        showTooltip(1, m_leOldPassword, tr("Error"), tr("Invalid Password"));
        break;
    default:
        showTooltip(1, nullptr, tr("Error"),
                    tr("There was a problem, please try again. If the problem persists, please contact "
                       "<a href=\"#\" style=\"text-decoration: none; color:%1\">Support</a>.")
                        .arg(WizardPageKit::skinColor(QStringLiteral("[action_blue]"))));
        break;
    }
}

void PageAccount::showTooltip(int kind, QWidget* field, const QString& title, const QString& text)
{
    for (QLineEdit* edit : {m_leOldPassword, m_leNewPassword, m_leReEnterPassword})
        edit->clear();
    m_popup->hide();
    m_popup->message()->setType(2 - kind);
    m_popup->message()->setFixedWidth(field ? m_fieldMessageWidth : m_noFieldMessageWidth);
    m_popup->setTexts(title, text);
    if (field) {
        m_popup->showAtField(field, m_arrowPos);
        return;
    }
    const QPoint anchor = m_lblOldPassword->mapToGlobal(QPoint(m_lblOldPassword->width() - 1, 0));
    m_popup->showAtPoint(anchor + QPoint(m_noFieldOffset, 0), m_arrowPos);
}

void PageAccount::onTooltipLinkActivated(QString link)
{
    Q_UNUSED(link)
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Support link clicked"));
    if (SupportWindow* support = OrvDeskCore::instance()->getSupportWindow())
        support->showView(ViewId::HelpDesk, PageId::HelpDesk);
    m_popup->hide();
}
