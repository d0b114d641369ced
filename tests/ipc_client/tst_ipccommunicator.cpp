/*
 * Drives the desktop's IPC client against a listening service end in the same process and checks
 * both directions of the link as well as its retry behaviour. One table calls a request method and
 * compares what reaches the service, another sends a message and compares the signal that comes
 * out. The other tests follow queued requests through handshake, threads, loss and reconnection.
 * init() gives every run a new socket name and a service that is not yet started. Tests that need
 * a live link get it from connectedCommunicator(), which starts the service and waits for the
 * connection.
 */
#include <QtTest>

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <thread>

#include "httpmodule/iorvhttpproxy.h"
#include "ipc/ipccommunicator.h"
#include "ipc/ipcdataserializator.h"
#include "ipc/ipcmessagetypes.h"
#include "orvjobs/jobdata.h"
#include "scriptedipcservice.h"

namespace {

constexpr int kInterval = 250; // reconnect interval in these tests, instead of 3000 ms
// Upper bound in milliseconds for a single wait. The waits end as soon as their condition holds,
// so a large value costs time only when a test fails.
constexpr int kWait = 20000;

quint16 code(IpcMessageType type)
{
    return toCode(type);
}

// Reads back the name carried by a register-device request. The queue tests give each request a
// name of its own, so the order of arrival can be read off the names.
QString registeredName(const IpcMessage& m)
{
    QString name;
    IpcDataSerializator::parseRegisterDevice(m.getPayload(), name);
    return name;
}

// One spy per signal of the facade, so a test can check that nothing else was emitted.
class AllSignals
{
public:
    // Walks the signals declared by the object's own class. Starting at methodOffset() leaves out
    // inherited ones such as QObject::destroyed. Each spy counts from this moment on, so whatever
    // fired earlier is not seen.
    explicit AllSignals(QObject* object)
    {
        const QMetaObject* mo = object->metaObject();
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod method = mo->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            // The leading "2" is what the SIGNAL() macro puts before a signature, and the string
            // constructor of QSignalSpy expects it: noConnection() is passed as "2noConnection()".
            const QByteArray signature = "2" + method.methodSignature();
            m_spies.emplace_back(method.name(), std::make_unique<QSignalSpy>(object, signature.constData()));
        }
    }
    int signalCount() const { return int(m_spies.size()); }
    // Returns null for an unknown name. If a name had several signatures, the first one declared
    // would be returned.
    QSignalSpy* spy(const QByteArray& name) const
    {
        for (const auto& entry : m_spies)
            if (entry.first == name)
                return entry.second.get();
        return nullptr;
    }
    // Names of the signals that fired, other than the given ones.
    QStringList firedExcept(const QList<QByteArray>& names) const
    {
        QStringList fired;
        for (const auto& entry : m_spies)
            if (!entry.second->isEmpty() && !names.contains(entry.first))
                fired << QString::fromLatin1(entry.first);
        return fired;
    }

private:
    // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers
    // that it can shift when it grows.
    std::vector<std::pair<QByteArray, std::unique_ptr<QSignalSpy>>> m_spies;
};

// The type is compared first because QVariant converts between number types when it compares: an
// int 9 would equal an expected 9u, and a signal with the wrong argument type would pass.
bool sameValue(const QVariant& got, const QVariant& expected)
{
    if (got.userType() != expected.userType())
        return false;
    // The two custom types are unpacked so that their own operator== decides, rather than whatever
    // QVariant does for types it does not know.
    if (expected.userType() == qMetaTypeId<DriveNotificationList>())
        return got.value<DriveNotificationList>() == expected.value<DriveNotificationList>();
    if (expected.userType() == qMetaTypeId<JobData>())
        return got.value<JobData>() == expected.value<JobData>();
    return got == expected;
}

// One request of the client: the row's tag, the call to make, and the message type and payload
// that must arrive at the service because of it.
struct RequestRow {
    const char* name;
    std::function<void(IpcCommunicator&)> call;
    IpcMessageType type;
    QByteArray payload;
};

