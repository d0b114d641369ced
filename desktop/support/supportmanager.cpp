/*
 * Turns ticket calls into work units and writes the fetched results to the local database. A
 * unit's done signal arrives queued in a slot that first starts the next waiting unit and then
 * handles the result. Creates, replies and read marks wait in line, while the two fetches keep
 * just the newest waiting request. A fetch's date reaches the settings after its database writes,
 * whose answers are matched to requests by order. Failed replies stay in a list that is merged
 * into tickets read from the database.
 */
#include "support/supportmanager.h"

#include <QDebug>

#include "account/useraccount.h"
#include "databasemodule/databasemanager.h"
#include "processingunits/processingmanager.h"
#include "settings/settingsmanager.h"
#include "startup/startupmanager.h"
#include "states/statesmanagersholder.h"
#include "support/createticketpu.h"
#include "support/getticketproblemtypespu.h"
#include "support/getticketspu.h"
#include "support/markasreadpu.h"
#include "support/replytoticketpu.h"

namespace {

// Compares ids and not text or send state, so a reply is still recognised after its state has
// changed.
bool sameReply(const UnsentTicketMessage& a, const UnsentTicketMessage& b)
{
    return a.first == b.first && a.second.getMessageId() == b.second.getMessageId()
        && a.second.getLocalId() == b.second.getLocalId();
}

} // namespace

// Call this before the unit goes to the pool: afterwards the pool may delete it, and reading its
// ticket would no longer be possible.
void SupportManager::RunningUnit::set(IProcessingUnit* u)
{
    guard = u;
    ticket = u ? u->ticket() : 0;
}

void SupportManager::RunningUnit::clear()
{
    guard = nullptr;
    ticket = 0;
}

void SupportManager::RunningUnit::stop(ProcessingManager* pool) const
{
    if (pool)
        pool->stopUnit(ticket);
}

SupportManager::SupportManager(const Context& context, QObject* parent)
    : QObject(parent)
    , m_ctx(context)
{
    // The done signals carry custom types through queued connections, which need those types
    // registered first.
    registerSupportMetaTypes();

    // Named children, so that tests find them.
    m_permittedRequestsTimer.setParent(this);
    m_permittedRequestsTimer.setObjectName(QStringLiteral("permittedRequestsTimer"));
    m_statusTimer.setParent(this);
    m_statusTimer.setObjectName(QStringLiteral("statusTimer"));
    m_permittedRequestsTimer.setInterval(PERMIT_REFILL_MS);
    connect(&m_permittedRequestsTimer, &QTimer::timeout, this, &SupportManager::incrementPermittedRequestsCount);
    // Never a 0 ms timer, even if a round is asked for before start-up sets the interval.
    m_statusTimer.setInterval(STATUS_INTERVAL_MS);
    connect(&m_statusTimer, &QTimer::timeout, this, &SupportManager::updateStatus);
    if (m_ctx.startUp)
        connect(m_ctx.startUp, &StartUpManager::finished, this, &SupportManager::onStartupFinished);

    using D = DatabaseManager;
    using M = SupportManager;
    if (DatabaseManager* db = m_ctx.database) {
        connect(db, &D::insertTicketsDataDone, this, &M::onInsertTicketsIntoDb);
        connect(db, &D::insertTicketTypesDone, this, &M::onInsertTicketTypesIntoDb);
        connect(db, &D::deleteTicketsDataDone, this, &M::onDeleteTicketsDataFromDb);
        connect(db, &D::deleteMessagesDone, this, &M::onDeleteMessagesFromDb);
        connect(db, &D::getTicketTypesDone, this, &M::onGetTicketTypesFromDb);
        connect(db, &D::getTicketsDataDone, this, &M::onGetTicketsDataFromDb);
        connect(db, &D::getTicketDataDone, this, &M::onGetTicketDataFromDb);
        connect(db, &D::checkForUnansweredMessagesDone, this, &M::onCheckForUnansweredMessagesDone);
        connect(db, &D::getNewMessagesCountDone, this, &M::onGetNewMessagesCountFromDb);
    }
}

SupportManager::~SupportManager()
{
    reset();
}

