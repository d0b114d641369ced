#pragma once

#include <QObject>
#include <QSocketNotifier>

// Turns SIGTERM and SIGINT into a Qt signal on the main thread (self-pipe), so the
// event loop ends normally and every manager is destroyed in order.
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

signals:
    void terminationRequested(int signalNumber);

private slots:
    void onReadable();

private:
    static void handler(int signalNumber);

    QSocketNotifier* m_notifier = nullptr;
};
