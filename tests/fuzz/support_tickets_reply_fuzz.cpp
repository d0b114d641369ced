// libFuzzer target: the whole input is a back-end reply, read by both support reply readers,
// once to the end and once with a stop that comes after a few checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>

#include "processingunits/iprocessingunit.h"
#include "support/supportreplyreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), int(size));
    const auto always = [] { return true; };

    const SupportReplyReader::Tickets tickets = SupportReplyReader::readTickets(json, always);
    const SupportReplyReader::TicketTypes types = SupportReplyReader::readTicketTypes(json, always);
    if (tickets.error != 0 || types.error != 0)
        abort();

    // A stop ends in the stopped code with nothing else; a reading the stop never reached
    // gives what the full one gave.
    int left = int(size % 7);
    const auto stopping = [&left] { return left-- > 0; };
    const SupportReplyReader::Tickets stopped = SupportReplyReader::readTickets(json, stopping);
    if (stopped.error == 0) {
        if (stopped.lastUpdate != tickets.lastUpdate || stopped.tickets.size() != tickets.tickets.size()
            || stopped.deletedTicketIds != tickets.deletedTicketIds || stopped.deletedMessageIds != tickets.deletedMessageIds)
            abort();
    } else if (stopped.error != IProcessingUnit::ERROR_UNIT_STOPPED || stopped.lastUpdate != 0
               || !stopped.tickets.isEmpty() || !stopped.deletedTicketIds.isEmpty() || !stopped.deletedMessageIds.isEmpty()) {
        abort();
    }
    return 0;
}
