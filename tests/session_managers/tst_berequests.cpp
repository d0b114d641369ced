// Both request builders over one table: for every operation the same base, path, header names
// and body, except the rows where the session-based builder differs on purpose.

#include <QtTest>

#include <QDir>
#include <QUrl>

#include <functional>
#include <memory>

#include "berequestcreator.h"
#include "communication/orvbackendrequestcreator.h"
#include "communication/orvhttpconstants.h"
#include "pathtags/tagmanager.h"

using service_refactor::BERequest;
using service_refactor::BERequestCreator;

using FirstBuilder = std::function<IOrvHttpRequest*(OrvBackendRequestCreator&)>;
using SecondBuilder = std::function<BERequestPtr()>;
// QTest::addColumn and QFETCH carry values by meta type, so both function types have to be
// declared to Qt before the table uses them. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(FirstBuilder)
Q_DECLARE_METATYPE(SecondBuilder)

namespace {

// Given to the process by CTest (the second with a trailing slash), read by both builders.
const QString PRIMARY = QStringLiteral("http://127.0.0.1:8001");
// Written without the trailing slash that the process is given, so comparing against it also
// checks that the builders drop the slash and don't produce a double one before the path.
const QString SECONDARY = QStringLiteral("http://127.0.0.1:8002");
const QString AGENT = QStringLiteral("Agent/1");

// Encodes everything except letters, digits and the characters - . _ ~, so the expected JSON
// bodies can be written in readable form. A space becomes %20 and not a plus sign; {" becomes
// %7B%22.
QByteArray pe(const QByteArray& text)
{
    return QUrl::toPercentEncoding(QString::fromUtf8(text));
}

// A Accessid, T Accesstoken, C Content-Type, U User-Agent, Z Authorization.
QStringList headerNames(const QString& letters)
{
    QStringList names;
    for (const QChar letter : letters) {
        switch (letter.toLatin1()) {
        case 'A': names << orv_http::HEAD_ACCESS_ID; break;
        case 'T': names << orv_http::HEAD_SESSION_ID; break;
        case 'C': names << orv_http::HEAD_CONTENT_TYPE; break;
        case 'U': names << orv_http::HEAD_USER_AGENT; break;
        case 'Z': names << orv_http::HEAD_AUTHORIZATION; break;
        }
    }
    // The session-based builder's header names are compared in the order its container returns
    // them, so the expected list has to be sorted. A letter that isn't in the switch adds no name.
    names.sort();
    return names;
}

// Shared ownership matters here: the rows capture these jobs in lambdas which run in builds(),
// after builds_data() has returned, and hand raw pointers from them to the builders.
std::shared_ptr<SnapshotJob> job(const QString& id, SnapshotMode::Mode mode = SnapshotMode::Complete)
{
    auto j = std::make_shared<SnapshotJob>();
    j->jobId = id;
    j->mode = mode;
    return j;
}

QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// A placeholder is a QString that is null, which is stricter than empty: a header set to "" fails.
// A header that is absent gives an invalid QVariant, whose type isn't QString, so it fails as
// well.
bool isPlaceholder(const QVariant& value)
{
    return value.userType() == QMetaType::QString && value.toString().isNull();
}

} // namespace

class TestBERequests : public QObject
{
    Q_OBJECT
private slots:
    // Must run before anything sets the user agent.
    void userAgentIsEmptyUntilSet()
    {
        // Test functions run in the order they are declared. This one also leaves AGENT set for
        // the rest of the run, and builds() relies on that when it checks the User-Agent of every
        // row.
        const BERequestPtr request = BERequestCreator::pingRequest();
        QVERIFY(request->headers.contains(orv_http::HEAD_USER_AGENT));
        QCOMPARE(request->headers.value(orv_http::HEAD_USER_AGENT).toString(), QString());
        BERequestCreator::setUserAgent(AGENT);
        QCOMPARE(BERequestCreator::pingRequest()->headers.value(orv_http::HEAD_USER_AGENT).toString(), AGENT);
        // The first request was built before the agent was set and still has the empty value: the
        // header is fixed when a request is created and doesn't follow later changes.
        QCOMPARE(request->headers.value(orv_http::HEAD_USER_AGENT).toString(), QString());
    }

    void baseAddressesStartFromTheSettings()
    {
        QCOMPARE(BERequestCreator::s_primaryHostUrl, PRIMARY);
        QCOMPARE(BERequestCreator::s_secondaryHostUrl, SECONDARY);
    }

