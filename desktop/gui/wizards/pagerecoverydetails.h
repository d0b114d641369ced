#pragma once

#include "gui/views/ipage.h"

class OrvButton;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class WizardTitle;

// Disaster-recovery wizard: how much the full recovery brings back and about how long it takes.
// Proceed goes on to the location; restoring selectively ends the wizard.
class PageRecoveryDetails : public IPage
{
    Q_OBJECT
public:
    explicit PageRecoveryDetails(QWidget* parent = nullptr);

    int pageId() const override;
    QString trackingName() const override { return QStringLiteral("PageRecoveryDetails"); }
    bool isNavigable() const override { return false; }
    void retranslate() override;

    void setRecoveryDetails(quint64 totalSize, quint64 estimatedSeconds);
    // The size, with the time not known (no download speed measured).
    void setRecoverySizeOnly(quint64 totalSize);

    QLabel* sizeValue() const { return m_lblRecoverySizeValue; }
    QLabel* timeValue() const { return m_lblEstimatedTimeValue; }
    OrvButton* proceedButton() const { return m_btnProceed; }
    OrvButton* restoreSelectivelyButton() const { return m_btnNoRestoreSelectively; }

private slots:
    void applyColorScheme();
    void onBtnNoRestoreSelectivelyClicked();
    void onBtnProceedClicked();

private:
    QVBoxLayout* m_vlContent = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QGridLayout* m_mainLayout = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    QLabel* m_lblRecoverySizeIcon = nullptr;
    QLabel* m_lblEstimatedTimeIcon = nullptr;
    QLabel* m_lblAboutToRecover = nullptr;
    QLabel* m_lblEstimatedTimeExplain = nullptr;
    QLabel* m_lblRecoverySizeValue = nullptr;
    QLabel* m_lblEstimatedTimeValue = nullptr;
    QLabel* m_lblRecoveryExplained = nullptr;
    QHBoxLayout* m_hlButtonsLayout = nullptr;
    OrvButton* m_btnProceed = nullptr;
    OrvButton* m_btnNoRestoreSelectively = nullptr;
};
