#pragma once

#include "orvjobs/restoreoptions.h"
#include "gui/orvwidgets/orvdlgcontainer.h"
#include "ipc/ipcmessagetypes.h"

class ConflictingFilesContentBase;

// The frame of the two conflicting-files dialogs. It holds CustomRestore until the content
// reports a choice, then closes accepted. Escape does not close it: every way out without a
// choice keeps CustomRestore, so the files' actions as they stand decide.
class ConflictingFilesDlgBase : public OrvDlgContainer
{
    Q_OBJECT
public:
    virtual void setConflictingFiles(const RestoreFileDataList& files);
    // With the actions as the user left them.
    virtual RestoreFileDataList conflictingFiles() const;
    RestoreOptions selectedOption() const { return m_selectedOption; }

public slots:
    void onOptionSelected(RestoreOptions option);

protected:
    // Installs the content (owned, deleted with the frame) with those content margins.
    ConflictingFilesDlgBase(ConflictingFilesContentBase* content, const QMargins& contentMargins,
                            const OrvTrString& title, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void onContentSizeChanged();

private:
    ConflictingFilesContentBase* m_content = nullptr;
    RestoreOptions m_selectedOption = CustomRestore;
};
