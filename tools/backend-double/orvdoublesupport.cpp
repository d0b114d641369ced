/*
 * Answers a signed-in account's help desk calls and the test knobs that play the support agent,
 * both on one in-memory map of tickets. handle() picks an operation by path; the operations check
 * the form before they change anything and return a JSON reply. The handlers registered by
 * install() change the same tickets. One mutex, taken at both entrances, covers tickets, id
 * counters and the stamp clock. Changes from either side raise a ticket's updatedAt through
 * stamp(), and ticketsAfter() selects by that value.
 */
#include "orvdoublesupport.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <httplib.h>

#include <algorithm>

#include "orvconstants.h"
#include "orvhttpconstants.h"

using namespace orv_http;

namespace {

// Error codes for the reply, given beside the HTTP status and independent of it: kBadRequest goes
// out with 400 and also with the 404 for an unknown operation.
constexpr int kBadRequest = 100001;
constexpr int kUnknownTicket = 100004;

// Without an argument the body is an empty JSON object, "{}", not an empty string. The status
// stays at the reply's default.
OrvDoubleReply ok(const QJsonObject& object = QJsonObject())
{
    OrvDoubleReply reply;
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

OrvDoubleReply badRequest(const QString& message)
{
    return OrvDoubleBackend::error(400, kBadRequest, message);
}

QString dateText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(support::DATE_STRING_FORMAT);
}

// False for empty text as well as for text such as "12a", so a field sent without a value is
// refused like a malformed one; out is then 0.
bool number(const QString& text, qint64& out)
{
    bool good = false;
    out = text.toLongLong(&good);
    return good;
}

// Returns nothing, so a handler can write "return sendJson(...)" to answer and leave in one
// statement.
void sendJson(httplib::Response& res, int status, const QJsonObject& object)
{
    res.status = status;
    res.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

// A missing parameter gives an empty string, which toUInt() and toInt() turn into 0. Ticket and
// message ids start at 1, so 0 finds nothing and ends in a 404.
QString param(const httplib::Request& req, const char* name)
{
    return QString::fromStdString(req.get_param_value(name));
}

} // namespace

// Call with m_mutex held. Within one second the clock runs ahead of real time: if it is 1000 and
// m_clock is 1000, the result is 1001, then 1002, and it follows real time again once that has
// overtaken it. The result also rises when the system clock is set back.
qint64 OrvDoubleSupport::stamp()
{
    m_clock = std::max(QDateTime::currentSecsSinceEpoch(), m_clock + 1);
    return m_clock;
}

// Message ids come from one counter for all tickets, so an id alone identifies a message in
// markAsRead() and in the delete knob. createdAt is left at 0: the caller sets it to the same
// stamp as the ticket's.
OrvDoubleSupport::Message OrvDoubleSupport::newMessage(const QString& text, const QString& subject, bool fromSupport)
{
    Message message;
    message.id = ++m_messageSeq;
    message.fromSupport = fromSupport;
    message.text = text;
    message.subject = subject;
    return message;
}

OrvDoubleReply OrvDoubleSupport::handle(const OrvDoubleCall& call)
{
    // Held for the whole operation. The mutex is not recursive, so the methods called below must
    // not lock it again.
    std::lock_guard<std::mutex> guard(m_mutex);
    if (call.path == API_SUPPORT_GET_TICKET_TYPES)
        return problemTypes();
    if (call.path == API_SUPPORT_CREATE_TICKET)
        return createTicket(call);
    if (call.path == API_SUPPORT_GET_TICKETS)
        return ticketsAfter(call);
    if (call.path == API_SUPPORT_MARK_AS_READ)
        return markAsRead(call);
    if (call.path == API_SUPPORT_REPLY_TO_TICKET)
        return reply(call);
    return OrvDoubleBackend::error(404, kBadRequest, QStringLiteral("no such operation: %1").arg(call.path));
}

OrvDoubleReply OrvDoubleSupport::problemTypes() const
{
    struct Type
    {
        int id;
        const char* name;
        bool deleted;
        bool internal;
    };
    // One retired and one internal type among the offered ones.
    static const Type kTypes[] = {{1, "Backup", false, false},  {2, "Restore", false, false},
                                  {3, "Retired", true, false},  {4, "Account", false, false},
                                  {5, "Escalation", false, true}, {6, "Other", false, false}};
    QJsonArray types;
    for (const Type& t : kTypes) {
        QJsonObject type;
        type.insert(support::VALUE_ID, t.id);
        type.insert(support::VALUE_NAME, QString::fromLatin1(t.name));
        type.insert(support::VALUE_DELETED, t.deleted);
        type.insert(support::VALUE_IS_INTERNAL, t.internal);
        types.append(type);
    }
    QJsonObject object;
    object.insert(VALUE_DATA, types);
    return ok(object);
}

OrvDoubleReply OrvDoubleSupport::createTicket(const OrvDoubleCall& call)
{
    qint64 typeId = 0;
    if (!number(call.form.value(POST_SUPPORT_PROBLEM_TYPE_ID), typeId) || typeId < 0)
        return badRequest(QStringLiteral("\"%1\" must be a number").arg(POST_SUPPORT_PROBLEM_TYPE_ID));
    if (!call.form.has(POST_SUPPORT_SUBJECT)) // may be empty, but is always sent
        return badRequest(QStringLiteral("missing \"%1\"").arg(POST_SUPPORT_SUBJECT));
    if (call.form.value(POST_SUPPORT_MESSAGE).isEmpty())
        return badRequest(QStringLiteral("a ticket needs a message"));
    // All checks are behind us, so a refused call uses up no ticket or message id.
    Ticket ticket;
    ticket.id = ++m_ticketSeq;
    ticket.owner = call.email;
    ticket.typeId = quint32(typeId);
    ticket.status = call.form.value(POST_SUPPORT_STATUS);
    if (ticket.status.isEmpty())
        ticket.status = support::STATUS_OPEN;
    // One stamp serves the ticket and its first message; a second call would put the message a
    // second later than the ticket.
    ticket.createdAt = ticket.updatedAt = stamp();
    Message first = newMessage(call.form.value(POST_SUPPORT_MESSAGE), call.form.value(POST_SUPPORT_SUBJECT), false);
    first.createdAt = ticket.createdAt;
    ticket.messages.append(first);
    m_tickets.insert(ticket.id, ticket);
    QJsonObject object;
    object.insert(support::VALUE_ID, qint64(ticket.id));
    return ok(object);
}

OrvDoubleReply OrvDoubleSupport::ticketsAfter(const OrvDoubleCall& call) const
{
    qint64 date = 0;
    if (!number(call.form.value(POST_SUPPORT_DATE), date))
        return badRequest(QStringLiteral("\"%1\" must be a number").arg(POST_SUPPORT_DATE));
    QJsonArray data;
    for (const Ticket& t : m_tickets) {
        // Strictly newer than the given date: a client that has seen 1001 and sends it does not
        // get that ticket again until a change stamps it 1002 or later. Deleted tickets still
        // pass, with their flag set, so a poll can report the deletion.
        if (t.owner != call.email || t.updatedAt <= date)
            continue;
        QJsonArray messages;
        for (const Message& m : t.messages) {
            QJsonObject message;
            message.insert(support::VALUE_ID, m.id);
            message.insert(support::VALUE_DELETED, m.deleted);
            message.insert(support::VALUE_IS_INTERNAL, m.internal);
            message.insert(support::VALUE_MESSAGE, m.text);
            message.insert(support::VALUE_CREATED_AT, dateText(m.createdAt));
            message.insert(support::VALUE_SUBJECT, m.subject);
            if (m.fromSupport) // only support's messages carry a read flag
                message.insert(support::VALUE_IS_READ, m.isRead);
            messages.append(message);
        }
        QJsonObject ticket;
        ticket.insert(support::VALUE_ID, qint64(t.id));
        ticket.insert(support::VALUE_LAST_UPDATED_AT, dateText(t.updatedAt));
        ticket.insert(support::VALUE_CREATED_AT, dateText(t.createdAt));
        ticket.insert(support::VALUE_DELETED, t.deleted);
        ticket.insert(support::VALUE_PROBLEM_TYPE_ID, qint64(t.typeId));
        ticket.insert(support::VALUE_STATUS, t.status);
        ticket.insert(support::VALUE_USERNAME, t.owner);
        ticket.insert(support::VALUE_MESSAGES, messages);
        data.append(ticket);
    }
    QJsonObject object;
    object.insert(VALUE_DATA, data);
    return ok(object);
}

OrvDoubleReply OrvDoubleSupport::markAsRead(const OrvDoubleCall& call)
{
    QSet<qint64> ids;
    // Reads the numbered fields from 0 up to the first gap: with 0, 1 and 3 present, 3 is not
    // read. The ids are all parsed before a ticket is touched, so a bad number leaves everything
    // unmarked.
    for (int i = 0; call.form.has(POST_SUPPORT_MESSAGES.arg(i)); ++i) {
        qint64 id = 0;
        if (!number(call.form.value(POST_SUPPORT_MESSAGES.arg(i)), id))
            return badRequest(QStringLiteral("\"%1\" must be a number").arg(POST_SUPPORT_MESSAGES.arg(i)));
        ids.insert(id);
    }
    // An entirely empty form is accepted and marks nothing; a form with fields but none numbered 0
    // is refused.
    if (ids.size() == 0 && !call.form.pairs().isEmpty())
        return badRequest(QStringLiteral("messages must be numbered from \"%1\"").arg(POST_SUPPORT_MESSAGES.arg(0)));
    for (Ticket& t : m_tickets) {
        if (t.owner != call.email)
            continue;
        bool changed = false;
        for (Message& m : t.messages) {
            // Ids of other accounts' messages, of the client's own messages or of ones already
            // read are passed over without an error.
            if (m.fromSupport && !m.isRead && ids.contains(m.id)) {
                m.isRead = true;
                changed = true;
            }
        }
        // One stamp per ticket that really changed, however many messages were marked. Repeating
        // the call changes nothing and brings nothing new into the next poll.
        if (changed)
            t.updatedAt = stamp();
    }
    return ok();
}

OrvDoubleReply OrvDoubleSupport::reply(const OrvDoubleCall& call)
{
    qint64 id = 0;
    if (!number(call.form.value(POST_SUPPORT_TICKET_ID), id))
        return badRequest(QStringLiteral("\"%1\" must be a number").arg(POST_SUPPORT_TICKET_ID));
    if (call.form.value(POST_SUPPORT_MESSAGE).isEmpty())
        return badRequest(QStringLiteral("a reply needs a message"));
    auto it = m_tickets.find(quint32(id));
    // A ticket of another account or a deleted one gets the same answer as an unknown one. The
    // status is not looked at: a closed ticket takes replies and stays closed.
    if (id < 0 || it == m_tickets.end() || it->owner != call.email || it->deleted)
        return OrvDoubleBackend::error(400, kUnknownTicket, QStringLiteral("no such ticket"));
    Message message = newMessage(call.form.value(POST_SUPPORT_MESSAGE), call.form.value(POST_SUPPORT_SUBJECT), false);
    message.createdAt = it->updatedAt = stamp();
    it->messages.append(message);
    QJsonObject object;
    object.insert(support::VALUE_ID, message.id);
    return ok(object);
}

// The handlers capture this, so the object must outlive the server's use of them. They run on the
// server's threads and bypass handle(), which is why each takes m_mutex itself. They find tickets
// by id alone, whoever the owner is.
void OrvDoubleSupport::install(httplib::Server& server)
{
    server.Get("/_double/support/agent_reply", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> guard(m_mutex);
        auto it = m_tickets.find(param(req, "ticket_id").toUInt());
        if (it == m_tickets.end())
            return sendJson(res, 404, {{QStringLiteral("error"), QStringLiteral("no such ticket")}});
        Message message = newMessage(param(req, "message"), QString(), true);
        // Only the exact value "1" makes the message internal. It is still listed by
        // ticketsAfter(), with the flag set.
        message.internal = param(req, "internal") == QLatin1String("1");
        message.createdAt = it->updatedAt = stamp();
        it->messages.append(message);
        sendJson(res, 200, {{support::VALUE_ID, message.id}});
    });
    server.Get("/_double/support/close", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> guard(m_mutex);
        auto it = m_tickets.find(param(req, "ticket_id").toUInt());
        if (it == m_tickets.end())
            return sendJson(res, 404, {{QStringLiteral("error"), QStringLiteral("no such ticket")}});
        it->status = support::STATUS_CLOSED;
        it->updatedAt = stamp();
        sendJson(res, 200, {});
    });
    server.Get("/_double/support/delete", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (req.has_param("ticket_id")) {
            auto it = m_tickets.find(param(req, "ticket_id").toUInt());
            if (it == m_tickets.end())
                return sendJson(res, 404, {{QStringLiteral("error"), QStringLiteral("no such ticket")}});
            // Only marked, not removed: the entry has to remain for the next poll to show the
            // flag. From here on reply() refuses the ticket.
            it->deleted = true;
            it->updatedAt = stamp();
            return sendJson(res, 200, {});
        }
        // Reached only without a ticket_id, which takes precedence when both are given.
        const qint32 messageId = param(req, "message_id").toInt();
        for (Ticket& t : m_tickets) {
            for (Message& m : t.messages) {
                if (m.id == messageId) {
                    m.deleted = true;
                    // The poll picks whole tickets, so the ticket must be stamped for a deleted
                    // message to show up. Message ids are unique across tickets, so the first
                    // match ends the search.
                    t.updatedAt = stamp();
                    return sendJson(res, 200, {});
                }
            }
        }
        sendJson(res, 404, {{QStringLiteral("error"), QStringLiteral("no such message")}});
    });
}
