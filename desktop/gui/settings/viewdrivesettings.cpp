#include "gui/settings/viewdrivesettings.h"

#include "gui/settings/pagedrivesettings.h"
#include "startup/pageid.h"

int ViewDriveSettings::viewId() const
{
    return ViewId::DriveSettings;
}

QString ViewDriveSettings::trackingName() const
{
    return QStringLiteral("ViewDriveSettings");
}

void ViewDriveSettings::createPages()
{
    addPage(new PageDriveSettings(this), QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::DriveSettings);
}
