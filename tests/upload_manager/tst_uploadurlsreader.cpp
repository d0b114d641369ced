// The upload_urls reply read straight from its bytes and read through the JSON parse: whatever
// the direct reader takes, it reads exactly as the parse does; what it does not take is read by
// the parse.
#include <QtTest>

#include "communication/apperrorcodes.h"
#include "communication/backendreplyreader.h"
#include "communication/backendrequestid.h"

using R = BackendReplyReader;

namespace {

QString describe(const QVector<R::UploadUrlsEntry>& entries)
{
    QStringList out;
    for (const R::UploadUrlsEntry& entry : entries) {
        QStringList addresses;
        for (const bool sign : {false, true}) {
            for (const R::PartAddress& a : sign ? entry.signUrls : entry.urls) {
                QStringList headers;
                for (auto it = a.headers.cbegin(); it != a.headers.cend(); ++it)
                    headers << it.key() + '=' + it.value().toString() + '/' + it.value().typeName();
                addresses << QStringLiteral("%1%2(%3)%4:%5[%6]")
                                 .arg(sign ? "s" : "", a.key)
                                 .arg(a.part)
                                 .arg(a.readable ? "" : "!", a.url, headers.join(';'));
            }
        }
        out << entry.jobId + '{' + addresses.join(' ') + '}';
    }
    return out.join(QStringLiteral(", "));
}

struct Read
{
    bool direct = false;
    QString directRead;
    QString parsed;
};

Read readBoth(const QByteArray& body)
{
    Read read;
    QVector<R::UploadUrlsEntry> direct{R::UploadUrlsEntry{QStringLiteral("stale"), {}, {}}};
    read.direct = R::uploadUrlsDirect(body, direct);
    read.directRead = describe(direct);
    read.parsed = describe(R::uploadUrlsParsed(body));
    return read;
}

// A small file's pass as the back end answers it, and a multi-part one with addresses as objects.
// No byte of them changed makes a key repeat an earlier one that holds an object or a list: Qt's
// parse does not free such a value it drops.
const QByteArray SMALL_FILE = R"({"batch":[{"job_id":"1f0c-a","urls":{"1":"http://127.0.0.1:4000/s/t1?k=v"},)"
                              R"("sign_urls":{"1":"http://127.0.0.1:4000/s/t2"}}]})";
const QByteArray WITH_HEADERS =
    "{ \"batch\" : [\n {\"sign_urls\":{\"1\":{\"headers\":{\"Xyz\":[\"v\"],\"Ab\":[\"1\",\"2\"],\"E\":[]},"
    "\"uri\":\"http://h/s1\"}},\"job_id\":\"b\",\"urls\":{\"1\":\"http://h/1\",\"2\":\"http://h/2\","
    "\"3\":{\"uri\":\"http://h/3\"}}},\r\n\t{\"job_id\":\"c\"} ] }";

} // namespace

class TestUploadUrlsReader : public QObject
{
    Q_OBJECT
private slots:
    void readersAgree_data();
    void readersAgree();
    void readersAgreeOnDamagedReplies_data();
    void readersAgreeOnDamagedReplies();
    void checkAndReadAgree_data();
    void checkAndReadAgree();
};

void TestUploadUrlsReader::readersAgree_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QString>("read");
    QTest::newRow("small file") << SMALL_FILE << true
                                << "1f0c-a{1(1):http://127.0.0.1:4000/s/t1?k=v[] s1(1):http://127.0.0.1:4000/s/t2[]}";
    QTest::newRow("objects, headers joined, empty list left out, spaces")
        << WITH_HEADERS << true
        << "b{1(1):http://h/1[] 2(2):http://h/2[] 3(3):http://h/3[] "
           "s1(1):http://h/s1[Ab=1,2/QString;Xyz=v/QString]}, c{}";
    QTest::newRow("empty batch") << QByteArray(R"({"batch":[]})") << true << QString();
    QTest::newRow("empty address lists") << QByteArray(R"({"batch":[{"job_id":"","urls":{},"sign_urls":{}}]})")
                                         << true << "{}";
    // Left to the parse, which reads them as it always did.
    QTest::newRow("part keys out of the parse's order") << QByteArray(R"({"batch":[{"job_id":"a","urls":{"9":"x","10":"y"}}]})")
                                                       << false << "a{10(10):y[] 9(9):x[]}";
    QTest::newRow("part keys given backwards") << QByteArray(R"({"batch":[{"job_id":"a","urls":{"2":"x","1":"y"}}]})")
                                               << false << "a{1(1):y[] 2(2):x[]}";
    QTest::newRow("repeated part key") << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":"x","1":"y"}}]})") << false
                                       << "a{1(1):y[]}";
    QTest::newRow("repeated job id") << QByteArray(R"({"batch":[{"job_id":"a","job_id":"b"}]})") << false << "b{}";
    // The first one not a list: Qt's parse does not free a list it drops for a later key.
    QTest::newRow("repeated header") << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":{"uri":"u","headers":{"H":"1","H":["2"]}}}}]})")
                                     << false << "a{1(1):u[H=2/QString]}";
    QTest::newRow("key not a part number") << QByteArray(R"({"batch":[{"job_id":"a","urls":{"x":"u","01":"v"}}]})")
                                           << false << "a{01(1):v[] x(0):u[]}";
    QTest::newRow("part past 32 bits") << QByteArray(R"({"batch":[{"job_id":"a","urls":{"4294967296":"u"}}]})") << false
                                       << "a{4294967296(0):u[]}";
    QTest::newRow("job id a number") << QByteArray(R"({"batch":[{"job_id":7,"urls":{"1":"u"}}]})") << false << "7{1(1):u[]}";
    QTest::newRow("without job id") << QByteArray(R"({"batch":[{"urls":{"1":"u"}}]})") << false << "{1(1):u[]}";
    QTest::newRow("escaped text") << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":"http:\/\/h\/\u00e9"}}]})") << false
                                  << QString::fromUtf8("a{1(1):http://h/\xc3\xa9[]}");
    QTest::newRow("address a number") << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":5}}]})") << false << "a{1(1)!:[]}";
    QTest::newRow("address object without uri") << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":{}}}]})") << false
                                                << "a{1(1):[]}";
    QTest::newRow("header value text, not a list") << QByteArray(R"({"batch":[{"job_id":"a","urls":{"1":{"uri":"u","headers":{"H":"1"}}}}]})")
                                                   << false << "a{1(1):u[]}";
    QTest::newRow("other member") << QByteArray(R"({"batch":[{"job_id":"a","code":0}],"n":1})") << false << "a{}";
    QTest::newRow("entry not an object") << QByteArray(R"({"batch":[1,{"job_id":"a"}]})") << false << "{}, a{}";
    QTest::newRow("urls not an object") << QByteArray(R"({"batch":[{"job_id":"a","urls":["u"]}]})") << false << "a{}";
    QTest::newRow("batch not a list") << QByteArray(R"({"batch":{}})") << false << QString();
    QTest::newRow("trailing garbage") << SMALL_FILE + "x" << false << QString();
    QTest::newRow("trailing comma") << QByteArray(R"({"batch":[{"job_id":"a"},]})") << false << QString();
    QTest::newRow("cut short") << SMALL_FILE.left(SMALL_FILE.size() - 1) << false << QString();
    QTest::newRow("top level a list") << QByteArray(R"([{"batch":[]}])") << false << QString();
    QTest::newRow("empty body") << QByteArray() << false << QString();
}

