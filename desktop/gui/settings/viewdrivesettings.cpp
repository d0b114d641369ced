#include "gui/settings/viewdrivesettings.h"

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
    // PageDriveSettings (drive settings) joins here: built with the view as parent, added with an empty style
    // class, title and icon, then showInitialPage(PageId::DriveSettings).
}
