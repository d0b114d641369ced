#include "gui/views/viewdashboard.h"

#include "startup/pageid.h"

int ViewDashboard::viewId() const
{
    return ViewId::Dashboard;
}

QString ViewDashboard::trackingName() const
{
    return QStringLiteral("ViewDashboard");
}

void ViewDashboard::createPages()
{
    // PageDashboard joins here, without style class, title or icon, and is the initial page.
}