    void freshRequestHoldsNoResult()
    {
        const BERequestPtr request = BERequestCreator::userSpaceRequest();
        QCOMPARE(int(request->type), int(BERequest::Post));
        QCOMPARE(int(request->error), 0);
        QCOMPARE(int(request->statusCode), 0);
        QVERIFY(request->replyHeaders.isEmpty());
        QVERIFY(request->response.isEmpty());
        QVERIFY(request->userAttributes.isEmpty());
        // The request is held by a shared pointer. A QObject parent would be a second owner and
        // could delete it while the pointer still refers to it.
        QVERIFY(request->parent() == nullptr);
    }

    void builds_data()
    {
        QTest::addColumn<FirstBuilder>("first");
        QTest::addColumn<SecondBuilder>("second");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("firstHeaders");
        QTest::addColumn<QString>("secondHeaders");
        // The values of a row must come in column order and with exactly the column's type. A
        // plain literal is streamed as QString, which suits the path and header columns, while
        // bodies have to be spelled out as QByteArray.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QVariant>("secondBody"); // invalid: the same body as the first builder

        using C = OrvBackendRequestCreator;
        using B = BERequestCreator;
        const QString p = PRIMARY;
        const QString s = SECONDARY;
        const QVariant same;

        // Account, device and settings.
        QTest::newRow("signup") << FirstBuilder([](C& c) { return c.registerRequest("a@b.c", "p&=w", ""); })
                                << SecondBuilder([] { return B::registerRequest("a@b.c", "p&=w", ""); }) << p
                                << "/v1/user/signup" << "ACU" << "ACU"
                                << QByteArray("email=a%40b.c&password=p%26%3Dw&locale=") << same;
        // The signup and login rows have no T: these calls come before there is a session, so no
        // session token is asked for. The explicit QString arguments pick the overload with e-mail
        // and password.
        QTest::newRow("login") << FirstBuilder([](C& c) { return c.loginRequest(QString("a@b.c"), QString("pw")); })
                               << SecondBuilder([] { return B::loginRequest(QString("a@b.c"), QString("pw")); })
                               << p << "/v1/user/login" << "ACU" << "ACU" << QByteArray("email=a%40b.c&password=pw")
                               << same;
        // The overload with one argument sends its text as the Authorization header and nothing in
        // the body. Content-Type goes by the operation, not by whether there is a body: this row
        // has it with an empty body, as do begin_upload and mark_as_read with empty lists, while
        // logout and ping leave it out.
        QTest::newRow("token login: empty body, Content-Type and Authorization")
            << FirstBuilder([](C& c) { return c.loginRequest(QString("Bearer x.y")); })
            << SecondBuilder([] { return B::loginRequest(QString("Bearer x.y")); }) << p << "/v1/user/login"
            << "ACUZ" << "ACUZ" << QByteArray() << same;
        QTest::newRow("change_password") << FirstBuilder([](C& c) { return c.changePasswordRequest("o&1", "n=2"); })
                                         << SecondBuilder([] { return B::changePasswordRequest("o&1", "n=2"); })
                                         << p << "/v1/user/change_password" << "ATCU" << "ATCU"
                                         << QByteArray("old=o%261&new=n%3D2") << same;
        QTest::newRow("logout") << FirstBuilder([](C& c) { return c.logoutRequest(); })
                                << SecondBuilder([] { return B::logoutRequest(); }) << p << "/v1/user/logout"
                                << "ATU" << "ATU" << QByteArray() << same;
        QTest::newRow("ping") << FirstBuilder([](C& c) { return c.pingRequest(); })
                              << SecondBuilder([] { return B::pingRequest(); }) << p << "/v1/user/ping" << "ATU"
                              << "ATU" << QByteArray() << same;
        QTest::newRow("devices") << FirstBuilder([](C& c) { return c.userDevicesRequest(); })
                                 << SecondBuilder([] { return B::userDevicesRequest(); }) << p << "/v1/user/devices"
                                 << "ATU" << "ATU" << QByteArray() << same;
        QTest::newRow("fetch_space") << FirstBuilder([](C& c) { return c.userSpaceRequest(); })
                                     << SecondBuilder([] { return B::userSpaceRequest(); }) << p
                                     << "/v1/user/fetch_space" << "ATU" << "ATU" << QByteArray() << same;
        QTest::newRow("add_device") << FirstBuilder([](C& c) { return c.registerDeviceRequest("My Box"); })
                                    << SecondBuilder([] { return B::registerDeviceRequest("My Box"); }) << p
                                    << "/v1/user/add_device" << "ATCU" << "ATCU" << QByteArray("device=My%20Box")
                                    << same;
        QTest::newRow("file_groups") << FirstBuilder([](C& c) { return c.fileGroupsExtensionsRequest(); })
                                     << SecondBuilder([] { return B::fileGroupsExtensionsRequest(); }) << p
                                     << "/v1/settings/file_groups" << "ATU" << "ATU" << QByteArray() << same;
        // The only row whose two header columns differ, which is why the table has a separate
        // column for each builder.
        QTest::newRow("settings/general: only the session-based one asks for the session token")
            << FirstBuilder([](C& c) { return c.backendSettings(); })
            << SecondBuilder([] { return B::backendSettingsRequest(); }) << p << "/v1/settings/general" << "AU"
            << "ATU" << QByteArray() << same;

        // Browsing, search and download.
        QTest::newRow("get_dates, page size 0 empty between device_id and token")
            << FirstBuilder([](C& c) { return c.backupGetSnapshotDatesRequest("dev", 0, "t"); })
            << SecondBuilder([] { return B::backupGetSnapshotDatesRequest("dev", 0, "t"); }) << p
            << "/v1/backup/snapshot/get_dates" << "ATCU" << "ATCU" << QByteArray("device_id=dev&page_size=&token=t")
            << same;
        // Entry 0 is the tag and entry 1 the path. The list names :documents: first and :desktop:
        // twice. The expected JSON has :desktop: first, because the names are sorted, and with
        // Desk2, because the later entry replaces the earlier one.
        const auto roots = [] {
            return QList<BackupShortcutData>{BackupShortcutData{{0, ":documents:"}, {1, ":home:/u/Docs"}},
                                             BackupShortcutData{{0, ":desktop:"}, {1, ":home:/u/Desktop"}},
                                             BackupShortcutData{{0, ":desktop:"}, {1, ":home:/u/Desk2"}}};
        };
        QTest::newRow("add_shortcuts: name order, later tag wins")
            << FirstBuilder([roots](C& c) { return c.backupAddShortcutsRequest("dev", roots()); })
            << SecondBuilder([roots] { return B::backupAddShortcutsRequest("dev", roots()); }) << p
            << "/v1/backup/add_shortcuts" << "ATCU" << "ATCU"
            << "device_id=dev&shortcuts_map=" + pe(R"({":desktop:":":home:/u/Desk2",":documents:":":home:/u/Docs"})")
            << same;
        QTest::newRow("get_shortcuts") << FirstBuilder([](C& c) { return c.backupGetShortcutsRequest("dev"); })
                                       << SecondBuilder([] { return B::backupGetShortcutsRequest("dev"); }) << p
                                       << "/v1/backup/get_shortcuts" << "ATCU" << "ATCU"
                                       << QByteArray("device_id=dev") << same;
        // A zero date or page size keeps its field name and gets an empty value. This isn't a
        // general rule for dates: download_file and the delete requests send a zero date as 0.
        QTest::newRow("dir_structure, zeros empty")
            << FirstBuilder([](C& c) { return c.backupDirStructRequest("dev", 0, 0, ""); })
            << SecondBuilder([] { return B::backupDirStructRequest("dev", 0, 0, ""); }) << p
            << "/v1/backup/dir_structure" << "ATCU" << "ATCU"
            << QByteArray("device_id=dev&snapshot_date=&page_size=&token=") << same;
        // The first builder takes one more argument than the session-based one. The -1 passed for
        // it leaves no trace in the expected body.
        QTest::newRow("get_files")
            << FirstBuilder([](C& c) { return c.backupGetFilesRequest("dev", ":home:/a b", 7, 0, "tk", -1); })
            << SecondBuilder([] { return B::backupGetFilesRequest("dev", ":home:/a b", 7, 0, "tk"); }) << p
            << "/v1/backup/get_files" << "ATCU" << "ATCU"
            << QByteArray("device_id=dev&parent_directory=%3Ahome%3A%2Fa%20b&snapshot_date=7&page_size=&token=tk")
            << same;
        // The path holds a literal percent sign, which must be encoded again: /x%20y becomes
        // %2Fx%2520y. If it were taken for text that is already encoded, the request would name
        // another file.
        QTest::newRow("file_version: token before page size")
            << FirstBuilder([](C& c) { return c.backupFileVersions("dev", "/x%20y", "tk", 0); })
            << SecondBuilder([] { return B::backupFileVersions("dev", "/x%20y", "tk", 0); }) << p
            << "/v1/backup/file_version" << "ATCU" << "ATCU"
            << QByteArray("device_id=dev&abs_file_name=%2Fx%2520y&token=tk&page_size=") << same;
        // Entries 2 and 4 are zero and entry 6 is not given at all; all three come out as fields
        // with an empty value: page_size, file_max_size and item_date_to. The lists in entries 7
        // and 8 become numbered fields from 0, so "doc" and "img" turn into file_types[0] and
        // file_types[1].
        const SearchFileData search{{0, "dev"},   {1, "report"}, {2, 0u}, {3, 10ull}, {4, 0ull},
                                    {5, 100ull}, {7, QStringList({"pdf"})}, {8, QStringList({"doc", "img"})},
                                    {9, "nt"}};
        QTest::newRow("search: zeros empty, arrays, token last")
            << FirstBuilder([search](C& c) { return c.searchInBackupAndDriveRequest(search, -1); })
            << SecondBuilder([search] { return B::searchInBackupAndDriveRequest(search); }) << p
            << "/v1/search/search" << "ATCU" << "ATCU"
            << QByteArray("device_id=dev&base_item_name=report&page_size=&file_min_size=10&file_max_size="
                          "&item_date_from=100&item_date_to=&file_ext%5B0%5D=pdf&file_types%5B0%5D=doc"
                          "&file_types%5B1%5D=img&token=nt")
            << same;
        QTest::newRow("download_file, date 0 sent as 0")
            << FirstBuilder([](C& c) { return c.backupDownloadFileRequest("dev", ":home:/f", 0); })
            << SecondBuilder([] { return B::backupDownloadFileRequest("dev", ":home:/f", 0); }) << p
            << "/v1/backup/download_file" << "ATCU" << "ATCU"
            << QByteArray("device_id=dev&abs_item_name=%3Ahome%3A%2Ff&snapshot_date=0") << same;

        // Snapshot and upload.
        QTest::newRow("snapshot/start") << FirstBuilder([](C& c) { return c.backupSnapshotStartRequest(123456789012ull); })
                                        << SecondBuilder([] { return B::backupSnapshotStartRequest(123456789012ull); })
                                        << p << "/v1/backup/snapshot/start" << "ATCU" << "ATCU"
                                        << QByteArray("size=123456789012") << same;
        QTest::newRow("snapshot/complete") << FirstBuilder([](C& c) { return c.backupSnapshotCompleteRequest(); })
                                           << SecondBuilder([] { return B::backupSnapshotCompleteRequest(); }) << p
                                           << "/v1/backup/snapshot/complete" << "ATU" << "ATU" << QByteArray()
                                           << same;
        // The modification date in entry 4 is 5000000000 on purpose, more than 32 bits can hold,
        // while the creation date of 900 fits. The shared pointer keeps the data alive until both
        // lambdas have used it.
        const auto file = std::make_shared<BackupFileData>(BackupFileData{
            {0, "/data/a b.txt"}, {1, QByteArray("m1")}, {2, QByteArray("s1")}, {3, 42ull}, {4, 5000000000ull},
            {5, 900ull}, {7, QByteArray("ss")}, {8, QByteArray("sm")}, {9, 7ull}});
        // Element 1 of the batch comes from the null pointer in the list. It isn't skipped but
        // sent with empty texts and zeros, so the batch keeps one element for each entry of the
        // list.
        const QByteArray beginTail = "&batch%5B0%5D%5Bsign_md5%5D=sm&batch%5B0%5D%5Bsign_sha256%5D=ss"
                                     "&batch%5B0%5D%5Bsign_size%5D=7&batch%5B0%5D%5Bcreation_date%5D=900"
                                     "&batch%5B1%5D%5Babs_file_name%5D=&batch%5B1%5D%5Bmd5%5D="
                                     "&batch%5B1%5D%5Bsha256%5D=&batch%5B1%5D%5Bsize%5D=0"
                                     "&batch%5B1%5D%5Bmodification_date%5D=0&batch%5B1%5D%5Bsign_md5%5D="
                                     "&batch%5B1%5D%5Bsign_sha256%5D=&batch%5B1%5D%5Bsign_size%5D=0"
                                     "&batch%5B1%5D%5Bcreation_date%5D=0";
        const QByteArray beginHead = "batch%5B0%5D%5Babs_file_name%5D=%2Fdata%2Fa%20b.txt&batch%5B0%5D%5Bmd5%5D=m1"
                                     "&batch%5B0%5D%5Bsha256%5D=s1&batch%5B0%5D%5Bsize%5D=42";
        // The first builder keeps only the low 32 bits of the modification date: 5000000000 -
        // 4294967296 = 705032704. The session-based one sends the full value, so this row needs a
        // second body; head and tail are shared.
        QTest::newRow("begin_upload: 64-bit dates only in the session-based one")
            << FirstBuilder([file](C& c) { return c.backupBeginUpload({file.get(), nullptr}); })
            << SecondBuilder([file] { return B::backupBeginUpload({file.get(), nullptr}); }) << p
            << "/v1/backup/begin_upload" << "ATCU" << "ATCU"
            << beginHead + "&batch%5B0%5D%5Bmodification_date%5D=705032704" + beginTail
            << QVariant(beginHead + "&batch%5B0%5D%5Bmodification_date%5D=5000000000" + beginTail);
        QTest::newRow("begin_upload, empty list") << FirstBuilder([](C& c) { return c.backupBeginUpload({}); })
                                                  << SecondBuilder([] { return B::backupBeginUpload({}); }) << p
                                                  << "/v1/backup/begin_upload" << "ATCU" << "ATCU" << QByteArray()
                                                  << same;
        // Job j1 is in complete mode and contributes its id alone. Job j2 is in delta mode and
        // adds the size and both checksums of its delta, which are set below.
        const auto a = job("j1"), b = job("j2", SnapshotMode::Delta);
        b->deltaSize = 10;
        b->deltaMd5 = "dm";
        b->deltaSha256 = "ds";
        QTest::newRow("negotiate_upload: complete mode sends the job id only")
            << FirstBuilder([a, b](C& c) { return c.backupUploadParams({a.get(), b.get()}); })
            << SecondBuilder([a, b] { return B::backupUploadParams({a.get(), b.get()}); }) << p
            << "/v1/backup/negotiate_upload" << "ATCU" << "ATCU"
            << QByteArray("batch%5B0%5D%5Bjob_id%5D=j1&batch%5B1%5D%5Bjob_id%5D=j2&batch%5B1%5D%5Bdelta_size%5D=10"
                          "&batch%5B1%5D%5Bdelta_md5%5D=dm&batch%5B1%5D%5Bdelta_sha256%5D=ds")
            << same;
        // The last bracket is the place in the list, counted from 1, and the part number is the
        // value: parts 4 and 7 become part_numbers[1]=4 and part_numbers[2]=7.
        QTest::newRow("upload_urls: JSON input against numbered form fields from 1")
            << FirstBuilder([](C& c) { return c.backupUploadUrls({SnapshotUrlData("J", {4, 7}, {})}); })
            << SecondBuilder([] { return B::backupUploadUrls({SnapshotUrlData("J", {4, 7}, {})}); }) << p
            << "/v1/backup/upload_urls" << "ATCU" << "ATCU"
            << "input=" + pe(R"({"batch":[{"job_id":"J","part_numbers":[4,7]}]})")
            << QVariant(QByteArray("batch%5B0%5D%5Bjob_id%5D=J&batch%5B0%5D%5Bpart_numbers%5D%5B1%5D=4"
                                   "&batch%5B0%5D%5Bpart_numbers%5D%5B2%5D=7"));
        // A list without parts leaves no field behind. Only sign_part_numbers appears here, and in
        // the row above only part_numbers, in both body forms.
        QTest::newRow("upload_urls, signature parts")
            << FirstBuilder([](C& c) { return c.backupUploadUrls({SnapshotUrlData("J", {}, {3})}); })
            << SecondBuilder([] { return B::backupUploadUrls({SnapshotUrlData("J", {}, {3})}); }) << p
            << "/v1/backup/upload_urls" << "ATCU" << "ATCU"
            << "input=" + pe(R"({"batch":[{"job_id":"J","sign_part_numbers":[3]}]})")
            << QVariant(QByteArray("batch%5B0%5D%5Bjob_id%5D=J&batch%5B0%5D%5Bsign_part_numbers%5D%5B1%5D=3"));
        // For etags the last bracket is the part number itself, unlike in upload_urls. Parts 3 and
        // 1 are entered in that order and go out as part_etags[1]=e1 and part_etags[3]=e3, with no
        // number 2.
        const auto e = job("j1");
        e->partEtags = {{3, "e3"}, {1, "e1"}};
        e->signPartEtags = {{2, "s2"}};
        QTest::newRow("complete_upload: part 1 before part 3, numbered by part")
            << FirstBuilder([e](C& c) { return c.backupCompleteUpload({e.get()}); })
            << SecondBuilder([e] { return B::backupCompleteUpload({e.get()}); }) << p
            << "/v1/backup/complete_upload" << "ATCU" << "ATCU"
            << "input=" + pe(R"({"batch":[{"job_id":"j1","part_etags":{"1":"e1","3":"e3"},"sign_part_etags":{"2":"s2"}}]})")
            << QVariant(QByteArray("batch%5B0%5D%5Bjob_id%5D=j1&batch%5B0%5D%5Bpart_etags%5D%5B1%5D=e1"
                                   "&batch%5B0%5D%5Bpart_etags%5D%5B3%5D=e3"
                                   "&batch%5B0%5D%5Bsign_part_etags%5D%5B2%5D=s2"));
        // The second body is a valid QVariant that holds an empty array, which is not the same as
        // the invalid one in same. With same, builds() would expect the first builder's JSON with
        // its empty batch from the session-based builder too.
        QTest::newRow("complete_upload, empty list")
            << FirstBuilder([](C& c) { return c.backupCompleteUpload({}); })
            << SecondBuilder([] { return B::backupCompleteUpload({}); }) << p << "/v1/backup/complete_upload"
            << "ATCU" << "ATCU" << "input=" + pe(R"({"batch":[]})") << QVariant(QByteArray());

        // Delete and support.
        QTest::newRow("delete_directory, date 0 sent as 0")
            << FirstBuilder([](C& c) { return c.deleteDirectory(":home:/d", "dev", 0, ""); })
            << SecondBuilder([] { return B::deleteDirectory(":home:/d", "dev", 0, ""); }) << p
            << "/v1/backup/delete_directory" << "ATCU" << "ATCU"
            << QByteArray("directory=%3Ahome%3A%2Fd&device_id=dev&snapshot_date=0&token=") << same;
        // 4294967294 is the last second that the session-based builder still sends as a date of
        // its own, since 4294967295 is what it sends for dates out of range. File /b has no dates,
        // so only its name is sent.
        const auto files = [] {
            return QList<DeleteBatchOfFilesData>{DeleteBatchOfFilesData("/a", {at(1000), at(4294967294)}),
                                                 DeleteBatchOfFilesData("/b", {})};
        };
        QTest::newRow("delete_files, dates up to the last 32-bit second")
            << FirstBuilder([files](C& c) { return c.deleteBatchOfFiles(files(), "dev", 5); })
            << SecondBuilder([files] { return B::deleteBatchOfFiles(files(), "dev", 5); }) << p
            << "/v1/backup/delete_files" << "ATCU" << "ATCU"
            << QByteArray("batch%5B0%5D%5Babs_file_name%5D=%2Fa&batch%5B0%5D%5Bsnapshot_dates%5D%5B0%5D=1000"
                          "&batch%5B0%5D%5Bsnapshot_dates%5D%5B1%5D=4294967294&batch%5B1%5D%5Babs_file_name%5D=%2Fb"
                          "&device_id=dev&snapshot_date=5")
            << same;
        QTest::newRow("delete_files, no files")
            << FirstBuilder([](C& c) { return c.deleteBatchOfFiles({}, "dev", 0); })
            << SecondBuilder([] { return B::deleteBatchOfFiles({}, "dev", 0); }) << p << "/v1/backup/delete_files"
            << "ATCU" << "ATCU" << QByteArray("device_id=dev&snapshot_date=0") << same;
        const QByteArray datePrefix = "batch%5B0%5D%5Babs_file_name%5D=%2Fa&batch%5B0%5D%5Bsnapshot_dates%5D%5B0%5D=";
        const QByteArray dateSuffix = "&device_id=dev&snapshot_date=0";
        // Each row holds the date and the number the first builder makes of it, which is its low
        // 32 bits: -1 becomes 4294967295, and 7258118400 becomes 7258118400 - 4294967296 =
        // 2963151104. An invalid date gives 0. The session-based builder is expected to send
        // 4294967295 for each of them.
        const QList<QPair<const char*, QPair<QDateTime, QByteArray>>> badDates = {
            {"invalid", {QDateTime(), "0"}},
            {"a second before 1970", {at(-1), "4294967295"}},
            {"2106-02-07 06:28:15", {at(4294967295), "4294967295"}},
            {"2200", {at(7258118400), "2963151104"}},
        };
        for (const auto& bad : badDates) {
            // Copied out of the list so that the lambdas can capture it by value; bad refers to an
            // element of a local list that is gone by the time builds() runs them.
            const QDateTime date = bad.second.first;
            QTest::newRow(qPrintable(QStringLiteral("delete_files, date %1: all ones here").arg(bad.first)))
                << FirstBuilder([date](C& c) { return c.deleteBatchOfFiles({DeleteBatchOfFilesData("/a", {date})}, "dev", 0); })
                << SecondBuilder([date] { return B::deleteBatchOfFiles({DeleteBatchOfFilesData("/a", {date})}, "dev", 0); })
                << p << "/v1/backup/delete_files" << "ATCU" << "ATCU" << datePrefix + bad.second.second + dateSuffix
                << QVariant(datePrefix + "4294967295" + dateSuffix);
        }
        // The support rows expect the secondary address as their base, the others the primary one.
        // The line break in the message has to arrive as %0A.
        QTest::newRow("create_ticket")
            << FirstBuilder([](C& c) { return c.supportCreateTicket(3, "Sub j", "Line1\nLine2", "open"); })
            << SecondBuilder([] { return B::supportCreateTicket(3, "Sub j", "Line1\nLine2", "open"); }) << s
            << "/v1/support/create_ticket" << "ATCU" << "ATCU"
            << QByteArray("ticket_problem_type_id=3&subject=Sub%20j&message=Line1%0ALine2&status=open") << same;
        QTest::newRow("get_ticket_problem_types")
            << FirstBuilder([](C& c) { return c.supportGetTicketProblemTypes(); })
            << SecondBuilder([] { return B::supportGetTicketProblemTypes(); }) << s
            << "/v1/support/get_ticket_problem_types" << "ATU" << "ATU" << QByteArray() << same;
        QTest::newRow("get_tickets_after_date") << FirstBuilder([](C& c) { return c.supportGetTickets(0); })
                                                << SecondBuilder([] { return B::supportGetTickets(0); }) << s
                                                << "/v1/support/get_tickets_after_date" << "ATCU" << "ATCU"
                                                << QByteArray("date=0") << same;
        QTest::newRow("mark_as_read, one id") << FirstBuilder([](C& c) { return c.supportMarkAsRead({17}); })
                                              << SecondBuilder([] { return B::supportMarkAsRead({17}); }) << s
                                              << "/v1/support/mark_as_read" << "ATCU" << "ATCU"
                                              << QByteArray("messages%5B0%5D=17") << same;
        QTest::newRow("mark_as_read, none: empty body, session headers")
            << FirstBuilder([](C& c) { return c.supportMarkAsRead({}); })
            << SecondBuilder([] { return B::supportMarkAsRead({}); }) << s << "/v1/support/mark_as_read" << "ATCU"
            << "ATCU" << QByteArray() << same;
        QTest::newRow("reply_to_ticket") << FirstBuilder([](C& c) { return c.supportReplyToTicket(9, "s", "m"); })
                                         << SecondBuilder([] { return B::supportReplyToTicket(9, "s", "m"); }) << s
                                         << "/v1/support/reply_to_ticket" << "ATCU" << "ATCU"
                                         << QByteArray("ticket_id=9&subject=s&message=m") << same;
    }