// The table is built once and then kept, so an index handed out by requestTable_data() names the
// same row when requestTable() looks it up.
const std::vector<RequestRow>& requestRows()
{
    static const std::vector<RequestRow> rows = [] {
        const QString dev = QStringLiteral("dev-1");
        const QString tok = QStringLiteral("page-token");
        BackupShortcutDataList shortcuts{{{quint8(0), QStringLiteral(":home:/Docs")}, {quint8(1), 2}}};
        BackupFileDataList files{{{quint8(0), QStringLiteral("/a.txt")}, {quint8(2), qint64(42)}}};
        RestoreFileDataList restoreFiles{{{quint8(0), QStringLiteral("/b.txt")}, {quint8(1), 7}}};
        SearchFileData search{{quint16(0), QStringLiteral("report")}, {quint16(3), 25}};
        IOrvHttpProxy proxy;
        proxy.setType(IOrvHttpProxy::Socks5Proxy);
        proxy.setHostName(QStringLiteral("127.0.0.1"));
        proxy.setPort(1080);
        proxy.setUsername(QStringLiteral("u"));
        proxy.setPassword(QStringLiteral("p"));
        DeleteBatchOfFilesDataList toDelete{
            DeleteBatchOfFilesData(QStringLiteral("/c.txt"), {QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC)})};
        const QSet<qint32> ids{3, 9};
        const QStringList args{QStringLiteral("--quiet"), QStringLiteral("x")};
        using S = IpcDataSerializator;
        using T = IpcMessageType;
        // Lambdas that use the sample values above capture them by copy, since those locals are
        // gone when a row runs. The expected payloads come from IpcDataSerializator, so a row
        // proves that a method passes its arguments in the right order under the right type; it
        // does not pin the byte format. Requests without arguments expect an empty payload.
        return std::vector<RequestRow>{
            {"login(email,password)", [](IpcCommunicator& c) { c.login(QStringLiteral("a@b.c"), QStringLiteral("pw")); },
             T::Login, S::makeLogin(QStringLiteral("a@b.c"), QStringLiteral("pw"))},
            {"login(token)", [](IpcCommunicator& c) { c.login(QStringLiteral("tkn")); }, T::LoginToken,
             S::makeLogin(QStringLiteral("tkn"))},
            {"signUp", [](IpcCommunicator& c) { c.signUp(QStringLiteral("a@b.c"), QStringLiteral("pw"), QStringLiteral("de")); },
             T::SignUp, S::makeSignUp(QStringLiteral("a@b.c"), QStringLiteral("pw"), QStringLiteral("de"))},
            {"logout", [](IpcCommunicator& c) { c.logout(); }, T::Logout, QByteArray()},
            {"changePassword", [](IpcCommunicator& c) { c.changePassword(QStringLiteral("o"), QStringLiteral("n")); },
             T::ChangePassword, S::makeChangePassword(QStringLiteral("o"), QStringLiteral("n"))},
            {"getUserDevices", [](IpcCommunicator& c) { c.getUserDevices(); }, T::UserDevices, QByteArray()},
            {"getUserSpace", [](IpcCommunicator& c) { c.getUserSpace(); }, T::UserSpace, QByteArray()},
            {"registerDevice", [](IpcCommunicator& c) { c.registerDevice(QStringLiteral("Mac")); }, T::RegisterDevice,
             S::makeRegisterDevice(QStringLiteral("Mac"))},
            {"backupGetSnapshotDates", [=](IpcCommunicator& c) { c.backupGetSnapshotDates(dev, 50, tok); },
             T::BackupGetSnapshotDates, S::makeBackupGetSnapshotDates(dev, 50, tok)},
            {"backupAddShortcuts", [=](IpcCommunicator& c) { c.backupAddShortcuts(dev, shortcuts); },
             T::BackupAddShortcuts, S::makeBackupAddShortcuts(dev, shortcuts)},
            {"backupGetShortcuts", [=](IpcCommunicator& c) { c.backupGetShortcuts(dev); }, T::BackupGetShortcuts,
             S::makeBackupGetShortcuts(dev)},
            {"backupGetDirStruct", [=](IpcCommunicator& c) { c.backupGetDirStruct(dev, 1600000000, 20, tok); },
             T::BackupDirStruct, S::makeBackupDirStruct(dev, 1600000000, 20, tok)},
            {"backupGetFiles", [=](IpcCommunicator& c) { c.backupGetFiles(dev, QStringLiteral("/p"), 16, 30, tok, -7); },
             T::BackupGetFiles, S::makeBackupGetFiles(dev, QStringLiteral("/p"), 16, 30, tok, -7)},
            {"backupFileVersions", [=](IpcCommunicator& c) { c.backupFileVersions(dev, QStringLiteral("/f"), tok, 10); },
             T::BackupFileVersions, S::makeBackupFileVersions(dev, QStringLiteral("/f"), tok, 10)},
            {"driveGetCurrentState", [](IpcCommunicator& c) { c.driveGetCurrentState(); }, T::DriveCurrentState,
             QByteArray()},
            {"backupStartSnapshot", [=](IpcCommunicator& c) { c.backupStartSnapshot(files, 1234567890123); },
             T::BackupStartSnapshot, S::makeBackupStartSnapshot(files, 1234567890123)},
            {"backupCompleteSnapshot", [](IpcCommunicator& c) { c.backupCompleteSnapshot(); },
             T::BackupCompleteSnapshot, QByteArray()},
            {"searchInBackupAndDrive", [=](IpcCommunicator& c) { c.searchInBackupAndDrive(search, 99); },
             T::SearchInBackupAndDrive, S::makeSearchInBackupAndDrive(search, 99)},
            {"restoreStart",
             [=](IpcCommunicator& c) { c.restoreStart(QStringLiteral("/to"), dev, QStringLiteral("Mac"), 5, restoreFiles, true); },
             T::RestoreStart, S::makeRestoreStart(QStringLiteral("/to"), dev, QStringLiteral("Mac"), 5, restoreFiles, true)},
            {"fileGroupsExtensions", [](IpcCommunicator& c) { c.fileGroupsExtensions(); }, T::FileGroupsExtensions,
             QByteArray()},
            {"proxySettings", [=](IpcCommunicator& c) { c.proxySettings(proxy); }, T::ProxySettings,
             S::makeProxySettings(proxy)},
            {"resetProxySettings", [](IpcCommunicator& c) { c.resetProxySettings(); }, T::ResetProxySettings,
             QByteArray()},
            {"getLastJobData", [](IpcCommunicator& c) { c.getLastJobData(); }, T::GetLastJobData, QByteArray()},
            {"deleteDirectory", [=](IpcCommunicator& c) { c.deleteDirectory(QStringLiteral("/d"), dev, 17, tok); },
             T::DeleteDirectory, S::makeDeleteDirectory(QStringLiteral("/d"), dev, 17, tok)},
            {"deleteBatchOfFiles", [=](IpcCommunicator& c) { c.deleteBatchOfFiles(toDelete, dev, 18); },
             T::DeleteBatchOfFiles, S::makeDeleteBatchOfFiles(toDelete, dev, 18)},
            {"sendClientInfo", [=](IpcCommunicator& c) { c.sendClientInfo(dev); }, T::ClientInfo,
             S::makeClientInfo(dev)},
            {"supportCreateTicket",
             [](IpcCommunicator& c) { c.supportCreateTicket(4, QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("open")); },
             T::SupportCreateTicket,
             S::makeSupportCreateTicket(4, QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("open"))},
            {"supportGetTicketProblemTypes", [](IpcCommunicator& c) { c.supportGetTicketProblemTypes(); },
             T::SupportGetTicketProblemTypes, QByteArray()},
            {"supportGetTickets", [](IpcCommunicator& c) { c.supportGetTickets(1700000000); }, T::SupportGetTickets,
             S::makeUint32(1700000000)},
            {"supportMarkAsRead", [=](IpcCommunicator& c) { c.supportMarkAsRead(ids); }, T::SupportMarkAsRead,
             S::makeSupportMarkAsRead(ids)},
            {"supportReplyToTicket",
             [](IpcCommunicator& c) { c.supportReplyToTicket(12, QStringLiteral("re"), QStringLiteral("text")); },
             T::SupportReplyToTicket, S::makeSupportReplyToTicket(12, QStringLiteral("re"), QStringLiteral("text"))},
            {"backendSettings", [](IpcCommunicator& c) { c.backendSettings(); }, T::BackendSettings, QByteArray()},
            {"startUpdater", [=](IpcCommunicator& c) { c.startUpdater(QStringLiteral("/opt/up"), args); },
             T::StartUpdater, S::makeStartUpdaterRequest(QStringLiteral("/opt/up"), args)},
        };
    }();
    return rows;
}

} // namespace

