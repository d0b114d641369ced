#pragma once

#include "orvjobs/restoreoptions.h"
#include "gui/orvwidgets/idlgcontent.h"
#include "ipc/ipcmessagetypes.h"
#include "platform/linux/osthemes.h"

class ConflictingFilesDelegate;
class ConflictingFilesModel;
class OrvArrowedButton;
class OrvButton;
class OrvHeaderView;
class OrvSizeGrip;
class QTableView;
class QVBoxLayout;

// What the two conflicting-files contents share: the choice mode and the per-file mode behind
// the custom button (table of files and "Continue", resizable by the size grip), the table with
// its header, model and delegate, and the viewport filter that drops hover and press marks when
// the mouse leaves the cells. The derived contents add their option buttons and texts.
class ConflictingFilesContentBase : public IDlgContent
{
    Q_OBJECT
public:
    // Gives the list to the model and writes the texts that name its length.
    void setConflictingFiles(const RestoreFileDataList& files);
    RestoreFileDataList conflictingFiles() const;
    int conflictingFilesCount() const { return m_conflictingFilesCount; }

    // The mode switch without a tracking event.
    void setCustomRestoreMode(bool on);
    bool isCustomRestoreMode() const;

    // While the grip is on, the size it was dragged to (at least the least size); otherwise the
    // least size.
    QSize sizeHint() const override;
    // With the height that wrapped texts take at the least width.
    QSize minimumSizeHint() const override;

    QTableView* table() const { return m_tvConflictingFiles; }
    ConflictingFilesModel* model() const { return m_model; }
    OrvHeaderView* header() const { return m_header; }
    OrvArrowedButton* customRestoreButton() const { return m_btnCustomRestore; }
    OrvButton* continueButton() const { return m_btnContinue; }
    QWidget* expandWidgets() const { return m_wExpandWidgets; }
    OrvSizeGrip* sizeGrip() const { return m_sizeGrip; }

signals:
    // Without an argument: CustomRestore.
    void optionSelected(RestoreOptions option = CustomRestore);
    void contentSizeChanged();

public slots:
    virtual void applyColorScheme();
    void onThemeChanged(os_themes::Themes theme);

protected:
    // Takes ownership of the model and the delegate.
    ConflictingFilesContentBase(ConflictingFilesModel* model, ConflictingFilesDelegate* delegate, QWidget* parent);

    virtual void setOptionButtonsEnabled(bool enabled) = 0;
    // The texts that name the number of conflicting files.
    virtual void updateCountTexts() = 0;
    // The custom button, a spacer of that height and the per-file area, at the end of the layout.
    void addCustomArea(int spacerHeight);
    void retranslateHeaders();

    bool eventFilter(QObject* watched, QEvent* event) override;

    QVBoxLayout* m_vlContent = nullptr;
    OrvArrowedButton* m_btnCustomRestore = nullptr;
    QWidget* m_wExpandWidgets = nullptr;
    QVBoxLayout* m_vlExpandWidgets = nullptr;
    QTableView* m_tvConflictingFiles = nullptr;
    OrvButton* m_btnContinue = nullptr;

private:
    OrvSizeGrip* m_sizeGrip = nullptr;
    OrvHeaderView* m_header = nullptr;
    ConflictingFilesDelegate* m_delegate = nullptr;
    ConflictingFilesModel* m_model = nullptr;
    int m_conflictingFilesCount = 0;
    // Where the grip last left the content; invalid until it is dragged in this mode.
    QSize m_gripSize;
};
