#include "gui/settings/viewwizardsettings.h"

#include "gui/settings/pagewizardsettings.h"
#include "startup/pageid.h"

ViewWizardSettings::ViewWizardSettings(QWidget* parent)
    : IOrvView(parent)
{
}

int ViewWizardSettings::viewId() const
{
    return ViewId::WizardSettings;
}

QString ViewWizardSettings::trackingName() const
{
    return QStringLiteral("ViewWizardSettings");
}

void ViewWizardSettings::createPages()
{
    addPage(new PageWizardSettings(nullptr), QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::WizardSettings);
}