    void builds()
    {
        QFETCH(FirstBuilder, first);
        QFETCH(SecondBuilder, second);
        QFETCH(QString, base);
        QFETCH(QString, path);
        QFETCH(QString, firstHeaders);
        QFETCH(QString, secondHeaders);
        QFETCH(QByteArray, body);
        QFETCH(QVariant, secondBody);

        OrvBackendRequestCreator creator;
        // The first builder returns a raw pointer that the caller owns, so it is wrapped at once
        // and freed even when a comparison returns early.
        std::unique_ptr<IOrvHttpRequest> old(first(creator));
        QCOMPARE(old->getUri(), base + path);
        QStringList oldNames = old->getHeaders().keys();
        // The names from the first builder are sorted before the comparison, so their order in the
        // request isn't checked, only which ones are there.
        oldNames.sort();
        QCOMPARE(oldNames, headerNames(firstHeaders));
        QCOMPARE(old->getBody(), body);

        const BERequestPtr request = second();
        QCOMPARE(int(request->type), int(BERequest::Post));
        QCOMPARE(request->uri, base + path);
        QCOMPARE(request->headers.keys(), headerNames(secondHeaders));
        // An invalid second body means that both builders must agree byte for byte. Otherwise the
        // row's own value counts, as for begin_upload with its two different dates.
        QCOMPARE(request->body, secondBody.isValid() ? secondBody.toByteArray() : body);

        // The access id and the session token must be present by name but still null after
        // building. The checks below depend on the row's letters, because a header that isn't
        // expected has no value to compare.
        QVERIFY(isPlaceholder(request->headers.value(orv_http::HEAD_ACCESS_ID)));
        if (secondHeaders.contains(QLatin1Char('T')))
            QVERIFY(isPlaceholder(request->headers.value(orv_http::HEAD_SESSION_ID)));
        if (secondHeaders.contains(QLatin1Char('C')))
            QCOMPARE(request->headers.value(orv_http::HEAD_CONTENT_TYPE).toByteArray(),
                     QByteArray("application/x-www-form-urlencoded"));
        if (secondHeaders.contains(QLatin1Char('Z')))
            QCOMPARE(request->headers.value(orv_http::HEAD_AUTHORIZATION).toString(), QStringLiteral("Bearer x.y"));
        QCOMPARE(request->headers.value(orv_http::HEAD_USER_AGENT).toString(), AGENT);
    }

