#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <deque>
#include <mutex>

class OrvWorkerThread;
class RestoreFileMakerWorker;
class RestoreJob;
class RestoreTargetFolders;

// Makes the download files of the next few files of a restore on a thread of its own, so the
// restore thread takes a descriptor ready instead of waiting for the file system to make one.
// Each file is made fresh (never over anything) in its target's held folder, under the name and
// with the mode the restore thread would give it. A file not made yet is left to the restore
// thread, which makes it as before: nothing waits for this. Files made and not taken are
// removed when their job ends and when this object goes. Lives on the restore thread for one
// restore; only makeQueued() runs on the worker's.
class RestoreFileMaker
{
public:
    // Files made ahead or on their way and not taken yet; new ones are asked for in groups.
    static constexpr int AHEAD = 8;
    static constexpr int GROUP = 4;

    explicit RestoreFileMaker(RestoreTargetFolders* folders);
    // Stops the worker, then removes every file it made that nobody took.
    ~RestoreFileMaker();
    RestoreFileMaker(const RestoreFileMaker&) = delete;
    RestoreFileMaker& operator=(const RestoreFileMaker&) = delete;

    // The name a job's base is downloaded to: beside its target, with the job's serial.
    static QString downloadName(const QString& targetFileName, quint64 serial);

    // The jobs, in the order their part lists are asked for, each with its download serial;
    // job must stay valid until forget(job).
    void add(const RestoreJob* job, quint64 serial);
    // Asks for files up to AHEAD.
    void topUp();
    // The descriptor of the file made for the job's localName, now the caller's; -1 when there
    // is none ready, and the caller makes it itself (it is not made here after that). A file
    // removed since it was made is not handed out.
    int take(const RestoreJob* job, const QString& localName);
    // The job ended: a file made for it and not taken is removed.
    void forget(const RestoreJob* job);

    // On the worker's thread: makes the files asked for, oldest first.
    void makeQueued();

    // Files made and not taken; files asked for and not made or given up yet.
    int readyCount();
    int pendingCount();

private:
    enum class State : quint8 { Queued, Making, Ready, Failed };
    struct Entry
    {
        QByteArray leaf;   // name in the folder
        int folderFd = -1; // own duplicate of the held folder
        int fd = -1;       // Ready: the file made
        State state = State::Queued;
        // Resolved by the restore thread while Making: the worker closes what it made and,
        // when remove, removes it.
        bool abandoned = false;
        bool remove = false;
    };
    struct Upcoming
    {
        const RestoreJob* job = nullptr;
        quint64 serial = 0;
        bool ended = false;
    };

    // Resolves the entry of name under the lock; its file fd is given back when ready.
    int resolve(const QString& name, bool taken);
    static void removeMade(int folderFd, const QByteArray& leaf, int fd);
    void wake();

    RestoreTargetFolders* m_folders;
    OrvWorkerThread* m_thread = nullptr;
    RestoreFileMakerWorker* m_worker = nullptr;

    // The restore thread's own.
    QVector<Upcoming> m_upcoming;
    QHash<const RestoreJob*, int> m_indexOf;
    int m_next = 0;  // of m_upcoming, the first not asked for
    int m_ahead = 0; // asked for and not resolved by the restore thread

    // Shared with the worker.
    std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
    std::deque<QString> m_queue;
    bool m_wakePending = false;
    bool m_stopping = false;
};
