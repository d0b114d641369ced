#include "gui/dialogs/started/dlginitiatebackup.h"

#include "gui/dialogs/started/dlginitiatebackupcontent.h"
#include "gui/orvdeskcore.h"
#include "gui/skin/uiscale.h"

DlgInitiateBackup::DlgInitiateBackup(QWidget* parent) : OrvDlgContainer(parent)
{
    setContentMargins(QMargins(0, 0, 0, 0));
    m_content = new DlgInitiateBackupContent(this);
    const UiScale* scale = OrvDeskCore::instance()->getUiScale();
    m_content->setMinimumSize(scale ? scale->scale(500, 470) : QSize(500, 470));
    setContent(m_content);
    setTitle(OrvTrString("Orvane Backup", "DlgInitiateBackup"));
}

DlgInitiateBackup::~DlgInitiateBackup()
{
    delete m_content;
}

void DlgInitiateBackup::setFilesInfo(uint filesCount, quint64 totalSize)
{
    m_content->setFilesInfo(filesCount, totalSize);
}

DlgInitiateBackupContent* DlgInitiateBackup::initiateContent() const
{
    return m_content;
}
