#pragma once

// Test side of the session manager: a started manager pointed at a base address, and a listener
// that collects, on the test thread, what the manager and the requests report.

#include <QObject>
#include <QtTest>

#include <memory>

#include "berequestcreator.h"
#include "besessionmanager.h"

namespace session_test {

using service_refactor::BERequest;
using service_refactor::BERequestCreator;
using service_refactor::BESessionManager;

struct LoginAnswer
{
    uint status;
    QByteArray response;
    uint error;
};

class Listener : public QObject
{
public:
    explicit Listener(BESessionManager& manager)
    {
        connect(&manager, &BESessionManager::loginResult, this,
                [this](uint status, const QByteArray& response, uint error) {
                    logins.append({status, response, error});
                });
        connect(&manager, &BESessionManager::loggedOut, this, [this] { ++loggedOut; });
        connect(&manager, &BESessionManager::connectionLost, this, [this] { ++connectionLost; });
    }

    // Connects before the request is handed on, as callers must.
    BERequestPtr watch(const BERequestPtr& request)
    {
        connect(request.data(), &BERequest::finished, this, [this](BERequestPtr r) { finished.append(r); });
        return request;
    }
    int finishedCount(const BERequestPtr& request) const { return finished.count(request); }

    QList<LoginAnswer> logins;
    QList<BERequestPtr> finished;
    int loggedOut = 0;
    int connectionLost = 0;
};

// A manager whose requests go to base; started, with a listener.
struct Rig
{
    explicit Rig(const QString& base, int pingIntervalMs = BESessionManager::DEFAULT_PING_INTERVAL_MS)
        : manager(pingIntervalMs)
    {
        BERequestCreator::s_primaryHostUrl = base;
        BERequestCreator::s_secondaryHostUrl = base;
        BERequestCreator::setUserAgent(QStringLiteral("Session test"));
        manager.startUp();
        listener = std::make_unique<Listener>(manager);
    }
    ~Rig()
    {
        listener.reset();
        manager.shutDown();
    }

    BERequestPtr send(const BERequestPtr& request)
    {
        listener->watch(request);
        manager.send(request);
        return request;
    }

    // Queued after every earlier call, answered at once while a session is open or being opened:
    // when it arrives, everything queued before it has been carried out.
    bool barrier()
    {
        const int before = listener->logins.size();
        manager.login(QStringLiteral("barrier"));
        return QTest::qWaitFor([&] { return listener->logins.size() > before; }, 30000)
            && listener->logins.last().error == BESessionManager::ERROR_LOGIN_IN_PROGRESS;
    }

    BESessionManager manager;
    std::unique_ptr<Listener> listener;
};

} // namespace session_test
