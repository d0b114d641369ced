#pragma once

#include "gui/views/iorvview.h"

// The only view of the settings window opened from the setup wizard: one page with the
// language and the proxy.
class ViewWizardSettings : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewWizardSettings(QWidget* parent = nullptr);

    int viewId() const override;
    QString trackingName() const override;

protected:
    void createPages() override;
};
