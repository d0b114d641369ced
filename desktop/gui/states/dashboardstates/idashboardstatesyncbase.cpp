#include "gui/states/dashboardstates/idashboardstatesyncbase.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/guiutils.h"

namespace {

QSpacerItem* sideSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

IDashboardStateSyncBase::IDashboardStateSyncBase(QWidget* parent) : IOrvState(parent)
{
    setObjectName(QStringLiteral("IDashboardStateSyncBaseClass"));
    m_vlMainLayout = new QVBoxLayout(this);
    m_vlMainLayout->setObjectName(QStringLiteral("m_vlMainLayout"));
    m_vlMainLayout->setSpacing(GuiUtils::scaled(15));
    m_vlMainLayout->setContentsMargins(0, 0, 0, 0);
    m_vlMainLayout->addSpacerItem(new QSpacerItem(20, 124, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_lblStateIcon = new QLabel(this);
    m_lblStateIcon->setObjectName(QStringLiteral("m_lblStateIcon"));
    m_lblStateIcon->setFixedSize(GuiUtils::scaled(44), GuiUtils::scaled(44));
    m_vlMainLayout->addWidget(m_lblStateIcon, 0, Qt::AlignHCenter);

    m_hlTitle = new QHBoxLayout;
    m_hlTitle->setSpacing(GuiUtils::scaled(12));
    m_btnToggle = new QPushButton(this);
    m_btnToggle->setObjectName(QStringLiteral("m_btnToggle"));
    m_btnToggle->setFixedSize(GuiUtils::scaled(15), GuiUtils::scaled(15));
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("m_lblTitle"));
    m_lblTitle->setFont(GuiUtils::createFont(18, false, false));
    m_hlTitle->addSpacerItem(sideSpacer());
    m_hlTitle->addWidget(m_btnToggle);
    m_hlTitle->addWidget(m_lblTitle);
    m_hlTitle->addSpacerItem(sideSpacer());
    m_vlMainLayout->addLayout(m_hlTitle);

    m_hlData = new QHBoxLayout;
    m_hlData->setSpacing(GuiUtils::scaled(12));
    m_lblSynced = new QLabel(this);
    m_lblSynced->setObjectName(QStringLiteral("m_lblSynced"));
    m_lblSyncedValue = new QLabel(this);
    m_lblSyncedValue->setObjectName(QStringLiteral("m_lblSyncedValue"));
    for (QLabel* label : {m_lblSynced, m_lblSyncedValue})
        label->setFont(GuiUtils::createFont(13, true, false));
    m_hlData->addSpacerItem(sideSpacer());
    m_hlData->addWidget(m_lblSynced);
    m_hlData->addWidget(m_lblSyncedValue);
    m_hlData->addSpacerItem(sideSpacer());
    m_vlMainLayout->addLayout(m_hlData);
    m_vlMainLayout->addSpacerItem(new QSpacerItem(20, 123, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void IDashboardStateSyncBase::setFilesNum(quint64 count)
{
    if (count == m_filesNum)
        return;
    m_filesNum = count;
    emit filesNumChanged();
}

void IDashboardStateSyncBase::setupCard(const QString& iconPath, const QString& toggleClass)
{
    m_lblStateIcon->setPixmap(GuiUtils::svgToPixmap(iconPath, m_lblStateIcon->size()));
    if (toggleClass.isEmpty())
        m_btnToggle->hide();
    else
        GuiUtils::setCssClass(m_btnToggle, toggleClass);
    setCssStyles();
    retranslateUi();
}

void IDashboardStateSyncBase::setCardCssClasses(const QString& title, const QString& value)
{
    GuiUtils::setCssClass(m_lblTitle, title);
    GuiUtils::setCssClass(m_lblSynced, QStringLiteral("orv_lighter_text"));
    GuiUtils::setCssClass(m_lblSyncedValue, value);
}
