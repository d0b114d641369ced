/*
 * Declares the notice's body, which builds its widgets once and lends them out through accessors.
 */
#pragma once

#include "gui/orvwidgets/idlgcontent.h"

class OrvDlgTitle;
class OrvOkButton;
class QLabel;
class QVBoxLayout;

// Icon, heading, one sentence and "OK" (which accepts).
class DlgNothingToBackupContent : public IDlgContent
{
    Q_OBJECT
public:
    explicit DlgNothingToBackupContent(QWidget* parent = nullptr);

    void retranslateUi() override;

    // The accessors return borrowed pointers, valid as long as this content lives; callers must
    // not delete them.
    OrvDlgTitle* titleRow() const { return m_wTitle; }
    QLabel* infoLabel() const { return m_lblInfo; }
    OrvOkButton* okButton() const { return m_btnOk; }

private slots:
    void onBtnOkClicked();
    void applyColorScheme();

private:
    // Created in the constructor and freed by Qt's parent ownership.
    QVBoxLayout* m_vlMainLayout = nullptr;
    OrvDlgTitle* m_wTitle = nullptr;
    QLabel* m_lblInfo = nullptr;
    OrvOkButton* m_btnOk = nullptr;
};
