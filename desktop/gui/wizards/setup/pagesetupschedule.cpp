#include "gui/wizards/setup/pagesetupschedule.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/settings/orvbackupschedulewidget.h"
#include "gui/skin/skinmanager.h"
#include "gui/wizards/wizardtitle.h"
#include "startup/pageid.h"

PageSetupSchedule::PageSetupSchedule(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageSetupScheduleClass"));
    resize(GuiUtils::scaled(400), GuiUtils::scaled(175));

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);
    m_wTitle = new WizardTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setSpacing(GuiUtils::scaled(15));
    m_vlContent->addWidget(m_wTitle);
    m_vlContent->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_hlBackupSchedule = new QHBoxLayout;
    m_hlBackupSchedule->setObjectName(QStringLiteral("m_hlBackupSchedule"));
    m_hlBackupSchedule->setSpacing(0);
    m_hlBackupSchedule->setContentsMargins(GuiUtils::scaled(40), 0, 0, 0);
    m_wBackupSchedule = new OrvBackupScheduleWidget(this);
    m_wBackupSchedule->setObjectName(QStringLiteral("m_wBackupSchedule"));
    m_wBackupSchedule->setAutomaticBackupVisible(false);
    m_wBackupSchedule->setTrackingName(trackingName());
    m_hlBackupSchedule->addWidget(m_wBackupSchedule, 0, Qt::AlignLeft);
    m_vlContent->addLayout(m_hlBackupSchedule);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("m_hlButtons"));
    buttons->setSpacing(GuiUtils::scaled(10));
    buttons->setContentsMargins(0, GuiUtils::scaled(25), 0, GuiUtils::scaled(15));
    m_btnBack = new OrvButton(this);
    m_btnBack->setObjectName(QStringLiteral("m_btnBack"));
    m_btnStartBackup = new OrvButton(this);
    m_btnStartBackup->setObjectName(QStringLiteral("m_btnStartBackup"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_btnBack);
    buttons->addWidget(m_btnStartBackup);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlContent->addLayout(buttons);

    m_btnBack->setIcon(OrvButton::IconLeft, QStringLiteral(":/wizards/arrow_left_blue_15_15.svg"));
    m_btnStartBackup->setIcon(OrvButton::IconRight, QStringLiteral(":/common/arrow_right_15_15.svg"));
    for (OrvButton* button : {m_btnBack, m_btnStartBackup}) {
        button->setButtonType(1);
        button->setFixedHeight(GuiUtils::scaled(30));
    }

    applyColorScheme();
    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &PageSetupSchedule::applyColorScheme);
    connect(m_btnBack, &QPushButton::clicked, this, &PageSetupSchedule::onBtnBackClicked);
    connect(m_btnStartBackup, &QPushButton::clicked, this, &PageSetupSchedule::onBtnStartBackupClicked);
    retranslate();
}

PageSetupSchedule::~PageSetupSchedule() = default;

int PageSetupSchedule::pageId() const
{
    return PageId::SetupSchedule;
}

QString PageSetupSchedule::trackingName() const
{
    return QStringLiteral("PageSetupSchedule");
}

void PageSetupSchedule::retranslate()
{
    m_wTitle->setTitle(tr("Setup Backup Schedule"));
    m_btnBack->setText(tr("Back"));
    m_btnStartBackup->setText(tr("Apply"));
}

void PageSetupSchedule::applyColorScheme()
{
    GuiUtils::setCssClass(this, QStringLiteral("setup_schedule"));
    GuiUtils::setCssClass(m_btnStartBackup, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_btnBack, QStringLiteral("unaccented_btn"));
    m_wTitle->setTitleCssClass(QStringLiteral("orv_blue_text"));
}

void PageSetupSchedule::onBtnBackClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Back button clicked"));
    emit navigateToPrevPage();
}

void PageSetupSchedule::onBtnStartBackupClicked()
{
    GuiUtils::logUsageEvent(trackingName(), QStringLiteral("Start Backup button clicked"));
    emit navigateToNextPage();
}
