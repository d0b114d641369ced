/*
 * Builds the pages of the drive view and the models behind two of them. One activity model, a
 * child of the view, feeds the activity page directly and the deleted-files page through a proxy.
 * Five pages are registered with a title and an icon, the sixth without, and that last one is
 * shown first.
 */
#include "gui/views/viewdrive.h"

#include "gui/models/deletedfilesproxy.h"
#include "gui/views/drive/activitymodel.h"
#include "gui/views/drive/pagedeletedfiles.h"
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
    // Titles in the context "ViewDrive". PageDrive, added first, is the default page that a reset
    // returns to; the empty-drive page, not navigable and without a button, is the initial one.
    auto* activity = new ActivityModel(this);
    auto* deleted = new DeletedFilesProxy(this);
    // Both pages thus draw on the same source, and a change in the activity model reaches the
    // proxy as well.
    deleted->setSourceModel(activity);
    auto* activityPage = new PageDriveActivity(activity);
    auto* deletedPage = new PageDeletedFiles(deleted);
    auto* drivePage = new PageDrive;
    // The order of the calls matters: a page added before this one would become the default page,
    // and sub_navbar_item_first would no longer sit on the first entry.
    addPage(drivePage, "sub_navbar_item bg_blue sub_navbar_item_first",
            OrvTrString(QT_TRANSLATE_NOOP("ViewDrive", "Orvane Drive"), "ViewDrive"),
            QStringLiteral(":/subnavigation/drive_"));
    addPage(activityPage, "sub_navbar_item bg_blue",
            OrvTrString(QT_TRANSLATE_NOOP("ViewDrive", "Drive activity"), "ViewDrive"),
            QStringLiteral(":/subnavigation/activity_"));
    addPage(new PageSharedLinks, "sub_navbar_item bg_blue",
            OrvTrString(QT_TRANSLATE_NOOP("ViewDrive", "Shared links"), "ViewDrive"),
            QStringLiteral(":/subnavigation/link_"));
    addPage(new PageSharedFolders, "sub_navbar_item bg_blue",
            OrvTrString(QT_TRANSLATE_NOOP("ViewDrive", "Shared folders"), "ViewDrive"),
            QStringLiteral(":/subnavigation/collaborator_"));
    addPage(deletedPage, "sub_navbar_item bg_blue",
            OrvTrString(QT_TRANSLATE_NOOP("ViewDrive", "Deleted files"), "ViewDrive"),
            QStringLiteral(":/subnavigation/trash_"));
    addPage(new PageDriveEmpty, QByteArray(), OrvTrString(), QString());
    // Chosen by id, so the opening page does not depend on the order above.
    showInitialPage(PageId::DriveEmpty);
}
