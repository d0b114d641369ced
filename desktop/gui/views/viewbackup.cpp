/*
 * Registers one backup page with a sub-navigation entry and opens on it.
 */
#include "gui/views/viewbackup.h"

#include "gui/views/mainwindow/viewbackup/pagebackup.h"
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
    // QT_TRANSLATE_NOOP only marks the title for extraction; its context must equal the second
    // argument of OrvTrString.
    addPage(new PageBackup, "sub_navbar_item bg_blue sub_navbar_item_first",
            OrvTrString(QT_TRANSLATE_NOOP("ViewBackup", "Select Files to Backup"), "ViewBackup"),
            QStringLiteral(":/subnavigation/backup_"));
    showInitialPage(PageId::Backup);
}
