#include "gui/settings/viewrestoresettings.h"

#include "gui/settings/pagerestoresettings.h"
#include "startup/pageid.h"

int ViewRestoreSettings::viewId() const
{
    return ViewId::RestoreSettings;
}

QString ViewRestoreSettings::trackingName() const
{
    return QStringLiteral("ViewRestoreSettings");
}

void ViewRestoreSettings::createPages()
{
    addPage(new PageRestoreSettings(this), QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::RestoreSettings);
}
