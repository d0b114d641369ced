#include "gui/wizards/setup/pagenameyourpc.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "account/useraccount.h"
#include "device/deviceinfo.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvanimatedbutton.h"
#include "gui/orvwidgets/orvbuttonwidget.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/fielderrorpopup.h"
#include "gui/wizards/setup/wizardpagekit.h"
#include "gui/wizards/wizardtitle.h"
#include "startup/pageid.h"
#include "tracking/trackingmanager.h"

namespace {
// The service's codes for the back end's 500001 (name length) and 101006 (name taken).
constexpr uint kNameLengthError = 0x3000006;
constexpr uint kNameTakenError = 0x4000006;
} // namespace

PageNameYourPc::PageNameYourPc(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageNameYourPcClass"));

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_verticalLayout->addWidget(m_wTitle);

    auto* form = new QVBoxLayout;
    form->setObjectName(QStringLiteral("m_formLayout"));
    form->setSpacing(GuiUtils::scaled(4));
    form->setContentsMargins(GuiUtils::scaled(40), 0, 0, 0);
    m_lblSubtitle = WizardPageKit::makeLabel(this, "m_lblSubtitle", false);
    m_lblComputerName = WizardPageKit::makeLabel(this, "m_lblComputerName", true);
    m_txtComputerName = WizardPageKit::makeLineEdit(this, "m_txtComputerName", false);
    form->addWidget(m_lblSubtitle);
    form->addItem(WizardPageKit::fixedGap(20));
    form->addWidget(m_lblComputerName);
    form->addWidget(m_txtComputerName);
    m_verticalLayout->addLayout(form);
    m_verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("m_buttonsLayout"));
    buttons->setSpacing(GuiUtils::scaled(10));
    buttons->setContentsMargins(0, 0, 0, GuiUtils::scaled(15));
    m_btnNext = new OrvAnimatedButton(this);
    m_btnNext->setObjectName(QStringLiteral("m_btnNext"));
    m_btnNext->setFixedHeight(GuiUtils::scaled(30));
    m_btnNext->setAutoDefault(false);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_btnNext);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_verticalLayout->addLayout(buttons);

    m_btnNext->setIcon(OrvButton::IconRight, QStringLiteral(":/common/arrow_right_15_15.svg"));
    m_btnNext->setButtonType(1);
    m_btnTitleSettings = WizardPageKit::addTitleButton(m_wTitle, "m_btnTitleSettings",
                                                       QStringLiteral(":/wizards/settings_18_16.svg"));
    m_arrowOffset = GuiUtils::scaled(20);
    m_popupGap = GuiUtils::scaled(30);
    m_loaderSize = QSize(GuiUtils::scaled(15), GuiUtils::scaled(15));

    applyColorScheme();
    m_errorPopup = new FieldErrorPopup(this, QStringLiteral("PageNameYourPcTooltipError"));
    m_errorPopup->setFields({m_txtComputerName}, WizardPageKit::LINE_EDIT_CLASS);
    retranslate();
    m_btnNext->load(QStringLiteral(":/wizards/loader_white_15_15.svg"), m_loaderSize);

    connect(&m_registration, &DeviceRegistrationWait::answered, this, &PageNameYourPc::onUserDeviceRegistered);
    connect(&m_registration, &DeviceRegistrationWait::timedOut, this, &PageNameYourPc::onRegistrationTimeout);

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageNameYourPc::applyColorScheme);
    connect(m_btnNext, &QPushButton::clicked, this, &PageNameYourPc::onBtnNextClicked);
    connect(m_btnTitleSettings, &OrvButtonWidget::clicked, this, &PageNameYourPc::onTitleSettingsButtonClicked);
}

PageNameYourPc::~PageNameYourPc() = default;

int PageNameYourPc::pageId() const
{
    return PageId::NameYourPc;
}

QString PageNameYourPc::trackingName() const
{
    return QStringLiteral("PageNameYourPc");
}