class TestIpcCommunicator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void requestTable_data();
    void requestTable();
    void dispatchTable_data();
    void dispatchTable();
    void nullAndZeroCutReplies();
    void requestsBeforeAndDuringHandshakeLeaveInOrder();
    void twoThreadsKeepTheirOrder();
    void serviceRestartReconnects();
    void absentServiceGivesUpAfterFourAttempts();
    void lostServiceGetsThreeRetries();
    void disconnectEmitsNothingAndCancelsRetry();
    void connectWhileConnectedKeepsSession();

private:
    std::unique_ptr<IpcCommunicator> connectedCommunicator();

    QTemporaryDir m_dir;
    QString m_name;
    std::unique_ptr<ScriptedIpcService> m_service;
    // Counts runs of init(), which happens before each data row as well as before each plain test,
    // to keep the socket names distinct.
    int m_counter = 0;
};

void TestIpcCommunicator::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // QSignalSpy stores signal arguments by their meta type, so the types are registered before
    // the first spy is made.
    registerIpcMetaTypes();
    registerJobDataMetaTypes();
}

void TestIpcCommunicator::init()
{
    m_name = m_dir.filePath(QStringLiteral("ipc%1").arg(++m_counter));
    qputenv("ORV_IPC_NAME", m_name.toUtf8());
    // Only constructed here. Tests decide themselves when the service starts listening, and the
    // one about an absent service depends on nobody listening at first.
    m_service = std::make_unique<ScriptedIpcService>(m_name);
}

void TestIpcCommunicator::cleanup()
{
    m_service.reset();
}

// Returns a client whose link is up, or null when the service cannot listen or the connection does
// not come within kWait; callers check the pointer before using it. A service that already listens
// is kept as it is.
std::unique_ptr<IpcCommunicator> TestIpcCommunicator::connectedCommunicator()
{
    auto communicator = std::make_unique<IpcCommunicator>(nullptr, kInterval);
    if (!m_service->isListening() && !m_service->start())
        return nullptr;
    // The spy exists before connect() is called, so the signal cannot be missed.
    QSignalSpy connected(communicator.get(), &IpcCommunicator::connected);
    communicator->connect();
    if (!connected.wait(kWait))
        return nullptr;
    return communicator;
}

void TestIpcCommunicator::requestTable_data()
{
    QTest::addColumn<int>("row");
    // The row holds just an index, because the call stored in a RequestRow is not a type that a
    // test data column could take without being registered.
    for (size_t i = 0; i < requestRows().size(); ++i)
        QTest::newRow(requestRows()[i].name) << int(i);
}

