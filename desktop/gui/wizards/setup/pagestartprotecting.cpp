#include "gui/wizards/setup/pagestartprotecting.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "account/useraccount.h"
#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/skin/skinmanager.h"
#include "gui/tooltips/infoicon.h"
#include "gui/wizards/setup/wizardpagekit.h"
#include "gui/wizards/wizardtitle.h"
#include "startup/pageid.h"

namespace {

const char* const kForm = "PageStartProtectingClass";
const QString kRadioClass = QStringLiteral("orv_radio_btn orv_blue_text");

QRadioButton* makeRadio(QWidget* parent, const char* name)
{
    auto* radio = new QRadioButton(parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setFont(GuiUtils::createFont(12, true, false));
    return radio;
}

QLabel* makeExplain(QWidget* parent, const char* name)
{
    QLabel* label = WizardPageKit::makeLabel(parent, name, false);
    label->setWordWrap(true);
    return label;
}

QLabel* makeTooltipLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setFont(GuiUtils::createFont(11, false, false));
    label->setFixedWidth(GuiUtils::scaled(125));
    return label;
}

// An explanation under its choice, indented to the choice's text.
QHBoxLayout* explainRow(QLabel* label, int top)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(GuiUtils::scaled(22), GuiUtils::scaled(top), 0, 0);
    row->addWidget(label);
    return row;
}

} // namespace

PageStartProtecting::PageStartProtecting(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageStartProtectingClass"));

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setTitleFont(GuiUtils::createFont(26, false, false));
    m_wTitle->setTopSpacing(GuiUtils::scaled(18));
    m_verticalLayout->addWidget(m_wTitle);

    auto* central = new QVBoxLayout;
    central->setObjectName(QStringLiteral("m_centralLayout"));
    central->setSpacing(0);
    central->setContentsMargins(GuiUtils::scaled(40), 0, GuiUtils::scaled(150), 0);

    auto* automatic = new QHBoxLayout;
    automatic->setObjectName(QStringLiteral("m_hlAutomaticBackup"));
    automatic->setSpacing(0);
    m_rbAutomaticBackup = makeRadio(this, "m_rbAutomaticBackup");
    m_rbAutomaticBackup->setChecked(true);
    m_wInfoAutomaticBackupIcon = new InfoIcon(this);
    m_wInfoAutomaticBackupIcon->setObjectName(QStringLiteral("m_wInfoAutomaticBackupIcon"));
    automatic->addWidget(m_rbAutomaticBackup);
    automatic->addItem(new QSpacerItem(GuiUtils::scaled(3), 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    automatic->addWidget(m_wInfoAutomaticBackupIcon);
    automatic->addStretch(1);
    central->addLayout(automatic);

    auto* autoExplain = new QVBoxLayout;
    autoExplain->setObjectName(QStringLiteral("m_vlAutoBackupExplain"));
    autoExplain->setSpacing(GuiUtils::scaled(10));
    autoExplain->setContentsMargins(GuiUtils::scaled(22), GuiUtils::scaled(5), 0, 0);
    m_lblHighlyRecommended = WizardPageKit::makeLabel(this, "m_lblHighlyRecommended", true);
    m_lblAutoBackupExplain = makeExplain(this, "m_lblAutoBackupExplain");
    autoExplain->addWidget(m_lblHighlyRecommended);
    autoExplain->addWidget(m_lblAutoBackupExplain);
    central->addLayout(autoExplain);
    central->addItem(WizardPageKit::fixedGap(20));

    auto* custom = new QHBoxLayout;
    custom->setObjectName(QStringLiteral("m_hlCustomBackup"));
    custom->setSpacing(GuiUtils::scaled(3));
    custom->setContentsMargins(0, 0, 0, 0);
    m_rbCustomBackup = makeRadio(this, "m_rbCustomBackup");
    m_wInfoCustomBackupIcon = new InfoIcon(this);
    m_wInfoCustomBackupIcon->setObjectName(QStringLiteral("m_wInfoCustomBackupIcon"));
    custom->addWidget(m_rbCustomBackup);
    custom->addWidget(m_wInfoCustomBackupIcon);
    custom->addStretch(1);
    central->addLayout(custom);
    m_lblCustomBackupExplain = makeExplain(this, "m_lblCustomBackupExplain");
    central->addLayout(explainRow(m_lblCustomBackupExplain, 10));
    central->addItem(WizardPageKit::fixedGap(20));

    m_rbRestore = makeRadio(this, "m_rbRestore");
    central->addWidget(m_rbRestore);
    m_lblRestoreExplain = makeExplain(this, "m_lblRestoreExplain");
    central->addLayout(explainRow(m_lblRestoreExplain, 10));
    m_verticalLayout->addLayout(central);
    m_verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("m_hlButtons"));
    buttons->setSpacing(GuiUtils::scaled(10));
    buttons->setContentsMargins(0, 0, 0, GuiUtils::scaled(15));
    m_btnNext = new OrvButton(this);
    m_btnNext->setObjectName(QStringLiteral("m_btnNext"));
    m_btnNext->setFixedHeight(GuiUtils::scaled(30));
    buttons->addStretch(1);
    buttons->addWidget(m_btnNext);
    buttons->addStretch(1);
    m_verticalLayout->addLayout(buttons);

    m_automaticTooltip = makeTooltipLabel(this, "m_lblAutomaticTooltip");
    m_customTooltip = makeTooltipLabel(this, "m_lblCustomTooltip");
    m_wInfoAutomaticBackupIcon->setTooltipOrientation(0);
    m_wInfoCustomBackupIcon->setTooltipOrientation(0);
    m_btnNext->setIcon(OrvButton::IconRight, QStringLiteral(":/common/arrow_right_15_15.svg"));
    m_btnNext->setButtonType(1);

    applyColorScheme();
    retranslate();
    m_wInfoAutomaticBackupIcon->setTooltipWidget(m_automaticTooltip);
    m_wInfoCustomBackupIcon->setTooltipWidget(m_customTooltip);

    m_buttonGroup = new QButtonGroup;
    m_buttonGroup->setExclusive(true);
    m_buttonGroup->addButton(m_rbAutomaticBackup, AutomaticBackup);
    m_buttonGroup->addButton(m_rbCustomBackup, CustomBackup);
    m_buttonGroup->addButton(m_rbRestore, Restore);

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageStartProtecting::applyColorScheme);
    connect(m_btnNext, &QPushButton::clicked, this, &PageStartProtecting::onBtnNextClicked);
    connect(m_buttonGroup, &QButtonGroup::idClicked, this,
            &PageStartProtecting::onRadioBtnClicked);
    connect(m_buttonGroup, &QButtonGroup::idToggled, this,
            &PageStartProtecting::onRadioBtnToggled);
    if (UserAccount* account = OrvDeskCore::instance()->getUserAccount())
        connect(account, &UserAccount::hasBackupChanged, this, &PageStartProtecting::updateRestoreRadioBtnState);
    updateRestoreRadioBtnState();
}