// Spends one request from the budget. The timer is not restarted when already running, so a second
// request 20 s after the first does not delay the first refill, due at 30 s.
bool SupportManager::takePermit()
{
    if (m_permittedRequestsCount < 1)
        return false;
    --m_permittedRequestsCount;
    if (!m_permittedRequestsTimer.isActive())
        m_permittedRequestsTimer.start();
    return true;
}

void SupportManager::incrementPermittedRequestsCount()
{
    const int before = m_permittedRequestsCount;
    m_permittedRequestsCount = qMin(before + 1, MAX_PERMITTED_REQUESTS);
    // Having had at least one before this tick means the budget is now full. After two quick
    // requests the count goes 0 to 1 with the timer still running, then 1 to 2, where it stops.
    if (before >= 1)
        m_permittedRequestsTimer.stop();
}

bool SupportManager::createTicket(quint32 problemTypeId, const QString& subject, const QString& message,
                                  const QString& status)
{
    // The permit is spent when the request is accepted, even if the unit then waits in line, and a
    // failure does not give it back.
    if (!takePermit())
        return false;
    auto* unit = new CreateTicketPU(problemTypeId, subject, message, status, m_ctx.ipc);
    connect(unit, &CreateTicketPU::done, this, &SupportManager::onCreateTicketDone, Qt::QueuedConnection);
    runQueued(unit, m_createTicketUnit, m_pendingCreateTicketUnits);
    return true;
}

bool SupportManager::replyToTicket(const UnsentTicketMessage& message)
{
    if (!takePermit())
        return false;
    auto* unit = new ReplyToTicketPU(message, m_ctx.ipc);
    connect(unit, &ReplyToTicketPU::done, this, &SupportManager::onReplyToTicketDone, Qt::QueuedConnection);
    runQueued(unit, m_replyUnit, m_pendingReplyUnits);
    return true;
}

// Takes no permit, so marking messages as read cannot use up the budget for creates and replies.
void SupportManager::markAsRead(const QSet<qint32>& messageIds)
{
    auto* unit = new MarkAsReadPU(messageIds, m_ctx.ipc);
    connect(unit, &MarkAsReadPU::done, this, &SupportManager::onMarkAsReadDone, Qt::QueuedConnection);
    runQueued(unit, m_markAsReadUnit, m_pendingMarkAsReadUnits);
}

void SupportManager::getTicketTypesFromDb()
{
    m_ctx.database->getTicketTypes();
}

void SupportManager::getTicketsDataFromDb()
{
    m_ctx.database->getTicketsData();
}

void SupportManager::getTicketDataFromDb(quint32 ticketId)
{
    m_ctx.database->getTicketData(ticketId);
}

void SupportManager::updateStatus()
{
    emit updateStatusInitiated();
    // Restarts the countdown, so a round asked for by hand puts the next timed one a full interval
    // away.
    m_statusTimer.start();
    const quint32 lastUpdate = m_ctx.settings
        ? m_ctx.settings->value(SettingsGroup::Support, SettingsKey::TicketsLastUpdate).toUInt()
        : 0;
    getTickets(lastUpdate);
    getTicketProblemTypes();
}

void SupportManager::getTickets(quint32 lastUpdate)
{
    auto* unit = new GetTicketsPU(lastUpdate, m_ctx.ipc);
    connect(unit, &GetTicketsPU::done, this, &SupportManager::onGetTicketsDone, Qt::QueuedConnection);
    runLatest(unit, m_ticketsUnit, m_pendingTicketsUnit);
}

void SupportManager::getTicketProblemTypes()
{
    auto* unit = new GetTicketProblemTypesPU(m_ctx.ipc);
    connect(unit, &GetTicketProblemTypesPU::done, this, &SupportManager::onGetTicketProblemTypesDone,
            Qt::QueuedConnection);
    runLatest(unit, m_ticketTypesUnit, m_pendingTicketTypesUnit);
}