void TestIpcCommunicator::requestTable()
{
    QFETCH(int, row);
    // Pins the size of the table, so a row that is added or dropped has to be matched by a change
    // here.
    QCOMPARE(int(requestRows().size()), 33);
    const RequestRow& r = requestRows()[size_t(row)];
    auto communicator = connectedCommunicator();
    QVERIFY(communicator);
    r.call(*communicator);
    QVERIFY(m_service->waitForMessages(1));
    // Looking at the first message also checks that the client sends nothing of its own ahead of
    // the request once it is connected.
    const IpcMessage& got = m_service->received().first();
    QCOMPARE(got.getType(), toCode(r.type));
    QCOMPARE(got.getPayload(), r.payload);
    QCOMPARE(got.getStatus(), 0u);
}

// Each row gives a message from the service and the one signal it must cause, with its arguments.
// The argument types count as much as the values, since sameValue() refuses a different type: 321u
// stands for an unsigned argument, and a plain 321 would fail.
void TestIpcCommunicator::dispatchTable_data()
{
    QTest::addColumn<quint16>("type");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<quint32>("status");
    QTest::addColumn<QByteArray>("signal"); // empty: nothing may be emitted
    QTest::addColumn<QVariantList>("args");

    const QByteArray json = QByteArrayLiteral("{\"ok\":true}");
    // The explicit length is needed because the text begins with a zero byte. The payload is 11
    // bytes of JSON plus 5 more, 16 in all, and the signal must carry only the 11 before the zero.
    const QByteArray padded = json + QByteArray("\0tail", 5);
    const QString text = QString::fromUtf8(json);
    // Replies that share one form: the signal carries the message's status and then its payload as
    // text. A new reply of this form needs no more than a line here.
    const struct {
        IpcMessageType type;
        const char* signal;
    } generic[] = {
        {IpcMessageType::Login, "loginResult"},
        {IpcMessageType::SignUp, "signUpResult"},
        {IpcMessageType::Logout, "logoutResult"},
        {IpcMessageType::ChangePassword, "changePasswordResult"},
        {IpcMessageType::UserDevices, "userDevicesResult"},
        {IpcMessageType::UserSpace, "userSpaceResult"},
        {IpcMessageType::RegisterDevice, "registerDeviceResult"},
        {IpcMessageType::BackupGetSnapshotDates, "backupGetSnapshotDatesResult"},
        {IpcMessageType::BackupAddShortcuts, "backupAddShortcutsResult"},
        {IpcMessageType::BackupGetShortcuts, "backupGetShortcutsResult"},
        {IpcMessageType::BackupDirStruct, "backupDirStructResult"},
        {IpcMessageType::BackupFileVersions, "backupFileVersionsResult"},
        {IpcMessageType::BackupCompleteSnapshot, "backupSnapshotCompleteResult"},
        {IpcMessageType::FileGroupsExtensions, "fileGroupsExtensionsResult"},
        {IpcMessageType::DeleteDirectory, "deleteDirectoryResult"},
        {IpcMessageType::DeleteBatchOfFiles, "deleteBatchOfFilesResult"},
        {IpcMessageType::SupportCreateTicket, "supportCreateTicketResult"},
        {IpcMessageType::SupportGetTicketProblemTypes, "supportGetTicketProblemTypesResult"},
        {IpcMessageType::SupportGetTickets, "supportGetTicketsResult"},
        {IpcMessageType::SupportMarkAsRead, "supportMarkAsReadResult"},
        {IpcMessageType::SupportReplyToTicket, "supportReplyToTicketResult"},
        {IpcMessageType::BackendSettings, "backendSettingsResult"},
    };
    // The status does not fit into 16 bits, so a value narrowed on the way would show up as a
    // mismatch.
    for (const auto& g : generic)
        QTest::newRow(g.signal) << code(g.type) << padded << 0x8000002u << QByteArray(g.signal)
                                << QVariantList{0x8000002u, text};

    using S = IpcDataSerializator;
    // The id and the error code come from the payload; the status field is not read.
    QTest::newRow("backupGetFilesResult") << code(IpcMessageType::BackupGetFiles)
                                          << S::makeBackupGetFilesResult(5, padded, -7) << 99u
                                          << QByteArray("backupGetFilesResult") << QVariantList{5u, text, -7};
    // 1LL << 40 is zero in its lower 32 bits, so cutting the number to 32 bits would deliver 0 and
    // fail the row. The status 99 appears in none of the expected arguments.
    QTest::newRow("searchInBackupAndDriveResult")
        << code(IpcMessageType::SearchInBackupAndDrive) << S::makeSearchInBackupAndDriveResult(6, json, 1LL << 40)
        << 99u << QByteArray("searchInBackupAndDriveResult") << QVariantList{6u, text, qlonglong(1LL << 40)};

    // One list serves two rows that differ in message type alone, which shows that the type
    // selects the signal.
    const DriveNotificationList drive{{{quint8(0), QStringLiteral("/x")}, {quint8(1), 3}}};
    QTest::newRow("driveCurrentState") << code(IpcMessageType::DriveCurrentState) << S::makeDriveNotificationList(drive)
                                       << 0u << QByteArray("driveCurrentState")
                                       << QVariantList{QVariant::fromValue(drive)};
    QTest::newRow("driveNotifications") << code(IpcMessageType::DriveNotifications)
                                        << S::makeDriveNotificationList(drive) << 0u
                                        << QByteArray("driveNotifications") << QVariantList{QVariant::fromValue(drive)};
    // This message has no arguments, so a payload that makes no sense must not keep the signal
    // from being emitted.
    QTest::newRow("backupIndexingStarted") << code(IpcMessageType::BackupIndexingStarted) << QByteArray("junk") << 0u
                                           << QByteArray("backupIndexingStarted") << QVariantList{};
    QTest::newRow("backupInProgress") << code(IpcMessageType::BackupInProgress) << S::makeBackupInProgress(321) << 0u
                                      << QByteArray("backupInProgress") << QVariantList{321u};
    // The -1 checks that the first value stays signed from the payload to the signal.
    QTest::newRow("backupUploadProgress") << code(IpcMessageType::BackupUploadProgress)
                                          << S::makeBackupUploadProgress(-1, 3600, 12) << 0u
                                          << QByteArray("backupUploadProgress")
                                          << QVariantList{-1, qlonglong(3600), 12};
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    QTest::newRow("backupCompleted") << code(IpcMessageType::BackupCompleted) << S::makeBackupCompleted(9, when, 3)
                                     << 0u << QByteArray("backupCompleted") << QVariantList{9u, when, 3u};
    QTest::newRow("restoreInProgress") << code(IpcMessageType::RestoreInProgress) << S::makeUint32(44) << 0u
                                       << QByteArray("restoreInProgress") << QVariantList{44u};
    QTest::newRow("restoreProgress") << code(IpcMessageType::RestoreProgress) << S::makeRestoreProgress(50, 60, 2)
                                     << 0u << QByteArray("restoreProgress")
                                     << QVariantList{50u, qlonglong(60), 2u};
    QTest::newRow("restoreCompleted") << code(IpcMessageType::RestoreCompleted) << S::makeRestoreCompleted(8, when, 0)
                                      << 0u << QByteArray("restoreCompleted") << QVariantList{8u, when, 0u};
    JobData job;
    job.insert(JobDataField::DeviceName, QStringLiteral("Mac"));
    job.insert(JobDataField::Progress, 40);
    // The id is larger than 32 bits can hold, so it has to come through as a 64-bit value.
    job.insert(JobDataField::JobId, qint64(1700000000123));
    QTest::newRow("lastJobData") << code(IpcMessageType::GetLastJobData) << S::makeLastJobData(job) << 0u
                                 << QByteArray("lastJobData") << QVariantList{QVariant::fromValue(job)};
    QTest::newRow("startUpdaterResult") << code(IpcMessageType::StartUpdater) << S::makeStartUpdaterResult(false)
                                        << 0u << QByteArray("startUpdaterResult") << QVariantList{false};
    QTest::newRow("profileUpdate") << code(IpcMessageType::ProfileUpdate) << QByteArray() << 0u
                                   << QByteArray("profileUpdate") << QVariantList{};
    QTest::newRow("noConnection") << code(IpcMessageType::NoConnection) << QByteArray("x") << 0u
                                  << QByteArray("noConnection") << QVariantList{};
    QTest::newRow("authenticationError") << code(IpcMessageType::AuthenticationError) << QByteArray() << 0u
                                         << QByteArray("authenticationError") << QVariantList{};

    // Types for which the client must stay silent. They carry a payload that is valid for other
    // replies, so silence here depends on the type and not on unreadable data.
    for (quint16 t : {quint16(0), quint16(3), quint16(18), quint16(28), quint16(30), quint16(31), quint16(35),
                      quint16(36), quint16(47), quint16(1000)})
        QTest::newRow(qPrintable(QStringLiteral("type %1 ignored").arg(t)))
            << t << padded << 0u << QByteArray() << QVariantList{};

    // Payloads their reader cannot read whole must not turn into zero values.
    QTest::newRow("short restore progress") << code(IpcMessageType::RestoreProgress) << S::makeUint32(50) << 0u
                                            << QByteArray() << QVariantList{};
    // Upload progress consists of three values and the payload holds one. Reading the others as
    // zero would look like real progress.
    QTest::newRow("short upload progress") << code(IpcMessageType::BackupUploadProgress) << S::makeUint32(50) << 0u
                                           << QByteArray() << QVariantList{};
    QTest::newRow("cut get-files result") << code(IpcMessageType::BackupGetFiles)
                                          << S::makeBackupGetFilesResult(5, json, 7).left(6) << 0u << QByteArray()
                                          << QVariantList{};
    QTest::newRow("empty backup in progress") << code(IpcMessageType::BackupInProgress) << QByteArray() << 0u
                                              << QByteArray() << QVariantList{};
    QTest::newRow("empty restore in progress") << code(IpcMessageType::RestoreInProgress) << QByteArray() << 0u
                                               << QByteArray() << QVariantList{};
    QTest::newRow("cut backup completed") << code(IpcMessageType::BackupCompleted)
                                          << S::makeBackupCompleted(9, when, 3).left(8) << 0u << QByteArray()
                                          << QVariantList{};
    // The length is given because the first byte is zero; without it the array would be empty and
    // the row would test a different case.
    QTest::newRow("garbled last job") << code(IpcMessageType::GetLastJobData) << QByteArray("\x00\x00\x00\x09", 4)
                                      << 0u << QByteArray() << QVariantList{};
    QTest::newRow("empty updater result") << code(IpcMessageType::StartUpdater) << QByteArray() << 0u << QByteArray()
                                          << QVariantList{};
}

