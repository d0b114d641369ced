#include "gui/states/dashboardstates/idashboardstateyellowbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvbutton.h"

IDashboardStateYellowButton::IDashboardStateYellowButton(QWidget* parent) : IDashboardStateAnimated(parent)
{
    setObjectName(QStringLiteral("IDashboardStateYellowButtonClass"));
    buildPictureRow(m_hlMainLayout, m_vlInfo, 0, 0);
    m_vlInfo->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_vlInfo->addWidget(m_lblTitle);
    m_titleSpacer = new QSpacerItem(0, GuiUtils::scaled(19), QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_vlInfo->addSpacerItem(m_titleSpacer);
    m_lblSubtitle = new QLabel(this);
    m_lblSubtitle->setObjectName(QStringLiteral("m_lblSubtitle"));
    m_lblSubtitle->setWordWrap(true);
    m_lblSubtitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_lblSubtitle->setFont(GuiUtils::createFont(13, false, false));
    m_vlInfo->addWidget(m_lblSubtitle);
    m_vlInfo->addSpacerItem(new QSpacerItem(0, GuiUtils::scaled(22), QSizePolicy::Preferred, QSizePolicy::Fixed));
    m_btnAction = new OrvButton(this);
    m_btnAction->setObjectName(QStringLiteral("m_btnAction"));
    m_btnAction->setFixedHeight(GuiUtils::scaled(45));
    m_btnAction->setFont(18, true, false);
    m_btnAction->setLeftMargin(GuiUtils::scaled(14));
    m_btnAction->setIconSpacing(GuiUtils::scaled(15));
    m_vlInfo->addWidget(m_btnAction);
    m_vlInfo->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
}
