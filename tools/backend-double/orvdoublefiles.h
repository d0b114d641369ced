#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <openssl/evp.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "orvdoublepartfile.h"

// File work of the double: digests, assembly of parts, librsync patching. Everything streams in
// fixed-size blocks so large uploads never sit in memory.
class OrvDoubleFiles
{
public:
    // The digest states after each whole CHECKPOINT bytes of a file, taken as it was stored: a
    // file made from a delta that begins with the same bytes of its base (the delta copies
    // them) resumes its digests there instead of digesting those bytes again.
    static constexpr qint64 CHECKPOINT = 1024 * 1024;
    struct Checkpoints
    {
        std::vector<std::shared_ptr<EVP_MD_CTX>> md5, sha256; // [k]: after (k + 1) * CHECKPOINT bytes
    };

    struct Digests
    {
        bool ok = false;
        QByteArray md5;    // lower-case hex
        QByteArray sha256; // lower-case hex
        qint64 size = 0;
        std::shared_ptr<const Checkpoints> checkpoints; // when the file was written here
    };

    // MD5 and SHA-256, as asked for, of bytes as they arrive (OpenSSL's, much faster SHA-2 than Qt's).
    class Stream
    {
    public:
        explicit Stream(bool withSha256, bool withMd5 = true);
        ~Stream();
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;
        void add(const char* data, qint64 length);
        // ok is false when a digest failed; the stream is used up after this.
        Digests finish();

    private:
        struct Contexts;
        Contexts* m_contexts;
        qint64 m_size = 0;
        bool m_failed = false;
    };
    // Joins the parts of one multipart file into target in part order while they arrive, digesting
    // what it writes on a thread of its own, so a completion finds the file made. A part stored
    // again after it was joined makes the join stale; the completion then joins the parts anew.
    class Joiner
    {
    public:
        Joiner(const QString& target, quint32 count);
        // Stops the join; target goes unless kept.
        ~Joiner();
        Joiner(const Joiner&) = delete;
        Joiner& operator=(const Joiner&) = delete;

        const QString& target() const { return m_target; }
        // A stored part, on disk once written says so; a later one of the same number replaces it.
        void offer(quint32 part, const std::shared_ptr<OrvDoublePartFile>& file, const std::shared_future<OrvDoublePartFile::Outcome>& written);
        // Waits for the join; not ok when it failed or joined another file than current holds for
        // a part (current: the stored part files by number, 1..count).
        Digests finish(const std::map<quint32, std::shared_ptr<OrvDoublePartFile>>& current);
        // Waits up to wait for the join to end; true once it has.
        bool ended(std::chrono::milliseconds wait);
        void keep() { m_kept = true; }

    private:
        void run();

        QString m_target;
        quint32 m_count;
        std::mutex m_mutex;
        std::condition_variable m_wake;
        std::map<quint32, std::pair<std::shared_ptr<OrvDoublePartFile>, std::shared_future<OrvDoublePartFile::Outcome>>> m_offered;
        std::vector<std::shared_ptr<OrvDoublePartFile>> m_joined; // index part - 1
        Digests m_result;
        bool m_done = false;
        bool m_stop = false;
        bool m_kept = false;
        std::thread m_thread;
    };

    // Makes target from a base and a delta on a thread of its own, started before anyone asks for
    // the result: a delta's completion then finds the new file made and digested.
    class Patcher
    {
    public:
        // delta(stopping) runs on the thread: the delta's file once it is whole, empty when it will
        // not be; it gives up soon once stopping is set.
        Patcher(const QString& base, std::function<QString(const std::atomic<bool>& stopping)> delta, const QString& target,
                const std::shared_ptr<const Checkpoints>& baseCheckpoints);
        // Stops the patch; target goes unless kept.
        ~Patcher();
        Patcher(const Patcher&) = delete;
        Patcher& operator=(const Patcher&) = delete;

        const QString& target() const { return m_target; }
        // Waits for the patch; not ok when it failed.
        Digests finish();
        void keep() { m_kept = true; }

    private:
        QString m_target;
        std::atomic<bool> m_stop{false};
        std::shared_future<Digests> m_result;
        std::thread m_thread;
        bool m_kept = false;
    };

    // Writes the concatenation of parts to target (via a temporary name) and returns its digests,
    // taken as it is written; not ok on any I/O error.
    static Digests concatenate(const QStringList& parts, const QString& target);
    // target = base patched with delta, with its digests taken as it is written; not ok when
    // librsync rejects the delta, the file cannot be written, or stop was set meanwhile.
    // baseCheckpoints: those of the base's content, when known.
    static Digests patch(const QString& base, const QString& delta, const QString& target,
                         const std::atomic<bool>* stop = nullptr,
                         const std::shared_ptr<const Checkpoints>& baseCheckpoints = nullptr);
    static QString randomId(int bytes = 12);
};
