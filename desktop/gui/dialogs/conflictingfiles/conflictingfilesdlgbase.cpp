/*
 * Links the content's two signals to the frame and answers callers from the content's data. A
 * chosen option is stored first, then the per-file mode is switched off and the dialog accepted,
 * so selectedOption() is already set when a modal run returns. When the content changes size, the
 * window is fitted again and enlarged where the content needs more room.
 */
#include "gui/dialogs/conflictingfiles/conflictingfilesdlgbase.h"

#include <QKeyEvent>

#include "gui/dialogs/conflictingfiles/conflictingfilescontentbase.h"
#include "gui/guiutils.h"

ConflictingFilesDlgBase::ConflictingFilesDlgBase(ConflictingFilesContentBase* content, const QMargins& contentMargins,
                                                 const OrvTrString& title, QWidget* parent)
    : OrvDlgContainer(parent), m_content(content)
{
    connect(m_content, &ConflictingFilesContentBase::optionSelected, this, &ConflictingFilesDlgBase::onOptionSelected);
    connect(m_content, &ConflictingFilesContentBase::contentSizeChanged, this,
            &ConflictingFilesDlgBase::onContentSizeChanged);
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

void ConflictingFilesDlgBase::onContentSizeChanged()
{
    updateContainerSize();
    // The frame's own fitting stops at two thirds of the screen; a size the user dragged the grip
    // to may take the whole screen.
    const QSize wanted = sizeHint().boundedTo(GuiUtils::availableGeometry(this).size());
    // This step only grows the window, since expandedTo() keeps the larger value of each side. A
    // 500 by 300 window that wants 450 by 400 becomes 500 by 400.
    if (wanted.width() > width() || wanted.height() > height())
        resize(wanted.expandedTo(size()));
}

void ConflictingFilesDlgBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    OrvDlgContainer::keyPressEvent(event);
}
