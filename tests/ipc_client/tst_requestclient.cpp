/*
 * Tests the request-object client against a scripted service inside the same process, which
 * records what it receives and sends the replies a test hands it. One group of tests compares the
 * messages built by the request factory with the serializer's output. The others connect a
 * communicator and check how replies are matched to waiting requests, which messages become
 * signals instead, and what happens to calls before start-up, after shutdown and when the
 * connection is lost. Absence is mostly proven by sending a later message and checking what
 * arrived before it.
 */
#include <QtTest>

#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "ipc/refactor/ipccommunicator.h"
#include "ipc/refactor/ipcrequestcreator.h"
#include "orvjobs/jobdata.h"
#include "scriptedipcservice.h"

using service_refactor::IpcCommunicator;
using service_refactor::IpcRequest;
using service_refactor::IpcRequestCreator;
using service_refactor::IpcRequestPtr;

namespace {

constexpr int kInterval = 250;
// Upper bound in milliseconds; the waits return as soon as the awaited signal or condition
// arrives.
constexpr int kWait = 20000;

// Gives the table rows a value of exactly quint16, since QtTest requires each streamed value to
// match its column's type.
quint16 code(IpcMessageType type)
{
    return toCode(type);
}

// Packs the HTTP status and body into the payload, while the error travels in the message's own
// status field. The two stay separate: 404 with error 0x8000001 is read back as getStatus() 404
// and getError() 0x8000001.
IpcMessage httpReply(IpcMessageType type, uint httpStatus, const QByteArray& body, quint32 error = 0)
{
    return IpcMessage(code(type), IpcDataSerializator::makeHttpResponse(httpStatus, body), error);
}

} // namespace

class TestRequestClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void factoryTable_data();
    void factoryTable();
    void callsBeforeStartUpAreDropped();
    void requestsInFlightCompleteInOrder();
    void loginAndLogoutAreNotices();
    void notices_data();
    void notices();
    void givingUpReleasesWaitingRequests();
    void stoppedClientDropsCalls();

private:
    bool startAndConnect(IpcCommunicator& communicator);

    QTemporaryDir m_dir;
    QString m_name;
    std::unique_ptr<ScriptedIpcService> m_service;
    int m_counter = 0;
};

void TestRequestClient::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Spies and queued signals look up argument types at run time, so registration comes before
    // the first test.
    registerIpcMetaTypes();
    registerJobDataMetaTypes();
}

// QtTest runs this before every test function and every data row, so each gets a service of its
// own under a new name: rq1, rq2 and so on. The name is put in the environment before a
// communicator is built, as its constructor takes none. The service is created here but not yet
// listening.
void TestRequestClient::init()
{
    m_name = m_dir.filePath(QStringLiteral("rq%1").arg(++m_counter));
    qputenv("ORV_IPC_NAME", m_name.toUtf8());
    m_service = std::make_unique<ScriptedIpcService>(m_name);
}

void TestRequestClient::cleanup()
{
    m_service.reset();
}

// Brings both sides up in the order the client needs: the service listens first, then startUp(),
// then connect(), because a connect() before startUp() is dropped. A service that a test has
// already started is left as it is. Returns false if listening fails or no connection comes within
// kWait.
bool TestRequestClient::startAndConnect(IpcCommunicator& communicator)
{
    if (!m_service->isListening() && !m_service->start())
        return false;
    communicator.startUp();
    QSignalSpy connected(&communicator, &IpcCommunicator::connected);
    communicator.connect();
    return connected.wait(kWait);
}

