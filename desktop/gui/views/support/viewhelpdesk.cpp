/*
 * Registers a single help-desk page without style class, title or icon, and opens on it.
 */
#include "gui/views/support/viewhelpdesk.h"

#include "gui/views/support/pagehelpdesk.h"
#include "startup/pageid.h"

int ViewHelpDesk::viewId() const
{
    return ViewId::HelpDesk;
}

void ViewHelpDesk::createPages()
{
    addPage(new PageHelpDesk, QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::HelpDesk);
}
