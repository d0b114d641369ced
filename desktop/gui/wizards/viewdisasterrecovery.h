#pragma once

#include <QMap>

#include "gui/views/iorvview.h"

class IPage;
class RestoreItemData;
class TagManager;
class WizardDisasterRecovery;

// The disaster-recovery wizard's only view: creates its pages when the flow first reaches them,
// leads from one to the next, and creates the restore of everything just before the finish.
class ViewDisasterRecovery : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewDisasterRecovery(WizardDisasterRecovery* wizard);

    int viewId() const override;
    QString trackingName() const override { return QStringLiteral("ViewDisasterRecovery"); }

    // The page of that id, added to the view; null (nothing created) for an id not of this wizard.
    IPage* createPage(int pageId);
    // Where a step forward or back leads from the current page; 0 closes the wizard. The forward
    // step from the not-enough-space page re-checks the space first.
    int nextPageId() const;
    int prevPageId() const;
    // Hands the page the wizard's figures just before it is shown; a null page is ignored.
    void initializeNextPageShow(IPage* page);

    // The restore tree of every root (keys are local root paths): each a checked tagged folder,
    // the children in reverse key order. Owned by the caller.
    static RestoreItemData* recoveryTree(const QMap<QString, quint64>& cloudSpace, const TagManager* tags);

public slots:
    void showNextPage();
    void showPrevPage();

protected:
    void createPages() override;

private:
    void addWizardPage(IPage* page);
    void startRecoveryJob();
    void closeWizard();
    void onWizardClosed();
    int currentPageId() const;

    WizardDisasterRecovery* m_wizard = nullptr;
};
