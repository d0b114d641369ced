// Test host for the drive engine: the service core's IPC endpoint and an OrvDrive on the folder
// named on the command line. Not part of orvservice. Ends when its standard input closes.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

#include "communication/clientcommunicator.h"
#include "drive/orvdrive.h"
#include "orvservcore.h"

int main(int argc, char** argv)
{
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
