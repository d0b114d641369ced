#include "gui/settings/viewrestoresettings.h"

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
    // PageRestoreSettings (default restore location and existing files) joins here: built with the view as parent, added with an empty style
    // class, title and icon, then showInitialPage(PageId::RestoreSettings).
}
