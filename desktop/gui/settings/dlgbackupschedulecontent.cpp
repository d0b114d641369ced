#include "gui/settings/dlgbackupschedulecontent.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvdeskcore.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/orvwidgets/orvdlgtitle.h"
#include "gui/settings/orvbackupschedulewidget.h"
#include "gui/skin/skinmanager.h"

DlgBackupScheduleContent::DlgBackupScheduleContent(QWidget* parent)
    : IDlgContent(parent)
{
    setObjectName(QStringLiteral("DlgBackupScheduleContentClass"));
    setFixedSize(GuiUtils::scaled(417), GuiUtils::scaled(510));

    m_vlContent = new QVBoxLayout(this);
    m_vlContent->setObjectName(QStringLiteral("m_vlContent"));
    m_vlContent->setSpacing(0);
    m_vlContent->setContentsMargins(0, 0, 0, 0);

    m_wTitle = new OrvDlgTitle(this);
    m_wTitle->setObjectName(QStringLiteral("m_wTitle"));
    m_wTitle->setFixedHeight(GuiUtils::scaled(42));
    m_wTitle->setIcon(QStringLiteral(":dialogs/schedule_42_42.svg"));
    m_vlContent->addWidget(m_wTitle);
    m_vlContent->addItem(new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(56), QSizePolicy::Minimum, QSizePolicy::Fixed));

    m_wBackupSchedule = new OrvBackupScheduleWidget(this);
    m_wBackupSchedule->setObjectName(QStringLiteral("m_wBackupSchedule"));
    m_vlContent->addWidget(m_wBackupSchedule);
    m_vlContent->addItem(new QSpacerItem(GuiUtils::scaled(20), GuiUtils::scaled(40), QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_hlActions = new QHBoxLayout;
    m_hlActions->setObjectName(QStringLiteral("m_hlActions"));
    m_btnCancel = new OrvButton(this);
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    m_btnSaveSettings = new OrvButton(this);
    m_btnSaveSettings->setObjectName(QStringLiteral("m_btnSaveSettings"));
    m_hlActions->addStretch(1);
    m_hlActions->addWidget(m_btnCancel);
    m_hlActions->addWidget(m_btnSaveSettings);
    m_hlActions->addStretch(1);
    m_vlContent->addLayout(m_hlActions);

    m_btnCancel->setIcon(OrvButton::IconLeft, QStringLiteral(":/dialogs/x_blue_15_15.svg"));
    m_btnSaveSettings->setIcon(OrvButton::IconLeft, QStringLiteral(":/common/check_white_15_15.svg"));
    for (OrvButton* button : {m_btnCancel, m_btnSaveSettings}) {
        button->setFixedHeight(GuiUtils::scaled(30));
        button->setButtonType(1);
    }
    m_btnSaveSettings->setText(QStringLiteral("Save Settings"));

    m_wBackupSchedule->setTrackingName(QStringLiteral("DlgBackupScheduleContent"));

    if (SkinManager* skin = OrvDeskCore::instance()->getSkinManager())
        connect(skin, &SkinManager::skinChanged, this, &DlgBackupScheduleContent::applyColorScheme);
    connect(m_btnCancel, &OrvButton::clicked, this, &DlgBackupScheduleContent::rejected);
    connect(m_btnSaveSettings, &OrvButton::clicked, this, &DlgBackupScheduleContent::accepted);

    applyColorScheme();
    retranslateUi();
}

void DlgBackupScheduleContent::retranslateUi()
{
    m_wTitle->setTitle(QCoreApplication::translate("DlgBackupScheduleContent", "Edit backup schedule"));
    m_btnCancel->setText(QCoreApplication::translate("DlgBackupScheduleContent", "Cancel"));
}

void DlgBackupScheduleContent::applyColorScheme()
{
    GuiUtils::setCssClass(m_btnCancel, QStringLiteral("unaccented_btn"));
    GuiUtils::setCssClass(m_btnSaveSettings, QStringLiteral("accented_btn"));
}
