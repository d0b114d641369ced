/*
 * Puts the version list into a dialog container and passes calls through to it. One flag picks the
 * dialog title here and the wording and columns in the content, so the two always match.
 */
#include "gui/dialogs/fileversions/dlgpreviousversions.h"

#include "gui/dialogs/fileversions/dlgpreviousversionscontent.h"

DlgPreviousVersions::DlgPreviousVersions(bool previousVersions, QWidget* parent) : OrvDlgContainer(parent)
{
    setContentMargins(QMargins(0, 15, 0, 15));
    m_content = new DlgPreviousVersionsContent(previousVersions, this);
    setContent(m_content);
    setTitle(previousVersions
                 ? OrvTrString(QT_TRANSLATE_NOOP("DlgPreviousVersions", "Previous Versions"), "DlgPreviousVersions")
                 : OrvTrString(QT_TRANSLATE_NOOP("DlgPreviousVersions", "File Versions"), "DlgPreviousVersions"));
}

DlgPreviousVersions::~DlgPreviousVersions()
{
    // Does nothing if the content was destroyed earlier, as the QPointer is then null.
    delete m_content;
}

void DlgPreviousVersions::setFileName(const QString& fileName)
{
    if (m_content)
        m_content->setFileName(fileName);
}

void DlgPreviousVersions::setVersions(const FileVersionsDataList& versions, int selectedIndex)
{
    if (m_content)
        m_content->setVersions(versions, selectedIndex);
}

DlgPreviousVersionsContent* DlgPreviousVersions::versionsContent() const
{
    return m_content;
}

FileVersionsData* DlgPreviousVersions::getSelectedVersion() const
{
    // The record goes away with the content's model, so callers must finish with it before the
    // dialog is destroyed.
    return m_content ? m_content->getSelectedVersion() : nullptr;
}
