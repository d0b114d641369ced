#include "gui/states/dashboardstates/idashboardstatebackuperror.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvwidgets/labels/orvelidedbutton.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/states/dashboardstates/dashboardstatekit.h"

IDashboardStateBackupError::IDashboardStateBackupError(QWidget* parent) : IDashboardStateAnimated(parent)
{
    setObjectName(QStringLiteral("IDashboardStateBackupErrorClass"));
    buildPictureRow(m_hlMainLayout, m_vlInfo, 15, 15);
    m_vlInfo->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_lblTitle->setFont(GuiUtils::createFont(21, false, false));
    m_vlInfo->addWidget(m_lblTitle);
    m_lblSubtitle = new QLabel(this);
    m_lblSubtitle->setObjectName(QStringLiteral("m_lblSubtitle"));
    m_lblSubtitle->setWordWrap(true);
    m_lblSubtitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_lblSubtitle->setFont(GuiUtils::createFont(13, false, false));
    m_vlInfo->addWidget(m_lblSubtitle);
    m_hlBtnsGrp = new QHBoxLayout;
    m_hlBtnsGrp->setSpacing(GuiUtils::scaled(8));
    m_btnTryAgain = DashboardStateKit::smallButton(this, QStringLiteral(":/common/retry_white_15_15.svg"));
    m_btnTryAgain->setObjectName(QStringLiteral("m_btnTryAgain"));
    m_btnAbort = DashboardStateKit::smallButton(this, QStringLiteral(":/common/x_white_15_15.svg"));
    m_btnAbort->setObjectName(QStringLiteral("m_btnAbort"));
    m_hlBtnsGrp->addWidget(m_btnTryAgain);
    m_hlBtnsGrp->addWidget(m_btnAbort);
    m_hlBtnsGrp->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_vlInfo->addLayout(m_hlBtnsGrp);
    m_btnContactSupport = new OrvElidedButton(this);
    m_btnContactSupport->setObjectName(QStringLiteral("m_btnContactSupport"));
    m_btnContactSupport->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_btnContactSupport->setFixedHeight(GuiUtils::scaled(15));
    m_btnContactSupport->setLayoutMargins(9, 0, 9, 0);
    m_btnContactSupport->setIcon(QStringLiteral(":/dashboardstates/plus_blue_15_15.svg"));
    m_vlInfo->addWidget(m_btnContactSupport);
    m_vlInfo->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void IDashboardStateBackupError::finishConstruction(const QString& spritePath)
{
    setSprite(spritePath, 19, 173);
    setCssStyles();
    retranslateUi();
    connect(m_btnTryAgain, SIGNAL(clicked()), this, SLOT(onBtnTryAgainClicked()));
    connect(m_btnAbort, SIGNAL(clicked()), this, SLOT(onBtnAbortClicked()));
    connect(m_btnContactSupport, SIGNAL(pressed()), this, SLOT(onBtnContactSupportClicked()));
    // Nothing hands the card a reason yet; this stands until setErrorText does.
    m_lblSubtitle->setText(QStringLiteral(
        "We were unable to execute your backup due to YYYYYYYY reasons. Please fix the problem and try again"));
}

void IDashboardStateBackupError::retranslateButtons()
{
    m_btnTryAgain->setText(tr("Try Again"));
    m_btnAbort->setText(tr("Cancel"));
    m_btnContactSupport->setText(tr("Contact support..."));
}

void IDashboardStateBackupError::setCssStyles()
{
    GuiUtils::setCssClass(m_lblTitle, QStringLiteral("error_title_lbl dashboard_states"));
    GuiUtils::setCssClass(m_lblSubtitle, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_btnTryAgain, QStringLiteral("accented_btn"));
    GuiUtils::setCssClass(m_btnAbort, QStringLiteral("accented_red_btn"));
    m_btnContactSupport->setTextCssClass(QStringLiteral("orv_blue_text"));
}

void IDashboardStateBackupError::setErrorText(QString errorText)
{
    m_lblSubtitle->setText(errorText);
}

void IDashboardStateBackupError::onBtnTryAgainClicked() {}

void IDashboardStateBackupError::onBtnAbortClicked() {}

void IDashboardStateBackupError::onBtnContactSupportClicked() {}