// Each row holds a request from the factory, the type code it must carry and the payload it must
// contain. The expected payload comes from the serializer with the same arguments, so a row checks
// that the factory picks the right type and passes its arguments in the right order. Differing
// numbers, such as 1, 2 and 3 in getFiles, make swapped arguments visible.
void TestRequestClient::factoryTable_data()
{
    QTest::addColumn<IpcRequestPtr>("request");
    QTest::addColumn<quint16>("type");
    QTest::addColumn<QByteArray>("payload");

    using C = IpcRequestCreator;
    using S = IpcDataSerializator;
    using T = IpcMessageType;
    const QString dev = QStringLiteral("dev");
    const QString tok = QStringLiteral("tok");
    const BackupShortcutDataList shortcuts{{{quint8(0), QStringLiteral(":home:")}}};
    const SearchFileData search{{quint16(1), QStringLiteral("q")}};
    const DeleteBatchOfFilesDataList del{DeleteBatchOfFilesData(QStringLiteral("/f"), {})};
    // A single id keeps the expected bytes independent of QSet's iteration order.
    const QSet<qint32> ids{5};
    QTest::newRow("signUp") << C::signUpRequest("e", "p", "en") << code(T::SignUp) << S::makeSignUp("e", "p", "en");
    QTest::newRow("changePassword") << C::changePasswordRequest("o", "n") << code(T::ChangePassword)
                                    << S::makeChangePassword("o", "n");
    QTest::newRow("userDevices") << C::userDevicesRequest() << code(T::UserDevices) << QByteArray();
    QTest::newRow("userSpace") << C::userSpaceRequest() << code(T::UserSpace) << QByteArray();
    QTest::newRow("registerDevice") << C::registerDeviceRequest("pc") << code(T::RegisterDevice)
                                    << S::makeRegisterDevice("pc");
    QTest::newRow("snapshotDates") << C::backupGetSnapshotDatesRequest(dev, 3, tok) << code(T::BackupGetSnapshotDates)
                                   << S::makeBackupGetSnapshotDates(dev, 3, tok);
    QTest::newRow("addShortcuts") << C::backupAddShortcutsRequest(dev, shortcuts) << code(T::BackupAddShortcuts)
                                  << S::makeBackupAddShortcuts(dev, shortcuts);
    QTest::newRow("getShortcuts") << C::backupGetShortcutsRequest(dev) << code(T::BackupGetShortcuts)
                                  << S::makeBackupGetShortcuts(dev);
    QTest::newRow("dirStruct") << C::backupDirStructRequest(dev, 1, 2, tok) << code(T::BackupDirStruct)
                               << S::makeBackupDirStruct(dev, 1, 2, tok);
    QTest::newRow("getFiles") << C::backupGetFilesRequest(dev, "/p", 1, 2, tok, 3) << code(T::BackupGetFiles)
                              << S::makeBackupGetFiles(dev, "/p", 1, 2, tok, 3);
    QTest::newRow("fileVersions") << C::backupFileVersionsRequest(dev, "/a", tok, 4) << code(T::BackupFileVersions)
                                  << S::makeBackupFileVersions(dev, "/a", tok, 4);
    QTest::newRow("search") << C::searchInBackupAndDriveRequest(search, 8) << code(T::SearchInBackupAndDrive)
                            << S::makeSearchInBackupAndDrive(search, 8);
    QTest::newRow("fileGroups") << C::fileGroupsExtensionsRequest() << code(T::FileGroupsExtensions) << QByteArray();
    QTest::newRow("deleteDirectory") << C::deleteDirectoryRequest("/d", dev, 6, tok) << code(T::DeleteDirectory)
                                     << S::makeDeleteDirectory("/d", dev, 6, tok);
    QTest::newRow("deleteBatch") << C::deleteBatchOfFilesRequest(del, dev, 7) << code(T::DeleteBatchOfFiles)
                                 << S::makeDeleteBatchOfFiles(del, dev, 7);
    QTest::newRow("createTicket") << C::supportCreateTicketRequest(1, "s", "m", "open") << code(T::SupportCreateTicket)
                                  << S::makeSupportCreateTicket(1, "s", "m", "open");
    QTest::newRow("problemTypes") << C::supportGetTicketProblemTypesRequest() << code(T::SupportGetTicketProblemTypes)
                                  << QByteArray();
    QTest::newRow("getTickets") << C::supportGetTicketsRequest(1700000000) << code(T::SupportGetTickets)
                                << S::makeUint32(1700000000);
    QTest::newRow("markAsRead") << C::supportMarkAsReadRequest(ids) << code(T::SupportMarkAsRead)
                                << S::makeSupportMarkAsRead(ids);
    QTest::newRow("replyToTicket") << C::supportReplyToTicketRequest(2, "r", "t") << code(T::SupportReplyToTicket)
                                   << S::makeSupportReplyToTicket(2, "r", "t");
    QTest::newRow("backendSettings") << C::backendSettingsRequest() << code(T::BackendSettings) << QByteArray();
}

// Besides type and payload, checks the state of a request that has had no reply: status 0 and a
// null response, not merely an empty one.
void TestRequestClient::factoryTable()
{
    QFETCH(IpcRequestPtr, request);
    QFETCH(quint16, type);
    QFETCH(QByteArray, payload);
    QCOMPARE(request->getRequest().getType(), type);
    QCOMPARE(request->getRequest().getPayload(), payload);
    QCOMPARE(request->getRequest().getStatus(), 0u);
    QCOMPARE(request->getStatus(), 0u);
    QVERIFY(request->getResponse().isNull());
}

