#include "gui/settings/viewbackupsettings.h"

#include "startup/pageid.h"

int ViewBackupSettings::viewId() const
{
    return ViewId::BackupSettings;
}

QString ViewBackupSettings::trackingName() const
{
    return QStringLiteral("ViewBackupSettings");
}

void ViewBackupSettings::createPages()
{
    // PageBackupSettings (exclusions) joins here: built with the view as parent, added with an empty style
    // class, title and icon, then showInitialPage(PageId::BackupSettings).
}
