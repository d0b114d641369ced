#include "gui/views/viewdrive.h"

#include "gui/views/drive/pagedrive.h"
#include "gui/views/drive/pagedriveempty.h"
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
    addPage(new PageDriveEmpty, QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::DriveEmpty);
}
