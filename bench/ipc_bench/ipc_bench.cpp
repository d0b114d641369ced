// Round trips of 1 KiB messages and throughput of one 50 MiB frame through a real service and
// desktop endpoint pair, next to socat moving the same bytes over a Unix socket; ours and socat
// alternate in every round. The service endpoint runs on a thread of its own, as it runs in a
// process of its own beside the desktop's: its reading and decrypting overlap the desktop's
// writing as they do there (socat too is a process apart from the socket it writes to).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

#include "../support/cpuusage.h"
#include "../support/rounds.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/ipcserviceqt.h"

namespace {

constexpr int ROUND_TRIPS = 2000;
constexpr int SMALL_PAYLOAD = 1024;
constexpr int LARGE_PAYLOAD = 50 * 1024 * 1024;

// Sleeps in the event loop between events; a tick wakes it now and then to look at the clock.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(50);
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// CPU seconds of this process and of its children waited for; the load does not change it as it
// changes the wall time.
double cpuSeconds()
{
    return bench_cpu::cpuSeconds(RUSAGE_SELF) + bench_cpu::cpuSeconds(RUSAGE_CHILDREN);
}

QByteArray frameBytes(int payloadSize)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_4);
    out << IpcMessage(toCode(IpcMessageType::UserSpace), QByteArray(payloadSize, 'b'), 0);
    return bytes;
}

// The service endpoint on its thread: echoes small messages, keeps a large payload and wakes the
// main thread for it.
class ServiceThread : public QThread
{
public:
    explicit ServiceThread(const QString& name) : m_name(name) {}

    std::atomic<bool> listening{false};
    std::atomic<uint> clientId{0};
    std::atomic<int> largeCount{0};
    QByteArray large; // written before largeCount grows, read after

protected:
    void run() override
    {
        IpcServiceQt service;
        service.listen(m_name);
        QObject::connect(&service, &IIpcService::clientConnected, [this](uint id) { clientId = id; });
        QObject::connect(&service, &IIpcService::messageReceived, [this, &service](uint id, IpcMessage m) {
            if (m.getPayload().size() != LARGE_PAYLOAD) {
                service.sendMessage(id, m); // echo
                return;
            }
            large = m.getPayload();
            ++largeCount;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        });
        listening = true;
        exec();
    }

private:
    QString m_name;
};

// A desktop endpoint in this thread connected to the service endpoint, past the handshake.
class Endpoints
{
public:
    explicit Endpoints(const QString& name) : m_service(name)
    {
        m_service.start();
        QObject::connect(&m_client, &IIpcClient::messageReceived, [this](IpcMessage) { ++m_echoes; });
        m_ready = waitFor([this] { return m_service.listening.load(); }, 10000);
        m_client.connect(name);
        m_ready = m_ready && waitFor([this] { return m_client.getState() == 1 && m_service.clientId != 0; });
    }

    ~Endpoints()
    {
        m_client.close();
        m_service.quit();
        m_service.wait();
    }

    bool ready() const { return m_ready; }

    // Seconds for the round trips; negative when an echo is lost.
    double roundTrips()
    {
        const IpcMessage small(toCode(IpcMessageType::UserSpace), QByteArray(SMALL_PAYLOAD, 's'), 0);
        m_echoes = 0;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < ROUND_TRIPS; ++i) {
            m_client.sendMessage(small);
            const int want = i + 1;
            if (!waitFor([&] { return m_echoes >= want; }))
                return -1;
        }
        return timer.nsecsElapsed() / 1e9;
    }

    // Seconds from handing the frame over to its checked, decrypted payload at the service;
    // negative when it does not arrive whole. cpu gets the CPU seconds of both endpoints.
    double largeFrame(const QByteArray& payload, double& cpu)
    {
        const int before = m_service.largeCount;
        const double cpuBefore = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        m_client.sendMessage(IpcMessage(toCode(IpcMessageType::UserSpace), payload, 0));
        if (!waitFor([&] { return m_service.largeCount > before; }))
            return -1;
        const double seconds = timer.nsecsElapsed() / 1e9;
        cpu = cpuSeconds() - cpuBefore;
        const bool same = m_service.large == payload;
        m_service.large = QByteArray();
        return same ? seconds : -1;
    }

private:
    ServiceThread m_service;
    IpcClientQt m_client;
    int m_echoes = 0;
    bool m_ready = false;
};

// socat echoing every byte back through cat, and socat sending a file to a listening socket.
class Socat
{
public:
    Socat(const QString& socat, const QString& dir) : m_socat(socat), m_dir(dir)
    {
        const QString echoPath = dir + QStringLiteral("/echo.sock");
        m_echo.start(socat, {QStringLiteral("UNIX-LISTEN:%1").arg(echoPath), QStringLiteral("EXEC:cat")});
        m_ready = waitFor([&] {
            if (m_socket.state() != QLocalSocket::ConnectedState) {
                m_socket.abort();
                m_socket.connectToServer(echoPath);
                m_socket.waitForConnected(100);
            }
            return m_socket.state() == QLocalSocket::ConnectedState;
        }, 10000);
        m_frameFile = dir + QStringLiteral("/frame.bin");
        QFile out(m_frameFile);
        out.open(QIODevice::WriteOnly);
        out.write(frameBytes(LARGE_PAYLOAD));
    }