// The service is already listening during the early calls, so they are dropped for want of
// startUp() and not because there is nothing to reach.
void TestRequestClient::callsBeforeStartUpAreDropped()
{
    IpcCommunicator communicator(kInterval);
    QVERIFY(m_service->start());
    QSignalSpy clients(m_service.get(), &ScriptedIpcService::clientConnected);
    communicator.connect();
    communicator.login(QStringLiteral("early@x.y"), QStringLiteral("pw"));
    communicator.send(IpcRequestCreator::userSpaceRequest());

    // Neither the early connect() nor the early calls left anything to be sent once started:
    // the calls made after the start are the first to arrive.
    QVERIFY(startAndConnect(communicator));
    communicator.logout();
    communicator.send(IpcRequestCreator::userDevicesRequest());
    QVERIFY(m_service->waitForMessages(2));
    // The whole list is compared, so an early login or space request that had been kept would show
    // up here.
    QCOMPARE(m_service->receivedTypes(), (QList<quint16>{code(IpcMessageType::Logout), code(IpcMessageType::UserDevices)}));
    // A second client would mean that the early connect() had taken effect after all.
    QCOMPARE(clients.count(), 1);
}

// Replies are matched by type, and within one type the oldest waiting request is finished first.
// The replies go out as space, devices 200, devices 404, so the finishing order is space, first,
// second, although space was sent last.
void TestRequestClient::requestsInFlightCompleteInOrder()
{
    IpcCommunicator communicator(kInterval);
    QVERIFY(startAndConnect(communicator));
    const IpcRequestPtr first = IpcRequestCreator::userDevicesRequest();
    const IpcRequestPtr second = IpcRequestCreator::userDevicesRequest();
    const IpcRequestPtr space = IpcRequestCreator::userSpaceRequest();
    QList<IpcRequest*> order;
    for (const IpcRequestPtr& r : {first, second, space})
        QObject::connect(r.data(), &IpcRequest::finished, this, [&order](IpcRequestPtr done) { order << done.data(); });
    communicator.send(first);
    communicator.send(second);
    communicator.send(space);
    // The replies are held back until all three requests have arrived, because a reply that finds
    // no waiting request is dropped.
    QVERIFY(m_service->waitForMessages(3));

    // A reply of another type does not complete the older requests.
    m_service->send(httpReply(IpcMessageType::UserSpace, 200, QByteArray("{\"used\":1}\0pad", 14), 0));
    m_service->send(httpReply(IpcMessageType::UserDevices, 200, "[\"one\"]", 0));
    m_service->send(httpReply(IpcMessageType::UserDevices, 404, QByteArray(), 0x8000001));
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 3, kWait);
    QCOMPARE(order, (QList<IpcRequest*>{space.data(), first.data(), second.data()}));
    // The body sent is 14 bytes long: 10 of JSON, a NUL and "pad". The response ends at the NUL.
    // The length is given explicitly above because a plain literal would be cut there before it
    // was sent.
    QCOMPARE(space->getResponse(), QStringLiteral("{\"used\":1}"));
    QCOMPARE(first->getStatus(), 200u);
    QCOMPARE(first->getResponse(), QStringLiteral("[\"one\"]"));
    QCOMPARE(first->getError(), 0u);
    QCOMPARE(second->getStatus(), 404u);
    // An empty body gives a null response, though the request still finishes with its status and
    // error.
    QVERIFY(second->getResponse().isNull());
    QCOMPARE(second->getError(), 0x8000001u);

    // A reply nobody waits for is dropped: with only a request of another type waiting, the
    // reply that follows it is the one that finishes a request.
    const IpcRequestPtr later = IpcRequestCreator::userSpaceRequest();
    QObject::connect(later.data(), &IpcRequest::finished, this, [&order](IpcRequestPtr done) { order << done.data(); });
    communicator.send(later);
    // The count covers the whole connection: three earlier messages plus this one.
    QVERIFY(m_service->waitForMessages(4));
    m_service->send(httpReply(IpcMessageType::UserDevices, 200, "[]", 0));
    m_service->send(httpReply(IpcMessageType::UserSpace, 200, "{\"used\":2}", 0));
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, kWait);
    QCOMPARE(order.last(), later.data());
    QCOMPARE(later->getResponse(), QStringLiteral("{\"used\":2}"));
}

