#include "gui/settings/viewaccount.h"

#include "gui/settings/pageaccount.h"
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
    addPage(new PageAccount(this), QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::Account);
}
