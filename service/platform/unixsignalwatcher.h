#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <csignal>

// Turns SIGTERM and SIGINT into a Qt signal on the main thread (self-pipe), so the
// event loop ends normally and every manager is destroyed in order. The signal that ends the
// service is logged with its sender's pid when the kernel gives one, so an outside kill can be
// told apart from the service's own end.
class UnixSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignalWatcher(QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

    bool isValid() const { return m_notifier != nullptr; }

    // Holds SIGTERM and SIGINT back until a watcher exists, so one that arrives during start-up
    // (before the application object) still ends the service in order instead of killing it.
    // Call first thing in main(); the watcher's constructor lets them through.
    static void holdTerminationSignals();

    // The line logged for a signal: its number and name, and who sent it.
    static QString describe(int signalNumber, int senderPid, int senderUid, bool fromProcess);

signals:
    void terminationRequested(int signalNumber);

private slots:
    void onReadable();

private:
    // What the handler passes through the pipe; a few bytes, written in one call.
    struct Notice
    {
        int signalNumber;
        int senderPid;
        int senderUid;
        int fromProcess;
    };

    static void handler(int signalNumber, siginfo_t* info, void* context);
    // Signals that end the process without the event loop (a hang-up, a quit, an abort): one
    // line on standard error, then their default effect.
    static void fatalHandler(int signalNumber, siginfo_t* info, void* context);

    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_pending;
};