    void supportFollowsOnlyTheSecondaryBase()
    {
        // The base addresses are static and shared by all tests in the process, so the value is
        // kept here to be put back.
        const QString primary = BERequestCreator::s_primaryHostUrl;
        BERequestCreator::s_primaryHostUrl = QStringLiteral("http://127.0.0.1:9100");
        const QString ping = BERequestCreator::pingRequest()->uri;
        const QString support = BERequestCreator::supportGetTickets(1)->uri;
        // With an empty secondary address the result is the bare path. The primary address,
        // changed above, must not step in for it.
        BERequestCreator::s_secondaryHostUrl = QString();
        const QString bare = BERequestCreator::supportGetTickets(1)->uri;
        // Both addresses are restored before the first comparison, because a failing QCOMPARE
        // leaves the function at once and later tests would then build on the changed ones.
        BERequestCreator::s_primaryHostUrl = primary;
        BERequestCreator::s_secondaryHostUrl = SECONDARY;
        QCOMPARE(ping, QStringLiteral("http://127.0.0.1:9100/v1/user/ping"));
        QCOMPARE(support, SECONDARY + QStringLiteral("/v1/support/get_tickets_after_date"));
        QCOMPARE(bare, QStringLiteral("/v1/support/get_tickets_after_date"));
    }

