#include "gui/settings/viewgeneralsettings.h"

#include "gui/settings/pagegeneralsettings.h"
#include "startup/pageid.h"

int ViewGeneralSettings::viewId() const
{
    return ViewId::GeneralSettings;
}

QString ViewGeneralSettings::trackingName() const
{
    return QStringLiteral("ViewGeneralSettings");
}

void ViewGeneralSettings::createPages()
{
    addPage(new PageGeneralSettings(this), QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::GeneralSettings);
}
