#include "gui/settings/viewaccount.h"

#include "startup/pageid.h"

int ViewAccount::viewId() const
{
    return ViewId::Account;
}

QString ViewAccount::trackingName() const
{
    return QStringLiteral("ViewAccount");
}

void ViewAccount::createPages()
{
    // PageAccount (password change) joins here: built with the view as parent, added with an empty style
    // class, title and icon, then showInitialPage(PageId::Account).
}
