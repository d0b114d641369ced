#include "gui/wizards/wizarddisasterrecovery.h"

WizardDisasterRecovery::WizardDisasterRecovery(QWidget* parent) : WizardContainer(parent)
{
    setTitle(OrvTrString("Disaster Recovery", "WizardDisasterRecovery"));
}

void WizardDisasterRecovery::setRecoveryLocation(const QString& path)
{
    m_recoveryLocation = path;
}
