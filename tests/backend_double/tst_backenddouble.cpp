// orvbackend-double seen from a plain HTTP client: the protocol of every operation, the checks it
// makes on client requests, the multipart and delta upload road and the injected faults.

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <httplib.h>
#include <librsync.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>

#include "doubleinstance.h"
#include "doubleupload.h"

using namespace orv_http;
using namespace double_test;

// A batch call's "input" value: {"batch": entries}, as the service writes it.
static QByteArray batchInput(const QJsonArray& entries)
{
    // Puts the entries into the batch as they are, so a test can mix real jobs, unknown ids and
    // incomplete objects. The result is plain compact JSON; a caller still has to pass it through
    // form() as the value of POST_INPUT, which does the percent-encoding.
    return QJsonDocument(QJsonObject{{POST_BATCH, entries}}).toJson(QJsonDocument::Compact);
}

// Qt Test runs the private slots in the order they are declared, between initTestCase and
// cleanupTestCase, and runs a slot once per row when a slot of the same name with _data exists.
// Tests about plain requests share m_double; tests that need an open snapshot, special options or
// exact counts start a DoubleInstance of their own, so what they leave behind reaches no other
// test.
class TestBackendDouble : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void protocol_data();
    void protocol();
    void requestChecks_data();
    void requestChecks();
    void storageChecks();
    void tokenLoginAndPasswordChange();
    void signUpCodes_data();
    void signUpCodes();
    void confirmationBeforeLogin();
    void linkedPages();
    void shortcutsRegisterNoDevice();
    void deviceNames();
    void sessionExpiry();
    void sessionsSurviveRestart();
    void openSnapshot();
    void multipartUploadAndDownload();
    void batchCompletion();
    void batchAnswersAsQtWritesThem_data();
    void batchAnswersAsQtWritesThem();
    void uploadRefusals_data();
    void uploadRefusals();
    void beginUploadItemChecks_data();
    void beginUploadItemChecks();
    void beginUploadFieldsInAnyOrder();
    void uploadUrlsRefusals_data();
    void uploadUrlsRefusals();
    void partStoredAgainAfterRefusal_data();
    void partStoredAgainAfterRefusal();
    void deltaVersion();
    void deltaPatchBegunEarly_data();
    void deltaPatchBegunEarly();
    void deltaDigestsResumedFromTheBase();
    void deltaKeepingTheStartChecked_data();
    void deltaKeepingTheStartChecked();
    void listingRows();
    void deletes();
    void searchRows();
    void stateSurvivesRestart();
    void changesAfterASaveSurviveRestart();
    void failedPartsAreDeterministic();
    void truncatedPartDropsConnection();
    void partCutShortByClient();
    void partUploadedTwiceAtOnce();
    void completedAfterItsSnapshot_data();
    void completedAfterItsSnapshot();
    void partsNotWrittenAreRefused_data();
    void partsNotWrittenAreRefused();
    void restBodyCutShortByClient_data();
    void restBodyCutShortByClient();
    void chunkedBodies();
    void wrongCount();
    void failedDownloads();
    void refusesOtherBind();
    void slowAnswersReleased();
    void fileGroupsListPlainExtensions();

private:
    // Shared by protocol, requestChecks, signUpCodes, beginUploadItemChecks and a few more, so its
    // state adds up over the run. Two rows of protocol expect that no snapshot is open on it, and
    // an address signed up in one test is an existing account for the next one. Keep e-mail
    // addresses distinct and open no snapshot here.
    DoubleInstance m_double;
    // Scratch folder handed to rsSignature, rsDelta, rsPatch and uploadFile, and the data folder
    // named in refusesOtherBind. QTemporaryDir removes it when the test object goes.
    QTemporaryDir m_work;
};

// A failed check here makes Qt Test skip the test functions altogether, which is wanted: without a
// running, signed-in double the shared tests would fail one by one for the same reason.
void TestBackendDouble::initTestCase()
{
    // The variable names the double's executable; refusesOtherBind starts it from there by itself.
    // Checked first, so that a run without it stops at this line and not at an obscure start
    // failure.
    QVERIFY(!qEnvironmentVariable("ORV_BACKEND_DOUBLE").isEmpty());
    QVERIFY(m_double.start());
    QVERIFY(m_double.login());
}

void TestBackendDouble::cleanupTestCase()
{
    // Stopping is a check too: after the many refused and malformed requests sent to the shared
    // double, it still has to end with 0.
    QCOMPARE(m_double.stop(), 0);
}

// One row per operation: the path, the form body, the HTTP status and the top-level keys of the
// reply. The rows run in this order against the same double, so a later row may rely on an earlier
// one, as get_shortcuts does on add_shortcuts.
void TestBackendDouble::protocol_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("keys"); // top-level keys of an object reply; "[]" for an array

    // The frame shared by the paged replies. The order of the names does not matter, because
    // protocol() sorts the expected keys before it compares them.
    const QStringList paged = {VALUE_DATA, VALUE_IS_LAST_PAGE, VALUE_NEXT_TOKEN};
    const QString dev = kDevice;
    // Seven characters with spaces inside, so the password is within the 6 to 50 that signUpCodes
    // expects, and form() has spaces to encode. The empty locale is part of the row: it must not
    // be refused.
    QTest::newRow("signup") << API_USER_SIGNUP_URL
                            << form({{POST_EMAIL, QStringLiteral("new@orvane.test")}, {POST_PASSWORD, QStringLiteral("x y z w")}, {POST_LOCALE, QString()}})
                            << 200 << QStringList{POST_EMAIL};
    // The password has six characters, the shortest that passes, so the existing account is the
    // reason left for the 400. signUpCodes checks the exact code for this case.
    QTest::newRow("signup-existing") << API_USER_SIGNUP_URL << form({{POST_EMAIL, kEmail}, {POST_PASSWORD, QStringLiteral("xxxxxx")}, {POST_LOCALE, QStringLiteral("en")}})
                                     << 400 << QStringList{PARAM_ERROR};
    QTest::newRow("login-wrong-password") << API_USER_LOGIN_URL << form({{POST_EMAIL, kEmail}, {POST_PASSWORD, QStringLiteral("nope")}})
                                          << 401 << QStringList{PARAM_ERROR};
    // An empty list stands for a reply object without keys, which is a stricter demand than
    // leaving the keys unchecked: an unexpected key fails the row.
    QTest::newRow("ping") << API_USER_PING_URL << QByteArray() << 200 << QStringList{};
    QTest::newRow("fetch_space") << API_USER_FETCH_SPACE_URL << QByteArray() << 200 << QStringList{QStringLiteral("total"), QStringLiteral("used")};
    QTest::newRow("add_device") << API_USER_ADD_DEVICE_URL << form({{POST_DEVICE, QStringLiteral("My Mac")}}) << 200 << QStringList{};
    // The marker "[]" makes protocol() test for a JSON array and return before the key comparison,
    // as an array has no keys to compare.
    QTest::newRow("devices") << API_USER_DEVICES_URL << QByteArray() << 200 << QStringList{QStringLiteral("[]")};
    QTest::newRow("get_dates") << API_BACKUP_SNAPSHOT_DATES_URL << form({{POST_DEVICE_ID, dev}, {POST_PAGE_SIZE, QString()}, {POST_TOKEN, QString()}}) << 200 << paged;
    // The map travels as JSON text inside a form field, so it is encoded twice: once as JSON, once
    // by form(). This row has to stay ahead of get_shortcuts, which expects the key :desktop:
    // filed here.
    QTest::newRow("add_shortcuts") << API_BACKUP_ADD_SHORTCUTS_URL
                                   << form({{POST_DEVICE_ID, dev}, {POST_SHORTCUTS_MAP, QStringLiteral("{\":desktop:\":\":home:/Desktop\"}")}}) << 200 << QStringList{};
    // The map that add_shortcuts filed, at the top level.
    QTest::newRow("get_shortcuts") << API_BACKUP_GET_SHORTCUTS_URL << form({{POST_DEVICE_ID, dev}}) << 200 << QStringList{QStringLiteral(":desktop:")};
    // The date, page size and token are sent empty rather than left out. The row pins that an
    // empty value is taken as "not given" and not refused as a bad number.
    QTest::newRow("dir_structure") << API_BACKUP_DIR_STRUCT_URL
                                   << form({{POST_DEVICE_ID, dev}, {POST_SNAPSHOT_DATE, QString()}, {POST_PAGE_SIZE, QString()}, {POST_TOKEN, QString()}}) << 200 << paged;
    QTest::newRow("get_files") << API_BACKUP_GET_FILES_URL
                               << form({{POST_DEVICE_ID, dev}, {POST_PARENT_DIR, QStringLiteral(":home:")}, {POST_SNAPSHOT_DATE, QString()}, {POST_PAGE_SIZE, QStringLiteral("25")}, {POST_TOKEN, QString()}})
                               << 200 << paged;
    QTest::newRow("file_version") << API_BACKUP_FILE_VERSIONS_URL
                                  << form({{POST_DEVICE_ID, dev}, {POST_ABS_FILE_NAME, QStringLiteral(":home:/a")}, {POST_TOKEN, QString()}, {POST_PAGE_SIZE, QString()}}) << 200 << paged;
    // Filters that are not used go as empty fields, and the file type goes under an indexed key,
    // here with [0] appended to POST_FILE_TYPES. searchRows builds its forms in the same way.
    QTest::newRow("search") << API_SEARCH_SEARCH
                            << form({{POST_DEVICE_ID, dev}, {POST_BASE_ITEM_NAME, QStringLiteral("a")}, {POST_PAGE_SIZE, QString()}, {POST_FILE_MIN_SIZE, QString()},
                                     {POST_FILE_MAX_SIZE, QString()}, {POST_ITEM_DATE_FROM, QString()}, {POST_ITEM_DATE_TO, QString()},
                                     {POST_FILE_TYPES + QStringLiteral("[0]"), QStringLiteral("doc")}, {POST_TOKEN, QString()}})
                            << 200 << paged;
    // The body is empty as well, yet the call is a 400 and not an empty batch as for
    // negotiate_upload below. It depends on no snapshot being open on the shared double.
    QTest::newRow("begin_upload-no-open-snapshot") << API_BACKUP_BEGIN_UPLOAD_URL << QByteArray() << 400 << QStringList{PARAM_ERROR};
    QTest::newRow("negotiate-empty") << API_BACKUP_NEGOTIATE_UPLOAD_URL << QByteArray() << 200 << QStringList{POST_BATCH};
    QTest::newRow("upload_urls-empty") << API_BACKUP_UPLOAD_URLS_URL << form({{POST_INPUT, QStringLiteral("{\"batch\":[]}")}}) << 200 << QStringList{POST_BATCH};
    QTest::newRow("complete_upload-empty") << API_BACKUP_COMPLETE_UPLOAD_URL << form({{POST_INPUT, QStringLiteral("{\"batch\":[]}")}}) << 200 << QStringList{POST_BATCH};
    // A path with no version is answered 404 with an error object, unlike file_version above,
    // where an unknown path still gives 200 and the paged frame.
    QTest::newRow("download_file-missing") << API_BACKUP_DOWNLOAD_FILE
                                           << form({{POST_DEVICE_ID, dev}, {POST_ABS_ITEM_NAME, QStringLiteral(":home:/none")}, {POST_SNAPSHOT_DATE, QStringLiteral("0")}})
                                           << 404 << QStringList{PARAM_ERROR};
    QTest::newRow("file_groups") << API_FILE_GROUPS_EXTENSIONS_URL << QByteArray() << 200
                                 << QStringList{QStringLiteral("documents"), QStringLiteral("emails"), QStringLiteral("favorites"),
                                                QStringLiteral("music"), QStringLiteral("pictures"), QStringLiteral("videos")};
    // Nothing lies under this folder, and the answer is still 200 with the full frame. Success or
    // refusal is told by the code inside the object, which deletes() checks for its value.
    QTest::newRow("delete_directory") << API_DELETE_DIRECTORY
                                      << form({{POST_DIRECTORY, QStringLiteral(":home:/x")}, {POST_DEVICE_ID, dev}, {POST_SNAPSHOT_DATE, QStringLiteral("0")}, {POST_TOKEN, QString()}})
                                      << 200 << QStringList{delete_directory::VALUE_CODE, delete_directory::VALUE_DELETED_FILES,
                                                            delete_directory::VALUE_IS_LAST_PAGE, delete_directory::VALUE_NEXT_TOKEN};
    // The single key is the batch; the results per file and date lie deeper inside it. The row
    // checks the frame alone, and deletes() reads the inner codes.
    QTest::newRow("delete_files") << API_DELETE_BATCH_OF_FILES
                                  << form({{QStringLiteral("batch[0][abs_file_name]"), QStringLiteral(":home:/x")}, {QStringLiteral("batch[0][snapshot_dates][0]"), QStringLiteral("5")},
                                           {POST_DEVICE_ID, dev}, {POST_SNAPSHOT_DATE, QStringLiteral("0")}})
                                  << 200 << QStringList{delete_batch_of_files::VALUE_BATCH};
    QTest::newRow("create_ticket") << API_SUPPORT_CREATE_TICKET
                                   << form({{POST_SUPPORT_PROBLEM_TYPE_ID, QStringLiteral("1")}, {POST_SUPPORT_SUBJECT, QStringLiteral("s")}, {POST_SUPPORT_MESSAGE, QStringLiteral("m")}, {POST_SUPPORT_STATUS, support::STATUS_OPEN}})
                                   << 200 << QStringList{support::VALUE_ID};
    QTest::newRow("ticket_types") << API_SUPPORT_GET_TICKET_TYPES << QByteArray() << 200 << QStringList{VALUE_DATA};
    QTest::newRow("get_tickets") << API_SUPPORT_GET_TICKETS << form({{POST_SUPPORT_DATE, QStringLiteral("0")}}) << 200 << QStringList{VALUE_DATA};
    // POST_SUPPORT_MESSAGES is a template whose argument is the position in the list, so .arg(0)
    // gives the key for the first message id.
    QTest::newRow("mark_as_read") << API_SUPPORT_MARK_AS_READ << form({{POST_SUPPORT_MESSAGES.arg(0), QStringLiteral("17")}}) << 200 << QStringList{};
    QTest::newRow("reply_to_ticket") << API_SUPPORT_REPLY_TO_TICKET
                                     << form({{POST_SUPPORT_TICKET_ID, QStringLiteral("1")}, {POST_SUPPORT_SUBJECT, QStringLiteral("s")}, {POST_SUPPORT_MESSAGE, QStringLiteral("m")}}) << 200 << QStringList{support::VALUE_ID};
    QTest::newRow("settings") << API_BACKEND_SETTINGS_URL << QByteArray() << 200
                              << QStringList{settings::EULA_PAGE_PARAM, settings::FORGOT_PASSWORD_PAGE_PARAM, settings::HELP_PAGE_PARAM, settings::LICENSE_PAGE_PARAM,
                                             settings::ORVANE_COM_PAGE_PARAM, settings::PRIVACY_POLICY_PAGE_PARAM, settings::SPECIAL_DISCOUNT_TERMS_PARAM, settings::SUPPORT_PAGE_PARAM,
                                             settings::SUPPORT_PHONE_IRELAND_PARAM, settings::SUPPORT_PHONE_USA_PARAM, settings::SUPPORT_PHONE_USA_TOLL_FREE_PARAM};
    // The counterpart of begin_upload-no-open-snapshot: ending a snapshot when none is open is a
    // 400, not a silent success. It relies on the shared double having no snapshot open.
    QTest::newRow("snapshot_complete-none-open") << API_BACKUP_SNAPSHOT_COMPLETE_URL << QByteArray() << 400 << QStringList{PARAM_ERROR};
}

// Sends the row's form with the shared session and checks the reply from the outside in: first the
// status, then array or object, then the exact set of top-level keys. For an unexpected status the
// path and the body are printed, since the row name alone does not tell what the double objected
// to.
void TestBackendDouble::protocol()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QStringList, keys);
    const Reply r = m_double.call(path, body);
    QVERIFY2(r.status == status, qPrintable(QStringLiteral("%1 -> %2 %3").arg(path).arg(r.status).arg(QString::fromUtf8(r.body))));
    // Here only the kind of reply is checked; the rows inside an array depend on what earlier
    // tests registered, so their content is left to tests with a double of their own.
    if (keys == QStringList{QStringLiteral("[]")}) {
        QVERIFY(QJsonDocument::fromJson(r.body).isArray());
        return;
    }
    // QJsonObject::keys() comes sorted, so sorting the expected list is enough for an exact
    // comparison. Both a missing and a surplus key fail it.
    QStringList got = r.object().keys();
    keys.sort();
    QCOMPARE(got, keys);
    // A refusal must carry an error code in its body and not just an HTTP status, because clients
    // tell the reasons apart by the code.
    if (status != 200)
        QVERIFY(r.errorCode() != 0);
}

