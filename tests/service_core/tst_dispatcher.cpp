// Every request code in, the calls out: the whole dispatch table against a recording handler.

#include <QtTest>

#include "communication/clientrequestdispatcher.h"
#include "communication/iclientrequesthandler.h"
#include "ipc/ipcdataserializator.h"

namespace {

using S = IpcDataSerializator;
using T = IpcMessageType;

// These overloads turn each recorded argument into text, so that a whole call can be compared as
// one string.
QString arg(const QString& s) { return s; }
// The overloads for built-in types must stand above call(): argument-dependent lookup does not
// find functions for such types later on.
QString arg(uint v) { return QString::number(v); }
QString arg(int v) { return QString::number(v); }
QString arg(qint64 v) { return QString::number(v); }
// Needed in its own right: without it the container template would be the better match for a bool,
// and bool has no size().
QString arg(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// Joined with a bar, so that list entries stay distinct from the commas between arguments, as in
// startUpdater(/opt/up,-a|-b).
QString arg(const QStringList& v) { return v.join(QLatin1Char('|')); }
// The fields are joined with colons and the type is printed as a number, giving for example
// 1:proxy.lan:1080:u:pw. User name and password are filled in together, so a percent sign in the
// name is not taken for a place marker.
QString arg(const IOrvHttpProxy& p)
{
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(p.getType())
        .arg(p.getHostName())
        .arg(p.getPort())
        .arg(p.getUsername(), p.getPassword());
}
// Takes whatever has no overload above, which here means the lists, the set and the search data,
// and records just the number of entries. A new scalar parameter type such as quint16 would also
// land here and fail to compile, so it needs an overload of its own.
template <typename C>
QString arg(const C& container)
{
    return QStringLiteral("n=%1").arg(container.size());
}

template <typename... A>
QString call(const char* name, const A&... a)
{
    // The braces evaluate the arguments from left to right. Without arguments the list is empty
    // and the text is just the name with brackets, as in "logout()"; with three it reads like
    // "backupGetSnapshotDates(dev,50,t1)".
    const QStringList parts{arg(a)...};
    return QString::fromLatin1(name) + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Stands in for the real service behind the dispatcher. Its methods do nothing but append one line
// to calls, so the list shows which methods ran, in what order and with which arguments.
class RecordingHandler : public IClientRequestHandler
{
public:
    QStringList calls;

    void login(const QString& e, const QString& p) override { calls << call("login", e, p); }
    void loginToken(const QString& t) override { calls << call("loginToken", t); }
    void signUp(const QString& e, const QString& p, const QString& l) override { calls << call("signUp", e, p, l); }
    void logout() override { calls << call("logout"); }
    void changePassword(const QString& o, const QString& n) override { calls << call("changePassword", o, n); }
    void getUserDevices() override { calls << call("getUserDevices"); }
    void getUserSpace() override { calls << call("getUserSpace"); }
    void registerDevice(const QString& d) override { calls << call("registerDevice", d); }
    void backupGetSnapshotDates(const QString& d, uint ps, const QString& t) override
    {
        calls << call("backupGetSnapshotDates", d, ps, t);
    }
    // The shortcuts are recorded by count, so a row shows that the list arrives with the right
    // number of entries but not what they contain.
    void backupAddShortcuts(const QString& d, const BackupShortcutDataList& s) override
    {
        calls << call("backupAddShortcuts", d, s);
    }
    void backupGetShortcuts(const QString& d) override { calls << call("backupGetShortcuts", d); }
    void backupGetDirStruct(const QString& d, uint sd, uint ps, const QString& t) override
    {
        calls << call("backupGetDirStruct", d, sd, ps, t);
    }
    void backupGetFiles(const QString& d, const QString& pd, uint sd, uint ps, const QString& t, int id) override
    {
        calls << call("backupGetFiles", d, pd, sd, ps, t, id);
    }
    void backupFileVersions(const QString& d, const QString& f, const QString& t, uint ps) override
    {
        calls << call("backupFileVersions", d, f, t, ps);
    }
    void backupSnapshotComplete() override { calls << call("backupSnapshotComplete"); }
    void searchInBackupAndDrive(const SearchFileData& s, qint64 id) override
    {
        calls << call("searchInBackupAndDrive", s, id);
    }
    void fileGroupsExtensions() override { calls << call("fileGroupsExtensions"); }
    void deleteDirectory(const QString& p, const QString& d, uint sd, const QString& t) override
    {
        calls << call("deleteDirectory", p, d, sd, t);
    }
    void deleteBatchOfFiles(const DeleteBatchOfFilesDataList& l, const QString& d, uint sd) override
    {
        calls << call("deleteBatchOfFiles", l, d, sd);
    }
    void supportCreateTicket(uint p, const QString& s, const QString& m, const QString& st) override
    {
        calls << call("supportCreateTicket", p, s, m, st);
    }
    void supportGetTicketProblemTypes() override { calls << call("supportGetTicketProblemTypes"); }
    void supportGetTickets(uint d) override { calls << call("supportGetTickets", d); }
    // A QSet has no fixed order, so its size gives a text that is the same on each run.
    void supportMarkAsRead(const QSet<qint32>& ids) override { calls << call("supportMarkAsRead", ids); }
    void supportReplyToTicket(uint id, const QString& s, const QString& m) override
    {
        calls << call("supportReplyToTicket", id, s, m);
    }
    void backendSettings() override { calls << call("backendSettings"); }
    void backendProxySettings(const IOrvHttpProxy& p) override { calls << call("backendProxySettings", p); }
    void backendResetProxySettings() override { calls << call("backendResetProxySettings"); }
    void setAccessId(const QString& id) override { calls << call("setAccessId", id); }
    void storageProxySettings(const IOrvHttpProxy& p) override { calls << call("storageProxySettings", p); }
    void storageResetProxySettings() override { calls << call("storageResetProxySettings"); }
    void setTrackingClientId(const QString& id) override { calls << call("setTrackingClientId", id); }
    // The recorded name leaves out the method's "Requested" ending, as do the snapshot and restore
    // entries below. The expected strings in the table use the short form.
    void driveCurrentStateRequested() override { calls << call("driveCurrentState"); }
    void backupStartSnapshotRequested(const BackupFileDataList& f, qint64 jobId) override
    {
        calls << call("backupStartSnapshot", f, jobId);
    }
    void restoreStartRequested(const QString& l, const QString& d, const QString& n, qint64 jobId,
                               const RestoreFileDataList& f, bool p) override
    {
        calls << call("restoreStart", l, d, n, jobId, f, p);
    }
    void answerLastJobData() override { calls << call("answerLastJobData"); }
    void startUpdater(const QString& p, const QStringList& a) override { calls << call("startUpdater", p, a); }
};

} // namespace

// The table and the check are kept apart: dispatch_data() builds the rows, and dispatch() runs
// once for each of them.
class TestDispatcher : public QObject
{
    Q_OBJECT

private slots:
    void dispatch_data();
    void dispatch();
};

// Builds payloads with the serializer's own functions, so a row covers both writing and reading a
// message. The ignored codes carry a valid login payload on purpose: if one of them were routed to
// a handler by mistake, a call could show up instead of being lost to a parse error.
void TestDispatcher::dispatch_data()
{
    // Held as int and not as the enum, so that codes without a name, such as 999, fit into the
    // same column.
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QStringList>("expected");

    // Names the row after its numeric code, so a failure report shows the code to look up in the
    // enum.
    const auto row = [](T type, const QByteArray& payload, const QStringList& expected) {
        QTest::addRow("%d", int(type)) << int(type) << payload << expected;
    };

    BackupShortcutDataList shortcuts{BackupShortcutData{{quint8(0), QStringLiteral(":home:/Docs")}}};
    // The second entry is empty on purpose. It must still be counted, which is why the snapshot
    // row expects n=2.
    BackupFileDataList files{BackupFileData{{quint8(0), QStringLiteral("/a")}}, BackupFileData{}};
    RestoreFileDataList restoreFiles{RestoreFileData{{quint8(1), 2}}};
    SearchFileData search{{quint16(1), QStringLiteral("cat")}};
    DeleteBatchOfFilesDataList deletions{DeleteBatchOfFilesData(), DeleteBatchOfFilesData()};
    IOrvHttpProxy proxy;
    proxy.setType(IOrvHttpProxy::Socks5Proxy);
    proxy.setHostName(QStringLiteral("proxy.lan"));
    proxy.setPort(1080);
    proxy.setUsername(QStringLiteral("u"));
    proxy.setPassword(QStringLiteral("pw"));

    row(T::Login, S::makeLogin(QStringLiteral("a@b.c"), QStringLiteral("secret")), {"login(a@b.c,secret)"});
    // The token goes through makeLogin() with a single argument. Nothing but the message type
    // tells the dispatcher to read it as a token and not as an address with a password.
    row(T::LoginToken, S::makeLogin(QStringLiteral("tok")), {"loginToken(tok)"});
    row(T::SignUp, S::makeSignUp("a@b.c", "pw", "en_GB"), {"signUp(a@b.c,pw,en_GB)"});
    // Logout takes no arguments, so a payload that happens to be there must be ignored and not
    // refused.
    row(T::Logout, QByteArray("anything"), {"logout()"});
    row(T::ChangePassword, S::makeChangePassword("old", "new"), {"changePassword(old,new)"});
    row(T::UserDevices, QByteArray(), {"getUserDevices()"});
    row(T::UserSpace, QByteArray(), {"getUserSpace()"});
    row(T::RegisterDevice, S::makeRegisterDevice("laptop"), {"registerDevice(laptop)"});
    row(T::BackupGetSnapshotDates, S::makeBackupGetSnapshotDates("dev", 50, "t1"),
        {"backupGetSnapshotDates(dev,50,t1)"});
    row(T::BackupAddShortcuts, S::makeBackupAddShortcuts("dev", shortcuts), {"backupAddShortcuts(dev,n=1)"});
    row(T::BackupGetShortcuts, S::makeBackupGetShortcuts("dev"), {"backupGetShortcuts(dev)"});
    // The two numbers differ widely, so a mix-up of the date and the page size would show in the
    // text. The other rows with several numbers use distinct values for the same reason.
    row(T::BackupDirStruct, S::makeBackupDirStruct("dev", 1700000000, 20, "t2"),
        {"backupGetDirStruct(dev,1700000000,20,t2)"});
    row(T::BackupGetFiles, S::makeBackupGetFiles("dev", "/p", 17, 30, "t3", 7),
        {"backupGetFiles(dev,/p,17,30,t3,7)"});
    row(T::BackupFileVersions, S::makeBackupFileVersions("dev", "/p/f", "t4", 10),
        {"backupFileVersions(dev,/p/f,t4,10)"});
    row(T::DriveCurrentState, QByteArray(), {"driveCurrentState()"});
    // The list is given first and the job id after it, and the handler receives them in the same
    // order.
    row(T::BackupStartSnapshot, S::makeBackupStartSnapshot(files, 42), {"backupStartSnapshot(n=2,42)"});
    row(T::BackupCompleteSnapshot, QByteArray(), {"backupSnapshotComplete()"});
    row(T::SearchInBackupAndDrive, S::makeSearchInBackupAndDrive(search, 9), {"searchInBackupAndDrive(n=1,9)"});
    // The widest call of the table: three strings, a 64-bit job id, a list and a flag, all of
    // which must come out in the order they went in.
    row(T::RestoreStart, S::makeRestoreStart("/to", "dev", "Laptop", 43, restoreFiles, true),
        {"restoreStart(/to,dev,Laptop,43,n=1,true)"});
    row(T::FileGroupsExtensions, QByteArray(), {"fileGroupsExtensions()"});
    // Back-end client first, then the storage transfers.
    row(T::ProxySettings, S::makeProxySettings(proxy),
        {"backendProxySettings(1:proxy.lan:1080:u:pw)", "storageProxySettings(1:proxy.lan:1080:u:pw)"});
    // One message leads to two calls here as well, again with the back-end client first. The
    // expected list is compared in order, so swapping the two would fail the row.
    row(T::ResetProxySettings, QByteArray(), {"backendResetProxySettings()", "storageResetProxySettings()"});
    row(T::GetLastJobData, QByteArray(), {"answerLastJobData()"});
    row(T::DeleteDirectory, S::makeDeleteDirectory("/d", "dev", 5, "t5"), {"deleteDirectory(/d,dev,5,t5)"});
    row(T::DeleteBatchOfFiles, S::makeDeleteBatchOfFiles(deletions, "dev", 6), {"deleteBatchOfFiles(n=2,dev,6)"});
    // The same id goes to two setters. The row with an empty id further down expects neither of
    // them to be called.
    row(T::ClientInfo, S::makeClientInfo("cid-1"), {"setAccessId(cid-1)", "setTrackingClientId(cid-1)"});
    row(T::SupportCreateTicket, S::makeSupportCreateTicket(3, "subj", "msg", "open"),
        {"supportCreateTicket(3,subj,msg,open)"});
    row(T::SupportGetTicketProblemTypes, QByteArray(), {"supportGetTicketProblemTypes()"});
    // The payload is a bare 32-bit number. The malformed row at the end of the table sends a
    // single byte for this type and expects no call.
    row(T::SupportGetTickets, S::makeUint32(1690000000), {"supportGetTickets(1690000000)"});
    row(T::SupportMarkAsRead, S::makeSupportMarkAsRead({1, 2, 3}), {"supportMarkAsRead(n=3)"});
    row(T::SupportReplyToTicket, S::makeSupportReplyToTicket(11, "re", "text"), {"supportReplyToTicket(11,re,text)"});
    row(T::BackendSettings, QByteArray(), {"backendSettings()"});
    row(T::StartUpdater, S::makeStartUpdaterRequest("/opt/up", {"-a", "-b"}), {"startUpdater(/opt/up,-a|-b)"});

    // Nothing for these: handshake, codes the service sends, the unused code, out of range.
    for (int code : {0, 1, 17, 20, 21, 22, 23, 24, 25, 26, 35, 44, 45, 46, 47, 999})
        QTest::addRow("ignored %d", code) << code << S::makeLogin("a@b.c", "secret") << QStringList();
    // This message is well formed and its type is known, yet it must count as not dispatched,
    // because there is no id to pass on.
    QTest::addRow("ClientInfo with an empty id") << int(T::ClientInfo) << S::makeClientInfo(QString())
                                                 << QStringList();
    // Malformed payloads reach no manager.
    const QByteArray del = S::makeDeleteDirectory("/d", "dev", 5, "t5");
    // The last three bytes are missing, so the start of the payload can still be read. The handler
    // must not be called with the fields that did arrive.
    QTest::addRow("truncated DeleteDirectory") << int(T::DeleteDirectory) << del.left(del.size() - 3)
                                               << QStringList();
    // Unlike Logout, a login needs its payload: an empty one must not turn into a call with empty
    // strings.
    QTest::addRow("empty Login") << int(T::Login) << QByteArray() << QStringList();
    QTest::addRow("short SupportGetTickets") << int(T::SupportGetTickets) << QByteArray("\x01", 1) << QStringList();
}

void TestDispatcher::dispatch()
{
    // The types named here must match the columns declared in dispatch_data(), or the test stops
    // at run time.
    QFETCH(int, type);
    QFETCH(QByteArray, payload);
    QFETCH(QStringList, expected);

    // New for each row, so calls from an earlier message cannot slip into the comparison.
    RecordingHandler handler;
    // The cast narrows to the 16 bits of the message type; the largest code in the table, 999,
    // fits.
    const auto outcome = ClientRequestDispatcher::dispatch(IpcMessage(quint16(type), payload), handler);
    // Compares number, order and text of the calls, so an extra call fails the row just as a
    // missing one does.
    QCOMPARE(handler.calls, expected);
    // The returned outcome must agree with what the handler saw: Dispatched when at least one call
    // is expected, something else when the message was ignored or malformed.
    QCOMPARE(outcome == ClientRequestDispatcher::Outcome::Dispatched, !expected.isEmpty());
}

// Needs no window system, since it works on byte arrays and a plain handler object.
QTEST_GUILESS_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
