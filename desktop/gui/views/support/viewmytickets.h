#pragma once

#include "gui/views/iorvview.h"

class PageMyTickets;
class PageTicketDetails;

// The support window's "My Tickets" view: the ticket list (181) and the conversation of the
// ticket chosen there (182), which gets the list's record through a direct connection.
class ViewMyTickets : public IOrvView
{
    Q_OBJECT
public:
    explicit ViewMyTickets(QWidget* parent = nullptr);

    int viewId() const override;
    QString trackingName() const override { return QStringLiteral("ViewMyTickets"); }

protected:
    void createPages() override;

private:
    PageMyTickets* m_pageMyTickets = nullptr;
    PageTicketDetails* m_pageTicketDetails = nullptr;
};
