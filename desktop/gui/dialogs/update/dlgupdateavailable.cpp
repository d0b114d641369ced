/*
 * Frames the update offer as a modal dialog with a title, and passes the version and the change
 * log on to its content.
 */
#include "dlgupdateavailable.h"

#include "gui/dialogs/update/dlgupdateavailablecontent.h"

DlgUpdateAvailable::DlgUpdateAvailable(QWidget* parent)
    : OrvDlgContainer(parent), m_content(new DlgUpdateAvailableContent)
{
    setModal(true);
    // The content is created without a parent and is handed to the container here.
    setContent(m_content);
    setTitle(OrvTrString("Orvane Backup - Update", "DlgUpdateAvailable"));
}

void DlgUpdateAvailable::setVersion(const QString& version)
{
    m_content->setVersion(version);
}

void DlgUpdateAvailable::setChangeLog(const QString& html)
{
    m_content->setChangeLog(html);
}
