#include "gui/views/viewbackup.h"

#include "startup/pageid.h"

int ViewBackup::viewId() const
{
    return ViewId::Backup;
}

QString ViewBackup::trackingName() const
{
    return QStringLiteral("ViewBackup");
}

void ViewBackup::createPages()
{
    // PageBackup joins here as the initial page: style class "sub_navbar_item bg_blue
    // sub_navbar_item_first", title "Select Files to Backup" (context "ViewBackup"), icon prefix
    // ":/subnavigation/backup_".
}