void PageNameYourPc::retranslate()
{
    m_lblSubtitle->setText(
        QCoreApplication::translate("PageNameYourPcClass", "Use the default computer name or enter a custom name."));
    m_lblComputerName->setText(QCoreApplication::translate("PageNameYourPcClass", "Device Name"));
    m_wTitle->setTitle(tr("Name Your Device"));
    m_btnNext->setText(tr("Next"));
    // The same word in every language.
    m_btnTitleSettings->setText(QStringLiteral("Settings"));

    m_strErrorTitle = tr("Error");
    m_strLengthError = tr("Device name must be between %1 and %2 characters").arg(MIN_NAME_LENGTH).arg(MAX_NAME_LENGTH);
    // A template: the numbers come with the back end's settings reply, so they are filled in when shown.
    m_strGeneralError = tr("There was a problem, please try again. If the problem persists, please contact Support at <br> <br> "
                           "International (Ireland)#: %1 <br> <br> International (USA)#: %2 <br><br> USA Toll Free#: %3");
    m_strNameTaken = tr("Please enter a different name a device with this name already exists");
}

void PageNameYourPc::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("name_your_pc_page"));
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_lblComputerName, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnNext, QStringLiteral("accented_btn"));
}

void PageNameYourPc::activate()
{
    m_txtComputerName->setText(DeviceInfo::getDeviceName());
    m_btnNext->setDefault(true);
}

void PageNameYourPc::deactivate()
{
    if (m_registering)
        endRegistration();
    m_errorPopup->hide();
}

void PageNameYourPc::setInputsEnabled(bool enabled)
{
    m_btnNext->setEnabled(enabled);
    m_txtComputerName->setEnabled(enabled);
    m_btnNext->setAnimated(!enabled);
}

void PageNameYourPc::endRegistration()
{
    m_registering = false;
    m_registration.stop();
    setInputsEnabled(true);
}

void PageNameYourPc::onBtnNextClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Next button clicked"));
    if (m_registering)
        return;
    m_errorPopup->resetFields();
    // Sent as typed: blanks count and stay.
    const QString name = m_txtComputerName->text();
    if (name.size() < MIN_NAME_LENGTH || name.size() > MAX_NAME_LENGTH) {
        showErrorTooltip(m_txtComputerName, m_strErrorTitle, m_strLengthError);
        if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
            tracking->logError(trackingName(), QStringLiteral("onBtnNextClicked()"),
                               QStringLiteral("Device name verification failed"));
        return;
    }
    UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    if (!account) {
        showErrorTooltip(nullptr, m_strErrorTitle, WizardPageKit::withSupportPhones(m_strGeneralError));
        return;
    }
    m_registering = true;
    setInputsEnabled(false);
    m_registration.start(account, name);
}

void PageNameYourPc::onUserDeviceRegistered(uint errCode)
{
    endRegistration();
    switch (errCode) {
    case 0:
        emit navigateToNextPage();
        break;
    case kNameLengthError:
        showErrorTooltip(m_txtComputerName, m_strErrorTitle, m_strLengthError);
        break;
    case kNameTakenError:
        showErrorTooltip(m_txtComputerName, m_strErrorTitle, m_strNameTaken);
        break;
    default:
        showErrorTooltip(nullptr, m_strErrorTitle, WizardPageKit::withSupportPhones(m_strGeneralError));
        break;
    }
}

void PageNameYourPc::onRegistrationTimeout()
{
    if (TrackingManager* tracking = OrvDeskCore::instance()->getTrackingManager())
        tracking->logError(trackingName(), QStringLiteral("onRegistrationTimeout()"),
                           QStringLiteral("No answer to the device registration"));
    endRegistration();
    showErrorTooltip(nullptr, m_strErrorTitle, WizardPageKit::withSupportPhones(m_strGeneralError));
}

void PageNameYourPc::showErrorTooltip(QWidget* field, const QString& title, const QString& message)
{
    m_errorPopup->setTexts(title, message);
    if (field) {
        m_errorPopup->showAtField(field, m_arrowOffset);
        return;
    }
    const QPoint corner = m_txtComputerName->mapToGlobal(QPoint(m_txtComputerName->width() - 1, 0));
    m_errorPopup->showAtPoint(corner + QPoint(m_popupGap, 0), m_arrowOffset);
}

void PageNameYourPc::onTitleSettingsButtonClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Title settings button clicked"));
    WizardPageKit::runWizardSettings(this);
}