PageStartProtecting::~PageStartProtecting()
{
    delete m_buttonGroup;
}

int PageStartProtecting::pageId() const
{
    return PageId::StartProtecting;
}

QString PageStartProtecting::trackingName() const
{
    return QStringLiteral("PageStartProtectingData");
}

void PageStartProtecting::retranslate()
{
    m_rbAutomaticBackup->setText(QCoreApplication::translate(kForm, "Automatically Identify Files to Backup"));
    m_lblHighlyRecommended->setText(QCoreApplication::translate(kForm, "(Highly Recommended)"));
    m_lblAutoBackupExplain->setText(QCoreApplication::translate(
        kForm, "Automatically identify and categorize the content on this device such as Pictures, Music, Videos, "
               "Documents, Emails, and Bookmarks for backing up."));
    m_rbCustomBackup->setText(QCoreApplication::translate(kForm, "Custom Backup (Advanced)"));
    m_lblCustomBackupExplain->setText(QCoreApplication::translate(
        kForm, "Choose this option if you want to selectively pick which folders and files to backup"));
    m_lblRestoreExplain->setText(
        QCoreApplication::translate(kForm, "Restore files and folders previously backed up with Orvane"));

    m_wTitle->setTitle(tr("Start Protecting Your Data"));
    m_rbRestore->setText(tr("Restore"));
    m_btnNext->setText(tr("Next"));
    const QString product = QStringLiteral("Orvane Backup");
    m_automaticTooltip->setText(GuiUtils::withLineHeight(
        tr("%1 will automatically scan the device systems and/or hard drives for all files, folders, data and other "
           "materials to assist and make it easier for %1 users and subscribers to readily identify what they would "
           "like to select to back up. Depending on the amount of data on your device and the particular %1 level you "
           "have selected, the automatic scanning process may require the use or purchase of additional space. Users "
           "may deselect items that they wish to not back up.")
            .arg(product),
        125));
    m_customTooltip->setText(GuiUtils::withLineHeight(
        tr("Custom backup does not automatically scan the items on a device. This option allows users and "
           "subscribers to manually review items to select the particular items they want backed up."),
        125));
}

void PageStartProtecting::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("start_protecting_data_page"));
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
    for (QRadioButton* radio : {m_rbAutomaticBackup, m_rbCustomBackup, m_rbRestore})
        GuiUtils::setCssClass(radio, kRadioClass);
    GuiUtils::setCssClass(m_lblHighlyRecommended, QStringLiteral("orv_header_yellow"));
    for (QLabel* label : {m_lblAutoBackupExplain, m_lblCustomBackupExplain, m_lblRestoreExplain})
        GuiUtils::setCssClass(label, QStringLiteral("orv_text"));
    GuiUtils::setCssClass(m_btnNext, QStringLiteral("accented_btn"));
}

void PageStartProtecting::onBtnNextClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Next button clicked"));
    emit navigateToNextPage();
}

void PageStartProtecting::onRadioBtnClicked(int id)
{
    static const char* const names[] = {"Automatic Backup", "Custom Backup", "Restore"};
    if (id < AutomaticBackup || id > Restore)
        return;
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("%1 button clicked").arg(QLatin1String(names[id])));
}

void PageStartProtecting::onRadioBtnToggled(int id, bool toggled)
{
    if (toggled)
        m_selectedOption = id;
}

void PageStartProtecting::updateRestoreRadioBtnState()
{
    const UserAccount* account = OrvDeskCore::instance()->getUserAccount();
    const bool hasBackup = account && account->hasBackup();
    m_rbRestore->setVisible(hasBackup);
    m_lblRestoreExplain->setVisible(hasBackup);
    if (!hasBackup && m_rbRestore->isChecked())
        m_rbAutomaticBackup->setChecked(true);
}
