#include "gui/settings/dlgbackupschedule.h"

#include "gui/settings/dlgbackupschedulecontent.h"

DlgBackupSchedule::DlgBackupSchedule(QWidget* parent)
    : OrvDlgContainer(parent)
{
    m_content = new DlgBackupScheduleContent(this);
    setContentMargins(QMargins(41, 27, 42, 17));
    setContent(m_content);
    setTitle(OrvTrString(QT_TRANSLATE_NOOP("DlgBackupSchedule", "Backup Schedule"), "DlgBackupSchedule"));
}

DlgBackupSchedule::~DlgBackupSchedule()
{
    delete m_content;
}
