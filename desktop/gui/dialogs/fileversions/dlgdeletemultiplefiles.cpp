/*
 * Wraps the delete confirmation in a dialog container and forwards the size and count getters to
 * its content.
 */
#include "gui/dialogs/fileversions/dlgdeletemultiplefiles.h"

#include "gui/dialogs/fileversions/dlgdeletemultiplefilescontent.h"

DlgDeleteMultipleFiles::DlgDeleteMultipleFiles(const FileVersionsTreeDataList& files, const QString& deviceId,
                                               QWidget* parent)
    : OrvDlgContainer(parent), m_content(new DlgDeleteMultipleFilesContent(files, deviceId, this))
{
    setContentMargins(QMargins(0, 15, 0, 15));
    setContent(m_content);
    setTitle(OrvTrString(QT_TRANSLATE_NOOP("DlgDeleteMultipleFiles", "Delete Files?"), "DlgDeleteMultipleFiles"));
}

DlgDeleteMultipleFiles::~DlgDeleteMultipleFiles()
{
    // The QPointer reads null if the content is already gone, and deleting null does nothing.
    // Otherwise the content goes here, before the base class is torn down.
    delete m_content;
}

DlgDeleteMultipleFilesContent* DlgDeleteMultipleFiles::deleteContent() const
{
    return m_content;
}

quint64 DlgDeleteMultipleFiles::getTotalSize() const
{
    // Zero also stands for a content that no longer exists.
    return m_content ? m_content->getTotalSize() : 0;
}

uint DlgDeleteMultipleFiles::getSelVersionsCount() const
{
    return m_content ? m_content->getSelVersionsCount() : 0;
}
