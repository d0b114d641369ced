/*
 * Checks that OrvDoubleRequestHeaders finds the same header values in an httplib request as the
 * library's own look-ups do. Each data row lists the headers sent, which requestWith() turns into
 * a request; the reader is built over that request and its pointers are compared with those from
 * libraryValue(). The rows also state whether the body counts as plain and what length is
 * declared. A separate test covers a reader built without a storage key name.
 */
#include "orvdoublerequestheaders.h"

#include <QtTest>

#include <httplib.h>

#include <string>
#include <utility>
#include <vector>

using Sent = std::vector<std::pair<std::string, std::string>>;
// Lets a Sent travel through the data table, which keeps its cells as QVariant. The alias is
// needed because the comma inside the pair would split the macro's argument.
Q_DECLARE_METATYPE(Sent)

namespace {

const std::string kKey = "X-Orv-Storage-Key";

httplib::Request requestWith(const Sent& sent)
{
    httplib::Request req;
    // emplace() puts a second header of the same name beside the first instead of replacing it,
    // which the row with names sent twice relies on.
    for (const auto& h : sent)
        req.headers.emplace(h.first, h.second);
    return req;
}

// What the library's own look-up finds, null when it finds nothing.
const std::string* libraryValue(const httplib::Request& req, const char* name)
{
    // The pointer returned leads into the request, so it holds only while that request lives. Null
    // means absent, which a header sent with no value is not.
    const auto range = req.headers.equal_range(name);
    return range.first == range.second ? nullptr : &range.first->second;
}

} // namespace

// The double reads the headers it checks in one walk; it must find exactly what the library's
// own look-ups would, for any case of the names and for names sent twice.
class TestDoubleRequestHeaders : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheLibrary_data()
    {
        QTest::addColumn<Sent>("sent");
        // True where a Content-Length came with neither Transfer-Encoding nor Content-Encoding.
        QTest::addColumn<bool>("plain");
        QTest::addColumn<qulonglong>("declared");
        QTest::newRow("a part upload") << Sent{{"Host", "127.0.0.1"}, {"Content-Type", "binary/octet-stream"},
                                                {"Content-Length", "4096"}, {kKey, "0af3"}}
                                       << true << 4096ULL;
        QTest::newRow("names in other cases") << Sent{{"content-length", "12"}, {"ACCESSID", "dev"}, {"user-agent", "ua"},
                                                      {"accesstoken", "t"}, {"AUTHORIZATION", "Bearer x"},
                                                      {"content-TYPE", "application/x-www-form-urlencoded"},
                                                      {"x-orv-storage-KEY", "k"}}
                                              << true << 12ULL;
        QTest::newRow("sent twice: the first counts") << Sent{{"Accessid", "first"}, {"accessid", "second"}, {"Content-Length", "3"},
                                                             {"CONTENT-LENGTH", "9"}, {"User-Agent", ""}, {kKey, "a"}, {kKey, "b"}}
                                                      << true << 3ULL;
        QTest::newRow("chunked") << Sent{{"Transfer-Encoding", "chunked"}, {"Content-Type", "application/x-www-form-urlencoded"}}
                                 << false << 0ULL;
        QTest::newRow("a length and chunked") << Sent{{"Content-Length", "10"}, {"transfer-encoding", "chunked"}} << false << 10ULL;
        QTest::newRow("compressed") << Sent{{"Content-Length", "10"}, {"Content-Encoding", "gzip"}} << false << 10ULL;
        QTest::newRow("no body headers") << Sent{{"Accessid", "dev"}, {"User-Agent", "ua"}} << false << 0ULL;
        // The header's presence makes the body plain, not its number: "x7" reads as length 0 and
        // the body still counts as plain.
        QTest::newRow("a length that is no number") << Sent{{"Content-Length", "x7"}} << true << 0ULL;
        QTest::newRow("names that only begin or end alike")
            << Sent{{"Content-Lengthx", "5"}, {"Content-Lengt", "6"}, {"X-Accessid", "d"}, {"Accessid-", "e"},
                    {"Content-Types", "f"}, {"X-Orv-Storage-Ke", "g"}}
            << false << 0ULL;
        // Setting bit 0x20 turns \r (0x0d) into '-' (0x2d), and setting 0x60 turns 0x04 into 'd'
        // (0x64). A comparison that folds case by bits alone would take these for real names.
        QTest::newRow("names alike once bits are folded") << Sent{{"Content\rLength", "5"}, {"Accessi\x04", "d"}} << false << 0ULL;
        QTest::newRow("none") << Sent{} << false << 0ULL;
    }

    void sameAsTheLibrary()
    {
        QFETCH(Sent, sent);
        QFETCH(bool, plain);
        QFETCH(qulonglong, declared);
        const httplib::Request req = requestWith(sent);
        const OrvDoubleRequestHeaders headers(req, kKey);
        const std::pair<const std::string*, const char*> looked[] = {
            {headers.contentLength(), "Content-Length"}, {headers.contentType(), "Content-Type"},
            {headers.accessId(), "Accessid"}, {headers.userAgent(), "User-Agent"},
            {headers.authorization(), "Authorization"}, {headers.sessionId(), "Accesstoken"},
            {headers.storageKey(), kKey.c_str()}};
        // A header that was not sent passes as null on both sides.
        for (const auto& l : looked) {
            // The very value the library finds, not an equal one of a second header.
            QCOMPARE(l.first, libraryValue(req, l.second));
        }
        QCOMPARE(headers.transferEncoding(), req.has_header("Transfer-Encoding"));
        QCOMPARE(headers.plainBody(), plain);
        QCOMPARE(qulonglong(headers.declaredLength()), declared);
        // Ties the number to the library's own parsing as well as to the row, so a malformed
        // length must come out as the library reads it.
        QCOMPARE(uint64_t(headers.declaredLength()), req.get_header_value<uint64_t>("Content-Length"));
    }

    void storageKeyOnlyWhenAsked()
    {
        const httplib::Request req = requestWith({{kKey, "k"}, {"Content-Length", "1"}});
        QVERIFY(OrvDoubleRequestHeaders(req, kKey).storageKey());
        // Without a key name the storage key stays null although the request carries one; the next
        // check shows that the other headers are still found.
        QVERIFY(!OrvDoubleRequestHeaders(req, std::string()).storageKey());
        QVERIFY(OrvDoubleRequestHeaders(req, std::string()).contentLength());
    }
};

QTEST_GUILESS_MAIN(TestDoubleRequestHeaders)
#include "tst_doublerequestheaders.moc"
