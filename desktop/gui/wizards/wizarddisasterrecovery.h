#pragma once

#include "gui/wizards/wizardcontainer.h"

// The disaster-recovery wizard window; its pages come with the restore flows.
class WizardDisasterRecovery : public WizardContainer
{
    Q_OBJECT
public:
    explicit WizardDisasterRecovery(QWidget* parent = nullptr);

protected:
    QString trackingName() const override { return QStringLiteral("WizardDisasterRecovery"); }
};
