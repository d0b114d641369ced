#include "gui/settings/viewnetwork.h"

#include "startup/pageid.h"

int ViewNetwork::viewId() const
{
    return ViewId::Network;
}

QString ViewNetwork::trackingName() const
{
    return QStringLiteral("ViewNetwork");
}

void ViewNetwork::createPages()
{
    // PageNetwork (proxy) joins here: built with the view as parent, added with an empty style
    // class, title and icon, then showInitialPage(PageId::Network).
}
