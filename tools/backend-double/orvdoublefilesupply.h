#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Empty files made ahead of time in one folder, each under a fresh random name, and files given
// back for removal: both happen on a thread of its own, so an upload neither creates nor removes
// a file while its client waits (a file creation cost a part upload about 0.1 ms).
class OrvDoubleFileSupply
{
public:
    struct Ready
    {
        int fd = -1;
        QString name; // within the folder
        QString path; // the folder's and the name, joined on the supplier's thread
    };

    static constexpr int STOCK = 16;

    explicit OrvDoubleFileSupply(const QString& folder);
    // Removes what was given back and the files never handed out.
    ~OrvDoubleFileSupply();
    OrvDoubleFileSupply(const OrvDoubleFileSupply&) = delete;
    OrvDoubleFileSupply& operator=(const OrvDoubleFileSupply&) = delete;

    const QString& folder() const { return m_folder; }
    // An open empty file (read and write, mode 0600); made at once when none is ready. fd < 0 when
    // no file can be made. A stock running low is made up after refill(), not at once: waking the
    // supplier's thread costs the caller a system call, which an upload pays before its answer.
    Ready take();
    // Wakes the supplier's thread if a take() left the stock low.
    void refill();
    // The file goes soon.
    void discard(const QString& path);

private:
    Ready make() const;
    void run();

    QString m_folder;
    int m_folderFd = -1; // files are made in it, without a walk of the folder's path each
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Ready> m_ready;
    std::deque<QByteArray> m_doomed;
    bool m_stop = false;
    bool m_makeFailed = false;
    std::atomic<bool> m_low{false}; // a take() left the stock below half, nobody woke the thread yet
    std::thread m_thread;
};