// A stopped unit keeps its slot until the pool deletes it or its result arrives, so a request made
// in between waits behind it. Waiting units were never given to the pool and are deleted here.
void SupportManager::reset()
{
    m_ticketTypesUnit.stop(pool());
    delete m_pendingTicketTypesUnit;
    m_pendingTicketTypesUnit = nullptr;
    m_ticketsUnit.stop(pool());
    delete m_pendingTicketsUnit;
    m_pendingTicketsUnit = nullptr;
    stopQueued(m_createTicketUnit, m_pendingCreateTicketUnits);
    stopQueued(m_replyUnit, m_pendingReplyUnits);
    stopQueued(m_markAsReadUnit, m_pendingMarkAsReadUnits);
    m_statusTimer.stop();
    m_unsentMessages.clear();
}

ProcessingManager* SupportManager::pool() const
{
    return m_ctx.processing ? m_ctx.processing() : nullptr;
}

void SupportManager::startUnit(IProcessingUnit* unit)
{
    ProcessingManager* pool = this->pool();
    if (!pool) {
        // Only before the core has built its pool; the guarded pointer clears with the unit.
        qWarning() << "No work-unit pool for" << unit->metaObject()->className();
        delete unit;
        return;
    }
    // From here the pool owns the unit, so it must not be used after this call.
    pool->addUnit(unit);
}

// Runs the unit at once if the slot is free, otherwise appends it, so that requests of one kind go
// out one at a time and in call order.
template <typename Unit>
void SupportManager::runQueued(Unit* unit, RunningUnit& running, QList<Unit*>& waiting)
{
    if (running) {
        waiting.append(unit);
        return;
    }
    running.set(unit);
    startUnit(unit);
}

// Frees the slot or fills it with the oldest waiting unit. An empty guard does not count as
// another unit, so a result still moves the line on after the pool has deleted its sender.
template <typename Unit>
void SupportManager::moveOnQueued(RunningUnit& running, QList<Unit*>& waiting)
{
    // A stopped unit the pool deleted before its result came may have been followed by a new
    // one already: that one keeps running.
    if (sender() && running.isNot(sender()))
        return;
    if (waiting.isEmpty()) {
        running.clear();
        return;
    }
    Unit* next = waiting.takeFirst();
    running.set(next);
    startUnit(next);
}

// Keeps at most one waiting unit. If A runs and B then C are requested, C replaces B, which is
// deleted without ever being sent.
template <typename Unit>
void SupportManager::runLatest(Unit* unit, RunningUnit& running, Unit*& waiting)
{
    if (running) {
        delete waiting;
        waiting = unit;
        return;
    }
    running.set(unit);
    startUnit(unit);
}

template <typename Unit>
bool SupportManager::moveOnLatest(RunningUnit& running, Unit*& waiting)
{
    // The result of a unit that is no longer the running one has been overtaken.
    if (sender() && running.isNot(sender()))
        return false;
    // With nothing waiting the result is current and the caller may use it. Otherwise the waiting
    // unit starts and the caller drops this result, since a fresher one will follow.
    if (!waiting) {
        running.clear();
        return true;
    }
    Unit* next = waiting;
    waiting = nullptr;
    running.set(next);
    startUnit(next);
    return false;
}

template <typename Unit>
void SupportManager::stopQueued(RunningUnit& running, QList<Unit*>& waiting)
{
    running.stop(pool());
    qDeleteAll(waiting);
    waiting.clear();
}

void SupportManager::onCreateTicketDone(uint errorCode)
{
    moveOnQueued(m_createTicketUnit, m_pendingCreateTicketUnits);
    emit createTicketDone(errorCode);
    // Fetches the new ticket into the local database, as the create answer itself carries no
    // ticket data.
    if (errorCode == 0)
        updateStatus();
}

void SupportManager::onGetTicketProblemTypesDone(uint errorCode, TicketTypeDataList types)
{
    if (!moveOnLatest(m_ticketTypesUnit, m_pendingTicketTypesUnit))
        return;
    // A failed or empty answer leaves the stored types alone; otherwise they are replaced as a
    // whole, so the clearing must come before the insert.
    if (errorCode != 0 || types.isEmpty())
        return;
    m_ctx.database->clearTicketTypes();
    m_ctx.database->insertTicketTypes(types);
}

