// Cost of one log call: the encrypted log from 1 and 4 threads, beside a plain unencrypted
// QFile append of the same lines and the encryption alone (no write).
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "eventlog/eventlogger.h"

namespace {

constexpr int kCalls = 100000;

const QMessageLogContext kContext("src/backup/uploadmanager.cpp", 214, "void UploadManager::onPartDone(int)", "default");

QString lineText(int i)
{
    return QStringLiteral("part %1 of upload abc-%2 finished with status 200").arg(i % 40).arg(i);
}

// Runs body(i) for kCalls calls split over the given number of threads; returns seconds.
double timed(int threads, const std::function<void(int)>& body)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QThread>> pool;
    const int perThread = kCalls / threads;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back(QThread::create([t, perThread, &body] {
            for (int i = 0; i < perThread; ++i)
                body(t * perThread + i);
        }));
        pool.back()->start();
    }
    for (auto& th : pool)
        th->wait();
    return timer.nsecsElapsed() / 1e9;
}

void report(const char* what, int threads, double seconds)
{
    std::printf("%-28s threads %d: %10.0f lines/s %8.2f us/line\n", what, threads, kCalls / seconds,
                seconds * 1e6 / kCalls);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    EventLogger::initEventLogger(dir.filePath(QStringLiteral("encrypted")), QByteArrayLiteral("bench title\n"));
    // The handler is called directly below; Qt's own messages keep going to the console.
    qInstallMessageHandler(nullptr);

    QFile plain(dir.filePath(QStringLiteral("plain.log")));
    if (!plain.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return 1;
    QMutex plainLock;

    for (int threads : {1, 4}) {
        report("encrypted log", threads, timed(threads, [](int i) {
                   EventLogger::shMessageHandler(QtInfoMsg, kContext, lineText(i));
               }));
        report("plain QFile append", threads, timed(threads, [&](int i) {
                   const QByteArray line = EventLogger::formatLine(QtInfoMsg, kContext, lineText(i));
                   QMutexLocker locker(&plainLock);
                   plain.write(line);
               }));
        report("encryption only", threads, timed(threads, [](int i) {
                   const QByteArray line = EventLogger::formatLine(QtInfoMsg, kContext, lineText(i));
                   if (EventLogger::encryptLogData(line).isEmpty())
                       std::abort();
               }));
    }
    return 0;
}
