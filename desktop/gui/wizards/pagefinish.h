#pragma once

#include "gui/views/ipage.h"

class OrvFinishWidget;
class QVBoxLayout;

// The last page of a wizard: the continue-working notice of a backup (id 130, setup wizard) or a
// restore (id 144, disaster recovery) that has just started. "Got It!" moves the wizard on. Any
// other id gives an empty page without tracking name that emits nothing.
class PageFinish : public IPage
{
    Q_OBJECT
public:
    explicit PageFinish(int pageId, QWidget* parent = nullptr);
    ~PageFinish() override;

    int pageId() const override { return m_pageId; }
    QString trackingName() const override;
    bool isNavigable() const override { return false; }
    void retranslate() override;

    // Files and bytes of the job just queued.
    void setFilesInfo(uint filesCount, quint64 totalSize);

    OrvFinishWidget* panel() const { return m_finishWidget; }

private:
    int m_pageId = 0;
    OrvFinishWidget* m_finishWidget = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
