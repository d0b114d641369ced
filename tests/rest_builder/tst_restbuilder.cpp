/*
 * Builds requests through the request creator and compares them with expected ones; nothing is
 * sent. The table in builds_data() pairs a deferred call with its id, address, header set and
 * body, and builds() runs each row on a creator with a known account and token. Further tests
 * compare the bodies for uploads with the general encoders, and check that a body prepared ahead
 * is used only while it still fits its jobs or records. The base addresses come from environment
 * variables, which init() sets before each test because baseAddresses() changes them.
 */
#include <QtTest>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "communication/orvbackendrequestcreator.h"
#include "communication/orvhttpconstants.h"
#include "communication/orvrestoperations.h"
#include "utils/utils.h"
#include "pathtags/tagmanager.h"

using Builder = std::function<IOrvHttpRequest*(OrvBackendRequestCreator&)>;
// Lets a test column hold the function object: QtTest stores and fetches column values through the
// meta-type system.
Q_DECLARE_METATYPE(Builder)

namespace {

// Two different ports, so that a row shows which base address a request used: only the support
// requests go to SECONDARY.
const QString PRIMARY = QStringLiteral("http://127.0.0.1:8001");
const QString SECONDARY = QStringLiteral("http://127.0.0.1:8002");

// Independent RFC 3986 encoder for the expected JSON values.
QByteArray pe(const QByteArray& text)
{
    // QUrl::toPercentEncoding() keeps letters, digits and - . _ ~ and encodes every other byte of
    // the UTF-8 form, so a space becomes %20. It takes a QString, hence the step through
    // fromUtf8(), which expects valid UTF-8.
    return QUrl::toPercentEncoding(QString::fromUtf8(text));
}

// Header sets by letter: A Accessid, T Accesstoken, C Content-Type, U User-Agent, Z Authorization.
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
    // The rows name headers in varying order, as in ATCU and ACUZ. Sorting here and in builds()
    // makes the comparison depend on the set alone. A letter outside the switch adds nothing.
    names.sort();
    return names;
}

// The caller owns the job; the tests wrap it in a unique_ptr at once.
SnapshotJob* job(const QString& id, SnapshotMode::Mode mode = SnapshotMode::Complete)
{
    auto* j = new SnapshotJob;
    j->jobId = id;
    j->mode = mode;
    return j;
}

QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

