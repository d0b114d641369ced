/*
 * Creates the ticket list and the conversation page in the constructor, joins them by a signal,
 * and registers both in createPages(), which opens on the list.
 */
#include "gui/views/support/viewmytickets.h"

#include "gui/views/support/pagemytickets.h"
#include "gui/views/support/pageticketdetails.h"
#include "startup/pageid.h"

ViewMyTickets::ViewMyTickets(QWidget* parent) : IOrvView(parent)
{
    // Built here rather than in createPages(), so the connection stands before either page is
    // registered.
    m_pageMyTickets = new PageMyTickets;
    m_pageTicketDetails = new PageTicketDetails;
    // Direct: the record the pointer names lives only until the list's model changes.
    connect(m_pageMyTickets, &PageMyTickets::ticketSelected, m_pageTicketDetails, &PageTicketDetails::onTicketSelected,
            Qt::DirectConnection);
}

int ViewMyTickets::viewId() const
{
    return ViewId::MyTickets;
}

void ViewMyTickets::createPages()
{
    addPage(m_pageMyTickets, QByteArray(), OrvTrString(), QString());
    addPage(m_pageTicketDetails, QByteArray(), OrvTrString(), QString());
    showInitialPage(PageId::MyTickets);
}
