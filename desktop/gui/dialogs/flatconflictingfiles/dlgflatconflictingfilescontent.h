#pragma once

#include "gui/dialogs/conflictingfiles/conflictingfilescontentbase.h"

class OrvButtonWidget;
class OrvButtonWidgetGroup;
class QGridLayout;
class QLabel;

// The choice for same-named files of a restore into one folder: restore them all there
// (duplicates renamed), keep the original folder structure instead, or decide per file.
class DlgFlatConflictingFilesContent : public ConflictingFilesContentBase
{
    Q_OBJECT
public:
    explicit DlgFlatConflictingFilesContent(QWidget* parent = nullptr);

    void retranslateUi() override;
    void setOptionButtonsEnabled(bool enabled) override;

    QLabel* titleLabel() const { return m_lblTitle; }
    QLabel* subTitleLabel() const { return m_lblSubTitle; }
    // By RestoreOptions id: 3 flat structure, 4 keep the folder structure.
    OrvButtonWidget* optionButton(int option) const;

public slots:
    void applyColorScheme() override;
    void onOptionButtonClicked(int option);
    void onBtnCustomRestoreClicked(bool checked);
    void onBntContinueClicked();

protected:
    void updateCountTexts() override;

private:
    OrvButtonWidgetGroup* m_optionButtons = nullptr;
    QWidget* m_wTitle = nullptr;
    QGridLayout* m_glTitle = nullptr;
    QLabel* m_lblIcon = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblSubTitle = nullptr;
    QLabel* m_lblDesc = nullptr;
    OrvButtonWidget* m_btnFlatStructureRestore = nullptr;
    OrvButtonWidget* m_btnPreserveFileStructureRestore = nullptr;
};
