#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <mutex>
#include <utility>
#include <vector>

// Where a storage address leads: a part to be written, or a stored blob to be read.
struct OrvStorageTicket
{
    bool isPut = false;
    QString jobId;
    bool isSign = false;
    quint32 part = 0;
    qint64 maxBytes = 0;     // PUT: largest body accepted
    QString blobId;          // GET
    QString path;            // GET: the backed-up path the blob is a version of
    QByteArray requiredKey;  // handed out with the object form; storage then requires it
    bool wholeFile = false;  // PUT: the only part, so its digests are those of the whole file
};

// The storage addresses handed out, under a lock of their own: storage looks one up on every
// transfer and must not wait while a REST call holds the back end's lock. An upload address lives
// as long as its job; a download address as long as a presigned one of the S3 gateway, after
// which it leads nowhere and is dropped (a restore hands out one per file, and kept for ever they
// made a map that only grew). Times are a monotonic clock's milliseconds, given by the caller.
class OrvDoubleStorageTickets
{
public:
    static constexpr qint64 DOWNLOAD_LIFETIME_MS = 3600 * 1000;

    void add(const QString& id, OrvStorageTicket ticket, qint64 nowMs);
    // The addresses of one call (id, ticket), under one taking of the lock; moved from.
    void add(std::vector<std::pair<QString, OrvStorageTicket>>& issued, qint64 nowMs);
    // False for an address never handed out, dropped, or expired.
    bool find(const QString& id, OrvStorageTicket& out, qint64 nowMs) const;
    // The upload addresses of a job that ended.
    void dropJob(const QString& jobId);
    // Upload addresses handed out for jobs that ended before the answer went.
    void drop(const std::vector<QString>& ids);
    int size() const;

private:
    // Download addresses older than their lifetime, oldest first.
    void dropExpired(qint64 nowMs);
    // Under m_mutex. byJob: the upload addresses of the ticket's job, when the caller found them.
    void insert(const QString& id, OrvStorageTicket& ticket, qint64 nowMs, QStringList* byJob);

    struct Issued
    {
        OrvStorageTicket ticket;
        qint64 atMs = 0;
    };
    mutable std::mutex m_mutex;
    QHash<QString, Issued> m_tickets;
    // Each job's upload addresses, so its end drops them without a walk over every address.
    QHash<QString, QStringList> m_putsByJob;
    // Download addresses by the time they were handed out: the oldest go first.
    std::deque<std::pair<qint64, QString>> m_downloads;
};