void TestIpcCommunicator::dispatchTable()
{
    QFETCH(quint16, type);
    QFETCH(QByteArray, payload);
    QFETCH(quint32, status);
    QFETCH(QByteArray, signal);
    QFETCH(QVariantList, args);

    auto communicator = connectedCommunicator();
    QVERIFY(communicator);
    // The spies are made after the connection is up. Otherwise connected() would be among the
    // fired signals and every row would fail.
    AllSignals spies(communicator.get());
    // The data rows name 38 different signals, 22 from the generic list and 16 others; connected,
    // disconnected and error bring the total to 41. A new signal changes this number and so calls
    // for a row of its own.
    QCOMPARE(spies.signalCount(), 41);
    m_service->send(IpcMessage(type, payload, status));
    // A marker behind the message under test: once it is seen, the message has been handled.
    const QByteArray marker = signal == "noConnection" ? QByteArray("profileUpdate") : QByteArray("noConnection");
    // The marker has to differ from the signal under test, or the two could not be told apart and
    // the count of one would fail. The noConnection row therefore uses profileUpdate as its
    // marker.
    m_service->send(IpcMessage(toCode(marker == "noConnection" ? IpcMessageType::NoConnection
                                                                : IpcMessageType::ProfileUpdate),
                               QByteArray(), 0));
    QSignalSpy* markerSpy = spies.spy(marker);
    // wait() notices only emissions made after it is called, so a marker that has already arrived
    // is checked for first.
    QVERIFY(markerSpy->count() > 0 || markerSpy->wait(kWait));

    // An empty signal name means that the message must be dropped. The marker still has to come
    // through, so the link has also survived the message.
    if (signal.isEmpty()) {
        QVERIFY2(spies.firedExcept({marker}).isEmpty(), qPrintable(spies.firedExcept({marker}).join(',')));
        return;
    }
    QCOMPARE(spies.firedExcept({marker, signal}), QStringList());
    QSignalSpy* spy = spies.spy(signal);
    QVERIFY(spy);
    QCOMPARE(spy->count(), 1);
    const QList<QVariant> got = spy->first();
    // Equal sizes are required before the loop, which indexes both lists by the length of the
    // expected one.
    QCOMPARE(got.size(), args.size());
    for (int i = 0; i < args.size(); ++i)
        QVERIFY2(sameValue(got.at(i), args.at(i)),
                 qPrintable(QStringLiteral("argument %1: got %2, expected %3")
                                .arg(i)
                                .arg(got.at(i).toString(), args.at(i).toString())));
}

