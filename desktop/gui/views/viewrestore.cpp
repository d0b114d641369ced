#include "gui/views/viewrestore.h"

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
    // PageRestore joins here as the initial page: style class "sub_navbar_item bg_blue
    // sub_navbar_item_first", title "Select Files to Restore" (context "ViewRestore"), icon prefix
    // ":/subnavigation/restore_".
}