// Each row starts from a complete set of headers and changes it: drop leaves one header out,
// override sends one with another value. A row with neither tests the body alone. Status 400
// stands here for a malformed request, 401 for a session the double does not accept.
void TestBackendDouble::requestChecks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("drop"); // header to leave out ("" none)
    QTest::addColumn<QString>("override"); // "name=value": header sent with that value
    QTest::addColumn<int>("status");

    // Built once with the right credentials and used by two rows: without its Content-Type it is
    // refused, without an Accesstoken it passes. The difference shows which header the login
    // depends on.
    const QByteArray login = form({{POST_EMAIL, kEmail}, {POST_PASSWORD, kPassword}});
    QTest::newRow("no Accessid") << API_USER_PING_URL << QByteArray() << "Accessid" << "" << 400;
    QTest::newRow("empty User-Agent") << API_USER_PING_URL << QByteArray() << "" << "User-Agent=" << 400;
    QTest::newRow("no Accesstoken") << API_USER_DEVICES_URL << QByteArray() << "Accesstoken" << "" << 400;
    // Compare with the row before: no token at all is a malformed request and a 400, while a token
    // that was not handed out is a 401.
    QTest::newRow("unknown Accesstoken") << API_USER_DEVICES_URL << QByteArray() << "" << "Accesstoken=0123abcd" << 401;
    QTest::newRow("form without Content-Type") << API_USER_LOGIN_URL << login << "Content-Type" << "" << 400;
    // Written by hand, since form() would encode it properly. The plus sign is not accepted as an
    // encoded space; a space has to arrive as %20.
    QTest::newRow("plus for space") << API_USER_LOGIN_URL << QByteArray("email=demo%40orvane.test&password=pa+ss%26word%3D1") << "" << "" << 400;
    // Brackets in a key have to come percent-encoded as %5B and %5D, the way form() writes them;
    // sent raw they make the whole form invalid.
    QTest::newRow("raw brackets") << API_USER_ADD_DEVICE_URL << QByteArray("device[0]=x") << "" << "" << 400;
    QTest::newRow("login needs no token") << API_USER_LOGIN_URL << login << "Accesstoken" << "" << 200;

    // Starts from a correct item of nine fields and cuts the last one out as text. The cut needs
    // the pair exactly as beginUploadBody writes it, with the leading ampersand and the fixed
    // date: QByteArray::replace leaves the body as it is when the text is not found, so a change
    // there has to be made here too.
    QByteArray eight = beginUploadBody({{QStringLiteral(":home:/a.txt"), "abc"}}, "sig");
    eight.replace("&batch%5B0%5D%5Bcreation_date%5D=1600000000", "");
    QTest::newRow("begin_upload item of eight keys") << API_BACKUP_BEGIN_UPLOAD_URL << eight << "" << "" << 400;
    // batch[0] and batch[00] are one item, the later value holding: the job is unknown, not a 400.
    QTest::newRow("negotiate_upload position with a leading zero")
        << API_BACKUP_NEGOTIATE_UPLOAD_URL << QByteArray("batch%5B0%5D%5Bjob_id%5D=a&batch%5B00%5D%5Bjob_id%5D=b") << "" << "" << 200;
    // An absolute path as the computer knows it is refused: names in begin_upload start with a tag
    // between colons, such as :home:, followed by nothing or by a slash and the rest.
    QTest::newRow("begin_upload untagged path") << API_BACKUP_BEGIN_UPLOAD_URL << beginUploadBody({{QStringLiteral("/Users/me/a.txt"), "abc"}}, "sig")
                                                << "" << "" << 400;
    // Near misses of the tagged form ":tag:" or ":tag:/...".
    for (const QString& untagged : {QStringLiteral(":home"), QStringLiteral("::/a.txt"), QStringLiteral(":ho-me:/a.txt"),
                                    QStringLiteral(":home:a.txt"), QStringLiteral(":home:/a\nb.txt"), QStringLiteral(" :home:/a.txt"),
                                    QStringLiteral(":h\u00e4me:/a.txt")})
        QTest::newRow(qPrintable(QStringLiteral("begin_upload untagged %1").arg(untagged)))
            << API_BACKUP_BEGIN_UPLOAD_URL << beginUploadBody({{untagged, "abc"}}, "sig") << "" << "" << 400;

    // Names that climb, and bytes that are not UTF-8, as the real back end refuses them.
    QTest::newRow("begin_upload name climbs")
        << API_BACKUP_BEGIN_UPLOAD_URL << beginUploadBody({{QStringLiteral(":home:/../../etc/passwd"), "abc"}}, "sig") << "" << "" << 400;
    // The device field that most of the following rows share. Adding a second Pairs to it gives a
    // complete form, so the path stays the one thing that can be refused.
    const Pairs device{{POST_DEVICE_ID, kDevice}};
    QTest::newRow("file_version name climbs")
        << API_BACKUP_FILE_VERSIONS_URL << form(device + Pairs{{POST_ABS_FILE_NAME, QStringLiteral(":home:/a/../b")}}) << "" << "" << 400;
    // Here the climbing part is the last one, with no slash after it. A search for "/../" alone
    // would miss it.
    QTest::newRow("get_files parent climbs")
        << API_BACKUP_GET_FILES_URL << form(device + Pairs{{POST_PARENT_DIR, QStringLiteral(":home:/..")}}) << "" << "" << 400;
    // This name has no tag and starts with the climb, so it covers a path whose very first part is
    // "..".
    QTest::newRow("download_file name climbs")
        << API_BACKUP_DOWNLOAD_FILE << form(device + Pairs{{POST_ABS_ITEM_NAME, QStringLiteral("../x")}, {POST_SNAPSHOT_DATE, QStringLiteral("1")}})
        << "" << "" << 400;
    QTest::newRow("delete_directory climbs")
        << API_DELETE_DIRECTORY << form(device + Pairs{{POST_DIRECTORY, QStringLiteral(":home:/d/..")}}) << "" << "" << 400;
    // A NUL must not cut the name before it is checked, nor an empty part hide a root.
    const QString nul(QChar(0));
    // QChar(0) is joined on as a QString because a zero inside a literal would end it for code
    // that measures the literal as a C string. On the wire the NUL is %00, and the name has to be
    // judged with everything behind it.
    QTest::newRow("file_version name holds a NUL")
        << API_BACKUP_FILE_VERSIONS_URL << form(device + Pairs{{POST_ABS_FILE_NAME, QStringLiteral(":home:/docs/a") + nul + QStringLiteral(".txt")}})
        << "" << "" << 400;
    QTest::newRow("begin_upload climbs behind a NUL")
        << API_BACKUP_BEGIN_UPLOAD_URL << beginUploadBody({{QStringLiteral(":home:/docs") + nul + QStringLiteral("/../../etc"), "abc"}}, "sig")
        << "" << "" << 400;
    QTest::newRow("get_files parent with an empty part")
        << API_BACKUP_GET_FILES_URL << form(device + Pairs{{POST_PARENT_DIR, QStringLiteral(":home://etc")}}) << "" << "" << 400;
    QTest::newRow("file_version name with an empty part")
        << API_BACKUP_FILE_VERSIONS_URL << form(device + Pairs{{POST_ABS_FILE_NAME, QStringLiteral(":home://etc/passwd")}}) << "" << "" << 400;
    QTest::newRow("delete_directory with a doubled slash at the end")
        << API_DELETE_DIRECTORY << form(device + Pairs{{POST_DIRECTORY, QStringLiteral(":home:/d//")}}) << "" << "" << 400;
    // A single slash at the end of a folder is accepted, while the doubled one in the row before
    // is not: the empty part between two slashes is what is refused.
    QTest::newRow("folder with a slash at the end")
        << API_BACKUP_GET_FILES_URL << form(device + Pairs{{POST_PARENT_DIR, QStringLiteral(":home:/docs/")}}) << "" << "" << 200;
    QTest::newRow("the top folder")
        << API_BACKUP_GET_FILES_URL << form(device + Pairs{{POST_PARENT_DIR, QStringLiteral("/")}}) << "" << "" << 200;
    // Parts that merely contain dots are ordinary names: "...", "a..b" and "..c" all pass. A check
    // that looked for two dots anywhere in the path would fail this row.
    QTest::newRow("dots that do not climb")
        << API_BACKUP_GET_FILES_URL << form(device + Pairs{{POST_PARENT_DIR, QStringLiteral(":home:/.../a..b/..c")}}) << "" << "" << 200;
    // %FF and %FE are bytes that occur nowhere in UTF-8. The row after it puts the damage in the
    // key: %C3 announces a two-byte character and the equals sign follows in place of its second
    // byte.
    QTest::newRow("form value not UTF-8") << API_USER_PING_URL << QByteArray("note=%FF%FEx") << "" << "" << 400;
    QTest::newRow("form key not UTF-8") << API_USER_PING_URL << QByteArray("note%C3=x") << "" << "" << 400;
    QTest::newRow("form in UTF-8") << API_USER_PING_URL << QByteArray("note=%C3%A4") << "" << "" << 200;
    // Dropping Content-Type also makes requestChecks() pass an empty media type to post(), so the
    // header added by the override is the one that travels. Without the drop the form's usual type
    // would be given along with it.
    QTest::newRow("multipart form") << API_USER_PING_URL << QByteArray("note=x") << "Content-Type"
                                    << QStringLiteral("Content-Type=multipart/form-data; boundary=b") << 400;
    // The override goes through toLatin1(), which turns each character up to U+00FF into the byte
    // of that number. So U+00FF U+00FE becomes the bytes FF FE, which is not UTF-8, and in the
    // next row U+00C3 U+00A4 becomes C3 A4, which is the UTF-8 form of one letter.
    QTest::newRow("header not UTF-8") << API_USER_PING_URL << QByteArray() << "" << QStringLiteral("User-Agent=Orvane \u00ff\u00fe") << 400;
    QTest::newRow("header in UTF-8") << API_USER_PING_URL << QByteArray() << "" << QStringLiteral("User-Agent=Orvane \u00c3\u00a4") << 200;
}

// Builds the headers by hand and sends them with post() in place of call(), because the rows need
// control over every header. A 400 must have code 100001 and be listed on the double's error
// output; for a 401 any code but zero will do, as sessionExpiry pins the exact one.
void TestBackendDouble::requestChecks()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QString, drop);
    QFETCH(QString, override);
    QFETCH(int, status);
    httplib::Headers h = {{"Accessid", kDevice.toStdString()}, {"User-Agent", "Orvane Backup App 1.0.1.31 mac"},
                          {"Accesstoken", m_double.m_token.toStdString()}};
    // Erasing from the container invalidates the iterator, so the loop goes on from the one
    // erase() returns and advances by itself only when nothing was removed. An empty drop or
    // override equals no header name and removes nothing. The names are compared with case, so a
    // row has to spell them as in the list above.
    for (auto it = h.begin(); it != h.end();) {
        if (QString::fromStdString(it->first) == drop)
            it = h.erase(it);
        else if (QString::fromStdString(it->first) == override.section(QLatin1Char('='), 0, 0))
            it = h.erase(it);
        else
            ++it;
    }
    // The text is split at the first equals sign: section 0 is the name and the rest, from section
    // 1 on, is the value. "Content-Type=multipart/form-data; boundary=b" therefore keeps its
    // boundary, and "User-Agent=" gives a header with an empty value.
    if (!override.isEmpty())
        h.emplace(override.section(QLatin1Char('='), 0, 0).toStdString(), override.section(QLatin1Char('='), 1).toLatin1().toStdString());
    // An empty body goes without a form media type, and so does a row that drops Content-Type;
    // otherwise the header just removed from the list would come back through this argument.
    const char* type = (body.isEmpty() || drop == QLatin1String("Content-Type")) ? "" : POST_MEDIA_TYPE.constData();
    // Counted before the request, as the shared double's error output already holds the lines of
    // earlier rows. The wait for a further line polls, because the double's output reaches this
    // process independently of the HTTP reply.
    const int listed = m_double.stderrText().count('\n');
    const Reply r = m_double.post(path, body, h, type);
    QCOMPARE(r.status, status);
    // Every refusal is a line of the double's error list.
    if (status == 400)
        QTRY_VERIFY(m_double.stderrText().count('\n') > listed);
    // Every refusal for a malformed request has the same code, 100001, whatever the rule that was
    // broken; the text in the message tells them apart.
    if (status == 400)
        QCOMPARE(r.errorCode(), 100001);
    else if (status == 401)
        QVERIFY(r.errorCode() != 0);
}

void TestBackendDouble::storageChecks()
{
    // Object-form addresses hand out a header that storage then insists on.
    DoubleInstance d;
    // With the object form an address is a JSON object that carries headers besides the URL. The
    // test needs those headers, to see that storage refuses a PUT without them.
    QVERIFY(d.start({QStringLiteral("--url-form"), QStringLiteral("object")}));
    QVERIFY(d.login());
    // begin_upload is refused while no snapshot is open, so the steps below depend on this one.
    QVERIFY(startSnapshot(d));
    const QByteArray content = "hello storage";
    const QByteArray sig = rsSignature(m_work.path(), content);
    const QJsonObject entry = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{QStringLiteral(":home:/s.txt"), content}}, sig))
                                  .object().value(POST_BATCH).toArray().at(0).toObject();
    const QString jobId = entry.value(POST_JOB_ID).toString();
    // The reply is not needed for a single small part, but the call is: upload_urls answers only
    // for jobs that were negotiated.
    d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, form({{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_ID), jobId}}));
    // Asks for the first file part and names no signature part at all. upload_urls takes an entry
    // with one of the two lists left out; an empty list would be refused.
    const QByteArray input = QJsonDocument(QJsonObject{{POST_BATCH, QJsonArray{QJsonObject{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_NUMS, QJsonArray{1}}}}}})
                                 .toJson(QJsonDocument::Compact);
    const QJsonValue addr = d.call(API_BACKUP_UPLOAD_URLS_URL, form({{POST_INPUT, QString::fromUtf8(input)}}))
                                .object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_URLS).toObject().value(QStringLiteral("1"));
    QVERIFY(addr.isObject());
    httplib::Headers handedOut;
    // address() returns the URL and adds the headers that came with it to handedOut. The PUTs
    // below use that set, or deliberately leave it out.
    const QString url = address(addr, handedOut);
    QVERIFY(!handedOut.empty());
    // Storage is a host apart: its own port, and the REST port serves none of it.
    QVERIFY2(url.startsWith(d.storageUrl() + QStringLiteral("/storage/")), qPrintable(url));
    // The same path with the same headers, sent to the REST port: a 404 shows that the two servers
    // do not share their routes, so a client that mixes up the hosts is noticed.
    QCOMPARE(d.put(QStringLiteral("http://127.0.0.1:%1").arg(d.port()) + QUrl(url).path(), content, handedOut).status, 404);

    // The refused PUTs come before the good one, so that the good one also shows that a refusal
    // does not use up the address.
    QCOMPARE(d.put(url, content, {}).status, 400);                        // without the handed-out header
    QCOMPARE(d.put(url, content, handedOut, "text/plain").status, 400);   // wrong media type
    // The file was announced with 13 bytes and 113 arrive. The answer is 413, not the 400 used for
    // a wrong header or media type.
    QCOMPARE(d.put(url, content + QByteArray(100, 'x'), handedOut).status, 413); // more than the file
    // Well formed but not handed out: storage answers 404 for a path it does not know, even with
    // valid headers.
    QCOMPARE(d.put(d.storageUrl() + QStringLiteral("/storage/00ff"), content, handedOut).status, 404);
    const Reply stored = d.put(url, content, handedOut);
    QCOMPARE(stored.status, 200);
    // The ETag is the MD5 of the stored bytes in hexadecimal, inside double quotes. uploadFile
    // strips the quotes before it sends the ETag back, and batchAnswersAsQtWritesThem shows that
    // both forms are accepted.
    QCOMPARE(stored.header(QString::fromLatin1(HEAD_ETAG)), QStringLiteral("\"%1\"").arg(QString::fromLatin1(hex(content, QCryptographicHash::Md5))));
    // A part stored again replaces the first one.
    QCOMPARE(d.put(url, content, handedOut).status, 200);
    // The counter counts successful PUTs, not distinct parts: one part stored twice gives 2, and
    // the refused requests above add nothing.
    QCOMPARE(d.state().value(QStringLiteral("parts")).toInt(), 2);
    // The missing header is not just a 400 for the client; the double also writes the reason to
    // its error output. Polled, because that output arrives on its own time.
    QTRY_VERIFY(d.stderrText().contains("handed-out"));

    // Analytics hits are only counted.
    QCOMPARE(d.post(QStringLiteral("/collect"), "v=1&t=event", {}, "application/x-www-form-urlencoded").status, 200);
    QCOMPARE(d.state().value(QStringLiteral("tracking_hits")).toInt(), 1);
    QCOMPARE(d.stop(), 0);
    // The parts of a job never completed go with a clean stop.
    QCOMPARE(QDir(d.dataDir() + QStringLiteral("/blobs")).entryList(QDir::Files), QStringList());
}

// A token login with the sign-in token (the "jwt" of the login reply).
Reply tokenLogin(DoubleInstance& d, const QString& jwt)
{
    // The token stands in the Authorization header in place of an e-mail and password, so the body
    // is empty, and no Accesstoken is sent, as the purpose of the call is to get a new session.
    // The form media type is given all the same.
    httplib::Headers h = {{"Accessid", kDevice.toStdString()}, {"User-Agent", "ua"}, {"Authorization", ("Bearer " + jwt).toStdString()}};
    return d.post(API_USER_LOGIN_URL, QByteArray(), h, POST_MEDIA_TYPE.constData());
}

// Follows one sign-in token through its life: refused once by an injected failure, accepted,
// refused when altered, and refused for good after the password changes. The order matters, as the
// password change ends the token that the earlier steps use.
void TestBackendDouble::tokenLoginAndPasswordChange()
{
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--fail-token-logins=1")}));
    QVERIFY(d.login());
    const QString jwt = d.m_jwt;
    // Two dots mean the three sections of a JWT: header, payload and signature. The payload is the
    // middle one, which is section 1 counted from zero, and it names the account.
    QCOMPARE(jwt.count(QLatin1Char('.')), 2);
    const QJsonObject payload = QJsonDocument::fromJson(QByteArray::fromBase64(jwt.section(QLatin1Char('.'), 1, 1).toLatin1())).object();
    QCOMPARE(payload.value(auth_token::VALUE_AUTHENTICATION).toString(), kEmail);

    QCOMPARE(tokenLogin(d, jwt).status, 401); // the injected failure
    // The same token passes at the second try, so the first refusal was the injected one and left
    // the token valid. The reply has to bring a session of its own, different from the one
    // d.login() got.
    const Reply again = tokenLogin(d, jwt);
    QCOMPARE(again.status, 200);
    QVERIFY(!again.header(HEAD_SESSION_ID).isEmpty());
    QVERIFY(again.header(HEAD_SESSION_ID) != d.m_token);
    QCOMPARE(again.object().value(login::VALUE_TOKEN_TYPE).toString(), QStringLiteral("Bearer"));
    // Replaces the last two characters, which belong to the signature, and leaves header and
    // payload intact. The token still reads well, so the 401 shows that the signature is verified.
    QCOMPARE(tokenLogin(d, jwt.left(jwt.size() - 2) + QStringLiteral("AA")).status, 401);

    // The new password is one character long and would be refused too, but the code is 101003 for
    // the old one: the old password is checked before the length of the new one.
    const Reply wrongOld = d.call(API_USER_CHANGE_PASSWORD, form({{POST_OLD_PASSWORD, QStringLiteral("bad")}, {POST_NEW_PASSWORD, QStringLiteral("n")}}));
    QCOMPARE(wrongOld.status, 400);
    QCOMPARE(wrongOld.errorCode(), 101003);
    // 5 and 51 lie just outside the 6 to 50 characters a password may have. The code is 500001
    // here, whereas a sign-up with the same lengths gets 101002.
    for (const int length : {5, 51}) {
        const Reply badLength = d.call(API_USER_CHANGE_PASSWORD, form({{POST_OLD_PASSWORD, kPassword}, {POST_NEW_PASSWORD, QString(length, QLatin1Char('n'))}}));
        QCOMPARE(badLength.status, 400);
        QCOMPARE(badLength.errorCode(), 500001);
    }
    const Reply changed = d.call(API_USER_CHANGE_PASSWORD, form({{POST_OLD_PASSWORD, kPassword}, {POST_NEW_PASSWORD, QStringLiteral("new pass")}}));
    QCOMPARE(changed.status, 200);
    // The reply to a password change brings a new sign-in token. A client has to keep it, because
    // the token it holds stops working with this call.
    const QString fresh = changed.object().value(login::VALUE_JWT_TOKEN).toString();
    QVERIFY(!fresh.isEmpty() && fresh != jwt);
    QCOMPARE(tokenLogin(d, jwt).status, 401); // the old token died with the old password
    QCOMPARE(tokenLogin(d, fresh).status, 200);
    // Three token logins above ended in a 401, but the counter says 1: it counts injected
    // failures, not refusals the token deserved.
    QCOMPARE(d.state().value(QStringLiteral("faults")).toObject().value(QStringLiteral("token_logins")).toInt(), 1);
    QCOMPARE(d.stop(), 0);
}

// Sign-ups at the edges of the rules, with the code expected for each. A row that succeeds creates
// an account on the shared double, so each such row has an address of its own.
void TestBackendDouble::signUpCodes_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");
    // Six characters, the shortest password accepted. Rows about the e-mail use it, so that the
    // password cannot be the reason for a refusal.
    const QString six(6, QLatin1Char('p'));
    QTest::newRow("no full stop after the at sign") << "a@b" << six << 400 << 101001;
    // A full stop before the at sign does not count; one has to come after it. "@." two rows on is
    // the shortest text that satisfies this, and it is accepted although both names are empty.
    QTest::newRow("full stop only before the at sign") << "a.b@c" << six << 400 << 101001;
    QTest::newRow("no at sign") << "ab.c" << six << 400 << 101001;
    // Both fields are bad, and 101001 is the e-mail's code: the e-mail is judged first.
    QTest::newRow("bad e-mail before bad password") << "a@b" << "p" << 400 << 101001;
    QTest::newRow("at sign then full stop") << "@." << six << 200 << 0;
    QTest::newRow("5 characters") << "five@orvane.test" << QString(5, QLatin1Char('p')) << 400 << 101002;
    QTest::newRow("6 characters") << "six@orvane.test" << six << 200 << 0;
    QTest::newRow("50 characters") << "fifty@orvane.test" << QString(50, QLatin1Char('p')) << 200 << 0;
    QTest::newRow("51 characters") << "fiftyone@orvane.test" << QString(51, QLatin1Char('p')) << 400 << 101002;
    // Counted in UTF-16 units, as the desktop counts them.
    QTest::newRow("50 non-ASCII characters") << "umlaut@orvane.test" << QString(50, QChar(0x00fc)) << 200 << 0;
    // The password passes, so the check for an existing account is reached and answers with its
    // own code, 101004.
    QTest::newRow("existing account") << kEmail << six << 400 << 101004;
}

// For a successful sign-up the row expects code 0, which is what errorCode() gives for a reply
// without an error object. One comparison so serves both kinds of row.
void TestBackendDouble::signUpCodes()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(int, status);
    QFETCH(int, code);
    const Reply r = m_double.call(API_USER_SIGNUP_URL, form({{POST_EMAIL, email}, {POST_PASSWORD, password}, {POST_LOCALE, QStringLiteral("en_US")}}));
    QVERIFY2(r.status == status, r.body.constData());
    QCOMPARE(r.errorCode(), code);
}

// A sign-up's account signs in only after the confirmation link; --user accounts and, with
// --auto-confirm, sign-ups need none.
void TestBackendDouble::confirmationBeforeLogin()
{
    const QString email = QStringLiteral("fresh@orvane.test");
    const QString password = QStringLiteral("fresh-pass");
    auto login = [](DoubleInstance& d, const QString& e, const QString& p) {
        return d.call(API_USER_LOGIN_URL, form({{POST_EMAIL, e}, {POST_PASSWORD, p}}));
    };
    // Signed up on the shared double, so no earlier test may have used this address. The account
    // exists from here on but is not confirmed yet.
    QCOMPARE(m_double.call(API_USER_SIGNUP_URL, form({{POST_EMAIL, email}, {POST_PASSWORD, password}, {POST_LOCALE, QString()}})).status, 200);
    // With the right password the refusal is a 403 with 502004, which a client can tell from wrong
    // credentials. The next two calls show that this is said only to someone who knows the
    // password.
    const Reply unconfirmed = login(m_double, email, password);
    QCOMPARE(unconfirmed.status, 403);
    QCOMPARE(unconfirmed.errorCode(), 502004);
    // Without the password nothing is told about the account.
    QCOMPARE(login(m_double, email, QStringLiteral("wrong-pass")).errorCode(), 502008);
    // An unknown account gets the same code as a wrong password, so the answer does not reveal
    // which addresses have an account.
    QCOMPARE(login(m_double, QStringLiteral("nobody@orvane.test"), password).errorCode(), 502008);
    QCOMPARE(login(m_double, kEmail, QStringLiteral("wrong-pass")).status, 401);
    QCOMPARE(login(m_double, kEmail, QStringLiteral("wrong-pass")).errorCode(), 502008);

    // Confirming takes a plain GET with the address in the query, where %40 is the at sign. An
    // address that never signed up is a 404, so the 200 for the real one means something.
    QCOMPARE(m_double.get(QStringLiteral("/_double/confirm?email=nobody%40orvane.test")).status, 404);
    QCOMPARE(m_double.get(QStringLiteral("/_double/confirm?email=fresh%40orvane.test")).status, 200);
    QCOMPARE(login(m_double, email, password).status, 200);

    // A second double, since the option is set at the start. It is not signed in first, as neither
    // a sign-up nor a login needs a session.
    DoubleInstance automatic;
    QVERIFY(automatic.start({QStringLiteral("--auto-confirm")}));
    QCOMPARE(automatic.call(API_USER_SIGNUP_URL, form({{POST_EMAIL, email}, {POST_PASSWORD, password}, {POST_LOCALE, QString()}})).status, 200);
    QCOMPARE(login(automatic, email, password).status, 200);
    QCOMPARE(automatic.stop(), 0);
}

