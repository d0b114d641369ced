/*
 * Puts the file facts into a dialog frame, setting the frame's content margins before the content
 * goes in, and deletes the content itself.
 */
#include "gui/dialogs/dlgfileinfo/dlgfileinfo.h"

#include "gui/dialogs/dlgfileinfo/dlgfileinfocontent.h"

DlgFileInfo::DlgFileInfo(const QString& deviceId, RestoreItemData* item, QWidget* parent)
    : OrvDlgContainer(parent)
{
    setContentMargins(QMargins(0, 15, 0, 15));
    m_content = new DlgFileInfoContent(deviceId, item, this);
    setContent(m_content);
    setTitle(OrvTrString(QT_TRANSLATE_NOOP("DlgFileInfo", "File Info"), TITLE_CONTEXT));
}

DlgFileInfo::~DlgFileInfo()
{
    delete m_content;
}
