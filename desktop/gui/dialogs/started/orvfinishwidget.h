#pragma once

#include <QFrame>

class OrvButton;
class QCheckBox;
class QGridLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class WizardTitle;

// Tells that a backup (mode 0) or a restore (mode 1) goes on in the background: how many files
// of what size, two hints, an optional "Don't show this again" and "Got It!". Another mode
// gives a panel without mode texts or title. Hosted by a dialog content or a wizard's last page.
class OrvFinishWidget : public QFrame
{
    Q_OBJECT
public:
    enum Mode { BackupMode = 0, RestoreMode = 1 };

    OrvFinishWidget(int mode, bool showCheckBox, QWidget* parent = nullptr);

    void setFilesInfo(uint filesCount, quint64 totalSize);
    void retranslateUi();

    int mode() const { return m_mode; }
    WizardTitle* titleBar() const { return m_wTitle; }
    QLabel* firstOptionLabel() const { return m_lblFirstOption; }
    QLabel* secondOptionLabel() const { return m_lblSecondOption; }
    QCheckBox* dontShowAgainCheckBox() const { return m_chkBoxDontShowThisAgain; }
    OrvButton* finishButton() const { return m_btnFinish; }

    // Category of the panel's usage event; the host writes its tracking name here.
    QString m_trackingCategory;

signals:
    void btnFinishedClicked();

private slots:
    void applyColorScheme();
    void onBtnFinishClicked();
    void onCheckBoxChecked(bool checked);

private:
    void setUiTexts();
    void setModeTexts();
    void setSummaryTitle();

    int m_mode = BackupMode;
    bool m_showCheckBox = false;
    uint m_filesCount = 0;
    QString m_sizeText;

    QVBoxLayout* m_vlContent = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QSpacerItem* m_titleGap = nullptr;
    QGridLayout* m_glOptions = nullptr;
    QLabel* m_lblFirstDot = nullptr;
    QLabel* m_lblFirstOption = nullptr;
    QLabel* m_lblSecondDot = nullptr;
    QLabel* m_lblSecondOption = nullptr;
    QCheckBox* m_chkBoxDontShowThisAgain = nullptr;
    QSpacerItem* m_buttonGap = nullptr;
    OrvButton* m_btnFinish = nullptr;
};
