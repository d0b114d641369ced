#include "gui/wizards/setup/pagenotenoughspacebackup.h"

#include <QVBoxLayout>

#include "gui/dialogs/space/orvnotenoughspacebackup.h"
#include "startup/pageid.h"

PageNotEnoughSpaceBackup::PageNotEnoughSpaceBackup(QWidget* parent) : IPage(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PageNotEnoughSpaceBackupClass"));
    m_panel = new OrvNotEnoughSpaceBackup(this);
    m_panel->setObjectName(QStringLiteral("m_panel"));
    m_layout = new QVBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("m_layout"));
    m_panel->m_trackingCategory = trackingName();
    m_layout->addWidget(m_panel);
    connect(m_panel, &OrvNotEnoughSpaceBackup::btnBackClicked, this, &IPage::navigateToPrevPage);
}

PageNotEnoughSpaceBackup::~PageNotEnoughSpaceBackup() = default;

int PageNotEnoughSpaceBackup::pageId() const
{
    return PageId::NotEnoughSpaceBackup;
}

QString PageNotEnoughSpaceBackup::trackingName() const
{
    return QStringLiteral("PageNotEnoughSpaceBackup");
}

void PageNotEnoughSpaceBackup::retranslate()
{
    m_panel->retranslateUi();
}

void PageNotEnoughSpaceBackup::setSpaceInfo(quint64 availableSpace, quint64 requiredSpace)
{
    m_panel->setSpaceInfo(availableSpace, requiredSpace);
}