// Login and logout messages are reported through the communicator's own signals and leave waiting
// requests alone. A device request is kept open throughout to show that neither message finishes
// it, and that its own reply still does afterwards.
void TestRequestClient::loginAndLogoutAreNotices()
{
    IpcCommunicator communicator(kInterval);
    QVERIFY(startAndConnect(communicator));
    QSignalSpy login(&communicator, &IpcCommunicator::loginResult);
    QSignalSpy loggedOut(&communicator, &IpcCommunicator::loggedOut);
    const IpcRequestPtr waiting = IpcRequestCreator::userDevicesRequest();
    QSignalSpy finished(waiting.data(), &IpcRequest::finished);
    communicator.send(waiting);
    communicator.login(QStringLiteral("a@b.c"), QStringLiteral("pw"));
    communicator.login(QStringLiteral("token"));
    QVERIFY(m_service->waitForMessages(3));
    // Written as numbers to pin the codes sent: 7 for the device request, 2 for login with e-mail
    // and password, 3 for login with a token.
    QCOMPARE(m_service->receivedTypes(), (QList<quint16>{7, 2, 3}));

    m_service->send(httpReply(IpcMessageType::Login, 401, "{\"e\":1}", 0x8000002));
    m_service->send(IpcMessage(code(IpcMessageType::Logout), QByteArray("anything"), 77));
    // Messages arrive in the order sent, so once the logout is seen the login reply has been
    // handled too. The logout's payload and its status 77 do not keep the signal from being
    // emitted.
    QVERIFY(loggedOut.wait(kWait));
    QCOMPARE(login.count(), 1);
    QCOMPARE(login.first(), (QList<QVariant>{401u, QStringLiteral("{\"e\":1}"), 0x8000002u}));
    QCOMPARE(finished.count(), 0);

    m_service->send(httpReply(IpcMessageType::UserDevices, 200, "[]", 0));
    QVERIFY(finished.wait(kWait));
}

// Each row gives a message, the signature of the signal it should cause, whether that signal is
// emitted, and its arguments.
void TestRequestClient::notices_data()
{
    QTest::addColumn<quint16>("type");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("signal"); // signature
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<QVariantList>("args");
    using S = IpcDataSerializator;
    using T = IpcMessageType;
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    QTest::newRow("indexing") << code(T::BackupIndexingStarted) << QByteArray() << QByteArray("backupIndexingStarted()")
                              << true << QVariantList{};
    QTest::newRow("backup in progress") << code(T::BackupInProgress) << S::makeBackupInProgress(3)
                                        << QByteArray("backupInProgress(uint)") << true << QVariantList{3u};
    QTest::newRow("upload progress") << code(T::BackupUploadProgress) << S::makeBackupUploadProgress(7, 8, 9)
                                     << QByteArray("backupUploadProgress(int,qlonglong,int)") << true
                                     << QVariantList{7, qlonglong(8), 9};
    QTest::newRow("backup completed") << code(T::BackupCompleted) << S::makeBackupCompleted(1, when, 2)
                                      << QByteArray("backupCompleted(uint,QDateTime,uint)") << true
                                      << QVariantList{1u, when, 2u};
    QTest::newRow("restore in progress") << code(T::RestoreInProgress) << S::makeUint32(4)
                                         << QByteArray("restoreInProgress(uint)") << true << QVariantList{4u};
    QTest::newRow("restore progress") << code(T::RestoreProgress) << S::makeRestoreProgress(5, 6, 7)
                                      << QByteArray("restoreProgress(uint,qlonglong,uint)") << true
                                      << QVariantList{5u, qlonglong(6), 7u};
    QTest::newRow("restore completed") << code(T::RestoreCompleted) << S::makeRestoreCompleted(1, when, 0)
                                       << QByteArray("restoreCompleted(uint,QDateTime,uint)") << true
                                       << QVariantList{1u, when, 0u};
    QTest::newRow("updater") << code(T::StartUpdater) << S::makeStartUpdaterResult(false)
                             << QByteArray("startUpdaterResult(bool)") << true << QVariantList{false};
    QTest::newRow("profile") << code(T::ProfileUpdate) << QByteArray("x") << QByteArray("profileUpdate()") << true
                             << QVariantList{};
    QTest::newRow("no connection") << code(T::NoConnection) << QByteArray() << QByteArray("noConnection()") << true
                                   << QVariantList{};
    // The payload holds one number where restore progress needs three, so the message must be
    // dropped without a signal.
    QTest::newRow("short restore progress") << code(T::RestoreProgress) << S::makeUint32(5)
                                            << QByteArray("restoreProgress(uint,qlonglong,uint)") << false
                                            << QVariantList{};
}

