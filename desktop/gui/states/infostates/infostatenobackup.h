#pragma once

#include "gui/states/infostates/iinfostate.h"

// This device has nothing backed up yet; the button opens the backup view.
class InfoStateNoBackup : public IInfoState
{
    Q_OBJECT
public:
    explicit InfoStateNoBackup(QWidget* parent = nullptr);
    ~InfoStateNoBackup() override;

    int getStateId() const override;
    int getStateGroup() const override;
    void retranslateUi() override;
    void setCssStyles() override;

    ActionButton* actionButton() const { return m_btnAction; }

public slots:
    void onBtnBackupFilesClicked();

private:
    ActionButton* m_btnAction = nullptr;
};
