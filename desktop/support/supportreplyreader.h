#pragma once

#include <QByteArray>
#include <QSet>

#include <functional>

#include "databasemodule/ticketdata.h"
#include "databasemodule/tickettypedata.h"

// The back end's JSON replies to the two reading support calls as plain values. Pure functions
// of the reply bytes and a stop test, so units, tests and fuzzers share them. Anything missing
// or of the wrong kind reads as 0, false or an empty text; a body that is not JSON, or has no
// "data" array, reads as an empty result with code 0.
class SupportReplyReader
{
public:
    // Asked between elements; false ends the reading with IProcessingUnit::ERROR_UNIT_STOPPED.
    using KeepGoing = std::function<bool()>;

    struct TicketTypes
    {
        uint error = 0;
        TicketTypeDataList types;
    };

    struct Tickets
    {
        uint error = 0;
        // Newest valid "last_updated_at" of all ticket objects, deleted ones included, in
        // seconds since 1970 (UTC); 0 when none has one.
        uint lastUpdate = 0;
        TicketDataList tickets;
        QSet<quint32> deletedTicketIds;
        QSet<qint32> deletedMessageIds;
    };

    SupportReplyReader() = delete;

    // get_ticket_problem_types: the types that are neither deleted nor internal-only, in order.
    static TicketTypes readTicketTypes(const QByteArray& json, const KeepGoing& keepGoing);
    // get_tickets_after_date: changed tickets, deleted ticket ids and message ids to delete.
    static Tickets readTickets(const QByteArray& json, const KeepGoing& keepGoing);
};
