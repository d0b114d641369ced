// The service's endpoint keeps one current client: the last to finish its handshake.

#include <QTemporaryDir>
#include <QtTest>

#include "communication/ipcmanager.h"
#include "ipc/iipcservice.h"
#include "ipc/ipcclientqt.h"
#include "ipc/ipcmessagetypes.h"

class TestIpcManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void secondClientReplacesFirst();
    void sendWithoutClientIsDropped();
    void errorOfCurrentClientLeavesNone();
    void errorOfOtherClientKeepsCurrent();

private:
    bool connectClient(IpcClientQt& client);

    QTemporaryDir m_dir;
    QString m_name;
    int m_counter = 0;
    IpcManager* m_manager = nullptr;
};

void TestIpcManager::initTestCase()
{
    registerIpcMetaTypes();
    QVERIFY(m_dir.isValid());
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
}

void TestIpcManager::init()
{
    m_name = m_dir.filePath(QStringLiteral("svc%1").arg(++m_counter));
    m_manager = new IpcManager(m_name);
}

void TestIpcManager::cleanup()
{
    delete m_manager;
    m_manager = nullptr;
}

bool TestIpcManager::connectClient(IpcClientQt& client)
{
    QSignalSpy managerConnected(m_manager, &IpcManager::clientConnected);
    QSignalSpy clientConnected(&client, &IIpcClient::connected);
    client.connect(m_name);
    return (!managerConnected.isEmpty() || managerConnected.wait(10000))
           && (!clientConnected.isEmpty() || clientConnected.wait(10000));
}

void TestIpcManager::secondClientReplacesFirst()
{
    IpcClientQt first;
    auto* secondClient = new IpcClientQt;
    IpcClientQt& second = *secondClient;
    QSignalSpy received(m_manager, &IpcManager::messageReceived);
    QSignalSpy lost(m_manager, &IpcManager::clientDisconnected);
    QSignalSpy firstGone(&first, &IIpcClient::disconnected);

    QVERIFY(connectClient(first));
    const quint32 firstId = m_manager->currentClientId();
    QVERIFY(firstId != 0);
    first.sendMessage(IpcMessage(toCode(IpcMessageType::UserDevices), QByteArray()));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 10000);

    QVERIFY(connectClient(second));
    QVERIFY(m_manager->currentClientId() != firstId);
    // The replaced client is closed; its disconnection does not clear the new current client.
    QTRY_VERIFY_WITH_TIMEOUT(!firstGone.isEmpty(), 10000);

    // Only the current client is heard and answered.
    QSignalSpy secondGot(&second, &IIpcClient::messageReceived);
    second.sendMessage(IpcMessage(toCode(IpcMessageType::UserSpace), QByteArray("x")));
    QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 10000);
    QCOMPARE(received.last().at(0).value<IpcMessage>().getType(), toCode(IpcMessageType::UserSpace));
    // Heard after the replaced client was closed: its disconnection was dealt with by now.
    QCOMPARE(lost.count(), 0);
    QVERIFY(m_manager->currentClientId() != 0);
    m_manager->sendMessage(IpcMessage(toCode(IpcMessageType::UserSpace), QByteArray("{}")));
    QTRY_COMPARE_WITH_TIMEOUT(secondGot.count(), 1, 10000);
    QCOMPARE(secondGot.at(0).at(0).value<IpcMessage>().getPayload(), QByteArray("{}"));

    // Its going away (reported by the endpoint as an error or a disconnection) leaves no current client.
    delete secondClient;
    QTRY_COMPARE_WITH_TIMEOUT(m_manager->currentClientId(), 0u, 10000);
}

void TestIpcManager::sendWithoutClientIsDropped()
{
    m_manager->sendMessage(IpcMessage(toCode(IpcMessageType::Login), QByteArray("{}")));
    IpcClientQt client;
    QSignalSpy got(&client, &IIpcClient::messageReceived);
    QVERIFY(connectClient(client));
    m_manager->sendMessage(IpcMessage(toCode(IpcMessageType::UserDevices), QByteArray("[]")));
    QTRY_COMPARE_WITH_TIMEOUT(got.count(), 1, 10000);
    // Nothing sent before the handshake was kept for it.
    QCOMPARE(got.at(0).at(0).value<IpcMessage>().getType(), toCode(IpcMessageType::UserDevices));
}

void TestIpcManager::errorOfCurrentClientLeavesNone()
{
    IpcClientQt client;
    QVERIFY(connectClient(client));
    QSignalSpy errors(m_manager, &IpcManager::clientError);
    QSignalSpy closed(&client, &IIpcClient::disconnected);
    // What the endpoint reports for a message that fails its checksum.
    QVERIFY(QMetaObject::invokeMethod(m_manager, "onClientError", Q_ARG(uint, m_manager->currentClientId()),
                                      Q_ARG(uchar, 1)));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).value<uchar>(), uchar(1));
    QCOMPARE(m_manager->currentClientId(), 0u);
    QTRY_VERIFY_WITH_TIMEOUT(!closed.isEmpty(), 10000);

    IpcClientQt next;
    QVERIFY(connectClient(next));
    QVERIFY(m_manager->currentClientId() != 0);
}

void TestIpcManager::errorOfOtherClientKeepsCurrent()
{
    IpcClientQt client;
    QVERIFY(connectClient(client));
    const quint32 current = m_manager->currentClientId();
    QSignalSpy errors(m_manager, &IpcManager::clientError);
    QVERIFY(QMetaObject::invokeMethod(m_manager, "onClientError", Q_ARG(uint, current + 100), Q_ARG(uchar, 1)));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(m_manager->currentClientId(), current);
    // A message from an id other than the current one is not passed on.
    QSignalSpy received(m_manager, &IpcManager::messageReceived);
    QVERIFY(QMetaObject::invokeMethod(m_manager, "onMessageReceived", Q_ARG(uint, current + 100),
                                      Q_ARG(IpcMessage, IpcMessage(toCode(IpcMessageType::Logout), QByteArray()))));
    QCOMPARE(received.count(), 0);
}

QTEST_GUILESS_MAIN(TestIpcManager)
#include "tst_ipcmanager.moc"
