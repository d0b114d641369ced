#pragma once

#include <memory>

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The application object of a program that runs once per user. The first instance holds a lock
// file and listens on a local socket "<id>-<uid>" that only this user may use; later instances
// find the lock taken and hand their wish over that socket instead of starting.
//
// A message is one frame: a big-endian quint32 length, then that many bytes of UTF-8. The
// primary answers a frame it accepted with one acknowledgement byte and closes the connection.
class OrvSingleApplication : public QApplication
{
    Q_OBJECT
public:
    static constexpr int MAX_MESSAGE_BYTES = 4096;
    // How long a connection may take to deliver its frame before it is dropped.
    static constexpr int READ_TIMEOUT_MS = 5000;
    static constexpr char ACK = '\x06';

    OrvSingleApplication(const QString& id, int& argc, char** argv);
    ~OrvSingleApplication() override;

    // True when another instance holds the id (this one is not the primary).
    bool isRunning() const { return m_running; }

    // Sends message to the primary; true once the primary has read it, false when this is the
    // primary, nobody listens, the message is too long or no acknowledgement came in time.
    bool sendMessage(const QString& message, int timeoutMs);

    // Remembers the window of the application. With activateOnMessage it is shown, raised and
    // activated on every message; otherwise activation is left to whoever handles messages.
    void setActivationWindow(QWidget* window, bool activateOnMessage = true);
    QWidget* activationWindow() const { return m_activationWindow; }

    // Where the guard of an id lives: the user's runtime folder (the temporary folder when there
    // is none). Characters other than letters, digits, '.', '_' and '-' in id become '_'.
    static QString serverPath(const QString& id);
    static QString lockPath(const QString& id);

signals:
    void messageReceived(const QString& message);

private slots:
    void onNewConnection();

private:
    void readFrame(QLocalSocket* socket);
    static void drop(QLocalSocket* socket);
    void startServer(const QString& path);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QString m_serverPath;
    bool m_running = false;
    QPointer<QWidget> m_activationWindow;
    bool m_activateOnMessage = false;
};
