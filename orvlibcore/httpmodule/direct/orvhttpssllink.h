#pragma once

#include "httpmodule/direct/orvhttplink.h"

class QSslSocket;

// An encrypted connection: Qt's socket, whose signals, connected once for its whole life, reach
// the reply that uses it or, while idle, end it.
class OrvHttpSslLink : public OrvHttpLink
{
    Q_OBJECT
public:
    explicit OrvHttpSslLink(QObject* parent);

    void connectToHost(const QString& host, quint16 port) override;
    bool isConnected() const override;
    int plainDescriptor() const override { return -1; }
    qint64 bytesToWrite() const override;
    void write(const char* data, qint64 size) override;
    void flush() override;
    void reportWritable() override;
    void takeInput(QByteArray& in, bool readNow) override;
    bool hasInput() const override;
    void abort() override;
    QString errorString() const override;

private:
    QSslSocket* m_socket;
};