void TestUploadUrlsReader::readersAgree()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, direct);
    QFETCH(QString, read);
    const Read both = readBoth(body);
    QCOMPARE(both.parsed, read);
    QCOMPARE(both.direct, direct);
    QCOMPARE(both.directRead, direct ? read : QString());
    bool wasDirect = !direct;
    QCOMPARE(describe(R::uploadUrls(body, &wasDirect)), read);
    QCOMPARE(wasDirect, direct);
}

void TestUploadUrlsReader::readersAgreeOnDamagedReplies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("small file") << SMALL_FILE;
    QTest::newRow("objects and headers") << WITH_HEADERS;
}

// Every cut of a reply and every byte of it replaced by others, among them the ones that shape
// JSON: the direct reader takes only what the parse reads the same.
void TestUploadUrlsReader::readersAgreeOnDamagedReplies()
{
    QFETCH(QByteArray, body);
    int taken = 0;
    int tried = 0;
    const auto check = [&](const QByteArray& bytes, const QByteArray& how) {
        ++tried;
        const Read both = readBoth(bytes);
        if (!both.direct) {
            if (both.directRead.isEmpty())
                return true;
            QTest::qFail(qPrintable("refused but read, " + how), __FILE__, __LINE__);
            return false;
        }
        ++taken;
        if (both.directRead == both.parsed)
            return true;
        QTest::qFail(qPrintable(QStringLiteral("%1: direct %2, parsed %3").arg(QString::fromLatin1(how), both.directRead, both.parsed)),
                     __FILE__, __LINE__);
        return false;
    };
    for (int cut = 0; cut <= body.size(); ++cut) {
        if (!check(body.left(cut), "cut at " + QByteArray::number(cut)))
            return;
    }
    const QByteArray replacements("\x00\x01\x1f \t\n\"\\{}[]:,019x\x7f\x80\xff", 22);
    for (int at = 0; at < body.size(); ++at) {
        QByteArray by = replacements;
        by.append(char(body.at(at) ^ 0x01));
        for (const char c : by) {
            QByteArray bytes = body;
            bytes[at] = c;
            if (!check(bytes, "byte " + QByteArray::number(at) + " = " + QByteArray::number(uchar(c))))
                return;
        }
    }
    // The whole reply, and with it many a replaced byte inside a text, is taken.
    QVERIFY2(taken > body.size(), qPrintable(QStringLiteral("%1 of %2 taken").arg(taken).arg(tried)));
}

void TestUploadUrlsReader::checkAndReadAgree_data()
{
    readersAgree_data();
}

// The arrival check takes exactly the replies whose "batch" is a list, whichever reader read them,
// also with another reply's read kept from before.
void TestUploadUrlsReader::checkAndReadAgree()
{
    QFETCH(QByteArray, body);
    R::uploadUrls(SMALL_FILE);
    const QJsonValue batch = R::document(body).object().value(QStringLiteral("batch"));
    const quint32 expected = batch.isArray() ? AppErrorCode::NoError : AppErrorCode::MalformedReply;
    QCOMPARE(AppErrorCode::checkSuccessBody(BackendRequestId::BackupUploadUrls, body), expected);
    QCOMPARE(describe(R::uploadUrls(body)), describe(R::uploadUrlsParsed(body)));
}

QTEST_GUILESS_MAIN(TestUploadUrlsReader)
#include "tst_uploadurlsreader.moc"
