#pragma once

#include "gui/views/ipage.h"

class OrvAnimation;
class OrvElidedLabel;
class OrvProgressBar;
class QLabel;
class QVBoxLayout;
class WizardTitle;

// Setup wizard page 125, shown while the file scan runs: a looping animation (only while the
// page is shown), the path being scanned, cut in the middle, and a thin bar. The wizard's scan
// poll feeds it and moves on at 100 %.
class PageScanningFiles : public IPage
{
    Q_OBJECT
public:
    explicit PageScanningFiles(QWidget* parent = nullptr);
    ~PageScanningFiles() override;

    int pageId() const override;
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;
    // A later scan starts from an empty bar and no path.
    void deactivate() override;

    // Percent (negative values leave the bar as it is) and the path being scanned.
    void setProgress(double percent, const QString& path);

public slots:
    void applyColorScheme();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVBoxLayout* m_pageLayout = nullptr;
    WizardTitle* m_wTitle = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QLabel* m_lblPleaseWait = nullptr;
    QLabel* m_lblSubtitle = nullptr;
    OrvAnimation* m_wScanningAnimation = nullptr;
    OrvElidedLabel* m_lblScannedPath = nullptr;
    OrvProgressBar* m_progressBar = nullptr;
};
