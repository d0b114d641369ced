#pragma once

#include "gui/wizards/wizardcontainer.h"

// The disaster-recovery wizard window; its pages come with the restore flows.
class WizardDisasterRecovery : public WizardContainer
{
    Q_OBJECT
public:
    explicit WizardDisasterRecovery(QWidget* parent = nullptr);

    // The folder everything is recovered into; empty: each file's original location.
    void setRecoveryLocation(const QString& path);
    QString recoveryLocation() const { return m_recoveryLocation; }

protected:
    QString trackingName() const override { return QStringLiteral("WizardDisasterRecovery"); }

private:
    QString m_recoveryLocation;
};
