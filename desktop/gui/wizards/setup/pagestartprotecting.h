#pragma once

#include "gui/views/ipage.h"

class InfoIcon;
class OrvButton;
class QButtonGroup;
class QLabel;
class QRadioButton;
class QVBoxLayout;
class WizardTitle;

// Setup wizard page 128: how to start protecting this device. An automatic backup (the
// wizard scans for files by category), a custom backup (the user picks in the main window) or,
// only while the account reports a backup of this device, a restore. The page records the choice
// and reports "Next"; the wizard acts on selectedOption(). The choice survives leaving the page.
class PageStartProtecting : public IPage
{
    Q_OBJECT
public:
    enum Option { AutomaticBackup = 0, CustomBackup = 1, Restore = 2 };

    explicit PageStartProtecting(QWidget* parent = nullptr);
    ~PageStartProtecting() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;

    int selectedOption() const { return m_selectedOption; }

public slots:
    void applyColorScheme();
    void onBtnNextClicked();
    // User clicks only, the checked button included.
    void onRadioBtnClicked(int id);
    void onRadioBtnToggled(int id, bool toggled);
    void updateRestoreRadioBtnState();

private:
    QVBoxLayout* m_verticalLayout = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QRadioButton* m_rbAutomaticBackup = nullptr;
    InfoIcon* m_wInfoAutomaticBackupIcon = nullptr;
    QLabel* m_lblHighlyRecommended = nullptr;
    QLabel* m_lblAutoBackupExplain = nullptr;
    QRadioButton* m_rbCustomBackup = nullptr;
    InfoIcon* m_wInfoCustomBackupIcon = nullptr;
    QLabel* m_lblCustomBackupExplain = nullptr;
    QRadioButton* m_rbRestore = nullptr;
    QLabel* m_lblRestoreExplain = nullptr;
    OrvButton* m_btnNext = nullptr;
    QLabel* m_automaticTooltip = nullptr;
    QLabel* m_customTooltip = nullptr;
    QButtonGroup* m_buttonGroup = nullptr;

    int m_selectedOption = AutomaticBackup;
};