// Checks how a payload becomes text in three cases: no bytes give a null string, a leading zero
// byte gives an empty string that is not null, and "[1]", a zero byte and "[2]" give "[1]".
// Replies keep their order, so the index in the spy matches the order of sending.
void TestIpcCommunicator::nullAndZeroCutReplies()
{
    auto communicator = connectedCommunicator();
    QVERIFY(communicator);
    QSignalSpy devices(communicator.get(), &IpcCommunicator::userDevicesResult);
    m_service->send(IpcMessage(code(IpcMessageType::UserDevices), QByteArray(), 0));
    m_service->send(IpcMessage(code(IpcMessageType::UserDevices), QByteArray("\0{}", 3), 0));
    m_service->send(IpcMessage(code(IpcMessageType::UserDevices), QByteArray("[1]\0[2]", 7), 4));
    QTRY_COMPARE_WITH_TIMEOUT(devices.count(), 3, kWait);
    QVERIFY(devices.at(0).at(1).toString().isNull());
    // A null and an empty QString compare equal, so the difference between the first two replies
    // shows only through isNull().
    QVERIFY(!devices.at(1).at(1).toString().isNull());
    QCOMPARE(devices.at(1).at(1).toString(), QString(""));
    QCOMPARE(devices.at(2).at(0).toUInt(), 4u);
    QCOMPARE(devices.at(2).at(1).toString(), QStringLiteral("[1]"));
}