// The settings reply's links lead to pages of the double.
void TestBackendDouble::linkedPages()
{
    // The settings are read from the shared double and the links are followed as they stand, so
    // the URLs have to lead to the host and port this double really uses.
    const Reply settings = m_double.call(API_BACKEND_SETTINGS_URL);
    const QString forgot = settings.object().value(settings::FORGOT_PASSWORD_PAGE_PARAM).toString();
    QVERIFY(forgot.endsWith(QLatin1String("/pages/forgot-password")));
    const Reply page = m_double.get(forgot);
    QCOMPARE(page.status, 200);
    QVERIFY(page.header(QStringLiteral("Content-Type")).startsWith(QLatin1String("text/html")));
    // The page names itself in its body. This tells the right page from a general one that would
    // answer 200 for any link.
    QVERIFY(page.body.contains("forgot-password"));
    QCOMPARE(m_double.get(settings.object().value(settings::ORVANE_COM_PAGE_PARAM).toString()).status, 200);
    for (const QString& phone : {settings::SUPPORT_PHONE_IRELAND_PARAM, settings::SUPPORT_PHONE_USA_PARAM,
                                 settings::SUPPORT_PHONE_USA_TOLL_FREE_PARAM})
        QVERIFY2(!settings.object().value(phone).toString().isEmpty(), qPrintable(phone));
    // The decoded name is no page the double knows, and the answer is 404 and not a page built
    // around the name that was sent.
    QCOMPARE(m_double.get(QStringLiteral("/pages/%3Cscript%3E")).status, 404);
}

// A computer becomes one of the account's devices by add_device only, however early its
// shortcuts were stored.
void TestBackendDouble::shortcutsRegisterNoDevice()
{
    // The device list has to be empty at the start, and protocol() has already registered a device
    // on the shared double, so this test takes one of its own.
    DoubleInstance d;
    QVERIFY(d.start());
    QVERIFY(d.login());
    QCOMPARE(d.call(API_BACKUP_ADD_SHORTCUTS_URL, form({{POST_DEVICE_ID, kDevice}, {POST_SHORTCUTS_MAP, QStringLiteral("{}")}})).status, 200);
    QCOMPARE(d.call(API_USER_DEVICES_URL).array().size(), 0);
    QCOMPARE(d.call(API_USER_ADD_DEVICE_URL, form({{POST_DEVICE, QStringLiteral("Desk")}})).status, 200);
    // A device row is its name followed by its id, which is the Accessid the add_device call was
    // made with. The form itself carries just the name.
    QCOMPARE(d.call(API_USER_DEVICES_URL).array(), (QJsonArray{QJsonArray{QStringLiteral("Desk"), kDevice}}));
    QCOMPARE(d.stop(), 0);
}

// A name is 3 to 120 UTF-16 units as sent; another device of the account may not hold it, the
// device itself may register it again.
void TestBackendDouble::deviceNames()
{
    // A fresh double, because both the number of devices and the number of add_device calls are
    // compared with exact figures at the end.
    DoubleInstance d;
    QVERIFY(d.start());
    QVERIFY(d.login());
    const auto add = [&d](const QString& name) { return d.call(API_USER_ADD_DEVICE_URL, form({{POST_DEVICE, name}})); };
    // Each case is a name and the code it must get, 0 meaning accepted. "  ab" counts as four
    // units and passes because spaces are not trimmed, while "ab" with two is refused. The last
    // two cases register the same name twice from one device.
    const struct
    {
        QString name;
        int code;
    } cases[] = {{QString(), 500001},
                 {QStringLiteral("ab"), 500001},
                 {QStringLiteral("  ab"), 0},
                 {QString(120, QLatin1Char('x')), 0},
                 {QString(121, QLatin1Char('x')), 500001},
                 {QStringLiteral("Desk"), 0},
                 {QStringLiteral("Desk"), 0}};
    for (const auto& c : cases) {
        const Reply r = add(c.name);
        QCOMPARE(r.status, c.code ? 400 : 200);
        QCOMPARE(r.errorCode(), c.code);
    }
    // A second computer of the same account.
    const httplib::Headers other = {{"Accessid", "device-0002"}, {"User-Agent", "Orvane Backup App 1.0.1.31 mac"}};
    // A second computer is simply another Accessid. It signs in to the same account and gets its
    // own session from the reply header, which is then added to its headers for the add_device
    // calls.
    const Reply login = d.post(API_USER_LOGIN_URL, form({{POST_EMAIL, kEmail}, {POST_PASSWORD, kPassword}}), other,
                               POST_MEDIA_TYPE.constData());
    QCOMPARE(login.status, 200);
    httplib::Headers signedIn = other;
    signedIn.emplace("Accesstoken", login.header(HEAD_SESSION_ID).toStdString());
    const auto addOther = [&](const QString& name) {
        return d.post(API_USER_ADD_DEVICE_URL, form({{POST_DEVICE, name}}), signedIn, POST_MEDIA_TYPE.constData());
    };
    // "Desk" belongs to the first device since the last case above, so the second one is refused
    // with 101006. "desk" passes right after it: names that differ in case are different names.
    const Reply taken = addOther(QStringLiteral("Desk"));
    QCOMPARE(taken.status, 400);
    QCOMPARE(taken.errorCode(), 101006);
    QCOMPARE(addOther(QStringLiteral("desk")).status, 200);
    // The first computer registered several names in turn and still counts as one device: a new
    // name replaces the one it had.
    QCOMPARE(d.call(API_USER_DEVICES_URL).array().size(), 2);
    // Every call counts, refused ones too.
    QCOMPARE(d.state().value(QStringLiteral("add_device_calls")).toInt(), 9);
    QCOMPARE(d.stop(), 0);
}

// An expired session or sign-in token is answered as a logged-out session (502002), never with
// an account code such as "Invalid email".
void TestBackendDouble::sessionExpiry()
{
    DoubleInstance d;
    // The session lives for one second and the sign-in token for two, so they end apart and the
    // test can watch each one expire.
    QVERIFY(d.start({QStringLiteral("--token-ttl=1"), QStringLiteral("--jwt-ttl=2")}));
    QVERIFY(d.login());
    const QString jwt = d.m_jwt;
    // Polls until the answer turns into 401 instead of sleeping for a fixed time, and gives up
    // after 30 seconds. It works only as long as a ping does not prolong the session, which the
    // test thereby shows as well.
    QTRY_COMPARE_WITH_TIMEOUT(d.call(API_USER_PING_URL).status, 401, 30000);
    QCOMPARE(d.call(API_USER_PING_URL).errorCode(), 502002);
    // A token the double never issued is answered with the same code as an expired one, so a
    // client has one case to handle: sign in again.
    QCOMPARE(d.call(API_USER_PING_URL, QByteArray(), QStringLiteral("never-handed-out")).errorCode(), 502002);
    QTRY_COMPARE_WITH_TIMEOUT(tokenLogin(d, jwt).status, 401, 30000);
    QCOMPARE(tokenLogin(d, jwt).errorCode(), 502002);
    // Three sections, as in a real token, but none that can be read. It must come back as a
    // logged-out session and not as a malformed request.
    QCOMPARE(tokenLogin(d, QStringLiteral("a.b.c")).errorCode(), 502002);
    // Signing in with the password still works after both have expired. The ping and the token
    // login follow at once, well within the new one and two seconds.
    QVERIFY(d.login());
    QCOMPARE(d.call(API_USER_PING_URL).status, 200);
    QCOMPARE(tokenLogin(d, d.m_jwt).status, 200);
}

// Sessions and sign-in tokens outlive a restart of the double, as a real back end's do; a
// logout ends the session for good.
void TestBackendDouble::sessionsSurviveRestart()
{
    // Declared outside the inner block, so that the folder outlives the first double and the
    // second one finds the saved state in it.
    QTemporaryDir dir;
    QString kept, ended, jwt;
    {
        // The block ends the first instance before another starts on the same folder; two at once
        // would both write to the same state file. Within it one session is logged out and a
        // second one is kept.
        DoubleInstance d;
        QVERIFY(d.start({QStringLiteral("--token-ttl=3600")}, dir.path()));
        QVERIFY(d.login());
        ended = d.m_token;
        QCOMPARE(d.call(API_USER_LOGOUT_URL).status, 200);
        QVERIFY(d.login());
        kept = d.m_token;
        jwt = d.m_jwt;
        // The stop has to succeed before the file is looked at, as this is the moment by which the
        // sessions must have been saved.
        QCOMPARE(d.stop(), 0);
    }
    // The sessions are in there: the owner's alone.
    QCOMPARE(QFile::permissions(dir.path() + QStringLiteral("/state.json")),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--token-ttl=3600")}, dir.path()));
    QCOMPARE(d.call(API_USER_PING_URL, QByteArray(), kept).status, 200);
    // The session ended by the logout must not come back with the restart; it is answered like one
    // that was never known.
    QCOMPARE(d.call(API_USER_PING_URL, QByteArray(), ended).errorCode(), 502002);
    QCOMPARE(tokenLogin(d, jwt).status, 200);
    // Two sessions: the one kept from before the restart and the one the token login just opened.
    // The logged-out session would make it three.
    QCOMPARE(d.state().value(QStringLiteral("sessions")).toInt(), 2);
}

void TestBackendDouble::openSnapshot()
{
    DoubleInstance d;
    // The option makes the double behave as if a snapshot had been left open on this device,
    // before the test has started one.
    QVERIFY(d.start({QStringLiteral("--open-snapshot")}));
    QVERIFY(d.login());
    const Reply first = d.call(API_BACKUP_SNAPSHOT_START_URL, form({{POST_SIZE, QStringLiteral("0")}}));
    QCOMPARE(first.status, 400);
    QCOMPARE(first.errorCode(), 102004);
    // Completing works although this client started nothing. It is how a client gets out of the
    // refused state, and it makes the real start below possible.
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    const quint32 date = startSnapshot(d);
    QVERIFY(date > 0);
    const Reply second = d.call(API_BACKUP_SNAPSHOT_START_URL, form({{POST_SIZE, QStringLiteral("0")}}));
    QCOMPARE(second.errorCode(), 102004); // a real one is open now
    // Two starts were refused with 102004 but just the first one counts as injected. The second
    // refusal is the ordinary rule, since a snapshot started by this test is open.
    QCOMPARE(d.state().value(QStringLiteral("faults")).toObject().value(QStringLiteral("open_snapshot")).toInt(), 1);
}

// Takes one file through the whole road in several parts: upload, invisible until the snapshot
// completes, download as a single joined file, and a refusal of the same content the next time.
void TestBackendDouble::multipartUploadAndDownload()
{
    DoubleInstance d;
    // File and signature have separate part sizes, and both are set. The mixed URL form makes
    // addresses come in more than one shape, which address() has to take in its stride.
    QVERIFY(d.start({QStringLiteral("--part-size"), QStringLiteral("65536"), QStringLiteral("--sign-part-size"), QStringLiteral("65536"),
                     QStringLiteral("--url-form"), QStringLiteral("mixed")}));
    QVERIFY(d.login());
    const quint32 date = startSnapshot(d);
    QVERIFY(date);
    const QByteArray content = patternBytes(150000, 1);
    const Upload u = uploadFile(d, m_work.path(), QStringLiteral(":home:/Documents/big.bin"), content);
    QCOMPARE(u.mode, SNAPSHOT_MODE_COMPLETE);
    // 150000 bytes in parts of 65536 give two full parts and one of 18928. The signature of such a
    // file is far smaller than 65536 bytes and stays whole.
    QCOMPARE(u.partCount, 3);
    QCOMPARE(u.signPartCount, 1);
    QCOMPARE(u.code, 0);
    // The job's upload addresses end with it.
    QCOMPARE(d.put(u.firstPartUrl, content.left(65536), u.firstPartHeaders).status, 404);
    // Not visible before the snapshot is complete.
    QVERIFY(download(d, QStringLiteral(":home:/Documents/big.bin")).isEmpty());
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);

    // The parts disappear with the upload: a version that was stored in three pieces is downloaded
    // as one, so the list has a single entry equal to the whole content.
    const QList<QByteArray> parts = download(d, QStringLiteral(":home:/Documents/big.bin"), date);
    QCOMPARE(parts.size(), 1);
    QVERIFY(parts.at(0) == content);
    const QJsonObject state = d.state();
    QCOMPARE(state.value(QStringLiteral("versions")).toInt(), 1);
    // Three file parts and one signature part. The PUT that was refused after the completion and
    // the download requests do not add to it.
    QCOMPARE(state.value(QStringLiteral("parts")).toInt(), 4);
    QCOMPARE(state.value(QStringLiteral("snapshots")).toInt(), 1);

    // The same content again is not uploaded twice.
    QVERIFY(startSnapshot(d));
    // 102106 comes from begin_upload already, as uploadFile returns early with the entry's code
    // when it is not 0; nothing is sent to storage. The snapshot date is new, so the content is
    // recognised across snapshots.
    QCOMPARE(uploadFile(d, m_work.path(), QStringLiteral(":home:/Documents/big.bin"), content).code, 102106);
    QCOMPARE(d.stop(), 0);
}

// One complete_upload of several jobs: each answered in its place, an unknown one among them,
// and every completed job's upload addresses end with the call.
void TestBackendDouble::batchCompletion()
{
    DoubleInstance d;
    QVERIFY(d.start());
    QVERIFY(d.login());
    const quint32 date = startSnapshot(d);
    QVERIFY(date);
    // Different lengths and different patterns, so that a mix-up of the two jobs would show in the
    // downloads at the end.
    const QList<QByteArray> contents{patternBytes(3000, 21), patternBytes(7000, 22)};
    QList<Upload> uploads;
    QJsonArray jobs;
    for (int i = 0; i < contents.size(); ++i) {
        // Tamper::NoCompletion stores the parts and hands back the completion form unsent. Both
        // jobs are then open at the same time, which a normal uploadFile call would not leave
        // behind.
        uploads.append(uploadFile(d, m_work.path(), QStringLiteral(":home:/batch%1.bin").arg(i), contents.at(i), Tamper::NoCompletion));
        const QByteArray& body = uploads.last().completeBody;
        // Undoes the form encoding: what follows the first equals sign is the encoded JSON, and
        // equals signs inside it are percent-encoded. The job entry is then lifted out of its own
        // batch to be put into a common one.
        const QByteArray input = QUrl::fromPercentEncoding(body.mid(body.indexOf('=') + 1)).toUtf8();
        jobs.append(QJsonDocument::fromJson(input).object().value(POST_BATCH).toArray().at(0));
        // The unknown job goes in after the first, which gives the order real, unknown, real. An
        // answer that skipped the unknown one or stopped at it would shift or lose the third.
        if (i == 0)
            jobs.append(QJsonObject{{POST_JOB_ID, QStringLiteral("no-such-job")},
                                    {POST_JOB_CHUNK_ETAGS, QJsonObject()},
                                    {POST_JOB_SIGN_CHUNK_ETAGS, QJsonObject()}});
    }
    const QByteArray input = batchInput(jobs);
    const Reply complete = d.call(API_BACKUP_COMPLETE_UPLOAD_URL, form({{POST_INPUT, QString::fromUtf8(input)}}));
    QCOMPARE(complete.status, 200);
    const QJsonArray answered = complete.object().value(POST_BATCH).toArray();
    QCOMPARE(answered.size(), jobs.size());
    // 102002 is the code for a job the double does not know. It concerns its own entry alone: the
    // HTTP status stays 200 and the jobs on either side complete.
    const QList<int> expected{0, 102002, 0};
    for (int i = 0; i < answered.size(); ++i) {
        QCOMPARE(answered.at(i).toObject().value(POST_JOB_ID).toString(), jobs.at(i).toObject().value(POST_JOB_ID).toString());
        QCOMPARE(answered.at(i).toObject().value(POST_JOB_CODE).toInt(-1), expected.at(i));
    }
    // The addresses of both jobs must be gone, not just those of the first or the last in the
    // batch. The bytes sent are the right ones, so the 404 is about the address.
    for (int i = 0; i < uploads.size(); ++i)
        QCOMPARE(d.put(uploads.at(i).firstPartUrl, contents.at(i), uploads.at(i).firstPartHeaders).status, 404);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    for (int i = 0; i < contents.size(); ++i) {
        const QList<QByteArray> stored = download(d, QStringLiteral(":home:/batch%1.bin").arg(i), date);
        QCOMPARE(stored.size(), 1);
        QVERIFY(stored.at(0) == contents.at(i));
    }
    QCOMPARE(d.stop(), 0);
}

namespace {

// A begin_upload form with one field of one item set to value, or left out (a null value), or
// added when the item has none.
QByteArray withField(const QByteArray& body, int item, const QString& field, const QByteArray& value)
{
    // The key is compared in its encoded form with the equals sign at its end, so a name that
    // merely begins like the field is not taken for it. The value is written as given: callers
    // have to encode it themselves, as in %2Fb.txt.
    const QByteArray key = QUrl::toPercentEncoding(POST_BATCH_ARR_TMPL.arg(item).arg(field)) + '=';
    QList<QByteArray> pairs = body.split('&');
    bool found = false;
    // Changing the list inside the loop is fine because the loop ends right after the first match.
    // A form from beginUploadBody has each field of an item once, so one match is enough.
    for (int i = 0; i < pairs.size(); ++i) {
        if (!pairs.at(i).startsWith(key))
            continue;
        found = true;
        // Null and empty are different here: a default-constructed QByteArray is null and removes
        // the field, while "" is empty but not null and leaves the field with no value.
        if (value.isNull())
            pairs.removeAt(i);
        else
            pairs[i] = key + value;
        break;
    }
    // A field that is not there goes to the end of the form. Removing a field and adding it again
    // is therefore the way to move it behind the others, which the reordering rows use.
    if (!found && !value.isNull())
        pairs.append(key + value);
    return pairs.join('&');
}

} // namespace

