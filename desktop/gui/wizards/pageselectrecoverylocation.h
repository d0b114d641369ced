#pragma once

#include "gui/views/ipage.h"

class OrvBrowseFolder;
class OrvButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class WizardTitle;

// Disaster recovery: every file back to its original location, or everything into one folder.
// "Begin Disaster Recovery" hands the choice to the wizard (an empty location: the original
// ones) and moves on; the wizard checks the space. "Cancel" goes back, which closes the wizard.
class PageSelectRecoveryLocation : public IPage
{
    Q_OBJECT
public:
    enum LocationChoice { OriginalLocation = 0, DefineLocation = 1 };

    explicit PageSelectRecoveryLocation(QWidget* parent = nullptr);

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;

    // Called before each showing: whether the original locations can be used. Without them
    // only a folder of the user's choice is left.
    void setOriginalLocationEnabled(bool enabled);
    void setDefineLocationEnabled(bool enabled);

    QRadioButton* originalLocationRadio() const { return m_rbOriginalLocation; }
    QRadioButton* defineLocationRadio() const { return m_rbDefineLocation; }
    QLabel* originalLocationInfo() const { return m_lblOriginalLocationInfo; }
    QLabel* defineLocationInfo() const { return m_lblDefineLocationInfo; }
    OrvBrowseFolder* browseFolder() const { return m_wBrowseFolder; }
    OrvButton* restoreSelectivelyButton() const { return m_btnRestoreSelectively; }
    OrvButton* beginRecoveryButton() const { return m_btnBeginRecovery; }

public slots:
    void applyColorScheme();
    void onBtnRestoreSelectivelyClicked();
    void onBtnBeginRecoveryClicked();
    void onRadioBtnToggled(int btnId, bool toggled);

private:
    QVBoxLayout* m_vlContent = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QVBoxLayout* m_vlOptions = nullptr;
    QRadioButton* m_rbOriginalLocation = nullptr;
    QVBoxLayout* m_vlOriginalLocationInfo = nullptr;
    QLabel* m_lblOriginalLocationInfo = nullptr;
    QRadioButton* m_rbDefineLocation = nullptr;
    QVBoxLayout* m_vlDefineLocationInfo = nullptr;
    QLabel* m_lblDefineLocationInfo = nullptr;
    OrvBrowseFolder* m_wBrowseFolder = nullptr;
    QHBoxLayout* m_hlButtons = nullptr;
    OrvButton* m_btnRestoreSelectively = nullptr;
    OrvButton* m_btnBeginRecovery = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;
};
