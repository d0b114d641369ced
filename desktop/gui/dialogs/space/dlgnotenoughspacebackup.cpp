#include "gui/dialogs/space/dlgnotenoughspacebackup.h"

#include "gui/dialogs/space/dlgnotenoughspacebackupcontent.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"

DlgNotEnoughSpaceBackup::DlgNotEnoughSpaceBackup(QWidget* parent) : OrvDlgContainer(parent)
{
    setContentMargins(QMargins(0, 0, 0, 0));
    m_content = new DlgNotEnoughSpaceBackupContent(this);
    const UiScale* scale = OrvDeskCore::instance()->getUiScale();
    m_content->setMinimumSize(scale ? scale->scale(500, 470) : QSize(500, 470));
    setContent(m_content);
    setTitle(OrvTrString("Not Enough Space", "DlgNotEnoughSpaceBackup"));
}

DlgNotEnoughSpaceBackup::~DlgNotEnoughSpaceBackup()
{
    delete m_content;
}

void DlgNotEnoughSpaceBackup::setSpaceInfo(quint64 availableSpace, quint64 requiredSpace)
{
    m_content->setSpaceInfo(availableSpace, requiredSpace);
}

DlgNotEnoughSpaceBackupContent* DlgNotEnoughSpaceBackup::spaceContent() const
{
    return m_content;
}