// Each row is a begin_upload form with the exact message expected for it, or an empty message when
// the items are in order. The messages pin which check comes first when an item breaks several
// rules.
void TestBackendDouble::beginUploadItemChecks_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message"); // empty: the items pass

    const QByteArray one = beginUploadBody({{QStringLiteral(":home:/a.txt"), "abc"}}, "sig");
    const QByteArray two = beginUploadBody({{QStringLiteral(":home:/a.txt"), "abc"}, {QStringLiteral(":home:/b.txt"), "def"}}, "sig");
    const QByteArray none; // null: the field left out
    QTest::newRow("md5 missing") << withField(one, 0, POST_MD5, none) << "batch[0] lacks md5";
    // sign_size is removed first and sha256 second, but sha256 is the one named: the missing field
    // is looked for in the fixed order of the nine, not in the order of the form.
    QTest::newRow("the first missing is named")
        << withField(withField(one, 0, POST_SIGN_SIZE, none), 0, POST_SHA256, none) << "batch[0] lacks sha256";
    QTest::newRow("the last field missing") << withField(one, 0, POST_CREATION_DATE, none) << "batch[0] lacks creation_date";
    QTest::newRow("the second item lacks a field") << withField(two, 1, POST_ABS_FILE_NAME, none) << "batch[1] lacks abs_file_name";
    // Ten keys with all nine present are refused as well. The next row has an extra key and a
    // missing one, nine in all, and there the missing one is reported.
    QTest::newRow("a tenth field") << withField(one, 0, QStringLiteral("note"), "x") << "batch[0] has keys besides the nine of an upload";
    QTest::newRow("a missing field beside an extra one")
        << withField(withField(one, 0, QStringLiteral("note"), "x"), 0, POST_MD5, none) << "batch[0] lacks md5";
    // The value is given encoded and the message shows it decoded. The first item is correct, so
    // the index in the message has to be that of the second.
    QTest::newRow("untagged") << withField(two, 1, POST_ABS_FILE_NAME, "%2Fb.txt") << "batch[1] abs_file_name is not in tagged form: /b.txt";
    QTest::newRow("size not a number") << withField(one, 0, POST_SIZE, "12x") << "batch[0] size is not a decimal number";
    QTest::newRow("empty modification_date") << withField(one, 0, POST_MOD_DATE, "") << "batch[0] modification_date is not a decimal number";
    // Both numbers are bad and creation_date is named, although sign_size comes earlier in the
    // form. The numbers are thus checked in an order of their own.
    QTest::newRow("creation_date checked before sign_size")
        << withField(withField(one, 0, POST_SIGN_SIZE, "x"), 0, POST_CREATION_DATE, "-1") << "batch[0] creation_date is not a decimal number";
    // Scientific notation is no decimal number here, even though a floating-point parser would
    // read 1e3 as 1000.
    QTest::newRow("sign_size not a number") << withField(one, 0, POST_SIGN_SIZE, "1e3") << "batch[0] sign_size is not a decimal number";
    QTest::newRow("the name checked before the numbers")
        << withField(withField(one, 0, POST_SIZE, "x"), 0, POST_ABS_FILE_NAME, "a") << "batch[0] abs_file_name is not in tagged form: a";
    // Sizes and dates at the edges of a 64-bit number: 19 digits always fit, 20 only up to its top.
    QTest::newRow("size of 19 nines") << withField(one, 0, POST_SIZE, "9999999999999999999") << "";
    QTest::newRow("size at the top of 64 bits") << withField(one, 0, POST_SIZE, "18446744073709551615") << "";
    // One more than the largest unsigned 64-bit number, 18446744073709551615, which the row above
    // still accepts. A parser that wrapped around would read this one as 0.
    QTest::newRow("size past 64 bits") << withField(one, 0, POST_SIZE, "18446744073709551616") << "batch[0] size is not a decimal number";
    // Has 21 digits but the value 1, so the limit is on the value and not on the number of digits.
    // A shortcut that refuses anything longer than 20 characters would fail this row.
    QTest::newRow("size of 21 digits") << withField(one, 0, POST_SIZE, "000000000000000000001") << "";
    QTest::newRow("leading zeros") << withField(one, 0, POST_MOD_DATE, "0001") << "";
    // %2B is a plus sign, so the field reads "+5" and passes, whereas the "-1" above does not.
    // Likewise a space in front is accepted and one between the digits is not.
    QTest::newRow("a sign") << withField(one, 0, POST_SIGN_SIZE, "%2B5") << "";
    QTest::newRow("a space inside") << withField(one, 0, POST_SIZE, "1%202") << "batch[0] size is not a decimal number";
    QTest::newRow("a space before") << withField(one, 0, POST_SIZE, "%2012") << "";
    QTest::newRow("two good items") << two << "";
    // Fields in another order, the name last.
    QByteArray reordered = withField(withField(one, 0, POST_ABS_FILE_NAME, none), 0, POST_ABS_FILE_NAME, "%3Ahome%3A%2Fa.txt");
    // The name was taken out and added again, so the item begins with md5 and ends with the name.
    // Nothing may depend on the name being first.
    QTest::newRow("fields in another order") << reordered << "";
    // Items after the first with their fields in other orders, or with names near the nine.
    const QByteArray three = beginUploadBody({{QStringLiteral(":home:/a.txt"), "abc"}, {QStringLiteral(":home:/b.txt"), "def"},
                                              {QStringLiteral(":home:/c.txt"), "ghi"}}, "sig");
    // The first two items stay in the usual order and the third is rearranged. A reader that
    // learns the order of fields from the first item is led astray exactly there.
    QByteArray moved = three;
    // Each round reads the field's encoded value, removes the pair and appends it, so the third
    // item ends with size, md5 and name in this order. Other fields keep their places.
    for (const QString& field : {POST_SIZE, POST_MD5, POST_ABS_FILE_NAME}) {
        const QByteArray key = QUrl::toPercentEncoding(POST_BATCH_ARR_TMPL.arg(2).arg(field)) + '=';
        // Cuts the form from the start of the key and takes what comes before the next ampersand,
        // which is the whole pair. The part behind the key is the value, already encoded, and can
        // be put back unchanged.
        const QByteArray pair = moved.mid(moved.indexOf(key)).split('&').first();
        moved = withField(withField(moved, 2, field, none), 2, field, pair.mid(key.size()));
    }
    QTest::newRow("the last item's fields moved") << moved << "";
    QTest::newRow("the last item's fields moved, one missing") << withField(moved, 2, POST_MD5, none) << "batch[2] lacks md5";
    // The item still has nine fields, one of them called md5_ in place of md5. The count is right,
    // so only a comparison of the full name finds it; the next row does the same with a name one
    // character too short.
    QTest::newRow("a name longer than md5") << withField(withField(three, 1, POST_MD5, none), 1, QStringLiteral("md5_"), "x")
                                           << "batch[1] lacks md5";
    QTest::newRow("a name shorter than sha256") << withField(withField(three, 2, POST_SHA256, none), 2, QStringLiteral("sha25"), "x")
                                               << "batch[2] lacks sha256";
    QTest::newRow("a name moved item, a bad size") << withField(moved, 2, POST_SIZE, "x") << "batch[2] size is not a decimal number";
}

// Runs on the shared double, which has no snapshot open. A form whose items pass is therefore
// refused at the next check, and that refusal counts as a pass here.
void TestBackendDouble::beginUploadItemChecks()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    const Reply r = m_double.call(API_BACKUP_BEGIN_UPLOAD_URL, body);
    const QJsonObject error = r.object().value(PARAM_ERROR).toObject();
    if (message.isEmpty()) {
        // Past the item checks; the answer then depends on a snapshot being open.
        QVERIFY2(r.status == 200 || error.value(PARAM_MSG).toString() == QLatin1String("begin_upload without an open snapshot"), r.body.constData());
        return;
    }
    // The error text is compared to the letter, including the index of the item, so a reworded
    // message in the double needs the same change in the rows.
    QCOMPARE(r.status, 400);
    QCOMPARE(error.value(PARAM_CODE).toInt(), 100001);
    QCOMPARE(error.value(PARAM_MSG).toString(), message);
}

// Whatever the order of an item's fields, the job is made of the right ones: a file stored
// before is the same content again, or a delta against it, by its SHA-256 and path; and the
// answer is the text Qt would write.
void TestBackendDouble::beginUploadFieldsInAnyOrder()
{
    // A first snapshot stores one file, so that in the second snapshot the double can tell three
    // cases apart by path and content: a new file, the same content, and a changed one.
    DoubleInstance d;
    QVERIFY(d.start());
    QVERIFY(d.login());
    const QString path = QStringLiteral(":home:/order/kept.txt");
    const QByteArray content = patternBytes(3000, 31);
    const quint32 first = startSnapshot(d);
    QCOMPARE(uploadFile(d, m_work.path(), path, content).code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    QVERIFY(startSnapshot(d) > first);

    // One signature serves the three items. begin_upload receives just its digests and size, and
    // no item of this test goes on to store it.
    const QByteArray signature = rsSignature(m_work.path(), content);
    const QList<QPair<QString, QByteArray>> files = {{QStringLiteral(":home:/order/new.txt"), "new"},
                                                     {path, content},
                                                     {path, content + "changed"}};
    // Item 0 as the service writes it, item 1 backwards, item 2 with its halves swapped.
    QList<QByteArray> pairs = beginUploadBody(files, signature).split('&');
    // Three items of nine fields. The shuffling below works by position and would mix fields of
    // different items if the number were another.
    QCOMPARE(pairs.size(), 27);
    // Positions 9 to 17 are the second item, now back to front. The rotation treats 18 to 26: its
    // element 22 becomes the first, so modification date to creation date come before name, MD5,
    // SHA-256 and size.
    std::reverse(pairs.begin() + 9, pairs.begin() + 18);
    std::rotate(pairs.begin() + 18, pairs.begin() + 22, pairs.begin() + 27);
    // The same request twice must get the same kinds of answers: a job that was begun and not
    // completed does not make its content known, nor does it block another one for the same path.
    for (int round = 0; round < 2; ++round) {
        const Reply r = d.call(API_BACKUP_BEGIN_UPLOAD_URL, pairs.join('&'));
        QCOMPARE(r.status, 200);
        // Parsing the body and writing it again with Qt gives the same bytes only if the double
        // writes its keys sorted and without any white space.
        QCOMPARE(r.body, QJsonDocument::fromJson(r.body).toJson(QJsonDocument::Compact));
        const QJsonArray batch = r.object().value(POST_BATCH).toArray();
        QCOMPARE(batch.size(), 3);
        const QJsonObject whole = batch.at(0).toObject();
        // A job for a whole file has no signature address; that key comes with delta jobs alone,
        // where the client needs the previous signature to make the delta.
        QCOMPARE(whole.keys(), (QStringList{POST_JOB_CODE, POST_JOB_ID, POST_JOB_MODE}));
        QCOMPARE(whole.value(POST_JOB_CODE).toInt(-1), 0);
        QCOMPARE(whole.value(POST_JOB_MODE).toString(), SNAPSHOT_MODE_COMPLETE);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(whole.value(POST_JOB_ID).toString()).hasMatch());
        // An entry for known content holds the code and nothing else. There is no job id, so there
        // is no job to negotiate or complete.
        QCOMPARE(batch.at(1).toObject(), (QJsonObject{{POST_JOB_CODE, 102106}})); // the same content
        // The path is known and the content is not, so the double asks for a delta. Had it
        // confused the fields of the rotated item, this would have come out as a whole file or as
        // known content.
        const QJsonObject delta = batch.at(2).toObject();
        QCOMPARE(delta.value(POST_JOB_CODE).toInt(-1), 0);
        QCOMPARE(delta.value(POST_JOB_MODE).toString(), SNAPSHOT_MODE_DELTA);
        QVERIFY(delta.value(POST_JOB_ID).toString() != whole.value(POST_JOB_ID).toString());
    }
    QCOMPARE(d.stop(), 0);
}

// The test runs twice, once with complete answers and once with the last entry missing from each
// batch reply, so that the shortened text is checked for its form as well.
void TestBackendDouble::batchAnswersAsQtWritesThem_data()
{
    QTest::addColumn<bool>("oneShort");
    QTest::newRow("every entry") << false;
    QTest::newRow("one entry short") << true;
}

// negotiate_upload, upload_urls and complete_upload of two jobs and an unknown one, their
// answers the very bytes QJsonDocument writes (keys in its order: "10" before "2"); every address
// handed out takes its part, and ends with its job; ETags count with or without their quotes.
// One short: each answer lacks its last entry.
void TestBackendDouble::batchAnswersAsQtWritesThem()
{
    QFETCH(bool, oneShort);
    DoubleInstance d;
    QStringList args{QStringLiteral("--part-size=65536"), QStringLiteral("--url-form=mixed")};
    // The option is given three times, once per path; begin_upload is left out, because both jobs
    // are needed for the steps that follow.
    if (oneShort) {
        for (const QString& path : {API_BACKUP_NEGOTIATE_UPLOAD_URL, API_BACKUP_UPLOAD_URLS_URL, API_BACKUP_COMPLETE_UPLOAD_URL})
            args << QStringLiteral("--wrong-count=") + path;
    }
    QVERIFY(d.start(args));
    QVERIFY(d.login());
    QVERIFY(startSnapshot(d));
    // Reads a reply and writes it again with Qt. Comparing the result with the raw body catches a
    // different order of keys, white space or another way of escaping, which a comparison of
    // parsed objects would not see.
    const auto asQt = [](const QByteArray& body) { return QJsonDocument::fromJson(body).toJson(QJsonDocument::Compact); };
    const int dropped = oneShort ? 1 : 0;

    // 655260 bytes make nine full parts and one of 65436, ten in all. Ten is the smallest count at
    // which sorting by text differs from sorting by number. The second file fits in one part.
    const QList<QByteArray> contents{patternBytes(10 * 65536 - 100, 31), patternBytes(3000, 32)};
    // Any bytes will do as a signature here: storage takes them as they are, and no delta is made
    // against these files.
    const QByteArray signature = "sig";
    const QJsonArray begun = d.call(API_BACKUP_BEGIN_UPLOAD_URL,
                                    beginUploadBody({{QStringLiteral(":home:/ten.bin"), contents.at(0)}, {QStringLiteral(":home:/one.bin"), contents.at(1)}},
                                                    signature))
                                 .object().value(POST_BATCH).toArray();
    QCOMPARE(begun.size(), 2);
    const QStringList jobIds{begun.at(0).toObject().value(POST_JOB_ID).toString(), begun.at(1).toObject().value(POST_JOB_ID).toString()};

    // The unknown job stands between the two real ones, so its answer has to keep its place. In
    // the shortened run the entry that falls away is the second real job.
    const Reply negotiated = d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, form({{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_ID), jobIds.at(0)},
                                                                           {POST_BATCH_ARR_TMPL.arg(1).arg(POST_JOB_ID), QStringLiteral("no-such-job")},
                                                                           {POST_BATCH_ARR_TMPL.arg(2).arg(POST_JOB_ID), jobIds.at(1)}}));
    QCOMPARE(negotiated.status, 200);
    QCOMPARE(negotiated.body, asQt(negotiated.body));
    const QJsonArray terms = negotiated.object().value(POST_BATCH).toArray();
    QCOMPARE(terms.size(), 3 - dropped);
    QCOMPARE(terms.at(0).toObject().value(POST_JOB_IS_MULTI).toBool(), true);
    QCOMPARE(terms.at(1).toObject().value(POST_JOB_CODE).toInt(), 102002);
    if (!oneShort)
        QCOMPARE(terms.at(2).toObject().value(POST_JOB_IS_MULTI).toBool(), false);

    // The numbers are sent in numeric order, 1 to 10, while the reply lists them by text with "10"
    // ahead of "2". The test looks addresses up by key and so does not depend on either order.
    QJsonArray tenParts;
    for (int part = 1; part <= 10; ++part)
        tenParts.append(part);
    const QJsonArray asked{QJsonObject{{POST_JOB_ID, jobIds.at(0)}, {POST_JOB_CHUNK_NUMS, tenParts}, {POST_JOB_SIGN_CHUNK_NUMS, QJsonArray{1}}},
                           QJsonObject{{POST_JOB_ID, jobIds.at(1)}, {POST_JOB_CHUNK_NUMS, QJsonArray{1}}, {POST_JOB_SIGN_CHUNK_NUMS, QJsonArray{1}}}};
    const Reply urls = d.call(API_BACKUP_UPLOAD_URLS_URL,
                              form({{POST_INPUT, QString::fromUtf8(batchInput(asked))}}));
    QCOMPARE(urls.status, 200);
    QCOMPARE(urls.body, asQt(urls.body));
    const QJsonArray handedOut = urls.object().value(POST_BATCH).toArray();
    QCOMPARE(handedOut.size(), 2 - dropped);

    // Every address handed out takes its part once; the others' jobs are completed with no parts.
    struct Sent
    {
        // Each PUT is remembered with its address, headers and body so that it can be repeated
        // unchanged after the completion, when the same request has to get a 404.
        QString url;
        httplib::Headers headers;
        QByteArray body;
    };
    QList<Sent> sent;
    QJsonArray completions;
    for (int j = 0; j < 2; ++j) {
        // Index 0 holds the ETags of the file parts, index 1 those of the signature; the bool
        // isSign selects between them.
        QJsonObject etags[2];
        // In the shortened run there are no addresses for the second job. Nothing is stored for it
        // and it goes into the completion with two empty objects.
        if (j < handedOut.size()) {
            const QJsonObject entry = handedOut.at(j).toObject();
            QCOMPARE(entry.value(POST_JOB_ID).toString(), jobIds.at(j));
            // The first file is split by the part size the double was started with, the second is
            // taken whole. The comparison below then shows that there are as many addresses as
            // parts.
            const QList<QByteArray> parts = split(contents.at(j), j == 0, 65536);
            QCOMPARE(entry.value(POST_JOB_URLS).toObject().size(), parts.size());
            for (const bool isSign : {false, true}) {
                const QList<QByteArray> data = isSign ? QList<QByteArray>{signature} : parts;
                const QJsonObject addresses = entry.value(isSign ? POST_JOB_SIGN_URLS : POST_JOB_URLS).toObject();
                for (int i = 0; i < data.size(); ++i) {
                    Sent one;
                    one.url = address(addresses.value(QString::number(i + 1)), one.headers);
                    one.body = data.at(i);
                    const Reply put = d.put(one.url, one.body, one.headers);
                    QCOMPARE(put.status, 200);
                    // The signature's as storage gave it, in quotes: taken as well.
                    const QString etag = put.header(QString::fromLatin1(HEAD_ETAG));
                    etags[isSign].insert(QString::number(i + 1), isSign ? etag : QString(etag).remove(QLatin1Char('"')));
                    sent.append(one);
                }
            }
        }
        // Added even for a job without addresses, so that the request has three entries in both
        // runs: first job, unknown one, second job.
        completions.append(QJsonObject{{POST_JOB_ID, jobIds.at(j)}, {POST_JOB_CHUNK_ETAGS, etags[0]}, {POST_JOB_SIGN_CHUNK_ETAGS, etags[1]}});
        if (j == 0)
            completions.append(QJsonObject{{POST_JOB_ID, QStringLiteral("no-such-job")}, {POST_JOB_CHUNK_ETAGS, QJsonObject()},
                                           {POST_JOB_SIGN_CHUNK_ETAGS, QJsonObject()}});
    }
    // Ten parts and a signature for the first job, one part and a signature for the second: 13.
    // The shortened run has the first job's 11 alone.
    QCOMPARE(sent.size(), oneShort ? 11 : 13);

    const Reply complete = d.call(API_BACKUP_COMPLETE_UPLOAD_URL,
                                  form({{POST_INPUT, QString::fromUtf8(batchInput(completions))}}));
    QCOMPARE(complete.status, 200);
    QCOMPARE(complete.body, asQt(complete.body));
    const QJsonArray codes = complete.object().value(POST_BATCH).toArray();
    // In the shortened run the lost entry is the second job's, the very one that had nothing
    // stored. The loop below goes by the number of answers, so its expected 0 is compared only in
    // the complete run.
    QCOMPARE(codes.size(), 3 - dropped);
    const QList<int> expected{0, 102002, 0};
    for (int i = 0; i < codes.size(); ++i) {
        QCOMPARE(codes.at(i).toObject().value(POST_JOB_ID).toString(), completions.at(i).toObject().value(POST_JOB_ID).toString());
        QCOMPARE(codes.at(i).toObject().value(POST_JOB_CODE).toInt(-1), expected.at(i));
    }
    // Both kinds of address are repeated, file and signature. Completing a job has to withdraw
    // them all, not just those of the file.
    for (const Sent& one : sent)
        QCOMPARE(d.put(one.url, one.body, one.headers).status, 404);
    QCOMPARE(d.stop(), 0);
}

// Every kind of refusal with several parts, and the wrong content once more with a single one, as
// a single part needs no joining. 140000 bytes in parts of 65536 give two full parts and one of
// 8928.
void TestBackendDouble::uploadRefusals_data()
{
    // Tamper is passed as an int because the type is not registered with Qt's meta types; the test
    // casts it back.
    QTest::addColumn<int>("tamper");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("parts");
    QTest::newRow("ETag mismatch") << int(Tamper::WrongEtag) << 140000 << 3;
    // uploadFile stores all three parts and then leaves the ETag of the last one out. The double
    // has the data but is not told of it, and must not complete the job on its own knowledge.
    QTest::newRow("part missing") << int(Tamper::MissingPart) << 140000 << 3;
    // Here the upload itself is in order: the parts and their ETags agree. The SHA-256 was
    // announced for the content with one byte more, so the difference shows when the whole file is
    // checked.
    QTest::newRow("content differs from the announced SHA-256") << int(Tamper::WrongContent) << 140000 << 3;
    QTest::newRow("single part differs from the announced SHA-256") << int(Tamper::WrongContent) << 30000 << 1;
}

void TestBackendDouble::uploadRefusals()
{
    QFETCH(int, tamper);
    QFETCH(int, size);
    QFETCH(int, parts);
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--part-size=65536")}));
    QVERIFY(d.login());
    QVERIFY(startSnapshot(d));
    // One attempt per PUT, and the completion sent twice. The second answer, kept in againCode,
    // shows whether the first refusal changed anything.
    const Upload u = uploadFile(d, m_work.path(), QStringLiteral(":home:/t.bin"), patternBytes(size, 2), Tamper(tamper), 1, true);
    QCOMPARE(u.partCount, parts);
    // More than zero means a code from the double's entry. uploadFile uses negative values for a
    // missing code and for a refused begin_upload, and those would not be the refusal meant here.
    QVERIFY(u.code > 0);
    // A refused completion leaves the stored parts as they were: asking again gets the same answer.
    QCOMPARE(u.againCode, u.code);
    // A refused file does not hold up its snapshot: it completes, without a version.
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    QCOMPARE(d.state().value(QStringLiteral("versions")).toInt(), 0);
    // Nothing of the refused file is left once the double has stopped.
    QCOMPARE(d.stop(), 0);
    // Looked at after the stop, since the parts of a job that was not completed may stay as long
    // as the double runs and the client could still mend it. Both the stored files and the working
    // folder have to be empty then.
    QCOMPARE(QDir(d.dataDir() + QStringLiteral("/blobs")).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(d.dataDir() + QStringLiteral("/tmp")).entryList(QDir::Files), QStringList());
}

