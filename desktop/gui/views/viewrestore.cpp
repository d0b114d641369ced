/*
 * Registers one restore page with a sub-navigation entry and opens on it.
 */
#include "gui/views/viewrestore.h"

#include "gui/views/mainwindow/viewrestore/pagerestore.h"
#include "startup/pageid.h"

int ViewRestore::viewId() const
{
    return ViewId::Restore;
}

QString ViewRestore::trackingName() const
{
    return QStringLiteral("ViewRestore");
}

void ViewRestore::createPages()
{
    // The context inside QT_TRANSLATE_NOOP must equal the second argument of OrvTrString, or the
    // title's translation is not found.
    addPage(new PageRestore, "sub_navbar_item bg_blue sub_navbar_item_first",
            OrvTrString(QT_TRANSLATE_NOOP("ViewRestore", "Select Files to Restore"), "ViewRestore"),
            QStringLiteral(":/subnavigation/restore_"));
    showInitialPage(PageId::Restore);
}
