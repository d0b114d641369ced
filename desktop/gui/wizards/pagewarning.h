#pragma once

#include "gui/views/ipage.h"

class OrvButton;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
class WizardTitle;

// First page of the disaster-recovery wizard: a red warning that the recovery is only for a
// device that lost everything. "Back" ends the wizard, the red button goes on to the estimate.
class PageWarning : public IPage
{
    Q_OBJECT
public:
    explicit PageWarning(QWidget* parent = nullptr);

    int pageId() const override;
    QString trackingName() const override { return QStringLiteral("PageWarning"); }
    bool isNavigable() const override { return false; }
    void retranslate() override;

    OrvButton* backButton() const { return m_btnBack; }
    OrvButton* proceedButton() const { return m_btnLostAllData; }

private slots:
    void applyColorScheme();
    void onBtnBackClicked();
    void onBtnLostAllDataClicked();

private:
    QVBoxLayout* m_vlContent = nullptr;
    QWidget* m_wRedContainer = nullptr;
    QVBoxLayout* m_vlRedContainer = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QVBoxLayout* m_vlInfo = nullptr;
    QLabel* m_lblIcons = nullptr;
    QLabel* m_lblDetails = nullptr;
    QLabel* m_lblInfo = nullptr;
    QHBoxLayout* m_hlButtons = nullptr;
    OrvButton* m_btnBack = nullptr;
    OrvButton* m_btnLostAllData = nullptr;
};