// Each row gives the raw input text, with %1 where the job's id goes, and the exact error for it.
// The job has a single part, hence the "1..1" in the messages.
void TestBackendDouble::uploadUrlsRefusals_data()
{
    QTest::addColumn<QString>("input"); // %1: the job's id
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString needsInput = QStringLiteral("upload_urls needs input = {\"batch\":[...]}");
    QTest::newRow("no JSON") << QStringLiteral("{\"batch\":[") << 400 << 100001 << needsInput;
    QTest::newRow("batch no array") << QStringLiteral("{\"batch\":{}}") << 400 << 100001 << needsInput;
    // The id of the real job with a letter added: the comparison must be for the whole id. The
    // message also contains %1 and is filled in with the same id.
    QTest::newRow("unknown job") << QStringLiteral("{\"batch\":[{\"job_id\":\"%1x\",\"part_numbers\":[1]}]}") << 400 << 102002
                                 << QStringLiteral("upload_urls for a job that is not negotiated: %1x");
    // An entry that is a number has no job_id, which reads as an empty id. So it is reported as a
    // job that is not negotiated, with nothing after the colon.
    QTest::newRow("entry no object") << QStringLiteral("{\"batch\":[7]}") << 400 << 102002
                                     << QStringLiteral("upload_urls for a job that is not negotiated: ");
    QTest::newRow("empty numbers") << QStringLiteral("{\"batch\":[{\"job_id\":\"%1\",\"part_numbers\":[]}]}") << 400 << 100001
                                   << QStringLiteral("batch[0]: part numbers must be a non-empty array when present");
    // A list that is present but null is treated like an empty one. Leaving the key out altogether
    // is allowed, as the "past the count" row does for the signature.
    QTest::newRow("numbers null") << QStringLiteral("{\"batch\":[{\"job_id\":\"%1\",\"sign_part_numbers\":null}]}") << 400 << 100001
                                  << QStringLiteral("batch[0]: part numbers must be a non-empty array when present");
    QTest::newRow("past the count") << QStringLiteral("{\"batch\":[{\"job_id\":\"%1\",\"part_numbers\":[1,2]}]}") << 400 << 100001
                                    << QStringLiteral("batch[0]: part 2 outside 1..1");
    QTest::newRow("zero") << QStringLiteral("{\"batch\":[{\"job_id\":\"%1\",\"part_numbers\":[0]}]}") << 400 << 100001
                          << QStringLiteral("batch[0]: part 0 outside 1..1");
    // The fraction is refused and shown as 1.5; it must not be cut down to the valid part 1.
    QTest::newRow("a fraction") << QStringLiteral("{\"batch\":[{\"job_id\":\"%1\",\"part_numbers\":[1.5]}]}") << 400 << 100001
                                << QStringLiteral("batch[0]: part 1.5 outside 1..1");
    // The text "1" is not the number 1 and is refused, although the message prints both alike.
    QTest::newRow("a string") << QStringLiteral("{\"batch\":[{\"job_id\":\"%1\",\"part_numbers\":[\"1\"]}]}") << 400 << 100001
                              << QStringLiteral("batch[0]: part 1 outside 1..1");
    // The first entry is correct, and yet the whole call is a 400: unlike complete_upload, which
    // answers job by job, one bad entry refuses the batch. QString::arg fills in both places where
    // %1 stands.
    QTest::newRow("second entry") << QStringLiteral("{\"batch\":[{\"job_id\":\"%1\",\"part_numbers\":[1]},{\"job_id\":\"%1\",\"part_numbers\":[100000]}]}")
                                  << 400 << 100001 << QStringLiteral("batch[1]: part 100000 outside 1..1");
    QTest::newRow("both, escaped and spaced") << QStringLiteral(" { \"batch\" : [ { \"job_\\u0069d\" : \"%1\" , \"part_numbers\" : [ 1 ] , \"sign_part_numbers\" : [ 1 ] } ] } ")
                                              << 200 << 0 << QString();
}

// What upload_urls answers for inputs the service never sends: the same codes and texts whichever
// reader took them.
void TestBackendDouble::uploadUrlsRefusals()
{
    QFETCH(QString, input);
    QFETCH(int, status);
    QFETCH(int, code);
    QFETCH(QString, message);
    DoubleInstance d;
    QVERIFY(d.start());
    QVERIFY(d.login());
    QVERIFY(startSnapshot(d));
    const QByteArray content = "one part";
    const QByteArray sig = rsSignature(m_work.path(), content);
    // The steps are made by hand up to the negotiated job, as uploadFile would go on and complete
    // it. Each row uses a fresh double, so the job is the only one.
    const QString jobId = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{QStringLiteral(":home:/urls.txt"), content}}, sig))
                              .object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_ID).toString();
    QVERIFY(!jobId.isEmpty());
    QCOMPARE(d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, form({{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_ID), jobId}})).status, 200);
    // The argument is filled in only where the text has a place for it; QString::arg prints a
    // warning when there is none.
    const Reply r = d.call(API_BACKUP_UPLOAD_URLS_URL, form({{POST_INPUT, input.contains(QLatin1String("%1")) ? input.arg(jobId) : input}}));
    QCOMPARE(r.status, status);
    if (status == 200) {
        const QJsonObject entry = r.object().value(POST_BATCH).toArray().at(0).toObject();
        QCOMPARE(entry.value(POST_JOB_ID).toString(), jobId);
        QVERIFY(entry.value(POST_JOB_URLS).toObject().contains(QStringLiteral("1")));
        QVERIFY(entry.value(POST_JOB_SIGN_URLS).toObject().contains(QStringLiteral("1")));
    } else {
        // The whole body is compared as text, built the way Qt writes it. A reply with the right
        // code but another order of keys or other wording fails.
        const QJsonObject expected{{PARAM_ERROR, QJsonObject{{PARAM_CODE, code}, {PARAM_MSG, message.contains(QLatin1String("%1")) ? message.arg(jobId) : message}}}};
        QCOMPARE(r.body, QJsonDocument(expected).toJson(QJsonDocument::Compact));
    }
    QCOMPARE(d.stop(), 0);
}

// A job of one part and a job of several parts take different ways to the finished file, so the
// refusal and the repair are tried on both. 140000 bytes with this part size are three parts.
void TestBackendDouble::partStoredAgainAfterRefusal_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("partSize");
    QTest::addColumn<int>("parts");
    QTest::newRow("single part") << 30000 << 65536 << 1;
    QTest::newRow("three parts, the first wrong") << 140000 << 65536 << 3;
    // Larger than the double holds in memory: written and digested while it arrives.
    QTest::newRow("single part of 9 MiB") << 9 * 1024 * 1024 + 5 << 16 * 1024 * 1024 << 1;
}

// A completion refused for a part whose content does not match the version's digests succeeds once
// the part is stored again right: the join made of the wrong part is not reused.
void TestBackendDouble::partStoredAgainAfterRefusal()
{
    QFETCH(int, size);
    QFETCH(int, partSize);
    QFETCH(int, parts);
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--part-size=%1").arg(partSize)}));
    QVERIFY(d.login());
    const quint32 date = startSnapshot(d);
    QVERIFY(date);
    const QString path = QStringLiteral(":home:/again.bin");
    const QByteArray content = patternBytes(size, 9);
    const QByteArray signature = rsSignature(m_work.path(), content);
    const Reply begin = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{path, content}}, signature));
    const QString jobId = begin.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_ID).toString();
    QVERIFY(!jobId.isEmpty());
    const QJsonObject params = d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, form({{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_ID), jobId}}))
                                   .object().value(POST_BATCH).toArray().at(0).toObject();
    // Split by what the double answered, not by the size the row asked for; the comparison with
    // the expected number then shows that the option took effect.
    const QList<QByteArray> data = split(content, params.value(POST_JOB_IS_MULTI).toBool(), params.value(POST_JOB_CHUNK_SIZE).toInt());
    QCOMPARE(data.size(), parts);

    // Addresses for the given parts, each stored; the ETags answered by part number.
    auto store = [&](const QJsonArray& numbers, const QJsonArray& signNumbers, const QList<QByteArray>& bodies,
                     QJsonObject& etags, QJsonObject& signEtags) {
        // The signature list is added only if it is wanted: the repair stores a file part alone,
        // and an empty list would be refused by upload_urls.
        QJsonObject request{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_NUMS, numbers}};
        if (!signNumbers.isEmpty())
            request.insert(POST_JOB_SIGN_CHUNK_NUMS, signNumbers);
        const QByteArray input = batchInput(QJsonArray{request});
        const QJsonObject urls = d.call(API_BACKUP_UPLOAD_URLS_URL, form({{POST_INPUT, QString::fromUtf8(input)}}))
                                     .object().value(POST_BATCH).toArray().at(0).toObject();
        // bodies runs parallel to numbers, so a call for one part passes one body. A QCOMPARE that
        // fails in here leaves the lambda, not the test function: the failure is recorded and the
        // test goes on with the ETags it has.
        for (int i = 0; i < numbers.size(); ++i) {
            httplib::Headers h;
            const QString number = QString::number(numbers.at(i).toInt());
            const Reply r = d.put(address(urls.value(POST_JOB_URLS).toObject().value(number), h), bodies.at(i), h);
            QCOMPARE(r.status, 200);
            // Inserting under the same number replaces the earlier ETag. After the repair the
            // object holds the new one for part 1 and the old ones for the parts that were right
            // from the start.
            etags.insert(number, r.header(QString::fromLatin1(HEAD_ETAG)).remove(QLatin1Char('"')));
        }
        if (!signNumbers.isEmpty()) {
            httplib::Headers h;
            const Reply r = d.put(address(urls.value(POST_JOB_SIGN_URLS).toObject().value(QStringLiteral("1")), h), signature, h);
            QCOMPARE(r.status, 200);
            signEtags.insert(QStringLiteral("1"), r.header(QString::fromLatin1(HEAD_ETAG)).remove(QLatin1Char('"')));
        }
    };
    // Gives the code for the one job, or -1 if the reply has none, so that a missing answer cannot
    // pass for the 0 of a success.
    auto complete = [&](const QJsonObject& etags, const QJsonObject& signEtags) {
        const QJsonObject job{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_ETAGS, etags}, {POST_JOB_SIGN_CHUNK_ETAGS, signEtags}};
        const QByteArray input = batchInput(QJsonArray{job});
        return d.call(API_BACKUP_COMPLETE_UPLOAD_URL, form({{POST_INPUT, QString::fromUtf8(input)}}))
            .object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_CODE).toInt(-1);
    };

    QList<QByteArray> wrong = data;
    // Inverting all bits changes the byte whatever its value. The length stays the same, so
    // neither the size nor the number of parts gives the wrong content away.
    wrong[0][0] = char(~wrong.at(0).at(0));
    QJsonArray numbers;
    for (int i = 1; i <= parts; ++i)
        numbers.append(i);
    QJsonObject etags, signEtags;
    store(numbers, QJsonArray{1}, wrong, etags, signEtags);
    QCOMPARE(complete(etags, signEtags), 102110); // the ETags match what was stored, the digests do not

    // New addresses are asked for, for the first part alone. The signature and the other parts
    // stay as the first round stored them, and the completion has to combine old and new.
    store(QJsonArray{1}, QJsonArray(), {data.at(0)}, etags, signEtags);
    QCOMPARE(complete(etags, signEtags), 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    const QList<QByteArray> stored = download(d, path, date);
    QCOMPARE(stored.size(), 1);
    QVERIFY(stored.at(0) == content);
}

// Follows a file through two versions: the first stored whole, the second as a delta against it.
// In between a delta with the wrong result is refused, and it must not stand in the way of the
// right one in the same snapshot.
void TestBackendDouble::deltaVersion()
{
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--part-size=65536"), QStringLiteral("--url-form=object")}));
    QVERIFY(d.login());
    const QString path = QStringLiteral(":home:/notes.txt");
    const QByteArray v1 = patternBytes(90000, 3);
    QByteArray v2 = v1;
    // 100 bytes in the middle become 300, so the second version is 200 bytes longer and everything
    // behind the change has moved. The delta can still refer to most of the first version.
    v2.replace(40000, 100, QByteArray(300, 'z'));

    const quint32 first = startSnapshot(d);
    QCOMPARE(uploadFile(d, m_work.path(), path, v1).code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);

    // A corrupt delta is refused: the patched result does not match the announced digest.
    QVERIFY(startSnapshot(d) > first);
    // The delta itself is correct and arrives intact; begin_upload was told the digests of the
    // content with an added byte. What is refused is the result of the patch.
    const Upload bad = uploadFile(d, m_work.path(), path, v2, Tamper::WrongContent);
    QCOMPARE(bad.mode, SNAPSHOT_MODE_DELTA);
    QVERIFY(bad.code > 0);

    // The refused attempt is in the same snapshot, and the mode is a delta again: the base is
    // still the first version, as the failed one left nothing to build on.
    const Upload good = uploadFile(d, m_work.path(), path, v2);
    QCOMPARE(good.mode, SNAPSHOT_MODE_DELTA);
    QCOMPARE(good.code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);

    // Without a date the newest version is meant. It comes as the chain needed to rebuild it,
    // oldest first: the whole first version and then the delta.
    const QList<QByteArray> chain = download(d, path);
    QCOMPARE(chain.size(), 2);
    QVERIFY(chain.at(0) == v1);
    QVERIFY(chain.at(1).size() < v2.size());
    // The client's side of a restore: the first entry is the base and the delta is applied to it.
    // This is the proof that the double stored the delta and not some other blob.
    QVERIFY(rsPatch(m_work.path(), chain.at(0), chain.at(1)) == v2);
    // The older snapshot still gives the first version alone.
    const QList<QByteArray> old = download(d, path, first);
    QCOMPARE(old.size(), 1);
    QVERIFY(old.at(0) == v1);
    // Joined, patched and single-part blobs alike are the double's user's alone.
    const QFileInfoList blobs = QDir(d.dataDir() + QStringLiteral("/blobs")).entryInfoList(QDir::Files);
    // Without this check the loop below would pass over an empty folder and prove nothing.
    QVERIFY(!blobs.isEmpty());
    for (const QFileInfo& blob : blobs)
        QCOMPARE(int(blob.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)), 0);
}

// partSize is not taken literally when it is 1: the test then uses 1 MiB, so that the delta goes
// in a single part. 4096 makes several parts of it, which have to be joined before the patch. The
// column after names what is done between storing the parts and completing.
void TestBackendDouble::deltaPatchBegunEarly_data()
{
    QTest::addColumn<int>("partSize");
    QTest::addColumn<QString>("after"); // what happens once every part of the delta was stored
    QTest::addColumn<int>("code");      // complete_upload's answer
    QTest::newRow("completed") << 1 << QStringLiteral("complete") << 0;
    // First another delta and then the right one are stored over the same part. A patch begun for
    // either of the earlier copies must not decide the outcome.
    QTest::newRow("single part stored again, right delta last") << 1 << QStringLiteral("right") << 0;
    // 102110 says that the stored delta does not match its own announced digests. The cut rows
    // below get 102111 instead: there the digests are right and the patch fails.
    QTest::newRow("single part stored again, wrong delta last") << 1 << QStringLiteral("wrong") << 102110;
    QTest::newRow("joined part stored again, same bytes") << 4096 << QStringLiteral("same") << 0;
    QTest::newRow("joined part stored again, other bytes") << 4096 << QStringLiteral("wrong") << 102110;
    QTest::newRow("job ends with its snapshot") << 4096 << QStringLiteral("snapshot") << 102002;
    QTest::newRow("renegotiated") << 1 << QStringLiteral("renegotiate") << 0;
    QTest::newRow("delta cut short") << 1 << QStringLiteral("cut") << 102111;
    QTest::newRow("joined delta cut short") << 4096 << QStringLiteral("cut") << 102111;
}

// The double patches a delta as soon as its last part is stored; whatever happens before the
// completion, the completion answers as if it had patched then, and nothing is left behind.
void TestBackendDouble::deltaPatchBegunEarly()
{
    QFETCH(int, partSize);
    QFETCH(QString, after);
    QFETCH(int, code);
    DoubleInstance d;
    // 1 << 20 is 1048576 bytes, well above the delta's size of a little more than 20000, and 4096
    // is well below it.
    const int part = partSize == 1 ? 1 << 20 : partSize;
    QVERIFY(d.start({QStringLiteral("--part-size=%1").arg(part)}));
    QVERIFY(d.login());
    const QString path = QStringLiteral(":home:/early.bin");
    const QByteArray v1 = patternBytes(600000, 21);
    QByteArray v2 = v1, v3 = v1;
    // Both versions differ from the first in 20000 bytes, but at different places. The two deltas
    // are therefore valid and different, and the one for v3 can serve as the wrong one.
    v2.replace(200000, 20000, patternBytes(20000, 22));
    v3.replace(100000, 20000, patternBytes(20000, 23));
    const quint32 first = startSnapshot(d);
    QCOMPARE(uploadFile(d, m_work.path(), path, v1).code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    QVERIFY(startSnapshot(d) > first);

    const QByteArray signature = rsSignature(m_work.path(), v2);
    const QJsonObject entry = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{path, v2}}, signature))
                                  .object().value(POST_BATCH).toArray().at(0).toObject();
    QCOMPARE(entry.value(POST_JOB_MODE).toString(), SNAPSHOT_MODE_DELTA);
    const QString jobId = entry.value(POST_JOB_ID).toString();
    httplib::Headers h;
    const QByteArray oldSignature = d.get(address(entry.value(POST_JOB_SIGNATURE), h), h).body;
    // Cut short, the delta is what was announced but librsync refuses it.
    const QByteArray wholeDelta = rsDelta(m_work.path(), oldSignature, v2);
    // The cut takes 5000 bytes off the end. The delta carries the 20000 new bytes and is much
    // longer than that, so something is left, and negotiate() announces the size and digests of
    // the shortened text.
    const QByteArray delta = after == QLatin1String("cut") ? wholeDelta.left(wholeDelta.size() - 5000) : wholeDelta;
    const QByteArray otherDelta = rsDelta(m_work.path(), oldSignature, v3);
    QVERIFY(!delta.isEmpty() && !otherDelta.isEmpty());
    // Kept as a lambda because the "renegotiate" case sends exactly the same terms again later. It
    // captures delta by reference, so in the cut rows it announces the shortened one.
    auto negotiate = [&] {
        const Pairs pairs = {{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_ID), jobId},
                             {POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_DELTA_SIZE), QString::number(delta.size())},
                             {POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_DELTA_MD5), QString::fromLatin1(hex(delta, QCryptographicHash::Md5))},
                             {POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_DELTA_SHA256), QString::fromLatin1(hex(delta, QCryptographicHash::Sha256))}};
        return d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, form(pairs)).object().value(POST_BATCH).toArray().at(0).toObject();
    };
    const QJsonObject params = negotiate();
    QCOMPARE(params.value(POST_JOB_CODE).toInt(-1), 0);
    const QList<QByteArray> parts = split(delta, params.value(POST_JOB_IS_MULTI).toBool(), params.value(POST_JOB_CHUNK_SIZE).toInt());
    // Guards the rows' intent: a delta that happened to fit in one part, or to need several, would
    // turn a row into a test of the other case without anyone noticing.
    QCOMPARE(parts.size() > 1, partSize > 1);

    QJsonObject etags, signEtags;
    // Stores the given parts of the delta (and the signature along with the first call).
    auto store = [&](const QList<int>& numbers, const QList<QByteArray>& bodies) {
        QJsonArray wanted;
        for (int n : numbers)
            wanted.append(n);
        QJsonObject request{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_NUMS, wanted}};
        // signEtags is empty only until the signature was stored, so the first call sends it along
        // and later ones do not. The condition appears twice because the address has to be asked
        // for before it can be used.
        if (signEtags.isEmpty())
            request.insert(POST_JOB_SIGN_CHUNK_NUMS, QJsonArray{1});
        const QByteArray input = batchInput(QJsonArray{request});
        const QJsonObject urls = d.call(API_BACKUP_UPLOAD_URLS_URL, form({{POST_INPUT, QString::fromUtf8(input)}}))
                                     .object().value(POST_BATCH).toArray().at(0).toObject();
        if (signEtags.isEmpty()) {
            httplib::Headers sh;
            const Reply r = d.put(address(urls.value(POST_JOB_SIGN_URLS).toObject().value(QStringLiteral("1")), sh), signature, sh);
            QCOMPARE(r.status, 200);
            signEtags.insert(QStringLiteral("1"), r.header(QString::fromLatin1(HEAD_ETAG)).remove(QLatin1Char('"')));
        }
        for (int i = 0; i < numbers.size(); ++i) {
            httplib::Headers ph;
            const QString number = QString::number(numbers.at(i));
            const Reply r = d.put(address(urls.value(POST_JOB_URLS).toObject().value(number), ph), bodies.at(i), ph);
            QCOMPARE(r.status, 200);
            etags.insert(number, r.header(QString::fromLatin1(HEAD_ETAG)).remove(QLatin1Char('"')));
        }
    };
    // Every part, the last one first: the patch may begin only once the first is stored too.
    QList<int> numbers;
    QList<QByteArray> bodies;
    // Counts down from the last part to the first; bodies are taken with i - 1, since the part
    // numbers start at 1 and the list at 0.
    for (int i = parts.size(); i >= 1; --i) {
        numbers.append(i);
        bodies.append(parts.at(i - 1));
    }
    // After this call the delta is complete in storage, and from here the double may be patching.
    // What follows races with that on purpose.
    store(numbers, bodies);
    if (after == QLatin1String("right")) {
        store({1}, {otherDelta});
        store({1}, {delta});
    } else if (after == QLatin1String("wrong")) {
        // A single part is replaced by a whole other delta. Of a joined one just the first byte
        // changes: a librsync delta begins with the letter r, so 0x55 is a different byte and the
        // join no longer has the announced digests.
        store({1}, {partSize == 1 ? otherDelta : QByteArray(parts.at(0)).replace(0, 1, "\x55")});
    } else if (after == QLatin1String("same")) {
        store({1}, {parts.at(0)});
    } else if (after == QLatin1String("snapshot")) {
        // Ending the snapshot ends its unfinished jobs, so the completion below finds no job and
        // answers 102002.
        QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    } else if (after == QLatin1String("renegotiate")) {
        // Negotiating again starts the transfer over, which is why every part is stored once more.
        // The signature keeps its ETag from the first round and is still accepted.
        QCOMPARE(negotiate().value(POST_JOB_CODE).toInt(-1), 0);
        store(numbers, bodies);
    }
    const QJsonObject job{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_ETAGS, etags}, {POST_JOB_SIGN_CHUNK_ETAGS, signEtags}};
    const QByteArray input = batchInput(QJsonArray{job});
    const Reply complete = d.call(API_BACKUP_COMPLETE_UPLOAD_URL, form({{POST_INPUT, QString::fromUtf8(input)}}));
    QCOMPARE(complete.status, 200);
    QCOMPARE(complete.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_CODE).toInt(-1), code);
    // In the snapshot case it has been completed above, and completing with none open would be a
    // 400.
    if (after != QLatin1String("snapshot"))
        QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    const QList<QByteArray> chain = download(d, path);
    // Whatever went wrong with the delta, the first version has to stay downloadable: a refused
    // job leaves a chain of one.
    QCOMPARE(chain.size(), code == 0 ? 2 : 1);
    QVERIFY(chain.at(0) == v1);
    if (code == 0)
        QVERIFY(rsPatch(m_work.path(), v1, chain.at(1)) == v2);
    // What stays once the double stopped: each version's blobs and, for the newest delta, its whole file.
    QCOMPARE(d.stop(), 0);
    // Five files after a success: content and signature of the first version, delta and signature
    // of the second, and the second one's whole file. After a refusal the first version's two
    // remain, which shows that no unfinished patch is left over.
    QCOMPARE(QDir(d.dataDir() + QStringLiteral("/blobs")).entryList(QDir::Files).size(), code == 0 ? 5 : 2);
}