// Sends the row's message and then a logout as a marker. Since messages are handled in order, the
// arrival of loggedOut() means the notice has been dealt with, so a missing signal can be checked
// without a fixed delay.
void TestRequestClient::notices()
{
    QFETCH(quint16, type);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, signal);
    QFETCH(bool, emitted);
    QFETCH(QVariantList, args);
    IpcCommunicator communicator(kInterval);
    QVERIFY(startAndConnect(communicator));
    // Qt's SIGNAL() macro puts a "2" before the signature; adding it by hand allows the signature
    // to come from the table.
    QSignalSpy spy(&communicator, ("2" + signal).constData());
    // A mistyped signature would record nothing and let a row that expects no signal pass.
    QVERIFY(spy.isValid());
    QSignalSpy marker(&communicator, &IpcCommunicator::loggedOut);
    m_service->send(IpcMessage(type, payload, 0));
    m_service->send(IpcMessage(code(IpcMessageType::Logout), QByteArray(), 0));
    QVERIFY(marker.wait(kWait));
    QCOMPARE(spy.count(), emitted ? 1 : 0);
    if (emitted)
        QCOMPARE(spy.first(), args);
}

// When the client gives up reconnecting, it must let go of the requests still waiting without
// finishing them. The weak pointer shows the release, since the only strong reference in the test
// ends with the inner block.
void TestRequestClient::givingUpReleasesWaitingRequests()
{
    IpcCommunicator communicator(kInterval);
    QVERIFY(startAndConnect(communicator));
    QSignalSpy disconnected(&communicator, &IpcCommunicator::disconnected);
    QSignalSpy errors(&communicator, &IpcCommunicator::error);
    QWeakPointer<IpcRequest> watched;
    bool finished = false;
    {
        const IpcRequestPtr request = IpcRequestCreator::backendSettingsRequest();
        watched = request;
        // The lambda takes no request argument and captures only the flag, so it does not keep the
        // request alive.
        QObject::connect(request.data(), &IpcRequest::finished, this, [&finished] { finished = true; });
        communicator.send(request);
    }
    QVERIFY(m_service->waitForMessages(1));
    m_service->stop();
    QVERIFY(disconnected.wait(kWait));
    QCOMPARE(disconnected.count(), 1);
    // Three failed retries, each with its error; the loss itself may or may not come with one.
    // The last failure's error follows disconnected().
    const auto codesOf = [&errors] {
        QStringList codes;
        for (const QList<QVariant>& e : errors)
            codes << QString::number(e.at(0).toUInt());
        return codes;
    };
    // The list is rebuilt on each poll, because the last error may still be on its way when
    // disconnected() has been seen.
    QTRY_COMPARE_WITH_TIMEOUT(codesOf().count(QStringLiteral("5")), 3, kWait);
    const QStringList codes = codesOf();
    // Only the last three entries are compared, as the loss itself may have put another code in
    // front. The size check comes first so that mid() never gets a negative start.
    QVERIFY2(codes.size() >= 3 && codes.mid(codes.size() - 3) == QStringList({"5", "5", "5"}),
             qPrintable(codes.join(',')));
    QTRY_VERIFY_WITH_TIMEOUT(watched.isNull(), kWait);
    QVERIFY(!finished);
}

// The service keeps listening after shutDown(), so a call that slipped through would be recorded.
void TestRequestClient::stoppedClientDropsCalls()
{
    IpcCommunicator communicator(kInterval);
    QVERIFY(startAndConnect(communicator));
    QVERIFY(communicator.shutDown());
    // Nothing may reach the deleted receiver, and nothing may crash.
    communicator.logout();
    communicator.send(IpcRequestCreator::userSpaceRequest());
    communicator.connect();
    // No signal marks a dropped call, so the event loop runs briefly to let any stray message
    // arrive before the count.
    QTest::qWait(100);
    QCOMPARE(m_service->received().size(), 0);
}

QTEST_GUILESS_MAIN(TestRequestClient)
#include "tst_requestclient.moc"
