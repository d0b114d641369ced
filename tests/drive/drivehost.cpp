// Test host for the drive engine: the service core's IPC endpoint and an OrvDrive on the folder
// named on the command line. Not part of orvservice. Ends when its standard input closes.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

#include "communication/clientcommunicator.h"
#include "drive/orvdrive.h"
#include "orvservcore.h"

namespace {

// Holds the drive thread's own exit clean-up (its thread-local destructors) until the process runs
// its exit handlers: QThread::wait() returns before that clean-up, so this is the latest a thread
// may end. Whatever the thread still holds by then is lost and the leak checker reports it on
// every run, not only now and then under load.
class ThreadExitHold
{
public:
    // Before anything else creates thread-local keys: this destructor runs before theirs.
    static void install()
    {
        pthread_key_create(&s_first, [](void*) { waitFor(s_exiting); });
        std::atexit([] {
            set(s_exiting);
            waitFor(s_passed);
        });
    }

    // On the held thread, once it has made every key of its libraries; the last destructor.
    static void arm()
    {
        pthread_key_create(&s_last, [](void*) { set(s_passed); });
        pthread_setspecific(s_first, &s_first);
        pthread_setspecific(s_last, &s_last);
        std::lock_guard<std::mutex> lock(s_mutex);
        s_armed = true;
    }

private:
    static void set(bool& flag)
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        flag = true;
        s_changed.notify_all();
    }

    static void waitFor(const bool& flag)
    {
        std::unique_lock<std::mutex> lock(s_mutex);
        s_changed.wait_for(lock, std::chrono::seconds(10), [&] { return !s_armed || flag; });
    }

    static inline pthread_key_t s_first;
    static inline pthread_key_t s_last;
    static inline std::mutex s_mutex;
    static inline std::condition_variable s_changed;
    static inline bool s_armed = false;
    static inline bool s_exiting = false;
    static inline bool s_passed = false;
};

} // namespace

int main(int argc, char** argv)
{
    ThreadExitHold::install();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DRIVE-FOLDER\n", argv[0]);
        return 2;
    }
    OrvServCore* core = OrvServCore::getInstance();
    auto* communicator = new ClientCommunicator;
    core->m_clientCommunicator = communicator;
    auto* drive = new OrvDrive(QString::fromLocal8Bit(argv[1]));
    // Listen once the drive's worker has wired itself to the communicator, so the first client counts.
    QMetaObject::invokeMethod(drive->worker(), [] {}, Qt::BlockingQueuedConnection);
    QMetaObject::invokeMethod(drive->worker(), [] { ThreadExitHold::arm(); }, Qt::BlockingQueuedConnection);
    communicator->startListening();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    const int rc = app.exec();
    delete drive;
    core->m_clientCommunicator = nullptr;
    delete communicator;
    return rc;
}
