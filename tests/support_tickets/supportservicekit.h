#pragma once

// Shared by the support ticket tests that run the real service: signing in through it and the
// back-end double's test knobs.

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <httplib.h>

#include "doubleinstance.h"
#include "ipc/ipccommunicator.h"

namespace support_test {

// Connects the client, names the device and signs the double's account in; false unless the
// sign-in answered 0.
inline bool connectAndLogin(IpcCommunicator* ipc, int waitMs)
{
    QSignalSpy connected(ipc, &IpcCommunicator::connected);
    ipc->connect();
    if (!connected.wait(30000))
        return false;
    QSignalSpy login(ipc, &IpcCommunicator::loginResult);
    ipc->sendClientInfo(double_test::kDevice);
    ipc->login(double_test::kEmail, double_test::kPassword);
    if (!login.wait(waitMs))
        return false;
    const uint code = login.first().at(0).toUInt();
    if (code != 0)
        qWarning() << "login answered" << Qt::hex << code;
    return code == 0;
}

// A test knob of the double: its JSON reply, or {"status": s} when it answered another status.
inline QJsonObject knob(int port, const QString& pathAndQuery, int expectedStatus = 200)
{
    httplib::Client client("127.0.0.1", port);
    const auto res = client.Get(pathAndQuery.toStdString().c_str());
    const int status = res ? res->status : -1;
    const QByteArray body = res ? QByteArray::fromStdString(res->body) : QByteArray();
    if (status != expectedStatus)
        qWarning() << pathAndQuery << "answered" << status << body;
    return status == expectedStatus ? QJsonDocument::fromJson(body).object()
                                    : QJsonObject{{QStringLiteral("status"), status}};
}

// SIGTERM, then a kill after a minute.
inline void stopService(QProcess& service)
{
    if (service.state() == QProcess::NotRunning)
        return;
    service.terminate();
    if (!service.waitForFinished(60000))
        service.kill();
}

} // namespace support_test