    ~Socat()
    {
        m_socket.abort();
        m_echo.kill();
        m_echo.waitForFinished();
    }

    bool ready() const { return m_ready; }
    qint64 frameSize() const { return QFileInfo(m_frameFile).size(); }

    double roundTrips()
    {
        const QByteArray frame = frameBytes(SMALL_PAYLOAD);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < ROUND_TRIPS; ++i) {
            m_socket.write(frame);
            qint64 got = 0;
            while (got < frame.size() && m_socket.waitForReadyRead(10000))
                got += m_socket.readAll().size();
            if (got < frame.size())
                return -1;
        }
        return timer.nsecsElapsed() / 1e9;
    }

    // cpu gets the CPU seconds of the sending socat and of this process's receiving.
    double largeFrame(double& cpu)
    {
        const QString sinkPath = m_dir + QStringLiteral("/sink%1.sock").arg(++m_sinks);
        QLocalServer server;
        server.listen(sinkPath);
        qint64 received = 0;
        QLocalSocket* peer = nullptr;
        QObject::connect(&server, &QLocalServer::newConnection, [&] {
            peer = server.nextPendingConnection();
            QObject::connect(peer, &QLocalSocket::readyRead, [&] { received += peer->readAll().size(); });
        });
        QProcess sender;
        const double cpuBefore = cpuSeconds();
        QElapsedTimer timer;
        timer.start();
        sender.start(m_socat, {QStringLiteral("-u"), QStringLiteral("FILE:%1").arg(m_frameFile),
                               QStringLiteral("UNIX-CONNECT:%1").arg(sinkPath)});
        const qint64 total = frameSize();
        const bool whole = waitFor([&] { return received >= total; });
        const double seconds = timer.nsecsElapsed() / 1e9;
        sender.waitForFinished();
        cpu = cpuSeconds() - cpuBefore;
        return whole ? seconds : -1;
    }

private:
    QString m_socat;
    QString m_dir;
    QProcess m_echo;
    QLocalSocket m_socket;
    QString m_frameFile;
    int m_sinks = 0;
    bool m_ready = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    registerIpcMetaTypes();
    QTemporaryDir dir;
    const int rounds = bench_rounds::count(5);
    std::printf("bench_ipc: %d rounds, ours and socat alternating; load average %s\n", rounds,
                qPrintable(bench_rounds::loadAverage()));

    Endpoints endpoints(dir.filePath(QStringLiteral("bench.sock")));
    if (!endpoints.ready()) {
        std::printf("endpoints: handshake did not complete\n");
        return 1;
    }
    const QString socatPath = QStandardPaths::findExecutable(QStringLiteral("socat"));
    std::unique_ptr<Socat> socat;
    if (socatPath.isEmpty())
        std::printf("socat: not installed, no raw transport figures\n");
    else
        socat = std::make_unique<Socat>(socatPath, dir.path());
    if (socat && !socat->ready()) {
        std::printf("socat: echo server did not start\n");
        socat.reset();
    }

    QByteArray payload(LARGE_PAYLOAD, Qt::Uninitialized);
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = char((i * 131) ^ (i >> 11));
    bench_rounds::Samples ourTrips, peerTrips, ourLarge, peerLarge, ourCpu, peerCpu;
    for (int round = 0; round < rounds; ++round) {
        const double trips = endpoints.roundTrips();
        double cpu = 0;
        const double large = endpoints.largeFrame(payload, cpu);
        if (trips < 0 || large < 0) {
            std::printf("endpoints: a message was lost or changed in round %d\n", round + 1);
            return 1;
        }
        ourTrips.add(trips);
        ourLarge.add(large);
        ourCpu.add(cpu);
        if (socat) {
            peerTrips.add(socat->roundTrips());
            peerLarge.add(socat->largeFrame(cpu));
            peerCpu.add(cpu);
        }
    }
    std::printf("load average after the rounds: %s\n", qPrintable(bench_rounds::loadAverage()));
    const QByteArray trips = QByteArray::number(ROUND_TRIPS) + " round trips of 1 KiB (s)";
    bench_rounds::print(trips.constData(), ourTrips, "socat", peerTrips, "s");
    bench_rounds::print("one 50 MiB frame (s)", ourLarge, "socat", peerLarge, "s");
    bench_rounds::print("one 50 MiB frame, CPU (s)", ourCpu, "socat", peerCpu, "s");
    bench_rounds::printRate("one 50 MiB frame, encrypted and checked", double(LARGE_PAYLOAD), ourLarge, "socat raw",
                            peerLarge);
    return 0;
}
