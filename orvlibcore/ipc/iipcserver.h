#pragma once

#include <QObject>

#include "ipc/iipcsocket.h"

// Listening end of the local socket; error codes are those of ipc::SERVER_ERRORS.
class IIpcServer : public QObject
{
    Q_OBJECT
public:
    explicit IIpcServer(QObject* parent = nullptr) : QObject(parent) {}
    ~IIpcServer() override = default;

    virtual void listen(const QString& name) = 0;
    virtual void close() = 0;

signals:
    // The receiver takes ownership of the socket.
    void newConnection(IIpcSocket* socket);
    void error(quint8 error);
};