void SupportManager::onGetTicketsDone(uint errorCode, uint lastUpdate, TicketDataList tickets,
                                      QSet<quint32> deletedTicketIds, QSet<qint32> deletedMessageIds)
{
    if (!moveOnLatest(m_ticketsUnit, m_pendingTicketsUnit))
        return;
    if (errorCode != 0) {
        emit ticketsUpdateFinished(false);
        return;
    }
    // The date is stored once the round's last write has succeeded, so that a failed write is
    // asked for again in the next round.
    const bool deletesTickets = !deletedTicketIds.isEmpty();
    const bool deletesMessages = !deletedMessageIds.isEmpty();
    const bool inserts = !tickets.isEmpty();
    if (deletesTickets) {
        // Each entry is queued just before its database call, in the same order as the calls. With
        // deleted tickets and new tickets but no deleted messages, the entries are marked false,
        // then true, so the insert closes the round.
        m_ticketsWrites.append({lastUpdate, !deletesMessages && !inserts});
        m_ctx.database->deleteTicketsData(deletedTicketIds);
    }
    if (deletesMessages) {
        m_ticketsWrites.append({lastUpdate, !inserts});
        m_ctx.database->deleteMessages(deletedMessageIds);
    }
    if (inserts) {
        m_ticketsWrites.append({lastUpdate, true});
        m_ctx.database->insertTicketsData(tickets);
    } else {
        // Without an insert no insertTicketsDataDone will follow, so the end of the update is
        // announced here.
        emit ticketsUpdateFinished(false);
        // A round with no writes gets no database answer to store its date, so it is stored at
        // once. A date of 0 is never stored.
        if (!deletesTickets && !deletesMessages && lastUpdate != 0 && m_ctx.settings)
            m_ctx.settings->setValue(SettingsGroup::Support, SettingsKey::TicketsLastUpdate, lastUpdate);
    }
    // New messages found by a back-end round may raise a notification, unlike the counts taken at
    // start-up or after marking as read.
    m_announceNewMessages = true;
    m_ctx.database->getNewMessagesCount();
    m_ctx.database->checkForUnansweredMessages();
}

// Matches a database answer to the oldest open write. If the deletion fails and the closing insert
// succeeds, the round counts as failed and the old date stays, then the flag returns to true for
// the next round.
void SupportManager::ticketsWriteDone(bool success)
{
    if (m_ticketsWrites.isEmpty())
        return;
    const TicketsWrite write = m_ticketsWrites.takeFirst();
    m_ticketsRoundOk = m_ticketsRoundOk && success;
    if (!write.lastOfRound)
        return;
    if (m_ticketsRoundOk && write.lastUpdate != 0 && m_ctx.settings)
        m_ctx.settings->setValue(SettingsGroup::Support, SettingsKey::TicketsLastUpdate, write.lastUpdate);
    m_ticketsRoundOk = true;
}

void SupportManager::onMarkAsReadDone(uint errorCode, QSet<qint32> messageIds)
{
    moveOnQueued(m_markAsReadUnit, m_pendingMarkAsReadUnits);
    if (errorCode == 0) {
        m_ctx.database->markAsRead(messageIds);
        // The user has just read messages, so the recount must not notify.
        m_announceNewMessages = false;
        m_ctx.database->getNewMessagesCount();
    }
    emit markAsReadDone(errorCode, messageIds);
}

void SupportManager::onReplyToTicketDone(uint errorCode, UnsentTicketMessage message)
{
    moveOnQueued(m_replyUnit, m_pendingReplyUnits);
    UnsentTicketMessage copy = message;
    copy.second.setSendState(errorCode != 0 ? TicketMessageData::SEND_STATE_FAILED : TicketMessageData::SEND_STATE_SENT);
    // Looks for an earlier failure of the same reply. Success removes that entry; another failure
    // leaves it as it is, so a retried reply is not listed twice.
    int found = -1;
    for (int i = 0; i < m_unsentMessages.size() && found < 0; ++i) {
        if (sameReply(m_unsentMessages.at(i), copy))
            found = i;
    }
    if (errorCode == 0) {
        if (found >= 0)
            m_unsentMessages.removeAt(found);
    } else if (found < 0) {
        m_unsentMessages.append(copy);
    }
    emit replyToTicketDone(errorCode, copy);
    if (errorCode == 0)
        updateStatus();
}

