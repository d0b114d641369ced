/*
 * Builds the card for an empty drive: an icon, a line of text and a button in one centred column.
 * The constructor creates the widgets, then applies the styles and texts through the same methods
 * that serve later style and language changes. Unlike the backup cards it sits directly on
 * IOrvState, so it creates its own layout.
 */
#include "gui/states/dashboardstates/dashboardstatedriveempty.h"

#include <QLabel>
#include <QVBoxLayout>

#include "gui/guiutils.h"
#include "gui/orvwidgets/orvbutton.h"
#include "gui/states/dashboardstates/dashboardstatekit.h"
#include "states/stateids.h"

DashboardStateDriveEmpty::DashboardStateDriveEmpty(QWidget* parent) : IOrvState(parent)
{
    m_vlLayout = new QVBoxLayout(this);
    m_vlLayout->setObjectName(QStringLiteral("m_vlLayout"));
    m_vlLayout->setContentsMargins(0, 0, 0, 0);
    m_vlLayout->setSpacing(GuiUtils::scaled(15));
    m_lblIcon = new QLabel(this);
    m_lblIcon->setObjectName(QStringLiteral("m_lblIcon"));
    // The size is fixed before the picture is made, because the SVG is rendered at
    // m_lblIcon->size(); in the other order it would be drawn at the label's default size.
    m_lblIcon->setFixedSize(GuiUtils::scaled(44), GuiUtils::scaled(44));
    m_lblIcon->setPixmap(
        GuiUtils::svgToPixmap(QStringLiteral(":/dashboardstates/syncronizing_empty_68_68.svg"), m_lblIcon->size()));
    m_lblText = new QLabel(this);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    m_lblText->setFont(GuiUtils::createFont(18, false, false));
    m_btnAddFiles = DashboardStateKit::smallButton(this, QStringLiteral(":/common/plus_white_15_15_1.svg"));
    m_btnAddFiles->setObjectName(QStringLiteral("m_btnAddFiles"));
    // Equal stretches above and below keep the group in the middle, whatever the card's height.
    m_vlLayout->addStretch();
    m_vlLayout->addWidget(m_lblIcon, 0, Qt::AlignHCenter);
    m_vlLayout->addWidget(m_lblText, 0, Qt::AlignHCenter);
    m_vlLayout->addWidget(m_btnAddFiles, 0, Qt::AlignHCenter);
    m_vlLayout->addStretch();
    // Needs the label and the button to exist. The class is named because virtual calls in a
    // constructor do not reach a subclass.
    DashboardStateDriveEmpty::setCssStyles();
    DashboardStateDriveEmpty::retranslateUi();
    // Signal and slot are matched by name at run time, so a renamed slot would show up only as a
    // warning when the card is created.
    connect(m_btnAddFiles, SIGNAL(clicked()), this, SLOT(onBtnAddFilesClicked()));
}

int DashboardStateDriveEmpty::getStateId() const
{
    return InfoStateId::DriveEmpty;
}

int DashboardStateDriveEmpty::getStateGroup() const
{
    return StateGroup::Drive;
}

void DashboardStateDriveEmpty::retranslateUi()
{
    m_lblText->setText(tr("Drive is empty"));
    m_btnAddFiles->setText(tr("Add Files to Drive"));
}

void DashboardStateDriveEmpty::setCssStyles()
{
    GuiUtils::setCssClass(m_lblText, QStringLiteral("orv_blue_text"));
    GuiUtils::setCssClass(m_btnAddFiles, QStringLiteral("accented_btn"));
}

void DashboardStateDriveEmpty::onBtnAddFilesClicked() {}
