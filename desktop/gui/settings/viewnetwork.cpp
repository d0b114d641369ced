#include "gui/settings/viewnetwork.h"

#include "gui/settings/pagenetwork.h"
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
    addPage(new PageNetwork(this), QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::Network);
}