void SupportManager::onStartupFinished(uint errCode)
{
    if (errCode != 0 || !m_ctx.account || !m_ctx.account->isLoggedIn())
        return;
    // The first count comes from messages already stored locally, so it is taken muted and before
    // the round that may bring new ones.
    m_announceNewMessages = false;
    m_ctx.database->getNewMessagesCount();
    m_statusTimer.setInterval(STATUS_INTERVAL_MS);
    updateStatus();
}

void SupportManager::onInsertTicketTypesIntoDb(bool success)
{
    if (success)
        emit ticketTypesUpdated();
}

void SupportManager::onInsertTicketsIntoDb(bool success)
{
    ticketsWriteDone(success);
    emit ticketsUpdateFinished(success);
}

void SupportManager::onDeleteTicketsDataFromDb(bool success, QSet<quint32> ticketIds)
{
    ticketsWriteDone(success);
    if (success)
        emit ticketsDeleted(ticketIds);
}

void SupportManager::onDeleteMessagesFromDb(bool success, QSet<qint32> messageIds)
{
    ticketsWriteDone(success);
    if (success)
        emit messagesDeleted(messageIds);
}

void SupportManager::onGetTicketTypesFromDb(bool success, TicketTypeDataList ticketTypes)
{
    if (success)
        emit getTicketTypesFromDbDone(ticketTypes);
}

void SupportManager::onGetTicketsDataFromDb(bool success, TicketDataList tickets)
{
    // A working copy: matched replies are erased from it to shorten later searches, while
    // m_unsentMessages keeps them for the next read.
    QList<UnsentTicketMessage> unsent = m_unsentMessages;
    for (TicketData& ticket : tickets) {
        TicketMessageDataList messages = ticket.getMessages();
        bool added = false;
        for (auto it = unsent.begin(); it != unsent.end();) {
            if (it->first == ticket.getTicketId()) {
                messages.append(it->second);
                it = unsent.erase(it);
                added = true;
            } else {
                ++it;
            }
        }
        if (added)
            ticket.setMessages(messages);
    }
    emit getTicketsDataFromDbDone(success, tickets);
}

void SupportManager::onGetTicketDataFromDb(bool success, TicketData ticket)
{
    TicketMessageDataList messages = ticket.getMessages();
    bool added = false;
    // Adds the failed replies to the outgoing ticket only, so they are shown with it without being
    // written to the database.
    for (const UnsentTicketMessage& m : qAsConst(m_unsentMessages)) {
        if (m.first == ticket.getTicketId()) {
            messages.append(m.second);
            added = true;
        }
    }
    if (added)
        ticket.setMessages(messages);
    emit getTicketDataFromDbDone(success, ticket);
}

void SupportManager::onGetNewMessagesCountFromDb(bool success, int count)
{
    // The count starts at 0, so a first answer of 0 emits nothing.
    if (!success || count == m_newMessagesCount)
        return;
    m_newMessagesCount = count;
    setHasNewMessages(count != 0);
    emit newMessages(count);
}

void SupportManager::setHasNewMessages(bool hasNewMessages)
{
    // The condition follows the change between none and some: going from 3 unread to 1 emits
    // newMessages but does not touch it.
    if (hasNewMessages == m_hasNewMessages)
        return;
    m_hasNewMessages = hasNewMessages;
    if (!m_ctx.states)
        return;
    // Stays alive until the function returns, so the condition change below happens under the mute
    // when announcing is off.
    StatesManagersHolder::QuietScope quiet(m_ctx.states, !m_announceNewMessages);
    m_ctx.states->setCondition(StateCondition::NewMessage, hasNewMessages);
}

void SupportManager::onCheckForUnansweredMessagesDone(bool success, bool result)
{
    // Changing the interval of a running QTimer restarts its wait, while a timer stopped by reset
    // stays stopped.
    if (success)
        m_statusTimer.setInterval(result ? AWAITING_INTERVAL_MS : STATUS_INTERVAL_MS);
}
