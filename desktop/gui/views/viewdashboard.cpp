#include "gui/views/viewdashboard.h"

#include "gui/views/dashboard/pagedashboard.h"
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
    // The one page: no style class, title or icon; it is the initial page.
    addPage(new PageDashboard, QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::Dashboard);
}
