// orvbackend-double: a loopback stand-in for the back end's REST service, its storage host and
// the analytics endpoint, for tests and for running the programs on one machine.

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

#include "orvdoubleoptions.h"
#include "orvdoubleserver.h"

int main(int argc, char* argv[])
{
    // Signals are taken by one thread with sigwait, so the server stops cleanly on SIGTERM/SIGINT.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    OrvDoubleOptions options;
    QString error;
    if (!options.parse(app.arguments(), error)) {
        if (error == QLatin1String("help")) {
            std::fputs(OrvDoubleOptions::usage().toUtf8().constData(), stdout);
            return 0;
        }
        std::fprintf(stderr, "orvbackend-double: %s\n", error.toUtf8().constData());
        std::fputs(OrvDoubleOptions::usage().toUtf8().constData(), stderr);
        return 2;
    }

    OrvDoubleServer server(options);
    if (!server.start(error)) {
        std::fprintf(stderr, "orvbackend-double: %s\n", error.toUtf8().constData());
        return 1;
    }
    // The first line is the REST address; the storage host's follows on a line of its own.
    std::printf("listening on http://%s:%d\nstorage on %s\n", options.bind.toUtf8().constData(), server.port(),
                server.storageUrl().toUtf8().constData());
    std::fflush(stdout);

    std::thread stopper([&]() {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    });
    server.run();
    // run() also returns when listening fails; make sure the stopper thread ends.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