class TestRestBuilder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Names a file in a new temporary directory that no test here creates, so a configuration
        // on the machine running the tests does not come in.
        qputenv("ORV_CORE_CONFIG", m_config.filePath(QStringLiteral("none.ini")).toLocal8Bit());
    }

    void init()
    {
        // Set again before each test and each data row, because baseAddresses() leaves other
        // values or none behind.
        qputenv("ORV_BACKEND_URL", PRIMARY.toLatin1());
        qputenv("ORV_SUPPORT_URL", SECONDARY.toLatin1());
    }

    // The calls are stored, not made: builds() runs them on a creator that has its account id and
    // token. Expected bodies are written out in full, since the order of the pairs is part of what
    // is checked.
    void builds_data()
    {
        QTest::addColumn<Builder>("builder");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("headers");
        QTest::addColumn<QByteArray>("body");

        using C = OrvBackendRequestCreator;
        const QString p = PRIMARY;
        const QString s = SECONDARY;

        // Account, device and settings.
        QTest::newRow("signup, password with & and =, empty locale")
            << Builder([](C& c) { return c.registerRequest("a@b.c", "p&=w", ""); }) << 1 << p + "/v1/user/signup"
            << "ACU" << QByteArray("email=a%40b.c&password=p%26%3Dw&locale=");
        // The creator holds a token in builds(), yet the header letters have no T: a login with a
        // password must not carry it.
        QTest::newRow("login by e-mail, no token although one is held")
            << Builder([](C& c) { return c.loginRequest(QStringLiteral("a@b.c"), QStringLiteral("pw")); }) << 2
            << p + "/v1/user/login" << "ACU" << QByteArray("email=a%40b.c&password=pw");
        // The token travels in the Authorization header as given, so the body stays empty although
        // Content-Type is still set.
        QTest::newRow("login by token") << Builder([](C& c) { return c.loginRequest(QStringLiteral("Bearer x.y")); })
                                        << 2 << p + "/v1/user/login" << "ACUZ" << QByteArray();
        QTest::newRow("logout") << Builder([](C& c) { return c.logoutRequest(); }) << 3 << p + "/v1/user/logout"
                                << "ATU" << QByteArray();
        QTest::newRow("ping") << Builder([](C& c) { return c.pingRequest(); }) << 4 << p + "/v1/user/ping" << "ATU"
                              << QByteArray();
        QTest::newRow("fetch_space") << Builder([](C& c) { return c.userSpaceRequest(); }) << 5
                                     << p + "/v1/user/fetch_space" << "ATU" << QByteArray();
        QTest::newRow("devices") << Builder([](C& c) { return c.userDevicesRequest(); }) << 6
                                 << p + "/v1/user/devices" << "ATU" << QByteArray();
        // A space is sent as %20, not as the plus sign that many form encoders write.
        QTest::newRow("add_device") << Builder([](C& c) { return c.registerDeviceRequest("My Box"); }) << 7
                                    << p + "/v1/user/add_device" << "ATCU" << QByteArray("device=My%20Box");
        QTest::newRow("file_groups") << Builder([](C& c) { return c.fileGroupsExtensionsRequest(); }) << 22
                                     << p + "/v1/settings/file_groups" << "ATU" << QByteArray();
        QTest::newRow("change_password") << Builder([](C& c) { return c.changePasswordRequest("o&1", "n=2"); })
                                         << 25 << p + "/v1/user/change_password" << "ATCU"
                                         << QByteArray("old=o%261&new=n%3D2");
        // No T: this request goes out without the session token even when one is held.
        QTest::newRow("settings/general") << Builder([](C& c) { return c.backendSettings(); }) << 31
                                          << p + "/v1/settings/general" << "AU" << QByteArray();

        // Browsing, search and download.
        QTest::newRow("get_dates, page size 0")
            << Builder([](C& c) { return c.backupGetSnapshotDatesRequest("dev", 0, ""); }) << 8
            << p + "/v1/backup/snapshot/get_dates" << "ATCU" << QByteArray("device_id=dev&page_size=&token=");
        // Together with the row above: a page size of 0 becomes an empty value, not the digit 0.
        QTest::newRow("get_dates, page size 25")
            << Builder([](C& c) { return c.backupGetSnapshotDatesRequest("dev", 25, "t1"); }) << 8
            << p + "/v1/backup/snapshot/get_dates" << "ATCU" << QByteArray("device_id=dev&page_size=25&token=t1");
        QTest::newRow("add_shortcuts, later root of a tag wins")
            << Builder([](C& c) {
                   // Key 0 holds the tag and key 1 its root. The third entry repeats :desktop:, so
                   // Desk2 replaces Desktop and the JSON object has two members, in key order.
                   QList<BackupShortcutData> roots;
                   roots << BackupShortcutData{{0, ":desktop:"}, {1, ":home:/u/Desktop"}}
                         << BackupShortcutData{{0, ":documents:"}, {1, ":home:/u/Docs"}}
                         << BackupShortcutData{{0, ":desktop:"}, {1, ":home:/u/Desk2"}};
                   return c.backupAddShortcutsRequest("dev", roots);
               })
            << 9 << p + "/v1/backup/add_shortcuts" << "ATCU"
            << "device_id=dev&shortcuts_map="
                   + pe(R"({":desktop:":":home:/u/Desk2",":documents:":":home:/u/Docs"})");
        QTest::newRow("add_shortcuts, none")
            << Builder([](C& c) { return c.backupAddShortcutsRequest("dev", {}); }) << 9
            << p + "/v1/backup/add_shortcuts" << "ATCU" << QByteArray("device_id=dev&shortcuts_map=%7B%7D");
        QTest::newRow("get_shortcuts") << Builder([](C& c) { return c.backupGetShortcutsRequest("dev"); }) << 10
                                       << p + "/v1/backup/get_shortcuts" << "ATCU" << QByteArray("device_id=dev");
        // Here a date or page size of 0 is sent as an empty value; download_file and
        // delete_directory send the date as the digit 0. The two forms must not be merged.
        QTest::newRow("dir_structure, zeros empty")
            << Builder([](C& c) { return c.backupDirStructRequest("dev", 0, 0, ""); }) << 11
            << p + "/v1/backup/dir_structure" << "ATCU"
            << QByteArray("device_id=dev&snapshot_date=&page_size=&token=");
        QTest::newRow("dir_structure, values")
            << Builder([](C& c) { return c.backupDirStructRequest("dev", 1700000000, 50, "tk"); }) << 11
            << p + "/v1/backup/dir_structure" << "ATCU"
            << QByteArray("device_id=dev&snapshot_date=1700000000&page_size=50&token=tk");
        // The last argument, 5, does not appear in the body: it is the request id, which
        // requestIdsTravelAsUserAttribute() looks for on the request itself.
        QTest::newRow("get_files")
            << Builder([](C& c) { return c.backupGetFilesRequest("dev", ":home:/a b", 0, 10, "tk", 5); }) << 12
            << p + "/v1/backup/get_files" << "ATCU"
            << QByteArray("device_id=dev&parent_directory=%3Ahome%3A%2Fa%20b&snapshot_date=&page_size=10&token=tk");
        // The path is taken as plain text, so its percent sign becomes %25 and %20 turns into
        // %2520. The token stands before the page size, the reverse of get_files.
        QTest::newRow("file_version, encoded value encoded again, token before page size")
            << Builder([](C& c) { return c.backupFileVersions("dev", "/x%20y", "tk", 0); }) << 13
            << p + "/v1/backup/file_version" << "ATCU"
            << QByteArray("device_id=dev&abs_file_name=%2Fx%2520y&token=tk&page_size=");
        // The empty extension list adds no pair, while the two types become file_types[0] and
        // file_types[1]. A number of 0 and a number that is not set give the same empty value, and
        // the id 77 stays out of the body.
        QTest::newRow("search, no extensions, two types, zeros empty")
            << Builder([](C& c) {
                   SearchFileData data{{0, "dev"}, {1, "report"}, {2, 0u}, {4, 0ull},
                                       {7, QStringList()}, {8, QStringList({"doc", "img"})}, {9, "nt"}};
                   return c.searchInBackupAndDriveRequest(data, 77);
               })
            << 20 << p + "/v1/search/search" << "ATCU"
            << QByteArray("device_id=dev&base_item_name=report&page_size=&file_min_size=&file_max_size="
                          "&item_date_from=&item_date_to=&file_types%5B0%5D=doc&file_types%5B1%5D=img&token=nt");
        // The mirror case: device, name and token are not set but their pairs are still sent
        // empty, and 5000000000 needs more than 32 bits.
        QTest::newRow("search, every value")
            << Builder([](C& c) {
                   SearchFileData data{{2, 25u}, {3, 10ull}, {4, 5000000000ull}, {5, 100ull}, {6, 200ull},
                                       {7, QStringList({"pdf", "txt"})}};
                   return c.searchInBackupAndDriveRequest(data, -1);
               })
            << 20 << p + "/v1/search/search" << "ATCU"
            << QByteArray("device_id=&base_item_name=&page_size=25&file_min_size=10&file_max_size=5000000000"
                          "&item_date_from=100&item_date_to=200&file_ext%5B0%5D=pdf&file_ext%5B1%5D=txt&token=");
        QTest::newRow("download_file, date 0 sent as 0")
            << Builder([](C& c) { return c.backupDownloadFileRequest("dev", ":home:/f", 0); }) << 21
            << p + "/v1/backup/download_file" << "ATCU"
            << QByteArray("device_id=dev&abs_item_name=%3Ahome%3A%2Ff&snapshot_date=0");
        // Reserved characters are encoded once, the two UTF-8 bytes of the umlaut one by one, and
        // ~ stays as it is. The date is the largest 32-bit unsigned value and must not turn
        // negative.
        QTest::newRow("download_file, reserved and non-ASCII characters, largest date")
            << Builder([](C& c) {
                   return c.backupDownloadFileRequest("d&=v", QString::fromUtf8(":home:/a b/\xC3\xBC~%.txt"), 4294967295u);
               })
            << 21 << p + "/v1/backup/download_file" << "ATCU"
            << QByteArray("device_id=d%26%3Dv&abs_item_name=%3Ahome%3A%2Fa%20b%2F%C3%BC~%25.txt&snapshot_date=4294967295");

        // Snapshot and upload.
        QTest::newRow("snapshot/start") << Builder([](C& c) { return c.backupSnapshotStartRequest(0); }) << 14
                                        << p + "/v1/backup/snapshot/start" << "ATCU" << QByteArray("size=0");
        // Larger than 32 bits can hold, so the size must keep its 64-bit type up to the text.
        QTest::newRow("snapshot/start, large")
            << Builder([](C& c) { return c.backupSnapshotStartRequest(123456789012ull); }) << 14
            << p + "/v1/backup/snapshot/start" << "ATCU" << QByteArray("size=123456789012");
        QTest::newRow("snapshot/complete") << Builder([](C& c) { return c.backupSnapshotCompleteRequest(); }) << 15
                                           << p + "/v1/backup/snapshot/complete" << "ATU" << QByteArray();
        // Body order differs from key order: sign_md5 comes from key 8 and precedes sign_sha256
        // from key 7, and the creation date, key 5, comes last. Keys 6 and 10 are not sent. The
        // empty record still gives its nine pairs, with empty text and 0 for numbers.
        QTest::newRow("begin_upload, full record and empty record")
            << Builder([](C& c) {
                   BackupFileData full{{0, QDir::homePath() + "/docs/a b.txt"}, {1, QByteArray("m1")},
                                       {2, QByteArray("s1")}, {3, 42ull}, {4, 1000u}, {5, 900u},
                                       {6, "/tmp/sig"}, {7, QByteArray("ss")}, {8, QByteArray("sm")},
                                       {9, 7ull}, {10, 2345}};
                   BackupFileData empty;
                   return c.backupBeginUpload({&full, &empty});
               })
            << 16 << p + "/v1/backup/begin_upload" << "ATCU"
            << QByteArray("batch%5B0%5D%5Babs_file_name%5D=") + pe(homeTagged("/docs/a b.txt"))
                   + "&batch%5B0%5D%5Bmd5%5D=m1&batch%5B0%5D%5Bsha256%5D=s1&batch%5B0%5D%5Bsize%5D=42"
                     "&batch%5B0%5D%5Bmodification_date%5D=1000&batch%5B0%5D%5Bsign_md5%5D=sm"
                     "&batch%5B0%5D%5Bsign_sha256%5D=ss&batch%5B0%5D%5Bsign_size%5D=7"
                     "&batch%5B0%5D%5Bcreation_date%5D=900"
                     "&batch%5B1%5D%5Babs_file_name%5D=&batch%5B1%5D%5Bmd5%5D=&batch%5B1%5D%5Bsha256%5D="
                     "&batch%5B1%5D%5Bsize%5D=0&batch%5B1%5D%5Bmodification_date%5D=0"
                     "&batch%5B1%5D%5Bsign_md5%5D=&batch%5B1%5D%5Bsign_sha256%5D=&batch%5B1%5D%5Bsign_size%5D=0"
                     "&batch%5B1%5D%5Bcreation_date%5D=0";
        // Even with nothing to send the Content-Type header stays, unlike the requests that take
        // no parameters.
        QTest::newRow("begin_upload, empty list")
            << Builder([](C& c) { return c.backupBeginUpload({}); }) << 16 << p + "/v1/backup/begin_upload"
            << "ATCU" << QByteArray();
        QTest::newRow("negotiate_upload, mixed modes")
            << Builder([](C& c) {
                   // The jobs are freed when this function returns, before builds() reads the
                   // body, so the creator has to finish the body during the call.
                   std::unique_ptr<SnapshotJob> a(job("j1")), b(job("j2", SnapshotMode::Delta)), d(job("j3"));
                   // j2 is a delta upload and gets three more pairs; the complete jobs around it
                   // send their id alone.
                   b->deltaSize = 10;
                   b->deltaMd5 = "dm";
                   b->deltaSha256 = "ds";
                   return c.backupUploadParams({a.get(), b.get(), d.get()});
               })
            << 17 << p + "/v1/backup/negotiate_upload" << "ATCU"
            << QByteArray("batch%5B0%5D%5Bjob_id%5D=j1&batch%5B1%5D%5Bjob_id%5D=j2&batch%5B1%5D%5Bdelta_size%5D=10"
                          "&batch%5B1%5D%5Bdelta_md5%5D=dm&batch%5B1%5D%5Bdelta_sha256%5D=ds"
                          "&batch%5B2%5D%5Bjob_id%5D=j3");
        // An empty list leaves its key out instead of sending an empty array, so j3 goes out with
        // its id alone.
        QTest::newRow("upload_urls, optional lists")
            << Builder([](C& c) {
                   return c.backupUploadUrls({SnapshotUrlData("j1", {1, 2}, {}), SnapshotUrlData("j2", {}, {3}),
                                              SnapshotUrlData("j3", {}, {})});
               })
            << 18 << p + "/v1/backup/upload_urls" << "ATCU"
            << "input=" + pe(R"({"batch":[{"job_id":"j1","part_numbers":[1,2]},)"
                             R"({"job_id":"j2","sign_part_numbers":[3]},{"job_id":"j3"}]})");
        QTest::newRow("upload_urls, empty list")
            << Builder([](C& c) { return c.backupUploadUrls({}); }) << 18 << p + "/v1/backup/upload_urls" << "ATCU"
            << "input=" + pe(R"({"batch":[]})");
        // The job's map is ordered by number, 2 before 10, but the JSON keys are text, where "10"
        // sorts before "2".
        QTest::newRow("complete_upload, part 10 before part 2")
            << Builder([](C& c) {
                   std::unique_ptr<SnapshotJob> a(job("j1")), b(job("j2"));
                   a->partEtags = {{2, "e2"}, {10, "e10"}};
                   b->signPartEtags = {{1, "s1"}};
                   return c.backupCompleteUpload({a.get(), b.get()});
               })
            << 19 << p + "/v1/backup/complete_upload" << "ATCU"
            << "input=" + pe(R"({"batch":[{"job_id":"j1","part_etags":{"10":"e10","2":"e2"}},)"
                             R"({"job_id":"j2","sign_part_etags":{"1":"s1"}}]})");
        QTest::newRow("complete_upload, quoted tags and a name to escape")
            << Builder([](C& c) {
                   std::unique_ptr<SnapshotJob> a(job(QString::fromUtf8("j\xc3\xa9\n\\")));
                   a->partEtags = {{1, "\"e1\""}};
                   a->signPartEtags = {{1, QString::fromUtf8("s\x01")}};
                   return c.backupCompleteUpload({a.get(), nullptr});
               })
            << 19 << p + "/v1/backup/complete_upload" << "ATCU"
            << "input=" + pe("{\"batch\":[{\"job_id\":\"j\xc3\xa9\\n\\\\\",\"part_etags\":{\"1\":\"\\\"e1\\\"\"},"
                             "\"sign_part_etags\":{\"1\":\"s\\u0001\"}}]}");

        // Delete and support.
        QTest::newRow("delete_directory, date 0 sent as 0")
            << Builder([](C& c) { return c.deleteDirectory(":home:/d", "dev", 0, ""); }) << 23
            << p + "/v1/backup/delete_directory" << "ATCU"
            << QByteArray("directory=%3Ahome%3A%2Fd&device_id=dev&snapshot_date=0&token=");
        // The first file gives its dates as seconds under snapshot_dates[0] and [1]; the second
        // has none and sends just its name. The snapshot_date=5 at the end is the call's own
        // argument, separate from the dates per file.
        QTest::newRow("delete_files, two and zero dates")
            << Builder([](C& c) {
                   return c.deleteBatchOfFiles({DeleteBatchOfFilesData("/a", {at(1000), at(2000)}),
                                                DeleteBatchOfFilesData("/b", {})},
                                               "dev", 5);
               })
            << 24 << p + "/v1/backup/delete_files" << "ATCU"
            << QByteArray("batch%5B0%5D%5Babs_file_name%5D=%2Fa&batch%5B0%5D%5Bsnapshot_dates%5D%5B0%5D=1000"
                          "&batch%5B0%5D%5Bsnapshot_dates%5D%5B1%5D=2000&batch%5B1%5D%5Babs_file_name%5D=%2Fb"
                          "&device_id=dev&snapshot_date=5");
        QTest::newRow("delete_files, no files")
            << Builder([](C& c) { return c.deleteBatchOfFiles({}, "dev", 0); }) << 24
            << p + "/v1/backup/delete_files" << "ATCU" << QByteArray("device_id=dev&snapshot_date=0");
        // From here on the rows expect the second base address, and the line break in the message
        // becomes %0A.
        QTest::newRow("create_ticket")
            << Builder([](C& c) { return c.supportCreateTicket(3, "Sub j", "Line1\nLine2", "open"); }) << 26
            << s + "/v1/support/create_ticket" << "ATCU"
            << QByteArray("ticket_problem_type_id=3&subject=Sub%20j&message=Line1%0ALine2&status=open");
        QTest::newRow("get_ticket_problem_types") << Builder([](C& c) { return c.supportGetTicketProblemTypes(); })
                                                  << 27 << s + "/v1/support/get_ticket_problem_types" << "ATU"
                                                  << QByteArray();
        QTest::newRow("get_tickets_after_date") << Builder([](C& c) { return c.supportGetTickets(0); }) << 28
                                                << s + "/v1/support/get_tickets_after_date" << "ATCU"
                                                << QByteArray("date=0");
        QTest::newRow("mark_as_read, one id") << Builder([](C& c) { return c.supportMarkAsRead({17}); }) << 29
                                              << s + "/v1/support/mark_as_read" << "ATCU"
                                              << QByteArray("messages%5B0%5D=17");
        // An empty list gives no pair, not an empty messages value.
        QTest::newRow("mark_as_read, none") << Builder([](C& c) { return c.supportMarkAsRead({}); }) << 29
                                            << s + "/v1/support/mark_as_read" << "ATCU" << QByteArray();
        QTest::newRow("reply_to_ticket") << Builder([](C& c) { return c.supportReplyToTicket(9, "s", "m"); }) << 30
                                         << s + "/v1/support/reply_to_ticket" << "ATCU"
                                         << QByteArray("ticket_id=9&subject=s&message=m");
    }

    void builds()
    {
        QFETCH(Builder, builder);
        QFETCH(int, id);
        QFETCH(QString, uri);
        QFETCH(QString, headers);
        QFETCH(QByteArray, body);

        OrvBackendRequestCreator creator;
        // Set before the builder runs, since a request takes its headers when it is made.
        creator.m_accessId = QStringLiteral("acc");
        creator.m_sessionToken = QStringLiteral("tok");
        std::unique_ptr<IOrvHttpRequest> request(builder(creator));

        QCOMPARE(int(request->getId()), id);
        QCOMPARE(int(request->getType()), int(HttpRequestType::Post));
        QCOMPARE(request->getUri(), uri);
        QStringList names = request->getHeaders().keys();
        names.sort();
        // Comparing the full lists of names catches a header too many as well as one that is
        // missing.
        QCOMPARE(names, headerNames(headers));
        QCOMPARE(request->getBody(), body);
        // A request that has not been sent has no error, status or response yet.
        QCOMPARE(int(request->getError()), 0);
        QCOMPARE(int(request->getStatusCode()), 0);
        QVERIFY(request->getResponse().isEmpty());

        // Each row's letters include A and U, so these two values are checked without a condition;
        // the others only where the row expects them.
        QCOMPARE(request->getHeader(orv_http::HEAD_ACCESS_ID).toString(), QStringLiteral("acc"));
        QCOMPARE(request->getHeader(orv_http::HEAD_USER_AGENT).toString(),
                 QStringLiteral("Orvane Backup App %1 linux").arg(QStringLiteral(ORV_APP_VERSION)));
        if (headers.contains(QLatin1Char('T')))
            QCOMPARE(request->getHeader(orv_http::HEAD_SESSION_ID).toString(), QStringLiteral("tok"));
        if (headers.contains(QLatin1Char('C')))
            QCOMPARE(request->getHeader(orv_http::HEAD_CONTENT_TYPE).toByteArray(),
                     QByteArray("application/x-www-form-urlencoded"));
        if (headers.contains(QLatin1Char('Z')))
            QCOMPARE(request->getHeader(orv_http::HEAD_AUTHORIZATION).toString(), QStringLiteral("Bearer x.y"));
    }

    // The form encoding written straight into bodies gives the bytes of the general one, for
    // every ASCII character and for text beyond it.
    void formValueEncodedAsEveryPair()
    {
        QList<QByteArray> values;
        // Starts at 1, so the zero byte is left out, and stops before 0x80, where a single byte is
        // no longer valid UTF-8.
        for (int c = 1; c < 0x80; ++c)
            values.append(QByteArray(1, char(c)));
        values << QByteArray("{\"batch\":[{\"job_id\":\"a b/c\"}]}") << QByteArray("\xc3\xa9t\xc3\xa9 ~._-")
               << QByteArray("\xe2\x82\xac%20+&=");
        for (const QByteArray& value : qAsConst(values)) {
            QByteArray body;
            OrvRestOperations::appendFormValue(body, value);
            // The general encoder writes x= before the value; mid(2) removes it, and the false
            // leaves out the closing ampersand.
            QCOMPARE(body, Utils::percentEncodedParam(QStringLiteral("x"), QString::fromUtf8(value), false).mid(2));
        }
    }

    // The two upload bodies are the form-encoded text of the JSON document Qt writes for them, for
    // values that need escapes or lie beyond ASCII and for batches of many parts.
    void uploadBodiesAreTheJsonDocument_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("parts");
        const QString odd = QStringLiteral("q\"b\\s/ +&=~._-%:{}[],");
        const QString beyond = odd + QString::fromUtf8("\xc3\xa9\xe2\x82\xac");
        QTest::newRow("plain ids, one part") << QStringList{QStringLiteral("a1"), QStringLiteral("b2")} << 1;
        QTest::newRow("ids to escape and encode, 12 parts")
            << QStringList{odd, QStringLiteral("\""), QStringLiteral("\\"), QString()} << 12;
        QTest::newRow("text beyond ASCII") << QStringList{beyond, QString::fromUtf8("\xf0\x9f\x98\x80")} << 2;
        QTest::newRow("a batch of 50, 3 parts") << [] {
            QStringList ids;
            for (int i = 0; i < 50; ++i)
                ids << QStringLiteral("0123456789abcdef%1").arg(i);
            return ids;
        }() << 3;
        // 0x01 and 0x1f lie in the range that JSON must escape; 0x7f lies outside it.
        QTest::newRow("control characters") << QStringList{QStringLiteral("\x01\x1f"), QString(QChar(0x7f))} << 2;
    }

    void uploadBodiesAreTheJsonDocument()
    {
        QFETCH(QStringList, ids);
        QFETCH(int, parts);
        QList<SnapshotUrlData> asked;
        std::vector<std::unique_ptr<SnapshotJob>> jobs;
        QList<SnapshotJob*> completed;
        QJsonArray urls, etags;
        for (int j = 0; j < ids.size(); ++j) {
            // Both lists end up non-empty, since parts is at least 1 and part 1 is odd; the
            // expected objects below can therefore hold both keys for each job.
            SnapshotUrlData urlData(ids.at(j), {}, {});
            jobs.emplace_back(job(ids.at(j)));
            QJsonArray numbers, signNumbers;
            QJsonObject tags, signTags;
            // Part numbers past 9 sort as text in the tag maps; one near the 32-bit end.
            for (uint part = 1; part <= uint(parts); ++part) {
                // With 12 parts the numbers are 1 to 11 and then 4294967295; with 1 or 2 parts
                // they are just the part itself.
                const uint number = part == uint(parts) && parts > 2 ? 4294967295u : part;
                const QString tag = ids.at(j) + QString::number(number);
                urlData.partNumbers << number;
                // The cast keeps 4294967295 positive; as an int it would be -1.
                numbers.append(qint64(number));
                jobs.back()->partEtags.insert(number, tag);
                tags.insert(QString::number(number), tag);
                // Every odd part also becomes a signature part: with 3 parts these are 1 and
                // 4294967295, with 12 the six from 1 to 11.
                if (part % 2 == 1) {
                    urlData.signPartNumbers << number;
                    signNumbers.append(qint64(number));
                    // The tag contains double quotes, which the JSON text has to escape.
                    jobs.back()->signPartEtags.insert(number, QStringLiteral("\"s%1\"").arg(number));
                    signTags.insert(QString::number(number), QStringLiteral("\"s%1\"").arg(number));
                }
            }
            asked << urlData;
            // The vector may move its unique_ptrs as it grows, but the jobs stay where they are,
            // so these raw pointers remain valid.
            completed << jobs.back().get();
            urls.append(QJsonObject{{orv_http::POST_JOB_ID, ids.at(j)},
                                    {orv_http::POST_JOB_CHUNK_NUMS, numbers},
                                    {orv_http::POST_JOB_SIGN_CHUNK_NUMS, signNumbers}});
            etags.append(QJsonObject{{orv_http::POST_JOB_ID, ids.at(j)},
                                     {orv_http::POST_JOB_CHUNK_ETAGS, tags},
                                     {orv_http::POST_JOB_SIGN_CHUNK_ETAGS, signTags}});
        }
        const auto form = [](const QJsonArray& batch) {
            return "input=" + pe(QJsonDocument(QJsonObject{{orv_http::POST_BATCH, batch}}).toJson(QJsonDocument::Compact));
        };
        OrvBackendRequestCreator creator;
        std::unique_ptr<IOrvHttpRequest> urlRequest(creator.backupUploadUrls(asked));
        std::unique_ptr<IOrvHttpRequest> completeRequest(creator.backupCompleteUpload(completed));
        // Bytes are compared, not parsed JSON, so the bodies must also have QJsonObject's order of
        // keys, "10" before "2" among the tags.
        QCOMPARE(urlRequest->getBody(), form(urls));
        QCOMPARE(completeRequest->getBody(), form(etags));
    }

    // The negotiate body is the general form encoding of its pairs, for ids and digests that
    // need encoding or lie beyond ASCII, null entries and deltas of any size.
    void negotiateBodyIsEveryPair_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("deltas"); // per id: 'd' delta, 'n' no job there, else complete
        QTest::newRow("plain ids") << QStringList{QStringLiteral("j1"), QStringLiteral("j2")} << QStringLiteral("cc");
        QTest::newRow("ids to encode") << QStringList{QStringLiteral("a b&c=d+e%f/g~._-"), QString(), QStringLiteral("\"\\")}
                                       << QStringLiteral("ccc");
        // Half of a surrogate pair has no UTF-8 form of its own; both encodings have to deal with
        // it in the same way.
        QTest::newRow("beyond ASCII, a lone surrogate")
            << QStringList{QString::fromUtf8("\xc3\xa9t\xc3\xa9\xe2\x82\xac"), QString::fromUtf8("\xf0\x9f\x98\x80"),
                           QString(QChar(0xd800)) + QStringLiteral("x")}
            << QStringLiteral("cdc");
        // The null entry sends nothing but keeps its position: the body has batch[0], batch[2] and
        // batch[3].
        QTest::newRow("deltas and null entries")
            << QStringList{QStringLiteral("d1"), QStringLiteral("x"), QStringLiteral("d2"), QStringLiteral("c3")}
            << QStringLiteral("dndc");
        QTest::newRow("a batch of 50, past position 9") << [] {
            QStringList ids;
            for (int i = 0; i < 50; ++i)
                ids << QStringLiteral("0123456789abcdef%1").arg(i);
            return ids;
        }() << QString(50, QLatin1Char('c'));
    }

    void negotiateBodyIsEveryPair()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, deltas);
        std::vector<std::unique_ptr<SnapshotJob>> owned;
        QList<SnapshotJob*> jobs;
        QByteArray expected;
        // Each pair is written with a closing ampersand, and the last one is cut off after the
        // loop.
        const auto pair = [&expected](int i, const QString& field, const QVariant& value) {
            expected += Utils::percentEncodedParam(OrvRestOperations::batchKey(i, field), value, true);
        };
        for (int i = 0; i < ids.size(); ++i) {
            const QChar kind = deltas.at(i);
            if (kind == QLatin1Char('n')) {
                jobs << nullptr;
                continue;
            }
            owned.emplace_back(job(ids.at(i), kind == QLatin1Char('d') ? SnapshotMode::Delta : SnapshotMode::Complete));
            SnapshotJob* j = owned.back().get();
            jobs << j;
            pair(i, orv_http::POST_JOB_ID, ids.at(i));
            if (kind != QLatin1Char('d'))
                continue;
            // Even positions get 18446744073709551615 and odd ones 0: the delta in cdc sits at 1
            // and sends 0, those in dndc sit at 0 and 2 and send the largest value.
            j->deltaSize = i % 2 ? 0 : std::numeric_limits<quint64>::max();
            // The UTF-8 bytes of an accented letter, then 0xff, which does not occur in UTF-8: a
            // digest that is not valid text must be treated alike by both encoders.
            j->deltaMd5 = QByteArray("m d&") + char(0xc3) + char(0xa9) + char(0xff);
            j->deltaSha256 = "s%=";
            pair(i, orv_http::POST_JOB_DELTA_SIZE, j->deltaSize);
            pair(i, orv_http::POST_JOB_DELTA_MD5, j->deltaMd5);
            pair(i, orv_http::POST_JOB_DELTA_SHA256, j->deltaSha256);
        }
        expected.chop(1);
        OrvBackendRequestCreator creator;
        std::unique_ptr<IOrvHttpRequest> request(creator.backupUploadParams(jobs));
        QCOMPARE(request->getBody(), expected);
        // The overload that takes ids knows nothing of deltas or null entries, so it is compared
        // only for batches of complete jobs.
        if (!deltas.contains(QLatin1Char('d')) && !deltas.contains(QLatin1Char('n')))
            QCOMPARE(OrvRestOperations::negotiateUploadBody(ids), expected);
    }

    // A negotiate body built ahead from ids goes out only for jobs of exactly those ids, all of
    // them complete uploads, and only once.
    void preparedNegotiateBody_data()
    {
        QTest::addColumn<QStringList>("prepared");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("deltas");
        const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("the same jobs") << ab << ab << QStringLiteral("cc");
        QTest::newRow("other ids") << ab << QStringList{QStringLiteral("a"), QStringLiteral("c")} << QStringLiteral("cc");
        QTest::newRow("other order") << ab << QStringList{QStringLiteral("b"), QStringLiteral("a")} << QStringLiteral("cc");
        QTest::newRow("fewer jobs") << ab << QStringList{QStringLiteral("a")} << QStringLiteral("c");
        QTest::newRow("more jobs") << ab << (ab + QStringList{QStringLiteral("c")}) << QStringLiteral("ccc");
        // The ids match, but b now needs its delta pairs, so the prepared body would be wrong.
        QTest::newRow("one a delta now") << ab << ab << QStringLiteral("cd");
        QTest::newRow("one not there") << ab << ab << QStringLiteral("cn");
        QTest::newRow("nothing prepared") << QStringList() << ab << QStringLiteral("cc");
    }

    void preparedNegotiateBody()
    {
        QFETCH(QStringList, prepared);
        QFETCH(QStringList, sent);
        QFETCH(QString, deltas);
        std::vector<std::unique_ptr<SnapshotJob>> owned;
        QList<SnapshotJob*> jobs;
        for (int i = 0; i < sent.size(); ++i) {
            if (deltas.at(i) == QLatin1Char('n')) {
                jobs << nullptr;
                continue;
            }
            owned.emplace_back(job(sent.at(i), deltas.at(i) == QLatin1Char('d') ? SnapshotMode::Delta : SnapshotMode::Complete));
            // Set on complete jobs as well: their mode, not these fields, has to decide whether
            // delta pairs are sent.
            owned.back()->deltaSize = 5;
            owned.back()->deltaMd5 = "dm";
            owned.back()->deltaSha256 = "ds";
            jobs << owned.back().get();
        }
        OrvBackendRequestCreator creator;
        creator.prepareUploadParams(prepared);
        std::unique_ptr<IOrvHttpRequest> first(creator.backupUploadParams(jobs));
        // The result must be the same whether the prepared body was used or not, so this compares
        // it with one built from the jobs directly.
        QCOMPARE(first->getBody(), OrvRestOperations::negotiateUploadBody(jobs));
        // Dropped by the first call: jobs of the prepared ids are then built from themselves.
        QList<SnapshotJob*> preparedJobs;
        for (const QString& id : qAsConst(prepared)) {
            // Deltas on purpose: a prepared body left over would match these ids but have no
            // delta_size, which the last check looks for. With nothing prepared the list is empty
            // and delta_size must be absent.
            owned.emplace_back(job(id, SnapshotMode::Delta));
            preparedJobs << owned.back().get();
        }
        std::unique_ptr<IOrvHttpRequest> second(creator.backupUploadParams(preparedJobs));
        QCOMPARE(second->getBody(), OrvRestOperations::negotiateUploadBody(preparedJobs));
        QCOMPARE(second->getBody().contains("delta_size"), !prepared.isEmpty());
    }

    void requestIdsTravelAsUserAttribute()
    {
        OrvBackendRequestCreator creator;
        // An id of -1 stands for none and leaves the attribute unset, while 0 is a real id and
        // must come back as 0.
        std::unique_ptr<IOrvHttpRequest> none(creator.backupGetFilesRequest("d", "p", 0, 0, "", -1));
        std::unique_ptr<IOrvHttpRequest> zero(creator.backupGetFilesRequest("d", "p", 0, 0, "", 0));
        // 1 << 40 does not fit in 32 bits, so a search id has to stay a 64-bit value.
        std::unique_ptr<IOrvHttpRequest> search(creator.searchInBackupAndDriveRequest({}, qint64(1) << 40));
        std::unique_ptr<IOrvHttpRequest> noSearch(creator.searchInBackupAndDriveRequest({}, -1));
        QVERIFY(!none->getUserAttribute().isValid());
        QCOMPARE(zero->getUserAttribute(), QVariant(int(0)));
        QCOMPARE(search->getUserAttribute(), QVariant(qint64(1) << 40));
        QVERIFY(!noSearch->getUserAttribute().isValid());
    }

    void homePathsAreSentTagged()
    {
        OrvBackendRequestCreator creator;
        BackupFileData file{{0, QDir::homePath() + QStringLiteral("/secret/plan.txt")}};
        std::unique_ptr<IOrvHttpRequest> request(creator.backupBeginUpload({&file}));
        // Decoded first, so that the tag can be read as :home: and a home path could not hide
        // behind %2F.
        const QByteArray decoded = QByteArray::fromPercentEncoding(request->getBody());
        QVERIFY2(decoded.startsWith("batch[0][abs_file_name]=:home:"), decoded.constData());
        QVERIFY(!decoded.contains(QDir::homePath().toUtf8() + "/secret"));
    }

    // A body built ahead goes out only for the very records it was built from, unchanged since.
    void preparedBeginUploadBody_data()
    {
        QTest::addColumn<QString>("since");
        QTest::newRow("unchanged") << QString();
        QTest::newRow("a record changed") << QStringLiteral("changed");
        QTest::newRow("other records") << QStringLiteral("other");
        QTest::newRow("dropped") << QStringLiteral("dropped");
    }

    void preparedBeginUploadBody()
    {
        QFETCH(QString, since);
        OrvBackendRequestCreator creator;
        const auto file = [](const QString& name, const QByteArray& md5) {
            return BackupFileData{{BackupFileDataField::AbsFileName, QStringLiteral("/data/") + name},
                                  {BackupFileDataField::Md5, md5},
                                  {BackupFileDataField::Size, qulonglong(name.size())}};
        };
        BackupFileData a = file(QStringLiteral("a"), "aa");
        BackupFileData b = file(QStringLiteral("bb"), "bb");
        QList<BackupFileData*> files{&a, &b};
        // Called on the class, so the prepared body belongs to no single creator and could carry
        // over into another test unless it is used up or dropped.
        OrvBackendRequestCreator::prepareBeginUploadBody(files);
        // The record's address stays the same and only its content changes, so comparing pointers
        // alone would let the old body through.
        if (since == QLatin1String("changed"))
            b.insert(BackupFileDataField::Md5, QByteArray("changed"));
        else if (since == QLatin1String("other"))
            files = {&b, &a};
        else if (since == QLatin1String("dropped"))
            OrvBackendRequestCreator::dropPreparedBeginUploadBody();
        std::unique_ptr<IOrvHttpRequest> sent(creator.backupBeginUpload(files));
        // Nothing prepared is left: this one is built from the records as they are.
        std::unique_ptr<IOrvHttpRequest> fresh(creator.backupBeginUpload(files));
        // In the changed and reordered cases a stale body would differ from the fresh one; in the
        // other two both ways give the same bytes.
        QCOMPARE(sent->getBody(), fresh->getBody());
        QCOMPARE(sent->getBody().contains("changed"), since == QLatin1String("changed"));
    }

    // The records of a body sent go away on their thread; what was kept of them goes with the
    // next body built ahead, or with the drop.
    void preparedBeginUploadBodyOutlivesItsRecords()
    {
        OrvBackendRequestCreator creator;
        // Later rounds prepare a body after the record of the round before is deleted, and a new
        // record may get the same address; its name differs, r0 to r2, so a mixed-up body would
        // show.
        for (int round = 0; round < 3; ++round) {
            auto* record = new BackupFileData{{BackupFileDataField::AbsFileName, QStringLiteral("/data/r%1").arg(round)},
                                              {BackupFileDataField::Md5, QByteArray("m")}};
            const QList<BackupFileData*> files{record};
            OrvBackendRequestCreator::prepareBeginUploadBody(files);
            std::unique_ptr<IOrvHttpRequest> sent(creator.backupBeginUpload(files));
            // Worked out while the record is alive, since it is read here; the comparison follows
            // after the delete.
            const QByteArray expected = OrvRestOperations::beginUploadBody(
                files, OrvRestOperations::BeginUploadForm::TaggedNames32BitDates);
            delete record;
            QCOMPARE(sent->getBody(), expected);
        }
        // Drops what the last round left behind, after its record is gone, so the next request
        // starts from nothing prepared.
        OrvBackendRequestCreator::dropPreparedBeginUploadBody();
        BackupFileData other{{BackupFileDataField::AbsFileName, QStringLiteral("/data/other")}};
        std::unique_ptr<IOrvHttpRequest> fresh(creator.backupBeginUpload({&other}));
        QVERIFY(fresh->getBody().contains("other"));
    }

    void baseAddresses_data()
    {
        QTest::addColumn<QByteArray>("primary");
        QTest::addColumn<QByteArray>("secondary");
        QTest::addColumn<QString>("pingUri");
        QTest::addColumn<QString>("supportUri");
        const QString ping = QStringLiteral("/v1/user/ping");
        const QString support = QStringLiteral("/v1/support/get_ticket_problem_types");
        QTest::newRow("only primary changed") << QByteArray("http://127.0.0.1:9100") << SECONDARY.toLatin1()
                                              << "http://127.0.0.1:9100" + ping << SECONDARY + support;
        QTest::newRow("only secondary changed") << PRIMARY.toLatin1() << QByteArray("https://help.invalid")
                                                << PRIMARY + ping << "https://help.invalid" + support;
        // The slash at the end of the base is removed, so the address does not get two before v1.
        QTest::newRow("trailing slash") << QByteArray("http://127.0.0.1:9100/") << SECONDARY.toLatin1()
                                        << "http://127.0.0.1:9100" + ping << SECONDARY + support;
        // Empty means unset here: both kinds of request then fall back to the same default host.
        QTest::newRow("unset: one default origin") << QByteArray() << QByteArray()
                                                   << orv_http::API_DEFAULT_HOST_URL + ping
                                                   << orv_http::API_DEFAULT_HOST_URL + support;
    }

    void baseAddresses()
    {
        QFETCH(QByteArray, primary);
        QFETCH(QByteArray, secondary);
        QFETCH(QString, pingUri);
        QFETCH(QString, supportUri);
        // Removing the variable differs from setting it to an empty text; the row with no
        // addresses is about the first.
        if (primary.isEmpty())
            qunsetenv("ORV_BACKEND_URL");
        else
            qputenv("ORV_BACKEND_URL", primary);
        if (secondary.isEmpty())
            qunsetenv("ORV_SUPPORT_URL");
        else
            qputenv("ORV_SUPPORT_URL", secondary);
        // Made after the variables are in place, so it cannot pick up the values init() set.
        OrvBackendRequestCreator creator;
        std::unique_ptr<IOrvHttpRequest> ping(creator.pingRequest());
        std::unique_ptr<IOrvHttpRequest> support(creator.supportGetTicketProblemTypes());
        QCOMPARE(ping->getUri(), pingUri);
        QCOMPARE(support->getUri(), supportUri);
    }

    void requestsCarryTheTokenOfTheirTime()
    {
        OrvBackendRequestCreator creator;
        std::unique_ptr<IOrvHttpRequest> before(creator.pingRequest());
        // The change reaches only requests made later; the first keeps what it took when built.
        creator.m_sessionToken = QStringLiteral("new");
        std::unique_ptr<IOrvHttpRequest> after(creator.pingRequest());
        // toString() gives the same empty text for a header with no value and for a missing one,
        // so isValid() separately proves that the header is there.
        QCOMPARE(before->getHeader(orv_http::HEAD_SESSION_ID).toString(), QString());
        QVERIFY(before->getHeader(orv_http::HEAD_SESSION_ID).isValid());
        QCOMPARE(after->getHeader(orv_http::HEAD_SESSION_ID).toString(), QStringLiteral("new"));
    }

private:
    // Uses the project's own tag code for the expected path, so the begin_upload row checks the
    // encoding; homePathsAreSentTagged() checks the literal :home: tag.
    static QByteArray homeTagged(const QString& rest)
    {
        QString path = QDir::homePath() + rest;
        TagManager().collapseToTag(path);
        return path.toUtf8();
    }

    // Lives as long as the test object, since the environment names a path in it; the directory is
    // removed with it.
    QTemporaryDir m_config;
};

QTEST_GUILESS_MAIN(TestRestBuilder)
#include "tst_restbuilder.moc"