void TestIpcCommunicator::requestsBeforeAndDuringHandshakeLeaveInOrder()
{
    // Built by hand because requests must be queued before connect() is called. It is also the
    // context object of the lambda below, so that connection ends with this local, while m_service
    // lives on until cleanup().
    IpcCommunicator communicator(nullptr, kInterval);
    QVERIFY(m_service->start());
    communicator.registerDevice(QStringLiteral("before-1"));
    communicator.registerDevice(QStringLiteral("before-2"));
    // Once the service has answered the handshake the client may not have read the answer yet.
    QObject::connect(m_service.get(), &ScriptedIpcService::clientConnected, &communicator,
                     [&communicator] { communicator.registerDevice(QStringLiteral("during")); });
    QSignalSpy connected(&communicator, &IpcCommunicator::connected);
    communicator.connect();
    // connect() returns before the handshake is done, as that needs the event loop which the next
    // wait runs. This request is therefore queued ahead of "during", which is made from inside
    // that wait.
    communicator.registerDevice(QStringLiteral("after-connect-call"));
    QVERIFY(connected.wait(kWait));
    communicator.registerDevice(QStringLiteral("later"));
    QVERIFY(m_service->waitForMessages(5));
    QStringList names;
    for (const IpcMessage& m : m_service->received())
        names << registeredName(m);
    // All five names in the order of their calls: nothing is lost, doubled or overtaken when the
    // client changes from queueing to sending.
    QCOMPARE(names, (QStringList{"before-1", "before-2", "after-connect-call", "during", "later"}));
}

// Requests may be made from several threads at once. How the two bursts mix is left open; each
// thread's own requests must arrive complete and in the order they were made.
void TestIpcCommunicator::twoThreadsKeepTheirOrder()
{
    auto communicator = connectedCommunicator();
    QVERIFY(communicator);
    constexpr int perThread = 60;
    auto burst = [&communicator](const QString& prefix) {
        for (int i = 0; i < perThread; ++i)
            communicator->registerDevice(prefix + QString::number(i));
    };
    std::thread a(burst, QStringLiteral("a"));
    std::thread b(burst, QStringLiteral("b"));
    // The joins block the test's thread, so its event loop stands still. A request method that
    // waited for that loop would keep the threads from ever finishing.
    a.join();
    b.join();
    QVERIFY(m_service->waitForMessages(2 * perThread));
    QStringList seenA;
    QStringList seenB;
    // Names are sorted by their first letter into one list per thread. Comparing these with a0 to
    // a59 and b0 to b59 reveals a lost or repeated request as well as a swapped one.
    for (const IpcMessage& m : m_service->received()) {
        const QString name = registeredName(m);
        (name.startsWith('a') ? seenA : seenB) << name;
    }
    QStringList expectA;
    QStringList expectB;
    for (int i = 0; i < perThread; ++i) {
        expectA << QStringLiteral("a%1").arg(i);
        expectB << QStringLiteral("b%1").arg(i);
    }
    QCOMPARE(seenA, expectA);
    QCOMPARE(seenB, expectB);
}

// A service that comes back while the client is still retrying is found again without a new
// connect() call, and the request made in between is delivered. disconnected() must not fire, as
// it is kept for the moment the client gives up.
void TestIpcCommunicator::serviceRestartReconnects()
{
    auto communicator = connectedCommunicator();
    QVERIFY(communicator);
    // These spies start after the first connection, so the count of one below stands for the
    // reconnection alone.
    QSignalSpy connected(communicator.get(), &IpcCommunicator::connected);
    QSignalSpy disconnected(communicator.get(), &IpcCommunicator::disconnected);
    QSignalSpy errors(communicator.get(), &IpcCommunicator::error);
    m_service->stop();
    // The loss reaches the client as a socket error; requests made after it must wait.
    QVERIFY(errors.wait(kWait));
    communicator->registerDevice(QStringLiteral("while-down"));
    QVERIFY(m_service->start());
    QVERIFY(connected.wait(kWait));
    QCOMPARE(connected.count(), 1);
    QVERIFY(m_service->waitForMessages(1));
    QCOMPARE(registeredName(m_service->received().first()), QStringLiteral("while-down"));
    QCOMPARE(disconnected.count(), 0);
}

// Without a service the client makes a first attempt and three retries, reports that it is
// disconnected and drops what was queued. The second half checks that it can still be used
// afterwards.
void TestIpcCommunicator::absentServiceGivesUpAfterFourAttempts()
{
    IpcCommunicator communicator(nullptr, kInterval);
    QStringList events;
    QObject::connect(&communicator, &IpcCommunicator::error, &communicator,
                     [&events](uchar e) { events << QStringLiteral("error %1").arg(e); });
    QObject::connect(&communicator, &IpcCommunicator::disconnected, &communicator,
                     [&events] { events << QStringLiteral("disconnected"); });
    QSignalSpy disconnected(&communicator, &IpcCommunicator::disconnected);
    // With attempts at about 0, 250, 500 and 750 ms, giving up cannot come much before 750 ms. The
    // check allows 50 ms for inexact timers and so asks for at least 700.
    QElapsedTimer clock;
    clock.start();
    communicator.registerDevice(QStringLiteral("lost"));
    communicator.connect();
    QVERIFY(disconnected.wait(kWait));
    // Three waits of one interval each lie between the four attempts.
    QVERIFY(clock.elapsed() >= 3 * kInterval - 50);
    // The fourth failure emits disconnected() before its own error, so the last error may still be
    // on its way when the wait above returns. That is why the list is polled rather than compared
    // once.
    const QStringList expected{"error 5", "error 5", "error 5", "disconnected", "error 5"};
    QTRY_COMPARE_WITH_TIMEOUT(events, expected, kWait);
    // Another 750 ms, three full intervals, in which a further attempt would have added an event.
    QTest::qWait(3 * kInterval); // no fifth attempt
    QCOMPARE(events, expected);

    // After giving up a new request waits; a later connect() to a running service sends it, and
    // the dropped one stays dropped.
    communicator.registerDevice(QStringLiteral("fresh"));
    QVERIFY(m_service->start());
    QSignalSpy connected(&communicator, &IpcCommunicator::connected);
    communicator.connect();
    QVERIFY(connected.wait(kWait));
    // The request made after this one is the next to arrive: the dropped one stays dropped.
    communicator.registerDevice(QStringLiteral("next"));
    // Two messages are awaited, and both names are compared: if "lost" were still queued it would
    // arrive ahead of "fresh" and take the first place.
    QVERIFY(m_service->waitForMessages(2));
    QCOMPARE(m_service->received().size(), 2);
    QCOMPARE(registeredName(m_service->received().first()), QStringLiteral("fresh"));
    QCOMPARE(registeredName(m_service->received().last()), QStringLiteral("next"));
}