// A delta that keeps the base's first MiBs has its digests resumed from the base's, taken as the
// base was stored; each version along a chain still has exactly its own digests, and a wrong
// announced digest is still refused.
void TestBackendDouble::deltaDigestsResumedFromTheBase()
{
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--part-size=%1").arg(1 << 20)}));
    QVERIFY(d.login());
    const QString path = QStringLiteral(":home:/resumed.bin");
    const int mib = 1 << 20;
    // The first version is a little over 6 MiB and goes up in seven parts of at most 1 MiB. Each
    // later version is derived from the one before it, since that is the base of its delta.
    QList<QByteArray> versions{patternBytes(6 * mib + 1000, 31)};
    // Replaces as many bytes as it inserts, so the length stays the same and the offsets in the
    // list below mean the same place in each version. The salt makes the new bytes differ from
    // round to round.
    auto changed = [&](int at, int length, int salt) {
        QByteArray next = versions.last();
        next.replace(at, length, patternBytes(length, salt));
        return next;
    };
    versions.append(changed(4 * mib + mib / 2, 5000, 32)); // resumed at 4 MiB
    versions.append(changed(5 * mib + 300, 7000, 33));     // onto a version whose digests were resumed
    versions.append(changed(100, 5000, 34));               // nothing kept: digested from the start
    // The file shrinks to exactly 3 MiB, so the part that is kept ends where the file does and no
    // further bytes are left to digest. The next version adds just ten bytes to it.
    versions.append(versions.last().left(3 * mib));        // cut: all of it kept, ending on a checkpoint
    versions.append(versions.last() + patternBytes(10, 35));
    QList<quint32> dates;
    for (int i = 0; i < versions.size(); ++i) {
        dates.append(startSnapshot(d));
        QVERIFY(dates.last() > (i == 0 ? 0 : dates.at(i - 1)));
        // Once along the chain a wrong digest is announced, for the version built on one whose
        // digests were resumed. The refusal must leave the base intact, as the right upload
        // follows in the same snapshot.
        if (i == 2) {
            const Upload bad = uploadFile(d, m_work.path(), path, versions.at(i), Tamper::WrongContent);
            QCOMPARE(bad.mode, SNAPSHOT_MODE_DELTA);
            QCOMPARE(bad.code, 102111);
        }
        const Upload u = uploadFile(d, m_work.path(), path, versions.at(i));
        // Only the first version goes up whole. If a later one did too, the test would still end
        // well but would no longer touch the resumed digests.
        QCOMPARE(u.mode, i == 0 ? SNAPSHOT_MODE_COMPLETE : SNAPSHOT_MODE_DELTA);
        QCOMPARE(u.code, 0);
        QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    }
    // Each snapshot is rebuilt from its own date: version 3, for example, comes as four parts, the
    // first whole and three deltas that are applied one after the other. A chain with one bad link
    // fails from that version on, and the message names it.
    for (int i = 0; i < versions.size(); ++i) {
        const QList<QByteArray> chain = download(d, path, dates.at(i));
        QCOMPARE(chain.size(), i + 1);
        QByteArray content = chain.at(0);
        for (int k = 1; k < chain.size(); ++k)
            content = rsPatch(m_work.path(), content, chain.at(k));
        QVERIFY2(content == versions.at(i), qPrintable(QStringLiteral("version %1").arg(i)));
    }
}

// A delta whose first command copies the base's start is made with that start copied apart: it
// must come out whole, and a copy past the base's end, or other bytes than announced, refused.
void TestBackendDouble::deltaKeepingTheStartChecked_data()
{
    // Sizes of the stored version and the new one, whether the delta is the handmade single copy,
    // and the code expected. The sizes go a few bytes past a whole MiB in some rows, so that the
    // start kept does not end on a round number.
    QTest::addColumn<int>("baseSize");
    QTest::addColumn<int>("newSize");
    QTest::addColumn<bool>("copyAll");
    QTest::addColumn<int>("code");
    const int mib = 1 << 20;
    QTest::newRow("whole base kept, more after") << 3 * mib << 5 * mib + 77 << false << 0;
    QTest::newRow("the base cut short") << 3 * mib + 5 << 2 * mib + 9 << false << 0;
    // The new file is 5 MiB and the handmade delta copies that much from a base of 3 MiB. The copy
    // runs 2 MiB past the end and has to be refused, not filled up with something else.
    QTest::newRow("copy of the base and past its end") << 3 * mib << 5 * mib << true << 102111;
    // The same handmade delta, but the 2 MiB it copies lie within the 3 MiB of the base, so the
    // result is exactly the announced file. It shows that the row above fails for its length and
    // not for its form.
    QTest::newRow("copy of less than the announced file") << 3 * mib << 2 * mib << true << 0;
}

