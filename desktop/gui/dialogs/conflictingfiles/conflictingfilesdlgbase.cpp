#include "gui/dialogs/conflictingfiles/conflictingfilesdlgbase.h"

#include <QKeyEvent>

#include "gui/dialogs/conflictingfiles/conflictingfilescontentbase.h"

ConflictingFilesDlgBase::ConflictingFilesDlgBase(ConflictingFilesContentBase* content, const QMargins& contentMargins,
                                                 const OrvTrString& title, QWidget* parent)
    : OrvDlgContainer(parent), m_content(content)
{
    connect(m_content, &ConflictingFilesContentBase::optionSelected, this, &ConflictingFilesDlgBase::onOptionSelected);
    connect(m_content, &ConflictingFilesContentBase::contentSizeChanged, this,
            &ConflictingFilesDlgBase::updateContainerSize);
    setContentMargins(contentMargins);
    setContent(m_content);
    setTitle(title);
}

void ConflictingFilesDlgBase::setConflictingFiles(const RestoreFileDataList& files)
{
    m_content->setConflictingFiles(files);
}

RestoreFileDataList ConflictingFilesDlgBase::conflictingFiles() const
{
    return m_content->conflictingFiles();
}

void ConflictingFilesDlgBase::onOptionSelected(RestoreOptions option)
{
    m_selectedOption = option;
    m_content->setCustomRestoreMode(false);
    accept();
}

void ConflictingFilesDlgBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    OrvDlgContainer::keyPressEvent(event);
}
