#include "platform/unixsignalwatcher.h"

#include <QDebug>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <pthread.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int s_fds[2] = {-1, -1};

// Signals whose default effect ends the process and that another process may send. Faults
// (SIGSEGV and the like) are left to the kernel's report and to the sanitizers' handlers.
const int kFatalSignals[] = {SIGHUP, SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2};

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// The kernel fills si_pid and si_uid for kill(), sigqueue() and tgkill(); for a terminal's
// Ctrl-C or a fault they mean nothing.
bool sentByProcess(const siginfo_t* info)
{
    return info && (info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL);
}

// Async-signal-safe decimal writer.
char* putNumber(char* out, long value)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long v = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < int(sizeof digits));
    if (negative)
        *out++ = '-';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

char* putText(char* out, const char* text)
{
    const size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}
} // namespace

void UnixSignalWatcher::holdTerminationSignals()
{
    const sigset_t set = terminationSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

UnixSignalWatcher::UnixSignalWatcher(QObject* parent)
    : QObject(parent)
{
    if (s_fds[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_fds) != 0) {
            // No watcher: the signals keep their default effect rather than being held forever.
            const sigset_t set = terminationSignals();
            ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
            return;
        }
        ::fcntl(s_fds[1], F_SETFL, O_NONBLOCK);
    }
    m_notifier = new QSocketNotifier(s_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalWatcher::onReadable);

    struct sigaction action = {};
    action.sa_sigaction = &UnixSignalWatcher::handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);

    struct sigaction fatal = {};
    fatal.sa_sigaction = &UnixSignalWatcher::fatalHandler;
    sigemptyset(&fatal.sa_mask);
    // Back to the default effect before the handler runs, so re-raising ends the process.
    fatal.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
    for (const int signalNumber : kFatalSignals) {
        struct sigaction current = {};
        // A signal someone chose to ignore (nohup) stays ignored.
        if (::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signalNumber, &fatal, nullptr);
    }
    // A signal held since start-up is delivered now, into the pipe.
    const sigset_t set = terminationSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

UnixSignalWatcher::~UnixSignalWatcher()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
}

void UnixSignalWatcher::handler(int signalNumber, siginfo_t* info, void* context)
{
    (void)context;
    // Only async-signal-safe work here: one small record into the pipe.
    const bool fromProcess = sentByProcess(info);
    const Notice notice{signalNumber, fromProcess ? int(info->si_pid) : 0, fromProcess ? int(info->si_uid) : 0,
                        fromProcess ? 1 : 0};
    const int savedErrno = errno;
    const ssize_t written = ::write(s_fds[1], &notice, sizeof notice);
    (void)written;
    errno = savedErrno;
}

void UnixSignalWatcher::fatalHandler(int signalNumber, siginfo_t* info, void* context)
{
    (void)context;
    char line[160];
    char* out = putText(line, "orvservice: ending on signal ");
    out = putNumber(out, signalNumber);
    if (sentByProcess(info)) {
        out = putText(out, " sent by pid ");
        out = putNumber(out, long(info->si_pid));
        out = putText(out, " uid ");
        out = putNumber(out, long(info->si_uid));
    } else if (info) {
        out = putText(out, " (code ");
        out = putNumber(out, long(info->si_code));
        out = putText(out, ")");
    }
    *out++ = '\n';
    const ssize_t written = ::write(STDERR_FILENO, line, size_t(out - line));
    (void)written;
    ::raise(signalNumber);
}

QString UnixSignalWatcher::describe(int signalNumber, int senderPid, int senderUid, bool fromProcess)
{
    const char* name = ::sigabbrev_np(signalNumber);
    QString text = QStringLiteral("Ending on signal %1 (SIG%2)")
                       .arg(signalNumber)
                       .arg(QString::fromLatin1(name ? name : "?"));
    if (!fromProcess)
        return text + QStringLiteral(", not sent by a process (terminal or kernel)");
    text += QStringLiteral(" sent by pid %1 uid %2").arg(senderPid).arg(senderUid);
    // Best effort: the sender may be gone already.
    QFile comm(QStringLiteral("/proc/%1/comm").arg(senderPid));
    if (comm.open(QIODevice::ReadOnly))
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(comm.readAll().trimmed()));
    return text;
}

void UnixSignalWatcher::onReadable()
{
    char buffer[64];
    const ssize_t got = ::read(s_fds[0], buffer, sizeof buffer);
    if (got <= 0)
        return;
    m_pending.append(buffer, int(got));
    while (m_pending.size() >= int(sizeof(Notice))) {
        Notice notice;
        std::memcpy(&notice, m_pending.constData(), sizeof notice);
        m_pending.remove(0, int(sizeof notice));
        const QString line = describe(notice.signalNumber, notice.senderPid, notice.senderUid, notice.fromProcess != 0);
        qInfo().noquote() << line;
        // The log is encrypted; the one line on standard error is for whoever started us.
        const QByteArray err = "orvservice: " + line.toLocal8Bit() + '\n';
        const ssize_t written = ::write(STDERR_FILENO, err.constData(), size_t(err.size()));
        (void)written;
        emit terminationRequested(notice.signalNumber);
    }
}
