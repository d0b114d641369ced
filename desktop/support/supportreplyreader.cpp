/*
 * Turns the JSON reply bytes of the two support calls into plain result structs, with no state
 * kept between calls. Both readers take the "data" array through dataArray(), walk it in reply
 * order and ask keepGoing before each element. Ticket types are simply filtered, while tickets are
 * split into live records, deleted ticket ids and message ids to delete, with the newest change
 * time gathered along the way. A stop throws away whatever was read so far, so a caller gets
 * either the full reply or ERROR_UNIT_STOPPED.
 */
#include "support/supportreplyreader.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

#include <limits>

#include "orvconstants.h"
#include "processingunits/iprocessingunit.h"
#include "utils/jsonprocessor.h"
#include "utils/utils.h"

namespace {

// The type is tested before the conversion, so a "data" that holds an object, a text or nothing
// gives an empty list and the readers' loops have no elements to visit.
QVariantList dataArray(const QByteArray& json)
{
    const QVariant data = JsonProcessor::parseData(json).toMap().value(QStringLiteral("data"));
    return data.type() == QVariant::List ? data.toList() : QVariantList();
}

// A back-end date text (UTC) in local time; invalid when it does not match the format.
QDateTime readDate(const QVariant& value)
{
    QDateTime date = QDateTime::fromString(value.toString(), support::DATE_STRING_FORMAT);
    if (!date.isValid())
        return QDateTime();
    // Relabels the parsed clock reading as UTC without shifting it; toLocalTime() then does the
    // shift. A text saying 10:00 becomes 12:00 on a machine at UTC+2. Without this step the text
    // would count as local time already.
    date.setTimeSpec(Qt::UTC);
    return date.toLocalTime();
}

// A key that is there with a JSON null counts as absent, the same as a missing key.
bool present(const QVariantMap& map, const QString& key)
{
    const auto it = map.constFind(key);
    return it != map.constEnd() && !it->isNull();
}

} // namespace

SupportReplyReader::TicketTypes SupportReplyReader::readTicketTypes(const QByteArray& json, const KeepGoing& keepGoing)
{
    TicketTypes result;
    const QVariantList data = dataArray(json);
    // Runs one pass beyond the last element so that keepGoing is asked once more after it: 3
    // elements give 4 questions, an empty array gives 1. A stop during the last element is
    // therefore still reported.
    for (int i = 0; i <= data.size(); ++i) {
        if (!keepGoing()) {
            // Replaced as a whole, so no partial list travels with the error code.
            result = TicketTypes();
            result.error = IProcessingUnit::ERROR_UNIT_STOPPED;
            return result;
        }
        if (i == data.size())
            break;
        const QVariantMap type = data.at(i).toMap();
        if (type.value(support::VALUE_DELETED).toBool() || type.value(support::VALUE_IS_INTERNAL).toBool())
            continue;
        result.types.append(TicketTypeData(type.value(support::VALUE_ID).toUInt(),
                                           type.value(support::VALUE_NAME).toString()));
    }
    return result;
}

SupportReplyReader::Tickets SupportReplyReader::readTickets(const QByteArray& json, const KeepGoing& keepGoing)
{
    Tickets result;
    const QVariantList data = dataArray(json);
    // Same extra pass as in readTicketTypes(); here it also catches a stop that broke off the
    // message loop of the last ticket.
    for (int t = 0; t <= data.size(); ++t) {
        if (!keepGoing()) {
            result = Tickets();
            result.error = IProcessingUnit::ERROR_UNIT_STOPPED;
            return result;
        }
        if (t == data.size())
            break;
        const QVariantMap ticket = data.at(t).toMap();
        const quint32 ticketId = ticket.value(support::VALUE_ID).toUInt();

        // Before the deleted test: a deletion is a change the next poll must not see again.
        QDateTime modified;
        if (present(ticket, support::VALUE_LAST_UPDATED_AT)) {
            modified = readDate(ticket.value(support::VALUE_LAST_UPDATED_AT));
            // A date that does not parse, or does not fit the stored seconds, moves nothing.
            if (modified.isValid()) {
                const qint64 seconds = modified.toSecsSinceEpoch();
                // Keeps the maximum whatever the order of the tickets. Starting from 0, a date
                // before 1970 gives negative seconds and never wins; one above 4294967295 would
                // wrap in the cast to a 32-bit uint and is left out.
                if (seconds > qint64(result.lastUpdate) && seconds <= qint64(std::numeric_limits<uint>::max()))
                    result.lastUpdate = uint(seconds);
            }
        }
        // The messages of a deleted ticket are not looked at, so their ids do not appear in
        // deletedMessageIds; the ticket id has to stand for them.
        if (ticket.value(support::VALUE_DELETED).toBool()) {
            result.deletedTicketIds.insert(ticketId);
            continue;
        }

        const quint32 typeId = ticket.value(support::VALUE_PROBLEM_TYPE_ID).toUInt();
        const bool closed = ticket.value(support::VALUE_STATUS).toString() == support::STATUS_CLOSED;
        const QString user = Utils::getEmailUserName(ticket.value(support::VALUE_USERNAME).toString());
        const QDateTime created = readDate(ticket.value(support::VALUE_CREATED_AT));
        QString subject;

        TicketMessageDataList messages;
        const QVariant messagesValue = ticket.value(support::VALUE_MESSAGES);
        // Anything but a list reads as no messages, and the ticket is still added.
        const QVariantList elements = messagesValue.type() == QVariant::List ? messagesValue.toList() : QVariantList();
        bool firstKept = false;
        bool firstHadIsRead = false;
        QDateTime firstCreated;
        for (int p = 0; p < elements.size(); ++p) {
            if (!keepGoing())
                break; // the ticket is still added; the next ticket check ends the reading
            const QVariantMap message = elements.at(p).toMap();
            const qint32 messageId = message.value(support::VALUE_ID).toInt();
            // An internal message is reported like a deleted one, so a copy stored before it
            // became internal can be removed too.
            if (message.value(support::VALUE_DELETED).toBool() || message.value(support::VALUE_IS_INTERNAL).toBool()) {
                result.deletedMessageIds.insert(messageId);
                continue;
            }
            // The presence of the is-read key tells the sender, not its value: with false or true
            // the message is from support, without it (or with null) it is the user's own and
            // counts as read.
            const bool fromSupport = present(message, support::VALUE_IS_READ);
            const bool read = fromSupport ? message.value(support::VALUE_IS_READ).toBool() : true;
            const QDateTime timestamp = readDate(message.value(support::VALUE_CREATED_AT));
            const TicketMessageData data(messageId, message.value(support::VALUE_MESSAGE).toString(), timestamp,
                                         fromSupport ? 1 : TicketMessageData::SENDER_USER, read);
            if (p == 0) {
                subject = message.value(support::VALUE_SUBJECT).toString();
                // Stays false when element 0 was skipped above, and then element 1 is appended
                // like the others.
                firstKept = true;
                firstHadIsRead = fromSupport;
                firstCreated = timestamp;
            }
            // A support message created together with the user's opening one can come first;
            // the user's message then names the ticket and leads the list.
            if (p == 1 && firstKept && firstHadIsRead && timestamp == firstCreated) {
                // Example: element 0 has the is-read key and both were created at 10:00:00, so
                // element 1 goes in front and the list reads 1, 0, 2. With 10:00:01 on element 1
                // the reply order stays.
                subject = message.value(support::VALUE_SUBJECT).toString();
                messages.prepend(data);
            } else {
                messages.append(data);
            }
        }
        result.tickets.append(TicketData(ticketId, typeId, closed, user, subject, created, modified, messages));
    }
    return result;
}
