#include "gui/views/viewdrive.h"

#include "gui/views/drive/activitymodel.h"
#include "gui/views/drive/pagedrive.h"
#include "gui/views/drive/pagedriveactivity.h"
#include "gui/views/drive/pagedriveempty.h"
#include "gui/views/drive/pagesharedfolders.h"
#include "gui/views/drive/pagesharedlinks.h"
#include "startup/pageid.h"

int ViewDrive::viewId() const
{
    return ViewId::Drive;
}

QString ViewDrive::trackingName() const
{
    return QStringLiteral("ViewDrive");
}

void ViewDrive::createPages()
{
    // The drive pages join here, in this order (titles in the context "ViewDrive"), over an
    // activity model and a deleted-files proxy that the view parents:
    //   PageDrive          "sub_navbar_item bg_blue sub_navbar_item_first" "Orvane Drive"   ":/subnavigation/drive_"
    //   PageDriveActivity  "sub_navbar_item bg_blue"  "Drive activity"  ":/subnavigation/activity_"
    //   PageSharedLinks    "sub_navbar_item bg_blue"  "Shared links"    ":/subnavigation/link_"
    //   PageSharedFolders  "sub_navbar_item bg_blue"  "Shared folders"  ":/subnavigation/collaborator_"
    //   PageDeletedFiles   "sub_navbar_item bg_blue"  "Deleted files"   ":/subnavigation/trash_"
    //   PageDriveEmpty     (not navigable: no button), the initial page.
    // PageDrive, added first, is the default page that a reset returns to.
    addPage(new PageDrive, "sub_navbar_item bg_blue sub_navbar_item_first",
            OrvTrString(QT_TRANSLATE_NOOP("ViewDrive", "Orvane Drive"), "ViewDrive"),
            QStringLiteral(":/subnavigation/drive_"));
    auto* activity = new ActivityModel(this);
    addPage(new PageDriveActivity(activity), "sub_navbar_item bg_blue",
            OrvTrString(QT_TRANSLATE_NOOP("ViewDrive", "Drive activity"), "ViewDrive"),
            QStringLiteral(":/subnavigation/activity_"));
    addPage(new PageSharedLinks, "sub_navbar_item bg_blue",
            OrvTrString(QT_TRANSLATE_NOOP("ViewDrive", "Shared links"), "ViewDrive"),
            QStringLiteral(":/subnavigation/link_"));
    addPage(new PageSharedFolders, "sub_navbar_item bg_blue",
            OrvTrString(QT_TRANSLATE_NOOP("ViewDrive", "Shared folders"), "ViewDrive"),
            QStringLiteral(":/subnavigation/collaborator_"));
    addPage(new PageDriveEmpty, QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::DriveEmpty);
}