    void debugFormShowsNoSecrets()
    {
        // One secret goes into each place a request can carry one: the password in the body, a
        // query value in the address, and two header values. The host is looked for as well.
        BERequestPtr request = BERequestCreator::loginRequest(QStringLiteral("a@b.c"), QStringLiteral("hunter2"));
        request->uri += QStringLiteral("?sig=querysecret");
        request->headers.insert(orv_http::HEAD_ACCESS_ID, QStringLiteral("accesssecret"));
        request->headers.insert(orv_http::HEAD_AUTHORIZATION, QStringLiteral("Bearer jwtsecret"));
        QString text;
        // The temporary QDebug writes its buffer into text when it is destroyed at the end of this
        // statement, so text is complete on the next line.
        QDebug(&text) << *request;
        // The path and a header name must show up in the output. Otherwise a debug form that
        // prints nothing would pass the search for secrets below.
        QVERIFY2(text.contains(QStringLiteral("/v1/user/login")), qPrintable(text));
        QVERIFY2(text.contains(orv_http::HEAD_AUTHORIZATION), qPrintable(text));
        for (const char* secret : {"hunter2", "querysecret", "accesssecret", "jwtsecret", "127.0.0.1"})
            QVERIFY2(!text.contains(QLatin1String(secret)), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TestBERequests)
#include "tst_berequests.moc"
