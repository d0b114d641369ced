/*
 * Keeps a map from address id to ticket, with two indexes that change along with it under one
 * mutex: upload ids by job, and download ids in order of issue. Both add() overloads first clear
 * out expired downloads, then store through insert(). dropJob() and drop() take entries out, while
 * find() only reads and copies the ticket to the caller.
 */
#include "orvdoublestoragetickets.h"

void OrvDoubleStorageTickets::add(const QString& id, OrvStorageTicket ticket, qint64 nowMs)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    dropExpired(nowMs);
    insert(id, ticket, nowMs, nullptr);
}

void OrvDoubleStorageTickets::add(std::vector<std::pair<QString, OrvStorageTicket>>& issued, qint64 nowMs)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    dropExpired(nowMs);
    // A call's addresses come job by job: each job's list is looked up once.
    QString job;
    // Points into m_putsByJob. No other key is inserted there until the job changes and the
    // pointer is looked up anew, so it stays valid.
    QStringList* byJob = nullptr;
    for (auto& one : issued) {
        if (one.second.isPut && (!byJob || job != one.second.jobId)) {
            job = one.second.jobId;
            byJob = &m_putsByJob[job];
        }
        insert(one.first, one.second, nowMs, one.second.isPut ? byJob : nullptr);
    }
}

void OrvDoubleStorageTickets::insert(const QString& id, OrvStorageTicket& ticket, qint64 nowMs, QStringList* byJob)
{
    // Indexed before the move below, which may leave ticket.jobId empty.
    if (ticket.isPut)
        (byJob ? *byJob : m_putsByJob[ticket.jobId]).append(id);
    else
        m_downloads.emplace_back(nowMs, id);
    Issued& issued = m_tickets[id];
    issued.ticket = std::move(ticket);
    issued.atMs = nowMs;
}

bool OrvDoubleStorageTickets::find(const QString& id, OrvStorageTicket& out, qint64 nowMs) const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_tickets.constFind(id);
    if (it == m_tickets.constEnd())
        return false;
    // Past its lifetime, whether or not it was dropped yet.
    if (!it->ticket.isPut && nowMs - it->atMs >= DOWNLOAD_LIFETIME_MS)
        return false;
    out = it->ticket;
    return true;
}

void OrvDoubleStorageTickets::dropJob(const QString& jobId)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const QString& id : m_putsByJob.take(jobId))
        m_tickets.remove(id);
}

void OrvDoubleStorageTickets::drop(const std::vector<QString>& ids)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (const QString& id : ids) {
        const auto it = m_tickets.find(id);
        if (it == m_tickets.end())
            continue;
        // Copied out first, because erase() invalidates the iterator. A dropped download keeps its
        // entry in m_downloads until it expires, when removing its id again does nothing.
        const QString jobId = it->ticket.jobId;
        const bool isPut = it->ticket.isPut;
        m_tickets.erase(it);
        const auto byJob = isPut ? m_putsByJob.find(jobId) : m_putsByJob.end();
        if (byJob == m_putsByJob.end())
            continue;
        byJob->removeOne(id);
        if (byJob->isEmpty())
            m_putsByJob.erase(byJob);
    }
}

int OrvDoubleStorageTickets::size() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_tickets.size();
}

void OrvDoubleStorageTickets::dropExpired(qint64 nowMs)
{
    // Stopping at the first live entry relies on times that never go backwards. An address issued
    // at 1000 ends at 3601000.
    while (!m_downloads.empty() && nowMs - m_downloads.front().first >= DOWNLOAD_LIFETIME_MS) {
        m_tickets.remove(m_downloads.front().second);
        m_downloads.pop_front();
    }
}
