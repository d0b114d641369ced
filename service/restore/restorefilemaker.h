#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

#include <deque>
#include <functional>
#include <mutex>

class OrvWorkerThread;
class RestoreFileMakerWorker;
class RestoreJob;
class RestoreTargetFolders;

// Does the file system's share of a restore's small files on a thread of its own: makes the
// download files of the next few files, so the restore thread takes a descriptor ready instead
// of waiting for the file system to make one, and puts downloaded files of one part in place.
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

    // A placed job's final code, on the restore thread.
    using Placed = std::function<void(RestoreJob* job, quint32 code)>;

    RestoreFileMaker(RestoreTargetFolders* folders, Placed onPlaced);
    // Stops the worker (see stop()), then removes every file it made that nobody took.
    ~RestoreFileMaker();
    RestoreFileMaker(const RestoreFileMaker&) = delete;
    RestoreFileMaker& operator=(const RestoreFileMaker&) = delete;

    // The name a job's base is downloaded to: beside its target, with the job's serial.
    static QString downloadName(const QString& targetFileName, quint64 serial);
    static QString downloadName(const QString& targetFileName, const QString& serial);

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

    // Hands over a job of one part, downloaded without error, to be finished as
    // RestoreFilePlacer::finish() would; its code comes through onPlaced, and until then the job
    // is the worker's. False when it cannot be (its folder is not held): the caller finishes it.
    bool place(RestoreJob* job);

    // Asks the worker to stop and waits; after true, it touches nothing any more: a job handed
    // over is finished, or (not reached) its download removed, and its code never comes. False
    // when it did not end in time: it may still hold the jobs handed over.
    bool stop();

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
    struct Placing
    {
        RestoreJob* job = nullptr;
        int folderFd = -1; // own duplicate of the held folder
    };
    struct PlaceResult
    {
        RestoreJob* job = nullptr;
        quint32 code = 0;
        bool gone = false; // nothing done: to be finished through the folders
    };
    struct Upcoming
    {
        const RestoreJob* job = nullptr;
        quint64 serial = 0;
        bool ended = false;    // not to be asked for any more
        bool resolved = false; // taken or given up by the restore thread
    };

    // Settles the entry of name: taken, the descriptor of its file when ready (else -1); not
    // taken, its file is removed (-1).
    int resolve(const QString& name, bool taken);
    static void removeMade(int folderFd, const QByteArray& leaf, int fd);
    void wake();
    // On the worker's thread: finishes the jobs handed over; false when there were none.
    bool placeQueued();
    void onPlacedBatch(const QVector<PlaceResult>& placed);

    RestoreTargetFolders* m_folders;
    Placed m_onPlaced;
    // Codes of placed jobs are posted to it: what is posted and not delivered goes with it.
    QObject m_context;
    bool m_stopped = false;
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
    std::deque<Placing> m_placing;
    bool m_wakePending = false;
    bool m_stopping = false;
};
