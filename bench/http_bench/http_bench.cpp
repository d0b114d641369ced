// Sequential small HTTP exchanges on one kept-alive loopback connection, as the service's upload
// pass makes them (a PUT of a few KiB whose answer is dropped, a POST of a short form whose JSON
// answer is kept): the direct connections of the HTTP layer beside Qt's network manager, both
// alternating in every round against the same minimal host on threads of its own. Prints the
// wall time, the calling thread's user and system CPU and context switches, and the process's CPU
// per exchange.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "../support/cpuusage.h"
#include "../support/rounds.h"
#include "httpmodule/direct/orvhttpconnections.h"
#include "httpmodule/implqt/tcplowdelay.h"

namespace {

constexpr int EXCHANGES = 3000;
constexpr int PUT_BODY = 4096;

// Answers every request of a connection with a short JSON body; one thread per connection.
class MinimalHost
{
public:
    bool start()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(m_listener, 16) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { acceptAll(); });
        return true;
    }

    ~MinimalHost()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        if (m_acceptor.joinable())
            m_acceptor.join();
        for (std::thread& t : m_connections)
            t.join();
    }

    quint16 port() const { return m_port; }

private:
    void acceptAll()
    {
        for (;;) {
            const int peer = ::accept(m_listener, nullptr, nullptr);
            if (peer < 0)
                return;
            const int on = 1;
            ::setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            m_connections.emplace_back([peer] { serve(peer); });
        }
    }

    static void serve(int peer)
    {
        static const char answer[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 27\r\n"
                                     "Connection: Keep-Alive\r\n\r\n{\"status\":0,\"result\":\"ok\"}\n";
        std::vector<char> in;
        char block[65536];
        for (;;) {
            const ssize_t got = ::read(peer, block, sizeof block);
            if (got <= 0)
                break;
            in.insert(in.end(), block, block + got);
            for (;;) {
                const std::string text(in.begin(), in.end());
                const size_t end = text.find("\r\n\r\n");
                if (end == std::string::npos)
                    break;
                size_t body = 0;
                const size_t at = text.find("Content-Length: ");
                if (at != std::string::npos && at < end)
                    body = std::strtoul(text.c_str() + at + 16, nullptr, 10);
                if (in.size() < end + 4 + body)
                    break;
                in.erase(in.begin(), in.begin() + long(end + 4 + body));
                if (::send(peer, answer, sizeof answer - 1, MSG_NOSIGNAL) < 0)
                    break;
            }
        }
        ::close(peer);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;
};

struct Figures
{
    double wallUs = 0;
    double userUs = 0;
    double systemUs = 0;
    double processCpuUs = 0;
    double switches = 0;
};

// Runs count exchanges one after the other, each started from the previous one's finished().
Figures run(const std::function<QNetworkReply*(int)>& start, int count)
{
    int done = 0;
    bool failed = false;
    std::function<void()> next;
    next = [&] {
        QNetworkReply* reply = start(done);
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
            if (reply->error() != QNetworkReply::NoError) {
                std::fprintf(stderr, "request failed: %s\n", qPrintable(reply->errorString()));
                failed = true;
            }
            reply->readAll();
            reply->deleteLater();
            if (++done < count && !failed)
                next();
        });
    };
    QElapsedTimer wall;
    const std::pair<double, double> cpu = bench_cpu::userSystemSeconds(RUSAGE_THREAD);
    // Of the whole process, the host's threads included (the same for both clients).
    const double processCpu = bench_cpu::cpuSeconds(RUSAGE_SELF);
    const long switches = bench_cpu::switches(RUSAGE_THREAD);
    wall.start();
    next();
    while (done < count && !failed)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    Figures f;
    f.wallUs = double(wall.nsecsElapsed()) / 1e3 / count;
    const std::pair<double, double> cpuAfter = bench_cpu::userSystemSeconds(RUSAGE_THREAD);
    f.userUs = (cpuAfter.first - cpu.first) * 1e6 / count;
    f.systemUs = (cpuAfter.second - cpu.second) * 1e6 / count;
    f.processCpuUs = (bench_cpu::cpuSeconds(RUSAGE_SELF) - processCpu) * 1e6 / count;
    f.switches = double(bench_cpu::switches(RUSAGE_THREAD) - switches) / count;
    if (failed)
        std::exit(1);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    MinimalHost host;
    if (!host.start()) {
        std::fprintf(stderr, "no loopback listener\n");
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(host.port());
    const QByteArray putBody(PUT_BODY, 'p');
    const QByteArray form = "token=abcdef0123456789&file_id=42&part=1";

    OrvHttpConnections ours;
    QNetworkAccessManager qt;
    qt.setProxy(QNetworkProxy::NoProxy);
    const auto request = [&](int i) {
        QNetworkRequest r(QUrl(base + (i % 2 ? QStringLiteral("/v1/backup/upload_urls") : QStringLiteral("/storage/part/%1").arg(i))));
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        r.setRawHeader("X-Session", "0123456789abcdef");
        return r;
    };
    const auto viaOurs = [&](int i) {
        return i % 2 ? ours.send("POST", request(i), form, OrvHttpConnections::AnswerBody::Keep)
                     : ours.send("PUT", request(i), putBody, OrvHttpConnections::AnswerBody::Drop);
    };
    const auto viaQt = [&](int i) {
        return i % 2 ? qt.post(request(i), form) : qt.put(request(i), putBody);
    };
    // A first pass each, so that both have their connection and their first allocations. Qt's
    // connection is switched to no delay as the service does it (a body written after its head
    // would wait for the host's delayed acknowledgement).
    run(viaOurs, 100);
    run([&](int i) {
        TcpLowDelay::applyToAll();
        return viaQt(i);
    }, 100);

    // --ours-only: the layer's exchanges alone, for a profiler.
    const bool oursOnly = app.arguments().contains(QStringLiteral("--ours-only"));
    bench_rounds::Samples wallOurs, wallQt, userOurs, userQt, sysOurs, sysQt, allOurs, allQt, swOurs, swQt;
    const int rounds = bench_rounds::count(5);
    for (int round = 0; round < rounds; ++round) {
        const Figures o = run(viaOurs, EXCHANGES);
        const Figures q = oursOnly ? Figures() : run(viaQt, EXCHANGES);
        wallOurs.add(o.wallUs);
        wallQt.add(q.wallUs);
        userOurs.add(o.userUs);
        userQt.add(q.userUs);
        sysOurs.add(o.systemUs);
        sysQt.add(q.systemUs);
        allOurs.add(o.processCpuUs);
        allQt.add(q.processCpuUs);
        swOurs.add(o.switches);
        swQt.add(q.switches);
    }
    std::printf("%d sequential exchanges per round (PUT %d B / POST form, alternating), %d rounds, load %s\n",
                EXCHANGES, PUT_BODY, rounds, qPrintable(bench_rounds::loadAverage()));
    bench_rounds::print("wall per exchange", wallOurs, "Qt manager", wallQt, "us");
    bench_rounds::print("calling thread's user CPU per exchange", userOurs, "Qt manager", userQt, "us");
    // On loopback the sender's system time includes the host side's TCP input.
    bench_rounds::print("calling thread's system CPU per exchange", sysOurs, "Qt manager", sysQt, "us");
    bench_rounds::print("its context switches per exchange", swOurs, "Qt manager", swQt, "");
    // Qt's manager moves the transfer to a thread of its own: only the whole process compares.
    bench_rounds::print("process CPU per exchange (host too)", allOurs, "Qt manager", allQt, "us");
    return 0;
}
