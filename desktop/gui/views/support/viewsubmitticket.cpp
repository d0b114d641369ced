/*
 * Registers the form and the three pages of a submission, opens on the form, and picks the page to
 * leave behind on deactivation.
 */
#include "gui/views/support/viewsubmitticket.h"

#include "gui/views/ipage.h"
#include "gui/views/support/pagesendingfailed.h"
#include "gui/views/support/pagesubmittingticket.h"
#include "gui/views/support/pagesubmitticket.h"
#include "gui/views/support/pageticketreceived.h"
#include "startup/pageid.h"

int ViewSubmitTicket::viewId() const
{
    return ViewId::SubmitTicket;
}

// With no current page, or on the failure page, nothing is switched; from the progress or
// confirmation page the view goes back to the form.
void ViewSubmitTicket::deactivate()
{
    IOrvView::deactivate();
    // A pending failure keeps its retry; a running submission shows its progress again through
    // the form's show event.
    if (!m_currentPage || m_currentPage->pageId() == PageId::SendingFailed)
        return;
    showPage(PageId::SubmitTicket, false);
}

void ViewSubmitTicket::createPages()
{
    addPage(new PageSubmitTicket, QByteArray(), OrvTrString(), QString());
    addPage(new PageSubmittingTicket, QByteArray(), OrvTrString(), QString());
    addPage(new PageSendingFailed, QByteArray(), OrvTrString(), QString());
    addPage(new PageTicketReceived, QByteArray(), OrvTrString(), QString());
    // Comes after the additions, since the id has to name a registered page.
    showInitialPage(PageId::SubmitTicket);
}
