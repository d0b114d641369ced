// Round trips of 1 KiB messages and throughput of one 50 MiB frame through a real service and
// desktop endpoint pair, next to socat moving the same bytes over a Unix socket.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "ipc/ipcclientqt.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcserviceqt.h"

namespace {

constexpr int ROUND_TRIPS = 2000;
constexpr int SMALL_PAYLOAD = 1024;
constexpr int LARGE_PAYLOAD = 50 * 1024 * 1024;

bool waitFor(const std::function<bool()>& done, int timeoutMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

QByteArray frameBytes(int payloadSize)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    out << IpcMessage(toCode(IpcMessageType::UserSpace), QByteArray(payloadSize, 'b'), 0);
    return bytes;
}

void benchEndpoints(const QString& name)
{
    IpcServiceQt service;
    service.listen(name);
    uint clientId = 0;
    QObject::connect(&service, &IIpcService::clientConnected, [&clientId](uint id) { clientId = id; });
    int largeReceived = 0;
    QObject::connect(&service, &IIpcService::messageReceived, [&](uint id, IpcMessage m) {
        if (m.getPayload().size() == LARGE_PAYLOAD)
            ++largeReceived;
        else
            service.sendMessage(id, m); // echo
    });
    IpcClientQt client;
    int echoes = 0;
    QObject::connect(&client, &IIpcClient::messageReceived, [&echoes](IpcMessage) { ++echoes; });
    client.connect(name);
    if (!waitFor([&] { return client.getState() == 1 && clientId != 0; })) {
        std::printf("endpoints: handshake did not complete\n");
        return;
    }

    const IpcMessage small(toCode(IpcMessageType::UserSpace), QByteArray(SMALL_PAYLOAD, 's'), 0);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < ROUND_TRIPS; ++i) {
        client.sendMessage(small);
        const int want = i + 1;
        if (!waitFor([&] { return echoes >= want; })) {
            std::printf("endpoints: echo %d lost\n", want);
            return;
        }
    }
    const double rtSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("endpoints: %d round trips of %d B in %.3f s = %.0f round trips/s\n", ROUND_TRIPS, SMALL_PAYLOAD,
                rtSeconds, ROUND_TRIPS / rtSeconds);

    const IpcMessage large(toCode(IpcMessageType::UserSpace), QByteArray(LARGE_PAYLOAD, 'L'), 0);
    timer.restart();
    client.sendMessage(large);
    if (!waitFor([&] { return largeReceived == 1; })) {
        std::printf("endpoints: 50 MiB frame did not arrive\n");
        return;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("endpoints: one 50 MiB frame (encrypted, checked) in %.3f s = %.1f MB/s\n", seconds,
                LARGE_PAYLOAD / 1e6 / seconds);
}

void benchSocat(const QString& socat, const QString& dir)
{
    // Round trips: socat echoes every byte back through cat.
    const QString echoPath = dir + QStringLiteral("/echo.sock");
    QProcess echo;
    echo.start(socat, {QStringLiteral("UNIX-LISTEN:%1").arg(echoPath), QStringLiteral("EXEC:cat")});
    QLocalSocket socket;
    if (!waitFor([&] {
            if (socket.state() != QLocalSocket::ConnectedState) {
                socket.abort();
                socket.connectToServer(echoPath);
                socket.waitForConnected(100);
            }
            return socket.state() == QLocalSocket::ConnectedState;
        }, 10000)) {
        std::printf("socat: echo server did not start\n");
        return;
    }
    const QByteArray frame = frameBytes(SMALL_PAYLOAD);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < ROUND_TRIPS; ++i) {
        socket.write(frame);
        qint64 got = 0;
        while (got < frame.size() && socket.waitForReadyRead(10000))
            got += socket.readAll().size();
    }
    const double rtSeconds = timer.nsecsElapsed() / 1e9;
    std::printf("socat:     %d round trips of %d B in %.3f s = %.0f round trips/s\n", ROUND_TRIPS,
                int(frame.size()), rtSeconds, ROUND_TRIPS / rtSeconds);
    socket.abort();
    echo.kill();
    echo.waitForFinished();

    // Throughput: socat sends the 50 MiB frame from a file to our listening socket.
    const QString file = dir + QStringLiteral("/frame.bin");
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(frameBytes(LARGE_PAYLOAD));
    }
    const QString sinkPath = dir + QStringLiteral("/sink.sock");
    QLocalServer server;
    server.listen(sinkPath);
    qint64 received = 0;
    QLocalSocket* peer = nullptr;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        QObject::connect(peer, &QLocalSocket::readyRead, [&] { received += peer->readAll().size(); });
    });
    QProcess sender;
    timer.restart();
    sender.start(socat, {QStringLiteral("-u"), QStringLiteral("FILE:%1").arg(file),
                         QStringLiteral("UNIX-CONNECT:%1").arg(sinkPath)});
    const qint64 total = QFileInfo(file).size();
    waitFor([&] { return received >= total; });
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("socat:     one 50 MiB frame (raw bytes) in %.3f s = %.1f MB/s\n", seconds, total / 1e6 / seconds);
    sender.waitForFinished();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerIpcMetaTypes();
    QTemporaryDir dir;
    benchEndpoints(dir.filePath(QStringLiteral("bench.sock")));
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty())
        std::printf("socat: not installed, no raw transport figures\n");
    else
        benchSocat(socat, dir.path());
    return 0;
}