void TestBackendDouble::deltaKeepingTheStartChecked()
{
    QFETCH(int, baseSize);
    QFETCH(int, newSize);
    QFETCH(bool, copyAll);
    QFETCH(int, code);
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--part-size=%1").arg(1 << 20)}));
    QVERIFY(d.login());
    const QString path = QStringLiteral(":home:/kept.bin");
    const QByteArray base = patternBytes(baseSize, 41);
    // Past the base, new bytes; a copy of the whole base announces the base's own bytes.
    QByteArray next = base.left(std::min(baseSize, newSize)) + patternBytes(std::max(0, newSize - baseSize), 42);
    // The first of three snapshots stores the base. Each has to be completed before the next,
    // since a version counts as a base once it is committed.
    startSnapshot(d);
    QCOMPARE(uploadFile(d, m_work.path(), path, base).code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    const quint32 second = startSnapshot(d);
    // With CopyAll the delta is not computed: uploadFile sends one copy command with the length of
    // the new content, starting at the beginning of the base.
    const Upload u = uploadFile(d, m_work.path(), path, next, copyAll ? Tamper::CopyAll : Tamper::None);
    QCOMPARE(u.mode, SNAPSHOT_MODE_DELTA);
    QCOMPARE(u.code, code);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    const QList<QByteArray> chain = download(d, path, second);
    // A refused delta leaves the chain at the base alone, even though the snapshot it belonged to
    // completed.
    QCOMPARE(chain.size(), code == 0 ? 2 : 1);
    if (code == 0)
        QVERIFY(rsPatch(m_work.path(), base, chain.at(1)) == next);
    // The next delta changes the start: digested from nothing, on the file the double made.
    QByteArray third = code == 0 ? next : base;
    // The change at byte 100 means that hardly anything of the start is kept. The version is built
    // on whatever the double holds now: the new file if the second round succeeded, otherwise the
    // base.
    third.replace(100, 5000, patternBytes(5000, 43));
    startSnapshot(d);
    QCOMPARE(uploadFile(d, m_work.path(), path, third).code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
}

// Checks the rows of the listing calls column by column. One file has two versions, another lies
// two folders deeper, and the folder between them holds no file of its own.
void TestBackendDouble::listingRows()
{
    DoubleInstance d;
    QVERIFY(d.start({}));
    QVERIFY(d.login());
    const QString a = QStringLiteral(":home:/Docs/a.txt");
    const QByteArray a1 = patternBytes(3000, 5);
    const QByteArray a2 = patternBytes(4000, 6);
    const QByteArray b = patternBytes(100, 7);
    // The dates of both snapshots are kept, because they appear as values in the rows and also
    // select what a listing shows.
    const quint32 first = startSnapshot(d);
    QCOMPARE(uploadFile(d, m_work.path(), a, a1).code, 0);
    QCOMPARE(uploadFile(d, m_work.path(), QStringLiteral(":home:/Docs/Sub/Deeper/b.txt"), b).code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    const quint32 second = startSnapshot(d);
    QVERIFY(second > first);
    QCOMPARE(uploadFile(d, m_work.path(), a, a2).code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);

    const QString sha2 = QString::fromLatin1(hex(a2, QCryptographicHash::Sha256));
    // A folder's row has the same ten columns as a file's, with the third false and zeros or an
    // empty text in the rest. Sub gets this row although the file lies deeper still, in
    // Sub/Deeper.
    const QJsonArray folderRow{QStringLiteral("Sub"), 0, false, 0, QString(), false, 0, 0, 0, 0};
    // The size and SHA-256 are those of the newest version, 4000 bytes, while the last two columns
    // are for both: 7000 bytes in 2 versions. The sixth column is true here and false below, where
    // just one version is seen. The date is cast because QJsonValue has no constructor for an
    // unsigned 32-bit number.
    const QJsonArray fileRow{QStringLiteral("a.txt"), qint64(second), true, a2.size(), sha2, true,
                             1600000000, 1700000000, a1.size() + a2.size(), 2};
    auto listing = [&](const QString& parent, const QString& pageSize, const QString& token) {
        return d.call(API_BACKUP_GET_FILES_URL,
                      form({{POST_DEVICE_ID, kDevice}, {POST_PARENT_DIR, parent}, {POST_SNAPSHOT_DATE, QStringLiteral("0")},
                            {POST_PAGE_SIZE, pageSize}, {POST_TOKEN, token}}));
    };
    // The folder with and without a slash at its end is the same folder and gives the same rows.
    for (const QString& parent : {QStringLiteral(":home:/Docs"), QStringLiteral(":home:/Docs/")}) {
        const Reply r = listing(parent, QStringLiteral("1000"), QString());
        QCOMPARE(r.status, 200);
        QCOMPARE(r.object().value(VALUE_DATA).toArray(), (QJsonArray{folderRow, fileRow}));
        QCOMPARE(r.object().value(VALUE_IS_LAST_PAGE).toBool(), true);
    }
    // Paged: the folder first, the file on the page the token names.
    const Reply page1 = listing(QStringLiteral(":home:/Docs"), QStringLiteral("1"), QString());
    // Pages of one row: the first holds the folder and says that more follows. Its token is then
    // sent back unchanged; what is inside it is the double's own affair.
    QCOMPARE(page1.object().value(VALUE_DATA).toArray(), QJsonArray{folderRow});
    QCOMPARE(page1.object().value(VALUE_IS_LAST_PAGE).toBool(), false);
    const Reply page2 = listing(QStringLiteral(":home:/Docs"), QStringLiteral("1"),
                                page1.object().value(VALUE_NEXT_TOKEN).toString());
    QCOMPARE(page2.object().value(VALUE_DATA).toArray(), QJsonArray{fileRow});
    QCOMPARE(page2.object().value(VALUE_IS_LAST_PAGE).toBool(), true);
    // As of the first snapshot: its version alone.
    const Reply old = d.call(API_BACKUP_GET_FILES_URL,
                             form({{POST_DEVICE_ID, kDevice}, {POST_PARENT_DIR, QStringLiteral(":home:/Docs")},
                                   {POST_SNAPSHOT_DATE, QString::number(first)}, {POST_PAGE_SIZE, QStringLiteral("10")},
                                   {POST_TOKEN, QString()}}));
    // Row 1 is the file, as the folder comes first here too. Seen from the first snapshot it has
    // that snapshot's date, one version and no sign of a later one.
    const QJsonArray oldRow = old.object().value(VALUE_DATA).toArray().at(1).toArray();
    QCOMPARE(oldRow.at(1).toInt(), int(first));
    QCOMPARE(oldRow.at(5).toBool(), false);
    QCOMPARE(oldRow.at(9).toInt(), 1);

    const Reply versions = d.call(API_BACKUP_FILE_VERSIONS_URL,
                                  form({{POST_DEVICE_ID, kDevice}, {POST_ABS_FILE_NAME, a}, {POST_TOKEN, QString()},
                                        {POST_PAGE_SIZE, QStringLiteral("100")}}));
    QCOMPARE(versions.status, 200);
    // The newest version comes first, the reverse of the order in a download chain. Each row has
    // the date, size, SHA-256 and modification time.
    const QJsonArray expected{
        QJsonArray{0, qint64(second), a2.size(), sha2, 1700000000},
        QJsonArray{0, qint64(first), a1.size(), QString::fromLatin1(hex(a1, QCryptographicHash::Sha256)), 1700000000}};
    // The data of this reply is an object with the path as its key, not a plain array as in
    // get_files. It holds the one path that was asked for.
    QCOMPARE(versions.object().value(VALUE_DATA).toObject().value(a).toArray(), expected);
    QCOMPARE(versions.object().value(VALUE_DATA).toObject().size(), 1);
    QCOMPARE(versions.object().value(VALUE_IS_LAST_PAGE).toBool(), true);

    // Structure rows: every folder with its own files' count and size, the tag included.
    const Reply structure = d.call(API_BACKUP_DIR_STRUCT_URL,
                                   form({{POST_DEVICE_ID, kDevice}, {POST_SNAPSHOT_DATE, QStringLiteral("0")},
                                         {POST_PAGE_SIZE, QStringLiteral("1000")}, {POST_TOKEN, QString()}}));
    QCOMPARE(structure.status, 200);
    // Counts and sizes cover the files directly in a folder, so :home: has none although
    // everything lies below it. Docs shows one file with the 4000 bytes of the newest version; the
    // older one is not added.
    const QJsonArray dirs{QJsonArray{QStringLiteral(":home:"), 0, 0}, QJsonArray{QStringLiteral(":home:/Docs"), 1, a2.size()},
                          QJsonArray{QStringLiteral(":home:/Docs/Sub"), 0, 0},
                          QJsonArray{QStringLiteral(":home:/Docs/Sub/Deeper"), 1, b.size()}};
    QCOMPARE(structure.object().value(VALUE_DATA).toArray(), dirs);

    // Shortcuts: the tag-to-path object itself.
    const QByteArray map = "{\":desktop:\":\":home:/Desktop\",\":home:\":\"me\"}";
    QCOMPARE(d.call(API_BACKUP_ADD_SHORTCUTS_URL,
                    form({{POST_DEVICE_ID, kDevice}, {POST_SHORTCUTS_MAP, QString::fromUtf8(map)}})).status, 200);
    const Reply shortcuts = d.call(API_BACKUP_GET_SHORTCUTS_URL, form({{POST_DEVICE_ID, kDevice}}));
    QCOMPARE(shortcuts.status, 200);
    // Compared as an object, so the order of the keys in the reply is free. The map replaces
    // nothing else: both tags come back with the paths that were sent.
    QCOMPARE(shortcuts.object(), QJsonDocument::fromJson(map).object());
}

// Walks through the deletes from refused to complete, each step relying on what the one before it
// left. The files are a with two versions, b with one, and c with two in another folder.
void TestBackendDouble::deletes()
{
    DoubleInstance d;
    QVERIFY(d.start({}));
    QVERIFY(d.login());
    const QString a = QStringLiteral(":home:/D/a.txt");
    const QString b = QStringLiteral(":home:/D/Sub/b.txt");
    const QString c = QStringLiteral(":home:/E/c.txt");
    const quint32 first = startSnapshot(d);
    for (const QString& path : {a, b, c})
        QCOMPARE(uploadFile(d, m_work.path(), path, patternBytes(200, path.size())).code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    // This snapshot stays open on purpose until the two refusals below were seen; its uploads
    // become versions when it completes.
    const quint32 second = startSnapshot(d);
    for (const QString& path : {a, c})
        QCOMPARE(uploadFile(d, m_work.path(), path, patternBytes(300, path.size() + 1)).code, 0);

    auto folder = [&](const QString& dir, quint32 date) {
        return d.call(API_DELETE_DIRECTORY, form({{POST_DIRECTORY, dir}, {POST_DEVICE_ID, kDevice},
                                                  {POST_SNAPSHOT_DATE, QString::number(date)}, {POST_TOKEN, QString()}}));
    };
    // Answers the result for the one file: an object that maps a snapshot date to a code. With an
    // empty list of dates no such field is sent, which asks for every version that is left.
    auto files = [&](const QString& path, const QList<quint32>& dates, quint32 date) {
        Pairs pairs{{QStringLiteral("batch[0][abs_file_name]"), path}};
        for (int i = 0; i < dates.size(); ++i)
            pairs += {{QStringLiteral("batch[0][snapshot_dates][%1]").arg(i), QString::number(dates.at(i))}};
        pairs += {{POST_DEVICE_ID, kDevice}, {POST_SNAPSHOT_DATE, QString::number(date)}};
        return d.call(API_DELETE_BATCH_OF_FILES, form(pairs)).object().value(delete_batch_of_files::VALUE_BATCH)
            .toObject().value(QStringLiteral("0")).toObject();
    };
    // Counts the versions of a path. For a path without any, the lookup ends in an empty array and
    // gives 0, so it also serves to show that a file is gone.
    auto versions = [&](const QString& path) {
        return d.call(API_BACKUP_FILE_VERSIONS_URL, form({{POST_DEVICE_ID, kDevice}, {POST_ABS_FILE_NAME, path},
                                                          {POST_TOKEN, QString()}, {POST_PAGE_SIZE, QStringLiteral("100")}}))
            .object().value(VALUE_DATA).toObject().value(path).toArray().size();
    };

    // While the device's snapshot is open both refuse with the error envelope.
    QCOMPARE(folder(QStringLiteral(":home:/D/"), first).errorCode(), 102203);
    // Sent without the files() helper, which looks inside the batch: here the whole call is
    // refused and there is no batch to look into.
    const Reply open = d.call(API_DELETE_BATCH_OF_FILES, form({{QStringLiteral("batch[0][abs_file_name]"), c},
                                                               {POST_DEVICE_ID, kDevice}, {POST_SNAPSHOT_DATE, QString::number(first)}}));
    QCOMPARE(open.status, 400);
    QCOMPARE(open.errorCode(), 102203);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);

    // A date other than the newest snapshot's: refused per folder and per entry, nothing deleted.
    const QJsonObject outdated = folder(QStringLiteral(":home:/D/"), first).object();
    // The status of this reply is not an error envelope: the code is in the object, along with a
    // page flag that says the work is over, so that a client paging through a delete stops.
    QCOMPARE(outdated.value(delete_directory::VALUE_CODE).toInt(), 102205);
    QCOMPARE(outdated.value(delete_directory::VALUE_IS_LAST_PAGE).toBool(), true);
    // The entry names no dates, and the answer is filed under the snapshot date of the request
    // itself.
    QCOMPARE(files(c, {}, first), (QJsonObject{{QString::number(first), 102205}}));
    QCOMPARE(versions(a), 2);

    // A folder goes with every version of every file below it; the last page says so.
    const QJsonObject whole = folder(QStringLiteral(":home:/D/"), second).object();
    QCOMPARE(whole.value(delete_directory::VALUE_CODE).toInt(), 0);
    // Three is the number of versions, not of files: two of a and one of b, which lies in a
    // subfolder. c is in another folder and is not touched.
    QCOMPARE(whole.value(delete_directory::VALUE_DELETED_FILES).toInt(), 3);
    QCOMPARE(whole.value(delete_directory::VALUE_IS_LAST_PAGE).toBool(), true);
    QCOMPARE(versions(a), 0);
    QCOMPARE(versions(b), 0);

    // Named versions only; a record without dates takes the rest; then nothing is left to find.
    QCOMPARE(files(c, {first}, second), (QJsonObject{{QString::number(first), 0}}));
    // Only the version of the first snapshot was named, so the newer one has to stay. The call
    // without dates then removes it as well.
    QCOMPARE(versions(c), 1);
    QCOMPARE(files(c, {}, second), (QJsonObject{{QString::number(second), 0}}));
    QCOMPARE(versions(c), 0);
    // The same request again finds nothing and says so with 102005, in the entry and not as a
    // failed call.
    QCOMPARE(files(c, {}, second), (QJsonObject{{QString::number(second), 102005}}));
}

// Sizes, extensions and names are chosen so that each filter separates the three files
// differently. One file has two versions, to show that the newest is what a search looks at.
void TestBackendDouble::searchRows()
{
    DoubleInstance d;
    QVERIFY(d.start({}));
    QVERIFY(d.login());
    const QString a = QStringLiteral(":home:/Docs/Report a.txt");
    const QByteArray a2 = patternBytes(400, 2);
    startSnapshot(d);
    QCOMPARE(uploadFile(d, m_work.path(), a, patternBytes(300, 1)).code, 0);
    QCOMPARE(uploadFile(d, m_work.path(), QStringLiteral(":home:/Docs/Sub/b.PDF"), patternBytes(100, 3)).code, 0);
    QCOMPARE(uploadFile(d, m_work.path(), QStringLiteral(":home:/c.pdf"), patternBytes(2000, 4)).code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    const quint32 second = startSnapshot(d);
    QCOMPARE(uploadFile(d, m_work.path(), a, a2).code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);

    // Names of the rows found, in order; the form as the service sends it.
    auto search = [&](const Pairs& extra, const QString& pageSize = QStringLiteral("100"), QJsonObject* reply = nullptr) {
        // Each plain field is sent in a fixed order, empty when the caller gave no value, as the
        // real form has it. Extensions and types have numbered keys, so they are recognised by
        // their beginning and added behind.
        Pairs pairs{{POST_DEVICE_ID, kDevice}, {POST_PAGE_SIZE, pageSize}};
        for (const QString& key : {POST_BASE_ITEM_NAME, POST_FILE_MIN_SIZE, POST_FILE_MAX_SIZE, POST_ITEM_DATE_FROM,
                                   POST_ITEM_DATE_TO, POST_TOKEN}) {
            QString value;
            for (const auto& p : extra)
                if (p.first == key)
                    value = p.second;
            pairs.append({key, value});
        }
        for (const auto& p : extra)
            if (p.first.startsWith(POST_FILE_EXTS) || p.first.startsWith(POST_FILE_TYPES))
                pairs.append(p);
        const Reply r = d.call(API_SEARCH_SEARCH, form(pairs));
        QStringList names;
        for (const QJsonValue& row : r.object().value(VALUE_DATA).toArray())
            names << row.toArray().at(0).toString();
        // The full reply is handed out only on request, for the tests that need the rows or the
        // token besides the names.
        if (reply)
            *reply = r.object();
        // A failed search gives its status as the only "name", so it cannot be mistaken for an
        // empty result and the failed comparison shows what the double answered.
        return r.status == 200 ? names : QStringList{QString::number(r.status)};
    };
    const QString ext0 = POST_FILE_EXTS + QStringLiteral("[0]");
    const QString ext1 = POST_FILE_EXTS + QStringLiteral("[1]");
    // Without a filter the three files come in the order of their paths, and no folder is among
    // them. The file with two versions appears once.
    QCOMPARE(search({}), (QStringList{QStringLiteral("Report a.txt"), QStringLiteral("b.PDF"), QStringLiteral("c.pdf")}));
    QCOMPARE(search({{POST_BASE_ITEM_NAME, QStringLiteral("REPORT")}}), QStringList{QStringLiteral("Report a.txt")});
    // The extension is compared without regard to case, on both sides: pdf finds b.PDF, and in the
    // next line TXT finds a .txt file. Several extensions are alternatives.
    QCOMPARE(search({{ext0, QStringLiteral("pdf")}}), (QStringList{QStringLiteral("b.PDF"), QStringLiteral("c.pdf")}));
    QCOMPARE(search({{ext0, QStringLiteral("doc")}, {ext1, QStringLiteral("TXT")}}), QStringList{QStringLiteral("Report a.txt")});
    // The newest version of the report has 400 bytes and lies in between; the others have 100 and
    // 2000, both just outside the limits.
    QCOMPARE(search({{POST_FILE_MIN_SIZE, QStringLiteral("101")}, {POST_FILE_MAX_SIZE, QStringLiteral("1999")}}),
             QStringList{QStringLiteral("Report a.txt")});
    QCOMPARE(search({{POST_ITEM_DATE_FROM, QStringLiteral("1700000001")}}), QStringList());
    QCOMPARE(search({{POST_ITEM_DATE_TO, QStringLiteral("1699999999")}}), QStringList());
    // All files have the modification time 1700000000. With that value as both ends they are
    // found, so the limits are inclusive; one second later or earlier, as in the two lines before,
    // finds none.
    QCOMPARE(search({{POST_ITEM_DATE_FROM, QStringLiteral("1700000000")}, {POST_ITEM_DATE_TO, QStringLiteral("1700000000")}}).size(), 3);

    // The newest version, with the folder it lies in; two a page, continued by the token.
    QJsonObject reply;
    QCOMPARE(search({{POST_BASE_ITEM_NAME, QStringLiteral("report")}}, QStringLiteral("100"), &reply).size(), 1);
    // A search row has nine columns. The first eight are those of a listing row; in place of the
    // total size and the count stands the folder that holds the item.
    const QJsonArray row{QStringLiteral("Report a.txt"), qint64(second), true, a2.size(),
                         QString::fromLatin1(hex(a2, QCryptographicHash::Sha256)), true, 1600000000, 1700000000,
                         QStringLiteral(":home:/Docs")};
    QCOMPARE(reply.value(VALUE_DATA).toArray(), QJsonArray{row});
    QCOMPARE(search({}, QStringLiteral("2"), &reply).size(), 2);
    QCOMPARE(reply.value(VALUE_IS_LAST_PAGE).toBool(), false);
    // The token alone continues the search, with the same page size. The second page has the one
    // remaining row and says it is the last.
    QCOMPARE(search({{POST_TOKEN, reply.value(VALUE_NEXT_TOKEN).toString()}}, QStringLiteral("2"), &reply),
             QStringList{QStringLiteral("c.pdf")});
    QCOMPARE(reply.value(VALUE_IS_LAST_PAGE).toBool(), true);

    // A folder matches by its name, only while no type, size or date narrows the search.
    QCOMPARE(search({{POST_BASE_ITEM_NAME, QStringLiteral("doc")}}, QStringLiteral("100"), &reply),
             QStringList{QStringLiteral("Docs")});
    QCOMPARE(reply.value(VALUE_DATA).toArray().at(0).toArray(),
             (QJsonArray{QStringLiteral("Docs"), 0, false, 0, QString(), false, 0, 0, QStringLiteral(":home:")}));
    // No file has "doc" in its name, so with a size limit, which leaves folders out, nothing is
    // found.
    QCOMPARE(search({{POST_BASE_ITEM_NAME, QStringLiteral("doc")}, {POST_FILE_MIN_SIZE, QStringLiteral("1")}}),
             QStringList());
}

// Stops a double and starts another on its folder: versions and accounts must be there again,
// including whether an account was confirmed.
void TestBackendDouble::stateSurvivesRestart()
{
    QTemporaryDir dir;
    const QByteArray content = patternBytes(5000, 4);
    {
        DoubleInstance d;
        QVERIFY(d.start({}, dir.path()));
        QVERIFY(d.login());
        QVERIFY(startSnapshot(d));
        QCOMPARE(uploadFile(d, m_work.path(), QStringLiteral(":home:/keep.bin"), content).code, 0);
        QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
        // Two accounts with the same password; only the first follows its confirmation link. After
        // the restart one may sign in and the other still gets 502004.
        for (const QString& email : {QStringLiteral("later@orvane.test"), QStringLiteral("pending@orvane.test")})
            QCOMPARE(d.call(API_USER_SIGNUP_URL, form({{POST_EMAIL, email}, {POST_PASSWORD, QStringLiteral("later-pw")}, {POST_LOCALE, QStringLiteral("en")}})).status, 200);
        QCOMPARE(d.get(QStringLiteral("/_double/confirm?email=later%40orvane.test")).status, 200);
        QCOMPARE(d.stop(), 0);
        // Read after the stop, when the file is final: the password must not be in it as plain
        // text.
        QVERIFY(!readFile(dir.path() + QStringLiteral("/state.json")).contains("later-pw"));
    }
    DoubleInstance d;
    QVERIFY(d.start({}, dir.path()));
    QVERIFY(d.login());
    const QList<QByteArray> parts = download(d, QStringLiteral(":home:/keep.bin"));
    QCOMPARE(parts.size(), 1);
    QVERIFY(parts.at(0) == content);
    QCOMPARE(d.call(API_USER_LOGIN_URL, form({{POST_EMAIL, QStringLiteral("later@orvane.test")}, {POST_PASSWORD, QStringLiteral("later-pw")}})).status, 200);
    QCOMPARE(d.call(API_USER_LOGIN_URL, form({{POST_EMAIL, QStringLiteral("pending@orvane.test")}, {POST_PASSWORD, QStringLiteral("later-pw")}})).errorCode(), 502004);
}

// The saver writes a copy of the versions taken a while before: what changes once it holds one
// (commits, deletes, new versions) reaches the next write and the state after a restart.
void TestBackendDouble::changesAfterASaveSurviveRestart()
{
    QTemporaryDir dir;
    // The test watches this file while the double runs, to know when a save has happened. The
    // three paths stand for a version that stays, one that is deleted after it was saved, and one
    // that is added after that.
    const QString stateFile = dir.path() + QStringLiteral("/state.json");
    const QString kept = QStringLiteral(":home:/S/kept.bin");
    const QString gone = QStringLiteral(":home:/S/gone.bin");
    const QString later = QStringLiteral(":home:/S/later.bin");
    const QByteArray keptContent = patternBytes(3000, 11);
    const QByteArray laterContent = patternBytes(2000, 12);
    {
        DoubleInstance d;
        QVERIFY(d.start({}, dir.path()));
        QVERIFY(d.login());
        QVERIFY(startSnapshot(d));
        QCOMPARE(uploadFile(d, m_work.path(), kept, keptContent).code, 0);
        QCOMPARE(uploadFile(d, m_work.path(), gone, patternBytes(4000, 13)).code, 0);
        // Saved uncommitted first, then committed by the snapshot's end.
        QTRY_VERIFY_WITH_TIMEOUT(readFile(stateFile).contains(gone.toUtf8()), 20000);
        QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
        // Looks for the text exactly as the state file writes it, with a space after the colon. If
        // the way the file is written changes, this wait would end at once and no longer show that
        // the commit was saved.
        QTRY_VERIFY_WITH_TIMEOUT(!readFile(stateFile).contains("\"committed\": false"), 20000);

        const quint32 second = startSnapshot(d);
        QVERIFY(second);
        QCOMPARE(uploadFile(d, m_work.path(), later, laterContent).code, 0);
        QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
        // By now the file to delete is part of a finished save. It names no dates, so all its
        // versions go, and the date sent is the newest snapshot's, as a delete requires.
        const Reply deleted = d.call(API_DELETE_BATCH_OF_FILES, form({{QStringLiteral("batch[0][abs_file_name]"), gone},
                                                                      {POST_DEVICE_ID, kDevice}, {POST_SNAPSHOT_DATE, QString::number(second)}}));
        QCOMPARE(deleted.status, 200);
        QVERIFY(download(d, gone).isEmpty());
        // The stop has to write what changed since the last save: the new version and the
        // deletion.
        QCOMPARE(d.stop(), 0);
    }
    DoubleInstance d;
    QVERIFY(d.start({}, dir.path()));
    QVERIFY(d.login());
    // Compares whole lists, so besides the content it is checked that there is a single part for
    // each file.
    QCOMPARE(download(d, kept), QList<QByteArray>{keptContent});
    QCOMPARE(download(d, later), QList<QByteArray>{laterContent});
    QVERIFY(download(d, gone).isEmpty());
}

// Two doubles with the same seed and the same uploads must fail the same PUTs. Tests that rely on
// injected failures can then be repeated with the same course of events.
void TestBackendDouble::failedPartsAreDeterministic()
{
    QList<int> runs[2];
    for (QList<int>& statuses : runs) {
        DoubleInstance d;
        QVERIFY(d.start({QStringLiteral("--fail-parts=30"), QStringLiteral("--seed=1"), QStringLiteral("--part-size=65536")}));
        QVERIFY(d.login());
        QVERIFY(startSnapshot(d));
        // Retried like the storage worker does, the upload still completes.
        const Upload u = uploadFile(d, m_work.path(), QStringLiteral(":home:/f.bin"), patternBytes(600000, 5), Tamper::None, 6);
        // Each part may be sent up to six times, and uploadFile stops at the first 200. The 600000
        // bytes are ten parts, nine full ones and a rest.
        QCOMPARE(u.code, 0);
        // Without a single failure the comparison of the two runs would hold trivially, so at
        // least one 500 is required.
        QVERIFY(u.putStatuses.contains(500));
        const QJsonObject state = d.state();
        // The double's own count must agree with what the client saw. The total is the same
        // number, as no other fault is switched on.
        QCOMPARE(state.value(QStringLiteral("faults")).toObject().value(QStringLiteral("fail_parts")).toInt(), u.putStatuses.count(500));
        QCOMPARE(state.value(QStringLiteral("faults_injected")).toInt(), u.putStatuses.count(500));
        statuses = u.putStatuses;
    }
    // The statuses are compared in their order, retries included, not just by their number.
    QCOMPARE(runs[0], runs[1]);
}

// With the option at 100 no PUT gets through: the connection ends before an answer. The client
// sees no 200, and the double must not keep the piece it received.
void TestBackendDouble::truncatedPartDropsConnection()
{
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--truncate-parts=100")}));
    QVERIFY(d.login());
    QVERIFY(startSnapshot(d));
    const Upload u = uploadFile(d, m_work.path(), QStringLiteral(":home:/t.bin"), patternBytes(20000, 6));
    QVERIFY(!u.putStatuses.isEmpty());
    QVERIFY(!u.putStatuses.contains(200));
    // The completion is sent with no ETags at all, since uploadFile records them only for a 200,
    // and has to be refused by a code.
    QVERIFY(u.code > 0);
    QCOMPARE(d.state().value(QStringLiteral("parts")).toInt(), 0);
    QVERIFY(d.state().value(QStringLiteral("faults")).toObject().value(QStringLiteral("truncate_parts")).toInt() > 0);
}

// A client gone half-way through a part's body leaves no part behind.
void TestBackendDouble::partCutShortByClient()
{
    DoubleInstance d;
    QVERIFY(d.start({}));
    QVERIFY(d.login());
    QVERIFY(startSnapshot(d));
    const QByteArray content = patternBytes(20000, 7);
    const QByteArray sig = rsSignature(m_work.path(), content);
    const Reply begin = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{QStringLiteral(":home:/cut.bin"), content}}, sig));
    QCOMPARE(begin.status, 200);
    const QString jobId = begin.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_ID).toString();
    QCOMPARE(d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, form({{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_ID), jobId}})).status, 200);
    // Asks for the file part alone, as nothing here goes as far as a completion.
    const QByteArray input = QJsonDocument(QJsonObject{{POST_BATCH, QJsonArray{QJsonObject{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_NUMS, QJsonArray{1}}}}}})
                                 .toJson(QJsonDocument::Compact);
    const Reply urls = d.call(API_BACKUP_UPLOAD_URLS_URL, form({{POST_INPUT, QString::fromUtf8(input)}}));
    QCOMPARE(urls.status, 200);
    httplib::Headers headers;
    const QUrl url(address(urls.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_URLS).toObject().value(QStringLiteral("1")), headers));
    QVERIFY(url.isValid());

    // Half the declared body, then the client gives up and closes the connection.
    httplib::Client client("127.0.0.1", url.port());
    const std::string half = content.left(content.size() / 2).toStdString();
    // The declared length is the full content, but the provider writes half of it and returns
    // false, which makes httplib give up and close the connection. The double is left with a body
    // shorter than its Content-Length.
    const auto res = client.Put(url.path().toStdString().c_str(), headers, size_t(content.size()),
                                [&half](size_t, size_t, httplib::DataSink& sink) {
                                    sink.write(half.data(), half.size());
                                    return false;
                                },
                                PUT_MEDIA_TYPE.constData());
    QVERIFY(!res);
    // Waits for either outcome, the message or a stored part. If the double wrongly kept the part,
    // the wait ends early and the next line reports it, in place of a plain timeout.
    QTRY_VERIFY(d.stderrText().contains("cut short") || d.state().value(QStringLiteral("parts")).toInt() > 0);
    QCOMPARE(d.state().value(QStringLiteral("parts")).toInt(), 0);
}

// Two uploads of one part at once, with different bodies: whichever is kept, its ETag, its file
// and its digests are the same upload's, never a mix.
void TestBackendDouble::partUploadedTwiceAtOnce()
{
    DoubleInstance d;
    QVERIFY(d.start({}));
    QVERIFY(d.login());
    const quint32 date = startSnapshot(d);
    QVERIFY(date);
    const QString path = QStringLiteral(":home:/twice.bin");
    // 3 MiB take long enough to send for the two transfers to overlap. The bodies differ in their
    // very last byte, so they cannot be told apart until both are nearly through.
    const QByteArray right = patternBytes(3 * 1024 * 1024, 5);
    QByteArray wrong = right;
    wrong[int(wrong.size() - 1)] = char(~wrong.at(wrong.size() - 1));
    const QByteArray signature = rsSignature(m_work.path(), right);
    const Reply begin = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{path, right}}, signature));
    const QString jobId = begin.object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_ID).toString();
    QVERIFY(!jobId.isEmpty());
    QCOMPARE(d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, form({{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_ID), jobId}})).status, 200);
    const QJsonObject request{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_NUMS, QJsonArray{1}}, {POST_JOB_SIGN_CHUNK_NUMS, QJsonArray{1}}};
    const QJsonObject urls = d.call(API_BACKUP_UPLOAD_URLS_URL, form({{POST_INPUT, QString::fromUtf8(batchInput(QJsonArray{request}))}}))
                                 .object().value(POST_BATCH).toArray().at(0).toObject();
    httplib::Headers headers, signHeaders;
    const QUrl url(address(urls.value(POST_JOB_URLS).toObject().value(QStringLiteral("1")), headers));
    // The signature is stored beforehand and once, so the race is about the file part alone.
    const Reply signReply = d.put(address(urls.value(POST_JOB_SIGN_URLS).toObject().value(QStringLiteral("1")), signHeaders), signature, signHeaders);
    QCOMPARE(signReply.status, 200);
    const QJsonObject signEtags{{QStringLiteral("1"), signReply.header(QString::fromLatin1(HEAD_ETAG)).remove(QLatin1Char('"'))}};
    // The ETag is computed from the body and not taken from a reply. complete(right) therefore
    // claims that the right body was kept, and complete(wrong) claims the other.
    const auto complete = [&](const QByteArray& body) {
        const QJsonObject job{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_ETAGS, QJsonObject{{QStringLiteral("1"), QString::fromLatin1(hex(body, QCryptographicHash::Md5))}}},
                              {POST_JOB_SIGN_CHUNK_ETAGS, signEtags}};
        const QByteArray input = batchInput(QJsonArray{job});
        return d.call(API_BACKUP_COMPLETE_UPLOAD_URL, form({{POST_INPUT, QString::fromUtf8(input)}}))
            .object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_CODE).toInt(-1);
    };

    int statuses[2] = {-1, -1};
    // Each thread has its own client and its own status variable, so the two share nothing they
    // write to. A transfer without an answer leaves -1.
    const auto put = [&](const QByteArray& body, int& status) {
        httplib::Client client("127.0.0.1", url.port());
        const auto res = client.Put(url.path().toStdString().c_str(), headers, body.toStdString(), PUT_MEDIA_TYPE.constData());
        status = res ? res->status : -1;
    };
    // std::thread copies its arguments; std::cref and std::ref pass on the 3 MiB bodies without a
    // copy and let the status be written back.
    std::thread first(put, std::cref(wrong), std::ref(statuses[0]));
    std::thread second(put, std::cref(right), std::ref(statuses[1]));
    // Both have to be joined before the statuses are read, and before the first QCOMPARE, which
    // would leave the function on a failure with the threads still running.
    first.join();
    second.join();
    QCOMPARE(statuses[0], 200);
    QCOMPARE(statuses[1], 200);
    const int code = complete(right);
    // 102109 is the answer to an ETag that is not the stored part's. It is no failure here, since
    // either body may win; the branch then checks that the loser's digests were not mixed in.
    if (code == 102109) {
        // The wrong body was kept: its own ETag is accepted, its content is not.
        QCOMPARE(complete(wrong), 102110);
        // The address still works after two refused completions, because the job is open until one
        // succeeds. Storing the right body again mends it.
        QCOMPARE(d.put(url.toString(), right, headers).status, 200);
        QCOMPARE(complete(right), 0);
    } else {
        QCOMPARE(code, 0);
    }
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    const QList<QByteArray> stored = download(d, path, date);
    QCOMPARE(stored.size(), 1);
    QVERIFY(stored.at(0) == right);
    QCOMPARE(d.stop(), 0);
}

