#pragma once

#include "gui/dialogs/conflictingfiles/conflictingfilescontentbase.h"

class OrvButton;
class OrvDlgTitle;
class QButtonGroup;
class QGridLayout;

// The choice for files that already exist where a restore with folder structure writes: keep
// both, replace or skip them all, or decide per file in the table behind the custom button.
class DlgConflictingFilesContent : public ConflictingFilesContentBase
{
    Q_OBJECT
public:
    explicit DlgConflictingFilesContent(QWidget* parent = nullptr);

    void retranslateUi() override;

    OrvDlgTitle* titleWidget() const { return m_wTitle; }
    // By RestoreOptions id: 0 keep, 1 replace, 2 do not restore.
    OrvButton* optionButton(int option) const;

public slots:
    void applyColorScheme() override;
    void onOptionButtonClicked(int option);
    void onBtnCustomRestoreClicked(bool checked);

protected:
    void setOptionButtonsEnabled(bool enabled) override;
    void updateCountTexts() override;

private:
    QButtonGroup* m_optionButtons = nullptr;
    QGridLayout* m_glTitle = nullptr;
    OrvDlgTitle* m_wTitle = nullptr;
    OrvButton* m_btnKeepRestore = nullptr;
    OrvButton* m_btnReplaceRestore = nullptr;
    OrvButton* m_btnNoRestore = nullptr;
};
