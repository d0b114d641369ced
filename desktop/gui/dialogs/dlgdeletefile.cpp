/*
 * Builds the delete question around a content widget that gets the file entry, and deletes that
 * widget in its own destructor.
 */
#include "gui/dialogs/dlgdeletefile.h"

#include "gui/dialogs/dlgdeletefilecontent.h"

DlgDeleteFile::DlgDeleteFile(FileVersionsTreeData* item, QWidget* parent)
    : OrvDlgContainer(parent)
{
    m_content = new DlgDeleteFileContent(item, this);
    setContent(m_content);
    setTitle(OrvTrString(QT_TRANSLATE_NOOP("DlgDeleteFile", "Delete File?"), TITLE_CONTEXT));
}

DlgDeleteFile::~DlgDeleteFile()
{
    delete m_content;
}