// Losing a link that was up leads to three retries, one failure fewer than the four attempts of a
// client that never connected, since the first attempt had succeeded.
void TestIpcCommunicator::lostServiceGetsThreeRetries()
{
    auto communicator = connectedCommunicator();
    QVERIFY(communicator);
    QSignalSpy disconnected(communicator.get(), &IpcCommunicator::disconnected);
    QSignalSpy errors(communicator.get(), &IpcCommunicator::error);
    m_service->stop();
    QVERIFY(disconnected.wait(kWait));
    // The loss may come with an error of its own; then three retries fail on the missing server.
    // The last failure's error follows disconnected().
    const auto codesOf = [&errors] {
        QStringList codes;
        for (const QList<QVariant>& e : errors)
            codes << QString::number(e.at(0).toUInt());
        return codes;
    };
    // Polled because disconnected() comes before the final error, so just two of the three may
    // have been recorded so far.
    QTRY_COMPARE_WITH_TIMEOUT(codesOf().count(QStringLiteral("5")), 3, kWait);
    const QStringList codes = codesOf();
    // Only the end of the list is fixed. An error from the loss itself may stand in front with
    // another code, so a list such as 1, 5, 5, 5 passes.
    QVERIFY2(codes.size() >= 3 && codes.mid(codes.size() - 3) == QStringList({"5", "5", "5"}),
             qPrintable(codes.join(',')));
}

// A disconnection asked for by the caller is silent, and it also stops the automatic reconnection.
// The two halves check this first on a live link and then between a loss and its retry.
void TestIpcCommunicator::disconnectEmitsNothingAndCancelsRetry()
{
    auto communicator = connectedCommunicator();
    QVERIFY(communicator);
    QSignalSpy connected(communicator.get(), &IpcCommunicator::connected);
    QSignalSpy disconnected(communicator.get(), &IpcCommunicator::disconnected);
    QSignalSpy errors(communicator.get(), &IpcCommunicator::error);

    // Whatever the disconnection emits comes before the connection asked for after it.
    communicator->disconnect();
    // start() replaces the running listener with a new one, so the next connection cannot be a
    // remainder of the old link.
    QVERIFY(m_service->start());
    communicator->connect();
    QVERIFY(connected.wait(kWait));
    QCOMPARE(disconnected.count(), 0);

    // A retry already scheduled after a loss is cancelled by disconnect().
    errors.clear();
    m_service->stop();
    // The error shows that the client has noticed the loss; calling disconnect() earlier would
    // only close a link it still took to be up.
    QVERIFY(errors.wait(kWait));
    communicator->disconnect();
    QVERIFY(m_service->start());
    // Four intervals are 1000 ms, while a retry would come after 250. The service is listening
    // again, so a retry that was not cancelled would connect and raise the count from 1 to 2.
    QTest::qWait(4 * kInterval);
    QCOMPARE(connected.count(), 1);
    QCOMPARE(disconnected.count(), 0);
}

// A second connect() on a live link must not disturb it: the request sent right after it arrives,
// its reply comes back and no error is reported.
void TestIpcCommunicator::connectWhileConnectedKeepsSession()
{
    auto communicator = connectedCommunicator();
    QVERIFY(communicator);
    QSignalSpy errors(communicator.get(), &IpcCommunicator::error);
    QSignalSpy space(communicator.get(), &IpcCommunicator::userSpaceResult);
    communicator->connect();
    communicator->getUserSpace();
    QVERIFY(m_service->waitForMessages(1));
    QCOMPARE(m_service->received().first().getType(), code(IpcMessageType::UserSpace));
    m_service->send(IpcMessage(code(IpcMessageType::UserSpace), QByteArray("{}"), 0));
    QVERIFY(space.wait(kWait));
    QCOMPARE(errors.count(), 0);
}

// Starts a QCoreApplication, which gives the sockets and timers their event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestIpcCommunicator)
#include "tst_ipccommunicator.moc"