// With one part the file is taken as it is; with parts of 65536 the 150000 bytes have to be joined
// from three. The late completion must be handled alike in both.
void TestBackendDouble::completedAfterItsSnapshot_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("one part") << QStringList();
    QTest::newRow("joined parts") << QStringList{QStringLiteral("--part-size"), QStringLiteral("65536")};
}

// A complete_upload still assembling when its snapshot completes is one no snapshot commits: it
// is answered as an unknown job, leaves no file behind, and the next snapshot is asked for the
// content again rather than told it has it.
void TestBackendDouble::completedAfterItsSnapshot()
{
    QFETCH(QStringList, options);
    DoubleInstance d;
    // The option stops a completion while it assembles, until the test releases it. This makes the
    // order certain: the snapshot ends while the job is in the middle of its work.
    QVERIFY(d.start(options + QStringList{QStringLiteral("--hold-assembly")}));
    QVERIFY(d.login());
    QVERIFY(startSnapshot(d));
    const QString path = QStringLiteral(":home:/late.bin");
    const QByteArray content = patternBytes(150000, 9);
    const Upload u = uploadFile(d, m_work.path(), path, content, Tamper::NoCompletion);
    QVERIFY(!u.completeBody.isEmpty());

    // Starts at -2, which neither the double nor the thread produces, so "not answered yet"
    // differs from -1 for "no code in the answer".
    std::atomic<int> code{-2};
    // The completion has to be sent from a second thread, as it will not return before the release
    // further down. Its read timeout of 300 seconds is longer than the 60 the test waits.
    std::thread completer([&] {
        httplib::Client client("127.0.0.1", d.port());
        client.set_read_timeout(300, 0);
        const httplib::Headers h = {{"Accessid", kDevice.toStdString()}, {"Accesstoken", d.m_token.toStdString()}};
        const auto res = client.Post(API_BACKUP_COMPLETE_UPLOAD_URL.toStdString().c_str(), h, u.completeBody.toStdString(),
                                     POST_MEDIA_TYPE.constData());
        code = res ? QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object().value(POST_BATCH).toArray()
                         .at(0).toObject().value(POST_JOB_CODE).toInt(-1)
                   : -1;
    });
    // Waits until the double itself reports one held assembly. Completing the snapshot before that
    // could overtake the request and test something else.
    const bool held = QTest::qWaitFor([&] { return d.state().value(QStringLiteral("held_assemblies")).toInt() == 1; }, 60000);
    const Reply completed = held ? d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL) : Reply();
    // Sent whether or not the hold was seen, because the other thread may be stuck in it and
    // join() would wait for it.
    const int released = d.get(QStringLiteral("/_double/release_assembly")).status;
    // The checks come after the join on purpose. A failed QVERIFY returns from the function, and
    // destroying a std::thread that was not joined ends the whole program.
    completer.join();
    QVERIFY(held);
    QCOMPARE(released, 200);
    QCOMPARE(completed.status, 200);
    // The snapshot's own reply says that it committed no version: the job being assembled is not
    // counted in.
    QCOMPARE(completed.object().value(QStringLiteral("versions")).toInt(), 0);
    QCOMPARE(code.load(), 102002);

    QVERIFY(startSnapshot(d));
    const Upload again = uploadFile(d, m_work.path(), path, content);
    // The whole file is asked for again. A delta or the code 102106 would mean that the lost
    // version is taken for an existing one. This completion is sent from the test's own thread, so
    // it must not be held any more.
    QCOMPARE(again.mode, SNAPSHOT_MODE_COMPLETE);
    QCOMPARE(again.code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    const QList<QByteArray> stored = download(d, path);
    QCOMPARE(stored.size(), 1);
    QVERIFY(stored.at(0) == content);
    // Once stopped, the blobs left are the one version's file and signature.
    QCOMPARE(d.stop(), 0);
    QCOMPARE(QDir(d.dataDir() + QStringLiteral("/blobs")).entryList(QDir::Files).size(), 2);
}

// Both rows send 1.5 MiB against a limit of 1 MiB per file. As one part it is too large by itself;
// as three parts of 512 KiB each part fits and the joined file does not.
void TestBackendDouble::partsNotWrittenAreRefused_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("parts");
    QTest::newRow("single part") << 1536 * 1024 << 1;
    QTest::newRow("three parts, the join") << 1536 * 1024 << 3;
}

// Parts are answered before they are written: a part the disk did not take, or a join it did not,
// makes no version. The double runs with a file size limit of 1 MiB (writes past it fail).
void TestBackendDouble::partsNotWrittenAreRefused()
{
    QFETCH(int, size);
    QFETCH(int, parts);
    DoubleInstance d;
    std::signal(SIGXFSZ, SIG_IGN); // the child keeps this: writes past the limit fail, nothing is killed
    // The limit is set in this process because a child inherits it. Only the soft limit is
    // lowered; the hard one stays, so it can be raised again afterwards without special rights.
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limited = before;
    limited.rlim_cur = 1024 * 1024;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool started = d.start({QStringLiteral("--part-size=%1").arg(size / parts)});
    // Put back right after the start and before the result is checked, because a failed check
    // would leave the limit in force for the tests that follow.
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &before), 0);
    QVERIFY(started);
    QVERIFY(d.login());
    QVERIFY(startSnapshot(d));
    const Upload u = uploadFile(d, m_work.path(), QStringLiteral(":home:/full.bin"), patternBytes(size, 4), Tamper::None, 1, true);
    QCOMPARE(u.partCount, parts);
    // The statuses are not compared with anything: a part may be answered before the write has
    // failed. What counts is the completion.
    QVERIFY(!u.putStatuses.isEmpty());
    QVERIFY(u.code > 0);
    // The second completion gets the same code. The failed write is remembered, and asking again
    // does not make a version of it.
    QCOMPARE(u.againCode, u.code);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);
    QCOMPARE(d.state().value(QStringLiteral("versions")).toInt(), 0);
    QCOMPARE(d.stop(), 0);
}

// The double reads short and long bodies in two ways. The padding field of 20000 characters makes
// the form long enough for the second one; without it the form is a few bytes.
void TestBackendDouble::restBodyCutShortByClient_data()
{
    QTest::addColumn<int>("padding");
    QTest::newRow("read by the HTTP library") << 0;
    QTest::newRow("read straight from the socket") << 20000;
}

// A REST body that ends before its declared length is refused, not handled as if it were whole.
void TestBackendDouble::restBodyCutShortByClient()
{
    QFETCH(int, padding);
    DoubleInstance d;
    QVERIFY(d.start({}));
    QVERIFY(d.login());
    Pairs pairs = {{POST_DEVICE, QStringLiteral("Desk")}};
    if (padding)
        pairs += {{QStringLiteral("padding"), QString(padding, QLatin1Char('x'))}};
    const std::string body = form(pairs).toStdString();
    const httplib::Headers headers = {{"Accessid", kDevice.toStdString()}, {"User-Agent", "Orvane Backup App 1.0.1.31 mac"},
                                      {"Accesstoken", d.m_token.toStdString()}};
    {
        // The whole form, then the client gives up before the ten bytes more it announced and closes.
        httplib::Client client("127.0.0.1", d.port());
        // The form is complete and would be valid; only the length announces ten bytes more. A
        // double that handled what it had would register the device, which the counter would show.
        const auto res = client.Post(API_USER_ADD_DEVICE_URL.toStdString().c_str(), headers, body.size() + 10,
                                     [&body](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write(body.data(), body.size());
                                         return false;
                                     },
                                     POST_MEDIA_TYPE.constData());
        QVERIFY(!res);
    }
    // Either sign ends the wait, so a device registered by mistake is found at once by the
    // comparison that follows.
    QTRY_VERIFY(d.stderrText().contains("cut short") || d.state().value(QStringLiteral("add_device_calls")).toInt() > 0);
    QCOMPARE(d.state().value(QStringLiteral("add_device_calls")).toInt(), 0);

    // A request that announces no body at all (no length, not chunked) is no body cut short.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    // A plain socket, because an HTTP client would add a length of its own. Port and address have
    // to be in network byte order.
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(d.port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)), 0);
    // The head has neither Content-Length nor Transfer-Encoding, and the empty line ends the
    // request. The devices call is used because it needs no form, just the headers.
    const QByteArray head = "POST " + API_USER_DEVICES_URL.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccessid: " + kDevice.toLatin1()
        + "\r\nUser-Agent: Orvane Backup App 1.0.1.31 mac\r\nAccesstoken: " + d.m_token.toLatin1() + "\r\n\r\n";
    QCOMPARE(::send(fd, head.constData(), size_t(head.size()), 0), ssize_t(head.size()));
    QByteArray answer;
    char buffer[4096];
    // Reads until the empty line that ends the answer's head has arrived, which may take several
    // calls. It also stops when the double closes the connection or recv() fails, and the check
    // below then shows what came.
    for (ssize_t n; !answer.contains("\r\n\r\n") && (n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0;)
        answer.append(buffer, int(n));
    ::close(fd);
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());
    QCOMPARE(d.stop(), 0);
}

// Bodies sent chunked are read through the HTTP library, in pieces: a REST form is handled whole,
// a part is stored and answered with the MD5 of all its bytes.
void TestBackendDouble::chunkedBodies()
{
    DoubleInstance d;
    QVERIFY(d.start({}));
    QVERIFY(d.login());
    // Makes a provider of unknown length, for which httplib uses chunked transfer. It is called
    // again and again with the number of bytes written so far, and that offset alone decides what
    // comes next. The text needs at least two bytes: with one, the first half is empty and the
    // offset stays 0.
    const auto chunked = [](const std::string& bytes) {
        // The bytes are captured by value, so the provider does not depend on the temporary
        // strings it is made from.
        return [bytes](size_t offset, httplib::DataSink& sink) {
            // Two pieces, then the end.
            if (offset == 0)
                sink.write(bytes.data(), bytes.size() / 2);
            else if (offset < bytes.size())
                sink.write(bytes.data() + offset, bytes.size() - offset);
            else
                sink.done();
            // True means "go on"; the end is told by sink.done(), not by the return value.
            return true;
        };
    };
    const httplib::Headers headers = {{"Accessid", kDevice.toStdString()}, {"User-Agent", "Orvane Backup App 1.0.1.31 mac"},
                                      {"Accesstoken", d.m_token.toStdString()}};
    httplib::Client rest("127.0.0.1", d.port());
    const std::string device = ::form({{POST_DEVICE, QStringLiteral("Desk")}}).toStdString();
    const auto added = rest.Post(API_USER_ADD_DEVICE_URL.toStdString().c_str(), headers, chunked(device), POST_MEDIA_TYPE.constData());
    QVERIFY(added);
    QCOMPARE(added->status, 200);
    // Counted once: the form arrived in two pieces and was handled as one request.
    QCOMPARE(d.state().value(QStringLiteral("add_device_calls")).toInt(), 1);

    QVERIFY(startSnapshot(d));
    QByteArray content(6000, Qt::Uninitialized);
    // The second term keeps the bytes from repeating every 256: position 0 gives 0, and position
    // 256 gives 1792 + 1, which is 1 after the mask. Lost or exchanged pieces of 3000 bytes would
    // so change the MD5.
    for (int i = 0; i < content.size(); ++i)
        content[i] = char((i * 7 + i / 251) & 0xff);
    const QByteArray sig = rsSignature(m_work.path(), content);
    const QString jobId = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{QStringLiteral(":home:/c.bin"), content}}, sig))
                              .object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_ID).toString();
    d.call(API_BACKUP_NEGOTIATE_UPLOAD_URL, ::form({{POST_BATCH_ARR_TMPL.arg(0).arg(POST_JOB_ID), jobId}}));
    const QJsonObject request{{POST_JOB_ID, jobId}, {POST_JOB_CHUNK_NUMS, QJsonArray{1}}, {POST_JOB_SIGN_CHUNK_NUMS, QJsonArray{1}}};
    const QByteArray input = batchInput(QJsonArray{request});
    const QJsonObject urls = d.call(API_BACKUP_UPLOAD_URLS_URL, ::form({{POST_INPUT, QString::fromUtf8(input)}}))
                                 .object().value(POST_BATCH).toArray().at(0).toObject();
    httplib::Headers signHeaders;
    const Reply signStored = d.put(address(urls.value(POST_JOB_SIGN_URLS).toObject().value(QStringLiteral("1")), signHeaders), sig, signHeaders);
    QCOMPARE(signStored.status, 200);
    httplib::Headers handedOut;
    const QUrl url(address(urls.value(POST_JOB_URLS).toObject().value(QStringLiteral("1")), handedOut));
    QVERIFY(url.isValid());
    httplib::Client storage("127.0.0.1", url.port());
    const auto stored = storage.Put(url.path().toStdString().c_str(), handedOut, chunked(content.toStdString()), PUT_MEDIA_TYPE.constData());
    QVERIFY(stored);
    QCOMPARE(stored->status, 200);
    // The ETag is the MD5 of all 6000 bytes, so storage has put the pieces together in order and
    // has not taken the chunk marks for data.
    QCOMPARE(QString::fromStdString(stored->get_header_value(HEAD_ETAG.toStdString())),
             QStringLiteral("\"%1\"").arg(QString::fromLatin1(hex(content, QCryptographicHash::Md5))));
    // The bytes stored are the file's: its completion finds the digests it was begun with.
    const QJsonObject job{{POST_JOB_ID, jobId},
                          {POST_JOB_CHUNK_ETAGS, QJsonObject{{QStringLiteral("1"), QString::fromLatin1(hex(content, QCryptographicHash::Md5))}}},
                          {POST_JOB_SIGN_CHUNK_ETAGS, QJsonObject{{QStringLiteral("1"), signStored.header(QString::fromLatin1(HEAD_ETAG)).remove(QLatin1Char('"'))}}}};
    // The file's ETag is computed here from the content, the signature's is the one storage gave.
    // A code of 0 then means that the stored file also has the digests and the size announced at
    // the beginning.
    const QByteArray done = batchInput(QJsonArray{job});
    QCOMPARE(d.call(API_BACKUP_COMPLETE_UPLOAD_URL, ::form({{POST_INPUT, QString::fromUtf8(done)}}))
                 .object().value(POST_BATCH).toArray().at(0).toObject().value(POST_JOB_CODE).toInt(-1),
             0);
    QCOMPARE(d.stop(), 0);
}

// With the option on, a batch reply is one entry short, so a client can be tested for noticing
// that its items and the answers do not match in number. The rest of the reply has to stay well
// formed.
void TestBackendDouble::wrongCount()
{
    DoubleInstance d;
    QVERIFY(d.start({QStringLiteral("--wrong-count=") + API_BACKUP_BEGIN_UPLOAD_URL}));
    QVERIFY(d.login());
    QVERIFY(startSnapshot(d));
    const Reply r = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{QStringLiteral(":home:/a"), "a"}, {QStringLiteral(":home:/b"), "b"}}, "s"));
    QCOMPARE(r.status, 200);
    QCOMPARE(r.object().value(POST_BATCH).toArray().size(), 1);
    QCOMPARE(r.body, QJsonDocument::fromJson(r.body).toJson(QJsonDocument::Compact));
    // A lone entry taken away leaves an empty batch.
    const Reply one = d.call(API_BACKUP_BEGIN_UPLOAD_URL, beginUploadBody({{QStringLiteral(":home:/c"), "c"}}, "s"));
    QCOMPARE(one.status, 200);
    // Compared as text: with its last entry gone the batch is an empty array and not a missing key
    // or a stray comma.
    QCOMPARE(one.body, QByteArray("{\"batch\":[]}"));
}

// Downloads of the matching path fail every time, with every part of its chain; others pass.
void TestBackendDouble::failedDownloads()
{
    DoubleInstance d;
    // The value is a regular expression for the path: the backslash makes the dot a literal one
    // and the dollar sign ties it to the end. The mixed form of addresses makes sure the failure
    // does not depend on their shape.
    QVERIFY(d.start({QStringLiteral("--fail-download=/bad\\.txt$"), QStringLiteral("--url-form=mixed")}));
    QVERIFY(d.login());
    const QString good = QStringLiteral(":home:/good.txt");
    const QString bad = QStringLiteral(":home:/bad.txt");
    QVERIFY(startSnapshot(d));
    QCOMPARE(uploadFile(d, m_work.path(), good, "good content").code, 0);
    QCOMPARE(uploadFile(d, m_work.path(), bad, "bad content").code, 0);
    QCOMPARE(d.call(API_BACKUP_SNAPSHOT_COMPLETE_URL).status, 200);

    QCOMPARE(download(d, good), QList<QByteArray>{QByteArray("good content")});
    // Three tries with a new address each time: the failure belongs to the path, so asking again
    // does not get around it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Reply list = d.call(API_BACKUP_DOWNLOAD_FILE, form({{POST_DEVICE_ID, kDevice}, {POST_ABS_ITEM_NAME, bad},
                                                                  {POST_SNAPSHOT_DATE, QStringLiteral("0")}}));
        // The list itself is answered normally; the failure comes when the part is fetched from
        // storage.
        QCOMPARE(list.status, 200);
        QCOMPARE(list.array().size(), 1);
        httplib::Headers h;
        const QString url = address(list.array().at(0), h);
        QCOMPARE(d.get(url, h).status, 500);
    }
    // One for each fetch. The download of the good file before it has added nothing.
    QCOMPARE(d.state().value(QStringLiteral("faults")).toObject().value(QStringLiteral("fail_download")).toInt(), 3);
}

// Every category answers a plain list of extensions: no dots, none empty, none twice.
void TestBackendDouble::fileGroupsListPlainExtensions()
{
    const Reply r = m_double.call(API_FILE_GROUPS_EXTENSIONS_URL, QByteArray());
    QCOMPARE(r.status, 200);
    const QJsonObject groups = r.object();
    // Six groups, as many as the file_groups row of protocol() lists by name.
    QCOMPARE(groups.size(), 6);
    // Filled over all groups and not per group, so an extension may belong to one group only.
    QSet<QString> seen;
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        QVERIFY2(it.value().isArray(), qPrintable(it.key()));
        const QJsonArray extensions = it.value().toArray();
        QVERIFY2(!extensions.isEmpty(), qPrintable(it.key()));
        for (const QJsonValue& value : extensions) {
            const QString extension = value.toString();
            QVERIFY2(value.isString() && !extension.isEmpty() && !extension.contains(QLatin1Char('.')),
                     qPrintable(it.key() + QLatin1Char(':') + extension));
            QVERIFY2(!seen.contains(extension), qPrintable(extension));
            seen.insert(extension);
        }
    }
}

// The program is started directly, since DoubleInstance expects it to come up. Asked to listen on
// all interfaces, it has to end by itself with exit code 2 and name the address it does accept.
void TestBackendDouble::refusesOtherBind()
{
    QProcess p;
    p.start(qEnvironmentVariable("ORV_BACKEND_DOUBLE"),
            {QStringLiteral("--bind"), QStringLiteral("0.0.0.0"), QStringLiteral("--data-dir"), m_work.path()});
    // If it started to serve, it would not finish and this wait would fail after a minute.
    // QProcess then ends the child when p goes out of scope.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("127.0.0.1"));
}

void TestBackendDouble::slowAnswersReleased()
{
    // A slowed answer waits for the release, not its 200 s; once released nothing is slowed.
    DoubleInstance slow;
    // The delay is 200 seconds and applies to the ping path alone, so the release request is
    // answered at once.
    QVERIFY(slow.start({QStringLiteral("--slow-ms=200000"), QStringLiteral("--slow-path=^/v1/user/ping$")}));
    // 0 stands for "no answer yet" and -1 for a failed connection, so the wait below can tell an
    // answer of any kind from none.
    std::atomic<int> held{0};
    std::thread caller([&] {
        httplib::Client client("127.0.0.1", slow.port());
        client.set_read_timeout(300, 0);
        const auto res = client.Post("/v1/user/ping", "", "application/x-www-form-urlencoded");
        held = res ? res->status : -1;
    });
    // May reach the double before or after the ping does. Both orders have to work: a waiting
    // answer is let go, and one that comes later is not delayed.
    const Reply released = slow.get(QStringLiteral("/_double/release_slow"));
    // 60 seconds is far less than the delay of 200, so an answer within this time is due to the
    // release. The client's own timeout of 300 seconds does not come into it.
    const bool answered = QTest::qWaitFor([&] { return held.load() != 0; }, 60000);
    // Joined before the checks for the same reason as in completedAfterItsSnapshot.
    caller.join();
    QCOMPARE(released.status, 200);
    QVERIFY(answered);
    // Any HTTP status will do: this ping is sent without an Accessid, so a refusal is a proper
    // answer too. What matters is that one came.
    QVERIFY(held.load() > 0);
    const int later = slow.call(QStringLiteral("/v1/user/ping")).status;
    QVERIFY(later > 0);
}

// Runs the tests with a QCoreApplication, so no display is needed while the event loop for
// QProcess and the polling waits is there. The moc file included below belongs to it: the class
// with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBackendDouble)
#include "tst_backenddouble.moc"
