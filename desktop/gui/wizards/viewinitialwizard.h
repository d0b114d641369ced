#pragma once

#include <QSharedPointer>
#include <QTimer>

#include "gui/views/iorvview.h"

class IPage;
class OrvScanner;
class OrvScannerResults;
class WizardInitial;

// The setup wizard's only view: its ten pages, which page follows which, the disk scan (polled,
// never signalled) and the first backup job, created on the way to the finish page. Pages only
// ask to go forward or back; every id outside the flow's tables closes the wizard.
class ViewInitialWizard : public IOrvView
{
    Q_OBJECT
public:
    static constexpr int SCAN_POLL_MS = 400;

    explicit ViewInitialWizard(QWidget* parent = nullptr);
    ~ViewInitialWizard() override;

    int viewId() const override;
    QString trackingName() const override { return QStringLiteral("ViewInitialWizard"); }
    void showPage(int pageId, bool logView) override;
    // The wizard hides: the scan and its results are discarded.
    void deactivate() override;

    // Where showNextPage() / showPrevPage() would lead from the current page; 0 closes.
    int nextPageId() const;
    int prevPageId() const;
    // Hands the page its figures just before it shows; nothing for an id the view lacks.
    void preparePage(int pageId);
    // After the flow closed the wizard: the main window's view that the current page leads to.
    void onWizardClosed();

    OrvScanner* scanner() const { return m_scanner; }
    QSharedPointer<OrvScannerResults> scanResults() const { return m_scanResults; }
    const QTimer& scanTimer() const { return m_scanTimer; }

public slots:
    void showNextPage();
    void showPrevPage();
    void onScanTimeout();

protected:
    void createPages() override;
    // The scanner of a new scan; a test stands in its own.
    virtual OrvScanner* createScanner();

private:
    void addWizardPage(IPage* page);
    void closeWizard();
    void startFirstBackup();
    int currentPageId() const;
    int selectedOption() const;
    WizardInitial* wizard() const;

    OrvScanner* m_scanner = nullptr;
    QSharedPointer<OrvScannerResults> m_scanResults;
    QTimer m_scanTimer;
};
