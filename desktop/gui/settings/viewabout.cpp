#include "gui/settings/viewabout.h"

#include "gui/settings/pageabout.h"
#include "startup/pageid.h"

int ViewAbout::viewId() const
{
    return ViewId::About;
}

QString ViewAbout::trackingName() const
{
    return QStringLiteral("ViewAbout");
}

void ViewAbout::createPages()
{
    addPage(new PageAbout(this), QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::About);
}
